// The turn engine: whole turns with scripted dice and ENTER presses, checked
// byte for byte and by the records they leave.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Maronda.h"
#include "schermo/dado.h"
#include "schermo/percorso.h"
#include "supporto/finto.h"
#include "supporto/stranezze.h"
#include "turno/turno.h"

namespace {

// Expected texts below are joined from these pieces and compared whole, so a change of a single
// blank or line end in the game's output fails the tests that use it.
const std::string CLEAR = finto::PULITO;
// Closes an ordinary turn and is followed by CLEAR. A winning turn must not contain it, which
// LaVittoriaNonContaIlTurno checks.
const std::string FINE_TURNO = "\n\n   Premere INVIO per passare al turno successivo...";
// The wait after a bonus or a send-back message, before the next board is drawn.
const std::string SPOSTA = "\n\n   Premere INVIO per spostare la pedina...";
// The wording changes with the first, second and third bonus of the same turn. Each text stops
// before the number: the tests append the total of the dice and " CASELLE!", so a roll of 4 and 5
// gives "9 CASELLE!" at every step of the chain.
const std::string BONUS_1 = "\n\n   SEI FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE ";
const std::string BONUS_2 =
    "\n\n   SEI DI NUOVO FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE ";
const std::string BONUS_3 =
    "\n\n   SEI ANCORA UNA VOLTA FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE ";
const std::string MENU =
    "1) Iniziare una nuova partita\n2) Uscire dal gioco\n\n\nInserire una risposta: ";

// The warning for a square that already holds two pawns, as it reads after a roll or a send-back.
// It has no indentation and no closing wait, because what follows differs: RILANCIA after a roll,
// a move to the square beside after a send-back. The bounce has its own indented form in
// Casella_Piena_Al_Rimbalzo.
std::string Attenzione(int casella)
{
    return "\n\n\033[1;31mATTENZIONE:\033[1;m\n\nLa posizione " + std::to_string(casella) +
           " in cui dovrebbe spostarsi la pedina è già occupata da altre due pedine.";
}

// Ends with CLEAR, so the text of the repeated roll can be appended directly. It does not end the
// turn: no FINE_TURNO stands between a void roll and the next one.
const std::string RILANCIA =
    "\n\nNon è possibile posizionare una terza pedina sulla stessa casella."
    "\n\nPremere INVIO per rilanciare i dadi..." +
    CLEAR;

// `eccesso` is how far the roll passes square 90, and the same number is printed as the squares
// moved back. From 88 a roll of 12 reaches 100, so both places say 10.
std::string Rimbalzo(int eccesso)
{
    const std::string e = std::to_string(eccesso);
    return "\n\n   La casella arrivo non è stata raggiunta con un tiro di dadi esatto."
           "\n\n   Siccome il tuo tiro eccedeva di " +
           e + " casella/e rispetto all'arrivo, sei retrocesso di " + e + " posto/i.";
}

// Follows Rimbalzo when the square bounced to is full; the pawn goes one square lower, so 80 names
// 79. SPOSTA is already included, and a caller must not add it again.
std::string Casella_Piena_Al_Rimbalzo(int piena)
{
    return "\n\n\033[1;31m   ATTENZIONE:\033[1;m\n\n   La posizione " + std::to_string(piena) +
           " in cui dovrebbe spostarsi la pedina è già occupata da altre due pedine."
           "\n\n   Non è possibile posizionare una terza pedina sulla stessa casella, pertanto "
           "verrà spostata alla casella " +
           std::to_string(piena - 1) + "." + SPOSTA;
}

// Drawn by the game's own Genera_Dado, so these tests check which die appears where, not how its
// face looks.
std::string Dado(int valore)
{
    std::ostringstream uscita;
    Genera_Dado(uscita, valore);
    return uscita.str();
}

// A table of players, their dice and their ENTER presses.
struct Tavolo {
    // `partita` is built from the three members above it, and members are initialised in the order
    // they are declared, so it has to stay last. The tests change g and dadi after construction
    // and the next turn sees it, which lets them set up held pawns or add dice midway.
    finto::Giocatori g;
    finto::Dadi_Scritti dadi;
    finto::Terminale t;
    Partita partita{t.console, dadi.dadi, g.g, g.n};

    // A hundred ENTER presses are more than the turns played here use, so most tests need not
    // count them. Tests that go on to the menu pass their own keys, ending in "2" to leave the
    // game.
    Tavolo(std::initializer_list<std::pair<const char*, int>> giocatori,
           std::initializer_list<int> lanci, const std::string& tasti = std::string(100, '\n'))
        : g(giocatori), dadi(lanci), t(tasti)
    {
    }

    // Plays the turn of record `corrente` and gives back what it wrote.
    std::string Turno_Di(int corrente, std::optional<Fine_Partita>* fine = nullptr)
    {
        // The terminal keeps all it has written since the table was made; the length before the
        // turn marks where this turn's text begins.
        const std::size_t prima = t.scritto().size();
        const std::optional<Fine_Partita> esito = Turno(partita, corrente);
        // A caller that expects the game to end passes `fine` and checks the outcome itself.
        // Without it, an ending is a failure, so plain calls also check that the game goes on.
        if (fine) {
            *fine = esito;
        } else {
            EXPECT_FALSE(esito.has_value()) << "the game ended unexpectedly";
        }
        return t.scritto().substr(prima);
    }

    // The end-of-game menu as the game flow shows it after `fine`; gives back
    // what it wrote.
    std::string Menu_Dopo(const Fine_Partita& fine, Scelta* scelta)
    {
        const std::size_t prima = t.scritto().size();
        *scelta = Menu_Fine_Partita(t.console, Testo_Iniziale(fine));
        return t.scritto().substr(prima);
    }

    // The board with the records as they are now, but for the squares given.
    std::string Tabellone(std::initializer_list<std::pair<int, int>> spostate = {}) const
    {
        // A copy, so that drawing an expected board leaves the records of the game untouched.
        // Expectations are mostly built after the turn, when the pawn already stands on its last
        // square; the pairs put it back on an earlier one. The first number of a pair is the index
        // of the record, not the player's number: {0, 9} puts the first player on 9.
        finto::Giocatori copia = g;
        for (const auto& [indice, casella] : spostate) {
            copia.g[indice].posizione = casella;
        }
        // A terminal of its own, so the expected board does not mix with the text the turn wrote.
        finto::Terminale schermo;
        Genera_Percorso(schermo.console, copia.g, copia.n);
        return schermo.scritto();
    }

    // The text of one roll, from the player's prompt to the wait before the move: first die,
    // sentence with the total, second die. It uses only the name and colour of the record, not the
    // position, so it can be worked out after the turn has moved the pawn. It holds two waits,
    // hence two ENTER presses.
    std::string Lancio(int corrente, int primo, int secondo) const
    {
        const giocatore& chi = g.g[corrente];
        return "\n\n" + std::string(Codice_Colore(chi.colore)) + chi.nome +
               ":\033[1;m Premi INVIO per lanciare i dadi...\n" + Dado(primo) +
               "\n                                       " + stranezze::RISULATO +
               std::to_string(primo + secondo) + "\n" + Dado(secondo) +
               "\n\nPremere INVIO per spostare la pedina sul percorso...";
    }
};

TEST(Lancio, UnTurnoSenzaNienteDiSpeciale)
{
    Tavolo tavolo({{"Anna", 0}, {"Bruno", 0}}, {1, 2});
    const std::string uscita = tavolo.Turno_Di(0);
    // The simplest shape of a turn, which the other tests extend: the roll, the board with the
    // pawn moved, the closing wait, the clearing.
    EXPECT_EQ(uscita, tavolo.Lancio(0, 1, 2) + tavolo.Tabellone({{0, 3}}) + FINE_TURNO + CLEAR);
    EXPECT_EQ(tavolo.g.g[0].posizione, 3);
    EXPECT_EQ(tavolo.partita.numero_turno, 2);
    EXPECT_TRUE(tavolo.dadi.valori.empty());
    // Three of the hundred presses are used: one to roll, one to move the pawn, one to end the
    // turn.
    EXPECT_EQ(tavolo.t.non_letto(), std::string(97, '\n'));
}

TEST(CatenaBonus, NoveDallaPartenzaAvanzaDueVolteFinoA27)
{
    // 0 + 9 = 9 and 9 + 9 = 18 are bonus squares, 18 + 9 = 27 is not, so the same total is applied
    // three times in all.
    Tavolo tavolo({{"Anna", 0}, {"Bruno", 0}}, {4, 5});
    const std::string uscita = tavolo.Turno_Di(0);
    // The first bonus square is drawn once, with its message under it. Each later stop is drawn
    // twice: once as the end of the move that reached it, once more when the square is looked at,
    // with the next bonus text or the end of the turn after it.
    EXPECT_EQ(uscita, tavolo.Lancio(0, 4, 5) +                                            //
                          tavolo.Tabellone({{0, 9}}) + BONUS_1 + "9 CASELLE!" + SPOSTA +  //
                          tavolo.Tabellone({{0, 18}}) +                                   //
                          tavolo.Tabellone({{0, 18}}) + BONUS_2 + "9 CASELLE!" + SPOSTA +
                          tavolo.Tabellone({{0, 27}}) +  //
                          tavolo.Tabellone({{0, 27}}) + FINE_TURNO + CLEAR);
    EXPECT_EQ(tavolo.g.g[0].posizione, 27);
}

TEST(CatenaBonus, NoveDallaPrigioneAvanzaTreVolteFinoA88)
{
    // Anna stands on the prison's square but is not marked as held, so she rolls as usual: 61, 70
    // and 79 each give 9 more, and 88 ends the chain. The third bonus is the one that brings
    // BONUS_3.
    Tavolo tavolo({{"Anna", 52}, {"Bruno", 0}}, {3, 6});
    const std::string uscita = tavolo.Turno_Di(0);
    EXPECT_EQ(uscita, tavolo.Lancio(0, 3, 6) +                                             //
                          tavolo.Tabellone({{0, 61}}) + BONUS_1 + "9 CASELLE!" + SPOSTA +  //
                          tavolo.Tabellone({{0, 70}}) +                                    //
                          tavolo.Tabellone({{0, 70}}) + BONUS_2 + "9 CASELLE!" + SPOSTA +  //
                          tavolo.Tabellone({{0, 79}}) +                                    //
                          tavolo.Tabellone({{0, 79}}) + BONUS_3 + "9 CASELLE!" + SPOSTA +  //
                          tavolo.Tabellone({{0, 88}}) +                                    //
                          tavolo.Tabellone({{0, 88}}) + FINE_TURNO + CLEAR);
    EXPECT_EQ(tavolo.g.g[0].posizione, 88);
}

TEST(Rimandi, LabirintoEScheletroRimandanoConIlLoroMessaggio)
{
    // `bonus` is where the roll ends, `speciale` where the bonus then leads, and `arrivo` where
    // that square sends the pawn.
    struct Caso {
        int partenza, primo, secondo, bonus, speciale, arrivo;
        std::string messaggio;
    };
    // Both cases get there through a bonus: 28 + 7 = 35, then 42, which sends back to 39; 38 + 10
    // = 48, then 58, which sends back to 1.
    const Caso casi[] = {
        {28, 3, 4, 35, 42, 39, stranezze::FINITO_NEL_LABIRINTO},
        {38, 4, 6, 48, 58, 1, stranezze::FINITO_NELLO_SCHELETRO},
    };
    for (const Caso& caso : casi) {
        Tavolo tavolo({{"Anna", caso.partenza}, {"Bruno", 0}}, {caso.primo, caso.secondo});
        const std::string somma = std::to_string(caso.primo + caso.secondo);
        const std::string turno_del_rimando = tavolo.Turno_Di(0);
        // The message comes after the board that already shows the pawn sent back, and that board
        // is drawn again after the wait.
        EXPECT_EQ(turno_del_rimando,
                  tavolo.Lancio(0, caso.primo, caso.secondo) + tavolo.Tabellone({{0, caso.bonus}}) +
                      BONUS_1 + somma + " CASELLE!" + SPOSTA +
                      tavolo.Tabellone({{0, caso.speciale}}) +
                      tavolo.Tabellone({{0, caso.arrivo}}) + caso.messaggio + SPOSTA +
                      tavolo.Tabellone({{0, caso.arrivo}}) + FINE_TURNO + CLEAR)
            << caso.speciale;
        EXPECT_EQ(tavolo.g.g[0].posizione, caso.arrivo);
        EXPECT_FALSE(tavolo.g.g[0].fermo);
    }
}

// Follows a timed stop from the landing to the first roll after it. The stop is counted in the
// stopped player's own turns, each of which is skipped and shows how many are left, the current
// one included.
TEST(Soste, PonteECasaFermanoPerUnoETreTurniDelGiocatore)
{
    struct Caso {
        int partenza, primo, secondo, casella;
        const char* messaggio;
        std::vector<int> conti;  // what each skipped turn shows
    };
    const Caso casi[] = {
        {0, 2, 4, 6, "\n\n   SEI FINITO/A SULLA CASELLA PONTE, RIMANI FERMO/A PER 1 TURNO! ", {1}},
        {14,
         2,
         3,
         19,
         "\n\n   SEI FINITO/A SULLA CASELLA CASA, RIMANI FERMO/A PER 3 TURNI! ",
         {3, 2, 1}},
    };
    for (const Caso& caso : casi) {
        // Bruno walks 62, 64, 66 ... meanwhile; Anna rolls again once free.
        Tavolo tavolo({{"Anna", caso.partenza}, {"Bruno", 60}}, {caso.primo, caso.secondo});
        // One roll for Bruno in each round, counting the round in which Anna is free again: two
        // for the bridge, four for the house. All are 1 + 1, so their order among the players does
        // not matter.
        for (std::size_t i = 0; i <= caso.conti.size(); ++i) {
            tavolo.dadi.valori.insert(tavolo.dadi.valori.end(), {1, 1});
        }
        // Anna's own roll once she is free.
        tavolo.dadi.valori.insert(tavolo.dadi.valori.end(), {1, 1});
        const std::string turno_della_sosta = tavolo.Turno_Di(0);
        // No pairs for the board: the pawn is already on its final square, and it is drawn both
        // before and after the message.
        EXPECT_EQ(turno_della_sosta, tavolo.Lancio(0, caso.primo, caso.secondo) +
                                         tavolo.Tabellone() + caso.messaggio + tavolo.Tabellone() +
                                         FINE_TURNO + CLEAR);
        EXPECT_TRUE(tavolo.g.g[0].fermo);
        EXPECT_EQ(tavolo.g.g[0].casella_sosta, caso.casella);

        for (const int conto : caso.conti) {
            tavolo.Turno_Di(1);  // other players' turns shorten nothing
            ASSERT_TRUE(tavolo.g.g[0].fermo);
            // A timed stop sets `fermo` alone; `imprigionato` marks the well and the prison, where
            // only another pawn's arrival frees.
            ASSERT_FALSE(tavolo.g.g[0].imprigionato);
            const std::string turno_saltato = tavolo.Turno_Di(0);
            // A skipped turn has no dice, just two waits: one to see the board, one to end the
            // turn.
            EXPECT_EQ(turno_saltato,
                      "\n\n\033[1;32mAnna:\033[1;m " + stranezze::IMPRIGIONATO_PER +
                          std::to_string(conto) +
                          " turno/i. \n\n\nPremi INVIO per visualizzare la tua posizione sul "
                          "percorso..." +
                          CLEAR + tavolo.Tabellone() + FINE_TURNO + CLEAR);
            EXPECT_EQ(tavolo.g.g[0].posizione, caso.casella);
        }
        // The last skipped turn is the one that clears the stop, so the next turn rolls.
        EXPECT_FALSE(tavolo.g.g[0].fermo);
        tavolo.Turno_Di(1);
        tavolo.Turno_Di(0);
        EXPECT_EQ(tavolo.g.g[0].posizione, caso.casella + 2);
        EXPECT_TRUE(tavolo.dadi.valori.empty());
        // Skipped turns count too. For the bridge: Anna lands, Bruno, Anna skips, Bruno, Anna
        // rolls; five turns from number 1 give 6, which is 4 + 2 * 1. For the house nine turns
        // give 10.
        EXPECT_EQ(tavolo.partita.numero_turno, 4 + 2 * static_cast<int>(caso.conti.size()));
    }
}

TEST(Trattenute, IlSecondoArrivatoNelPozzoLiberaIlPrimo)
{
    // Anna reaches the well in turn 1, Bruno in turn 2; Carla walks elsewhere.
    Tavolo tavolo({{"Anna", 24}, {"Bruno", 27}, {"Carla", 60}}, {2, 4, 1, 2, 1, 1, 1, 1});
    // 24 + 6 = 30, the well.
    const std::string arrivo_nel_pozzo = tavolo.Turno_Di(0);
    EXPECT_EQ(arrivo_nel_pozzo,
              tavolo.Lancio(0, 2, 4) + tavolo.Tabellone() +
                  "\n\n   SEI FINITO/A SULLA CASELLA POZZO, RIMANI FERMO FINCHÈ NON ARRIVA NELLA "
                  "CASELLA UN'ALTRA PEDINA! " +
                  tavolo.Tabellone() + FINE_TURNO + CLEAR);
    EXPECT_TRUE(tavolo.g.g[0].fermo);
    EXPECT_TRUE(tavolo.g.g[0].imprigionato);
    // `attesa` takes the number of the turn in which the pawn was caught. With two pawns on the
    // same square it tells the earlier from the later: the earlier is freed.
    EXPECT_EQ(tavolo.g.g[0].attesa, 1);

    tavolo.Turno_Di(1);
    EXPECT_EQ(tavolo.g.g[1].posizione, 30);
    // Bruno's stamp is 2 against Anna's 1, so he takes her place as the one held.
    EXPECT_EQ(tavolo.g.g[1].attesa, 2);
    EXPECT_FALSE(tavolo.g.g[0].fermo);
    EXPECT_FALSE(tavolo.g.g[0].imprigionato);
    EXPECT_TRUE(tavolo.g.g[1].fermo);
    EXPECT_TRUE(tavolo.g.g[1].imprigionato);

    tavolo.Turno_Di(2);
    tavolo.Turno_Di(0);  // freed: Anna rolls 2 and leaves the well
    EXPECT_EQ(tavolo.g.g[0].posizione, 32);
    // A held pawn's turn uses no dice; the check on the empty list below would fail if it rolled.
    const std::string turno_trattenuto = tavolo.Turno_Di(1);
    EXPECT_EQ(turno_trattenuto,
              "\n\n\033[1;31mBruno:\033[1;m Sei ancora imprigionato, devi aspettare che una pedina "
              "arrivi sulla tua casella.\n\n\nPremi INVIO per visualizzare la tua posizione sul "
              "percorso..." +
                  CLEAR + tavolo.Tabellone() + FINE_TURNO + CLEAR);
    EXPECT_TRUE(tavolo.g.g[1].fermo);
    EXPECT_TRUE(tavolo.dadi.valori.empty());
}

TEST(Trattenute, PozzoEPrigioneSonoIndipendentiConTreGiocatori)
{
    // Anna held in the well; Bruno reaches the prison: nobody is freed, no GAME OVER.
    Tavolo tavolo({{"Anna", 30}, {"Bruno", 49}, {"Carla", 0}}, {1, 2});
    // Puts Anna in the state a landing in the well would leave, without playing that turn.
    tavolo.g.g[0].fermo = tavolo.g.g[0].imprigionato = true;
    tavolo.g.g[0].attesa = 1;
    // 49 + 3 = 52. Carla is still free and could reach either square, so the game must go on;
    // Turno_Di fails if it ends.
    tavolo.Turno_Di(1);
    EXPECT_EQ(tavolo.g.g[1].posizione, 52);
    for (const giocatore& chi : {tavolo.g.g[0], tavolo.g.g[1]}) {
        EXPECT_TRUE(chi.fermo);
        EXPECT_TRUE(chi.imprigionato);
    }
}

TEST(Trattenute, DueGiocatoriNelPozzoENellaPrigioneFannoGameOver)
{
    // `trattenuto` and `chi_arriva` are indices of records; the arriving pawn always rolls 3, so
    // 49 leads to the prison on 52 and 27 to the well on 30.
    struct Caso {
        int trattenuto, casella_trattenuto, chi_arriva, partenza;
    };
    // Both orders of the records: well then prison, prison then well.
    for (const Caso caso : {Caso{0, 30, 1, 49}, Caso{1, 30, 0, 49}, Caso{0, 52, 1, 27}}) {
        // With two players held on different squares nobody is left to free either of them. The
        // "2" at the end answers the menu.
        Tavolo tavolo({{"Anna", 0}, {"Bruno", 0}}, {1, 2}, std::string(5, '\n') + "2\n");
        giocatore& trattenuto = tavolo.g.g[caso.trattenuto];
        trattenuto.posizione = caso.casella_trattenuto;
        trattenuto.fermo = trattenuto.imprigionato = true;
        tavolo.g.g[caso.chi_arriva].posizione = caso.partenza;

        std::optional<Fine_Partita> fine;
        const std::string uscita = tavolo.Turno_Di(caso.chi_arriva, &fine);
        ASSERT_TRUE(fine.has_value());
        EXPECT_EQ(fine->esito, Esito::game_over);
        // The turn ends on the board; the game flow clears it for the menu.
        const std::string tabellone = tavolo.Tabellone();
        // A fatal check, since the subtraction below would wrap round for a shorter text and
        // substr would throw.
        ASSERT_GE(uscita.size(), tabellone.size());
        EXPECT_EQ(uscita.substr(uscita.size() - tabellone.size()), tabellone);
        Scelta scelta = Scelta::nuova_partita;
        EXPECT_EQ(tavolo.Menu_Dopo(*fine, &scelta),
                  CLEAR +
                      "\n\nGAME OVER, le pedine non possono più essere liberate!\n\n\nOPERAZIONI "
                      "POSSIBILI:\n\n\n" +
                      MENU);
        EXPECT_EQ(scelta, Scelta::esci);
        // The turn that ends the game is not counted.
        EXPECT_EQ(tavolo.partita.numero_turno, 1);
    }
}

TEST(Trattenute, DueGiocatoriNelloStessoPozzoContinuano)
{
    // The counterpart of the test above: with both players on the same square the arrival frees
    // the first, so even two players can go on.
    Tavolo tavolo({{"Anna", 30}, {"Bruno", 27}}, {1, 2});
    tavolo.g.g[0].fermo = tavolo.g.g[0].imprigionato = true;
    tavolo.g.g[0].attesa = 1;
    // Bruno must be caught in a later turn than Anna's stamp of 1. With equal stamps nobody would
    // be freed, as the next test shows.
    tavolo.partita.numero_turno = 2;
    tavolo.Turno_Di(1);
    EXPECT_FALSE(tavolo.g.g[0].fermo);
    EXPECT_TRUE(tavolo.g.g[1].fermo);
}

TEST(Trattenute, TimbriUgualiNonCambianoNiente)
{
    // No dice are given because nobody rolls: the end of Carla's turn is called directly. Both
    // pawns in the prison carry stamp 4, so neither is the earlier, and both stay held.
    Tavolo tavolo({{"Anna", 52}, {"Bruno", 52}, {"Carla", 0}}, {});
    for (int i = 0; i < 2; ++i) {
        tavolo.g.g[i].fermo = tavolo.g.g[i].imprigionato = true;
        tavolo.g.g[i].attesa = 4;
    }
    EXPECT_FALSE(Fine_Turno(tavolo.partita, 2).has_value());
    EXPECT_TRUE(tavolo.g.g[0].fermo && tavolo.g.g[0].imprigionato);
    EXPECT_TRUE(tavolo.g.g[1].fermo && tavolo.g.g[1].imprigionato);
}

TEST(Occupazione, UnTiroVersoUnaCasellaPienaSiRipete)
{
    // 7 twice onto Bruno and Carla, then 3: each void roll undone by its own total.
    Tavolo tavolo({{"Anna", 0}, {"Bruno", 7}, {"Carla", 7}}, {3, 4, 2, 5, 1, 2});
    const std::string turno_con_due_tiri_nulli = tavolo.Turno_Di(0);
    // No board follows a void roll: the warning comes straight after the dice, and the pawn is
    // never shown on the full square.
    EXPECT_EQ(turno_con_due_tiri_nulli, tavolo.Lancio(0, 3, 4) + Attenzione(7) + RILANCIA +
                                            tavolo.Lancio(0, 2, 5) + Attenzione(7) + RILANCIA +
                                            tavolo.Lancio(0, 1, 2) + tavolo.Tabellone({{0, 3}}) +
                                            FINE_TURNO + CLEAR);
    EXPECT_EQ(tavolo.g.g[0].posizione, 3);
    // Three rolls, but one turn.
    EXPECT_EQ(tavolo.partita.numero_turno, 2);
}

TEST(Occupazione, UnaPedinaSolaNonBasta)
{
    // A square holds two pawns, so joining Bruno on 7 is allowed and gives no warning.
    Tavolo tavolo({{"Anna", 0}, {"Bruno", 7}, {"Carla", 0}}, {3, 4});
    tavolo.Turno_Di(0);
    EXPECT_EQ(tavolo.g.g[0].posizione, 7);
    EXPECT_EQ(tavolo.t.scritto().find("ATTENZIONE"), std::string::npos);
}

TEST(Occupazione, DopoUnBonusSiTornaSullUltimaCasellaBonus)
{
    // 9 from the start: 9, 18, then 27 is full: back to 18, and the new roll starts there.
    Tavolo tavolo({{"Anna", 0}, {"Bruno", 27}, {"Carla", 27}}, {4, 5, 1, 1});
    const std::string uscita = tavolo.Turno_Di(0);
    // Unlike a direct roll, a bonus move does show the pawn on the full square before the warning.
    const std::string vuoto = tavolo.Lancio(0, 4, 5) + tavolo.Tabellone({{0, 9}}) + BONUS_1 +
                              "9 CASELLE!" + SPOSTA + tavolo.Tabellone({{0, 18}}) +
                              tavolo.Tabellone({{0, 18}}) + BONUS_2 + "9 CASELLE!" + SPOSTA +
                              tavolo.Tabellone({{0, 27}}) + Attenzione(27) + RILANCIA;
    EXPECT_EQ(uscita.substr(0, vuoto.size()), vuoto);
    EXPECT_EQ(uscita.substr(vuoto.size(), tavolo.Lancio(0, 1, 1).size()), tavolo.Lancio(0, 1, 1));
    // 18 + 2. Had the pawn gone back to where the turn began, it would stand on 2.
    EXPECT_EQ(tavolo.g.g[0].posizione, 20);
}

TEST(Occupazione, NessunaSostaSuUnaCasellaSpecialePiena)
{
    // The squares are the bridge, the house, the well and the prison, each already holding two
    // pawns.
    struct Caso {
        int casella, partenza, primo, secondo;  // then a roll of 1 + 1
    };
    for (const Caso caso :
         {Caso{6, 2, 1, 3}, Caso{19, 15, 1, 3}, Caso{30, 27, 1, 2}, Caso{52, 49, 1, 2}}) {
        Tavolo tavolo({{"Anna", caso.partenza}, {"Bruno", caso.casella}, {"Carla", caso.casella}},
                      {caso.primo, caso.secondo, 1, 1});
        const std::string uscita = tavolo.Turno_Di(0);
        EXPECT_EQ(uscita.substr(0, tavolo.Lancio(0, caso.primo, caso.secondo).size()),
                  tavolo.Lancio(0, caso.primo, caso.secondo));
        EXPECT_NE(uscita.find(Attenzione(caso.casella) + RILANCIA), std::string::npos);
        // The search text stops before "/A", so it would find either form of the landing message.
        // The full square has to be noticed before its own rule is applied.
        EXPECT_EQ(uscita.find("SEI FINITO"), std::string::npos) << caso.casella;
        const giocatore& anna = tavolo.g.g[0];
        // The void roll is undone, and the 1 + 1 starts from the first square: for the bridge 2 +
        // 4 = 6 is refused, then 2 + 2 = 4.
        EXPECT_EQ(anna.posizione, caso.partenza + 2);
        EXPECT_FALSE(anna.fermo) << caso.casella;
        EXPECT_FALSE(anna.imprigionato) << caso.casella;
    }
}

TEST(Occupazione, RimandataSuUnaCasellaPienaVaAccanto)
{
    // `rimando` is the square the pawn is sent to, and `accanto` the one it gets when that is
    // full: one lower for 39, but one higher for 1.
    struct Caso {
        int partenza, primo, secondo, rimando, accanto;
        std::string messaggio;
    };
    const Caso casi[] = {
        {28, 3, 4, 39, 38, stranezze::FINITO_NEL_LABIRINTO},
        {38, 4, 6, 1, 2, stranezze::FINITO_NELLO_SCHELETRO},
    };
    for (const Caso& caso : casi) {
        // The square beside is not checked in its turn: even with two pawns on it the pawn goes
        // there and becomes the third. The bounce differs, as it keeps going down until it finds
        // room.
        for (const bool accanto_pieno : {false, true}) {
            // Dario and Elena stand on the square beside when it is full too.
            const int d = accanto_pieno ? caso.accanto : 70;
            Tavolo tavolo({{"Anna", caso.partenza},
                           {"Bruno", caso.rimando},
                           {"Carla", caso.rimando},
                           {"Dario", d},
                           {"Elena", d}},
                          {caso.primo, caso.secondo});
            const std::string uscita = tavolo.Turno_Di(0);
            // Only the end of the turn is compared; the roll and the bonus before it are covered
            // by the send-back test. The sentence is written out because the bounce's version is
            // indented.
            const std::string atteso =
                Attenzione(caso.rimando) +
                "\n\nNon è possibile posizionare una terza pedina sulla stessa casella, pertanto "
                "verrà spostata alla casella " +
                std::to_string(caso.accanto) + ".\n\nPremere INVIO per spostare la pedina..." +
                CLEAR + tavolo.Tabellone() + caso.messaggio + SPOSTA + tavolo.Tabellone() +
                FINE_TURNO + CLEAR;
            ASSERT_GE(uscita.size(), atteso.size());
            EXPECT_EQ(uscita.substr(uscita.size() - atteso.size()), atteso);
            EXPECT_EQ(tavolo.g.g[0].posizione, caso.accanto);
        }
    }
}

TEST(Traguardo, NovantaEsattoVinceSenzaAltroTurno)
{
    Tavolo tavolo({{"Anna", 0}, {"Bruno", 80}, {"Carla", 0}}, {6, 6, 4, 6},
                  std::string(10, '\n') + "2\n");
    // Plays through the whole-game loop rather than single turns, to see that it stops at the win
    // and does not pass to the next player.
    const std::optional<Fine_Partita> fine =
        Lancia_Dadi(tavolo.t.console, tavolo.dadi.dadi, tavolo.g.g, tavolo.g.n);
    ASSERT_TRUE(fine.has_value());
    EXPECT_EQ(fine->esito, Esito::vittoria);
    // An index of the records, so 1 is Bruno.
    EXPECT_EQ(fine->vincitore, 1);
    Scelta scelta = Scelta::nuova_partita;
    tavolo.Menu_Dopo(*fine, &scelta);
    EXPECT_EQ(scelta, Scelta::esci);
    // Anna rolls 12 to 12; Bruno rolls 10 to 90 and wins; Carla never plays.
    Tavolo dopo({{"Anna", 12}, {"Bruno", 90}, {"Carla", 0}}, {});
    const std::string vittoria =
        tavolo.Lancio(1, 4, 6) + dopo.Tabellone() +
        "\n\n\033[1;37m   IL VINCITORE È: \033[1;31mBruno\033[1;m\n\n\n   Premere INVIO per "
        "continuare..." +
        CLEAR + "\n\nOPERAZIONI POSSIBILI:\n\n\n" + MENU;
    const std::string uscita = tavolo.t.scritto();
    ASSERT_GE(uscita.size(), vittoria.size());
    EXPECT_EQ(uscita.substr(uscita.size() - vittoria.size()), vittoria);
    // The colon matters: Carla's name stands in the board's legend, but only a prompt puts a colon
    // after it.
    EXPECT_EQ(uscita.find("Carla:"), std::string::npos);
    EXPECT_TRUE(tavolo.dadi.valori.empty());
}

TEST(Traguardo, LaVittoriaNonContaIlTurno)
{
    // Exactly three presses before the menu's answer: roll, move, and the wait after the winner's
    // name.
    Tavolo tavolo({{"Anna", 80}, {"Bruno", 0}}, {4, 6}, "\n\n\n2\n");
    std::optional<Fine_Partita> fine;
    const std::string uscita = tavolo.Turno_Di(0, &fine);
    ASSERT_TRUE(fine.has_value());
    EXPECT_EQ(fine->esito, Esito::vittoria);
    EXPECT_EQ(fine->vincitore, 0);
    // The turn ends with the winner's wait; the menu is the game flow's.
    const std::string attesa = "\n\n\n   Premere INVIO per continuare...";
    ASSERT_GE(uscita.size(), attesa.size());
    EXPECT_EQ(uscita.substr(uscita.size() - attesa.size()), attesa);
    Scelta scelta = Scelta::nuova_partita;
    EXPECT_EQ(tavolo.Menu_Dopo(*fine, &scelta), CLEAR + "\n\nOPERAZIONI POSSIBILI:\n\n\n" + MENU);
    EXPECT_EQ(scelta, Scelta::esci);
    // A won turn leaves the number as it was, like one that ends in GAME OVER.
    EXPECT_EQ(tavolo.partita.numero_turno, 1);
    EXPECT_EQ(uscita.find(FINE_TURNO), std::string::npos);
}

TEST(Traguardo, OltreNovantaSiRimbalzaIndietro)
{
    struct Caso {
        int partenza, primo, secondo, arrivo;
    };
    // What passes 90 is walked back: 88 + 12 = 100 is 10 too many and gives 80; 89 + 12 = 101
    // gives 79; 85 + 7 = 92 gives 88.
    for (const Caso caso : {Caso{88, 6, 6, 80}, Caso{89, 6, 6, 79}, Caso{85, 3, 4, 88}}) {
        Tavolo tavolo({{"Anna", caso.partenza}, {"Bruno", 0}}, {caso.primo, caso.secondo});
        const int oltre = caso.partenza + caso.primo + caso.secondo;
        const std::string turno_del_rimbalzo = tavolo.Turno_Di(0);
        // The board is drawn first with the position beyond 90, then with the pawn bounced back,
        // and only then comes the explanation.
        EXPECT_EQ(turno_del_rimbalzo, tavolo.Lancio(0, caso.primo, caso.secondo) +
                                          tavolo.Tabellone({{0, oltre}}) +
                                          tavolo.Tabellone({{0, caso.arrivo}}) +
                                          Rimbalzo(oltre - 90) + FINE_TURNO + CLEAR);
        // The case that ends on 79 is the telling one: that square gives a bonus when it is
        // reached going forward.
        EXPECT_EQ(tavolo.g.g[0].posizione, caso.arrivo) << "no bonus after a bounce";
        EXPECT_EQ(tavolo.partita.numero_turno, 2);
    }
}

TEST(Traguardo, RimbalzoSuUnaPedinaSola)
{
    // 100 bounces to 80, where Bruno stands alone, so there is room for a second pawn.
    Tavolo tavolo({{"Anna", 88}, {"Bruno", 80}, {"Carla", 0}}, {6, 6});
    tavolo.Turno_Di(0);
    EXPECT_EQ(tavolo.g.g[0].posizione, 80);
    EXPECT_EQ(tavolo.t.scritto().find("ATTENZIONE"), std::string::npos);
}

TEST(Traguardo, RimbalzoSuCasellePieneScendeFinoAUnaLibera)
{
    // 80 is full; with Dario and Elena on 79, so is the square below it.
    for (const bool due_piene : {false, true}) {
        const int d = due_piene ? 79 : 0;
        Tavolo tavolo({{"Anna", 88}, {"Bruno", 80}, {"Carla", 80}, {"Dario", d}, {"Elena", d}},
                      {6, 6});
        // The pawn is not drawn on the full square; the next board already shows it one lower.
        std::string atteso = tavolo.Lancio(0, 6, 6) + tavolo.Tabellone({{0, 100}}) + Rimbalzo(10) +
                             Casella_Piena_Al_Rimbalzo(80) + tavolo.Tabellone({{0, 79}});
        if (due_piene) {
            // The bounce text is repeated at each step down with the same excess, 10, not the
            // distance from the square just refused.
            atteso += Rimbalzo(10) + Casella_Piena_Al_Rimbalzo(79) + tavolo.Tabellone({{0, 78}});
        }
        atteso += FINE_TURNO + CLEAR;
        const std::string turno_del_rimbalzo = tavolo.Turno_Di(0);
        EXPECT_EQ(turno_del_rimbalzo, atteso);
        EXPECT_EQ(tavolo.g.g[0].posizione, due_piene ? 78 : 79);
    }
}

TEST(LanciaDadi, LaPrimaSchermataHaSoloIlPrimoGiocatoreEIlSemeUnaVolta)
{
    Tavolo tavolo({{"Anna", 0}, {"Bruno", 0}}, {1, 2, 1, 2});
    const std::string attesa_fine =
        "\n\n\033[1;31mBruno:\033[1;m Premi INVIO per lanciare i dadi...";
    // ENTERs for Anna's whole turn; the input ends at Bruno's first wait.
    finto::Terminale gioco(std::string(3, '\n'));
    // Running out of input leaves the game by an exception, and what was written up to then can
    // still be read.
    EXPECT_THROW(Lancia_Dadi(gioco.console, tavolo.dadi.dadi, tavolo.g.g, tavolo.g.n), Fine_Input);
    const std::string uscita = gioco.scritto();
    EXPECT_EQ(uscita.substr(0, CLEAR.size() + tavolo.Lancio(0, 1, 2).size()),
              CLEAR + tavolo.Lancio(0, 1, 2));
    // The prompt is followed by the text for ended input and nothing else, so no die was thrown
    // for Bruno.
    EXPECT_EQ(uscita.substr(uscita.size() - attesa_fine.size() - finto::FINE_INPUT.size()),
              attesa_fine + finto::FINE_INPUT);
    // The dice are seeded once for the game, not again for the second player's turn.
    EXPECT_EQ(tavolo.dadi.semine, 1);
}

}  // namespace
