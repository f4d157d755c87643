// Thousands of whole games on seeded random dice, two to six players, with
// the rules checked after every turn: where pawns may stand and how many,
// who is stopped or held and why, the turn counter and how a game ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "Maronda.h"
#include "caselle.h"
#include "giocatore.h"
#include "schermo/console.h"
#include "supporto/schermo_scartato.h"
#include "turno/dadi.h"
#include "turno/turno.h"

namespace {

const char* const DOMANDA_MENU = "Inserire una risposta: ";

// The players: ENTER for every wait, and "2" (leave) when the end-of-game
// menu asks. A turn that keeps asking for keys past `limite` meets the end of
// input, which the game reports by throwing Fine_Input.
class Tastiera : public std::streambuf {
public:
    Tastiera(const finto::Schermo_Scartato& schermo, std::size_t limite)
        : schermo_(schermo), limite_(limite)
    {
    }

    void nuovo_turno() { letti_nel_turno_ = 0; }
    int risposte_al_menu() const { return risposte_al_menu_; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (letti_nel_turno_ >= limite_) {
            return traits_type::eof();
        }
        ++letti_nel_turno_;
        // The screen has not changed since the last answer: no second "2".
        if (schermo_.termina_con(DOMANDA_MENU) &&
            schermo_.scritti() != scritti_all_ultima_risposta_) {
            scritti_all_ultima_risposta_ = schermo_.scritti();
            ++risposte_al_menu_;
            setg(esci_, esci_, esci_ + 2);
        } else {
            setg(invio_, invio_, invio_ + 1);
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    const finto::Schermo_Scartato& schermo_;
    std::size_t limite_;
    std::size_t letti_nel_turno_ = 0;
    int risposte_al_menu_ = 0;
    std::uint64_t scritti_all_ultima_risposta_ = ~std::uint64_t{0};
    char invio_[1] = {'\n'};
    char esci_[2] = {'2', '\n'};
};

// What the soak saw, so that it can tell it went through the rare cases.
struct Statistiche {
    int partite = 0;
    long turni = 0;
    int vittorie = 0;
    int game_over = 0;
    int liberazioni = 0;
    int soste_ponte = 0;
    int soste_casa = 0;
    int affollate = 0;  // three or more pawns on 38 or 2 at the end of a turn
};

bool Trattenuta(int casella)
{
    return casella == caselle::POZZO || casella == caselle::PRIGIONE;
}

bool Sosta(int casella)
{
    return casella == caselle::PONTE || casella == caselle::CASA;
}

bool Stallo(const giocatore* g, int n)
{
    return n == 2 && ((g[0].posizione == caselle::POZZO && g[1].posizione == caselle::PRIGIONE) ||
                      (g[0].posizione == caselle::PRIGIONE && g[1].posizione == caselle::POZZO));
}

std::string Descrivi(const giocatore* g, int n)
{
    std::ostringstream testo;
    for (int i = 0; i < n; ++i) {
        testo << "\n  [" << i << "] " << g[i].nome << " (" << g[i].colore << ") posizione "
              << g[i].posizione << " fermo " << g[i].fermo << " imprigionato " << g[i].imprigionato
              << " attesa " << g[i].attesa;
    }
    return testo.str();
}

bool Uguali(const giocatore& a, const giocatore& b)
{
    return a.nome == b.nome && a.posizione == b.posizione && a.colore == b.colore &&
           a.fermo == b.fermo && a.imprigionato == b.imprigionato &&
           a.casella_sosta == b.casella_sosta && a.attesa == b.attesa;
}

const char* const NOMI[] = {"Anna", "bruno", "carla", "Zoe", "3D", "Ann", "\xC3\x88lia", "anna"};

// Six records as the set-up leaves them: names typed in a random order, each
// with the colour of its prompt, then sorted.
void Prepara(std::mt19937& generatore, giocatore* giocatori, int numero_giocatori)
{
    std::vector<const char*> nomi(std::begin(NOMI), std::end(NOMI));
    std::shuffle(nomi.begin(), nomi.end(), generatore);
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        giocatori[i] = giocatore{};
        giocatori[i].colore = TABELLA_COLORI[i].nome;
        if (i < numero_giocatori) {
            giocatori[i].nome = nomi[static_cast<std::size_t>(i)];
        }
    }
    Ordine_Alfabetico(giocatori, numero_giocatori);
}

// Games that start in the middle of the board: the last two in turn order on
// 39 or 1, where the maze and the skeleton send pawns back; with five or six
// players the two before them on 38 or 2, the squares beside; the others
// roll first, from a few squares before the maze or the skeleton.
void Affolla(std::mt19937& generatore, giocatore* giocatori, int numero_giocatori)
{
    static const std::vector<int> prima_del_labirinto = {28, 29, 32, 33, 34, 36, 37, 40, 41};
    static const std::vector<int> prima_dello_scheletro = {46, 47, 49, 50, 51, 53, 54, 55, 56};
    const bool labirinto = generatore() % 2 == 0;
    const std::vector<int>& partenze = labirinto ? prima_del_labirinto : prima_dello_scheletro;
    const int ritorno = labirinto ? 39 : 1;
    const int accanto = labirinto ? 38 : 2;
    const int in_attesa = numero_giocatori >= 5 ? 4 : 2;
    int sulla_casella[caselle::ARRIVO + 1] = {};
    for (int i = 0; i < numero_giocatori; ++i) {
        int casella = i >= numero_giocatori - 2 ? ritorno : accanto;
        if (i < numero_giocatori - in_attesa) {
            do {
                casella = partenze[generatore() % partenze.size()];
            } while (sulla_casella[casella] == 2);
        }
        ++sulla_casella[casella];
        giocatori[i].posizione = casella;
    }
}

struct Arrivo {
    int casella;
    std::size_t dadi_usati;
};

bool Bonus(int casella)
{
    for (const int bonus : {5, 9, 18, 22, 31, 35, 44, 48, 57, 61, 70, 79, 83}) {
        if (casella == bonus) {
            return true;
        }
    }
    return false;
}

// The square a play turn leaves the pawn of record `corrente` on, worked out
// from the dice alone: the move, up to three bonus advances, the maze and the
// skeleton, the full square (roll again, or 38 and 2 after a send-back), and
// the bounce from 90 that steps back while the square is full.
Arrivo Dove_Arriva(const giocatore* prima, int n, int corrente, const std::vector<int>& dadi)
{
    auto altre = [&](int casella) {
        int quante = 0;
        for (int i = 0; i < n; ++i) {
            quante += i != corrente && prima[i].posizione == casella ? 1 : 0;
        }
        return quante;
    };
    int casella = prima[corrente].posizione;
    std::size_t usati = 0;
    for (;;) {
        if (usati + 2 > dadi.size()) {
            // The game threw fewer dice than the rules ask for.
            return {casella, usati + 2};
        }
        const int somma = dadi[usati] + dadi[usati + 1];
        usati += 2;
        casella += somma;
        for (int avanzata = 0; avanzata < 3 && Bonus(casella); ++avanzata) {
            casella += somma;
        }
        int riserva = 0;
        if (casella == caselle::LABIRINTO) {
            casella = 39;
            riserva = 38;
        } else if (casella == caselle::SCHELETRO) {
            casella = 1;
            riserva = 2;
        }
        if (altre(casella) < 2) {
            break;
        }
        if (riserva != 0) {
            casella = riserva;
            break;
        }
        casella -= somma;
    }
    if (casella > caselle::ARRIVO) {
        casella = 2 * caselle::ARRIVO - casella;
        while (altre(casella) >= 2) {
            --casella;
        }
    }
    return {casella, usati};
}

constexpr long MAX_TURNI = 100000;
// Far more keys than any turn needs: a roll takes a handful, and a turn
// repeats its roll only while the square reached is full.
constexpr std::size_t MAX_TASTI_PER_TURNO = 5000;

// Plays one game to its end, checking every turn. Returns false after the
// first broken rule (already reported).
bool Gioca_E_Controlla(std::uint32_t seme, int numero_giocatori, bool affollata,
                       Statistiche& statistiche)
{
    std::mt19937 generatore(seme);
    finto::Schermo_Scartato schermo;
    Tastiera tastiera(schermo, MAX_TASTI_PER_TURNO);
    std::istream ingresso(&tastiera);
    std::ostream uscita(&schermo);
    Console console{ingresso, uscita, [&uscita] { uscita << "<CLEAR>"; }};
    std::vector<int> dadi_del_turno;
    Dadi dadi{[] {},
              [&generatore, &dadi_del_turno] {
                  dadi_del_turno.push_back(static_cast<int>(generatore() % 6) + 1);
                  return dadi_del_turno.back();
              }};

    giocatore giocatori[MAX_GIOCATORI];
    Prepara(generatore, giocatori, numero_giocatori);
    if (affollata) {
        Affolla(generatore, giocatori, numero_giocatori);
    }
    const int n = numero_giocatori;
    Partita partita{console, dadi, giocatori, n};

    // Stopped turns still owed by each player for a stop on the bridge or the house.
    int da_saltare[MAX_GIOCATORI] = {};

    int corrente = 0;
    for (long turno = 1; turno <= MAX_TURNI; ++turno) {
        giocatore prima[MAX_GIOCATORI];
        std::copy(giocatori, giocatori + MAX_GIOCATORI, prima);
        const int numero_turno_prima = partita.numero_turno;
        const int menu_prima = tastiera.risposte_al_menu();
        const bool turno_fermo = prima[corrente].fermo;

        std::vector<std::string> errori;
        // The messages are built only for a broken rule: the soak stays fast.
        auto controlla = [&errori](bool condizione, const char* messaggio, int record = -1) {
            if (!condizione) {
                errori.push_back(record < 0 ? messaggio
                                            : "record " + std::to_string(record) + " " + messaggio);
            }
        };

        if (da_saltare[corrente] > 0) {
            controlla(
                turno_fermo && !prima[corrente].imprigionato,
                "a pawn on the bridge or the house rolled before its stopped turns were over");
        } else if (turno_fermo) {
            controlla(prima[corrente].imprigionato, "a stopped turn with no stop owed and no hold");
        }

        tastiera.nuovo_turno();
        dadi_del_turno.clear();
        std::optional<Fine_Partita> fine;
        std::optional<Scelta> scelta;
        try {
            fine = Turno(partita, corrente);
            // The game flow's menu, as after a game played from the set-up.
            if (fine) {
                scelta = Menu_Fine_Partita(console, Testo_Iniziale(*fine));
            }
        } catch (const Fine_Input&) {
            errori.push_back("the turn kept waiting for keys: more than " +
                             std::to_string(MAX_TASTI_PER_TURNO) + " of them");
        }
        ++statistiche.turni;
        const bool finita = fine.has_value();
        const giocatore& io = giocatori[corrente];

        // The end of the game, and only there, goes through the menu.
        controlla(tastiera.risposte_al_menu() == menu_prima + (finita ? 1 : 0),
                  finita ? "the game ended without asking the menu once"
                         : "the menu was asked in a turn that did not end the game");
        if (finita) {
            controlla(scelta == Scelta::esci, "the menu's \"2\" did not leave");
            controlla(partita.numero_turno == numero_turno_prima,
                      "the turn that ends the game moved the turn counter");
        } else {
            controlla(partita.numero_turno == numero_turno_prima + 1,
                      "the turn counter did not grow by exactly one");
        }
        const bool vittoria = io.posizione == caselle::ARRIVO;
        const bool stallo = Stallo(giocatori, n);
        if (finita) {
            controlla(vittoria != stallo, "a game ended with neither a victory nor GAME OVER");
            controlla(fine->esito == (vittoria ? Esito::vittoria : Esito::game_over),
                      "the game reported the other ending");
            controlla(fine->vincitore == (vittoria ? corrente : -1),
                      vittoria ? "the winner reported is not the pawn on 90"
                               : "GAME OVER reported a winner");
        } else {
            controlla(!vittoria, "a pawn on 90 and the game goes on");
            controlla(!stallo, "two players held in the well and the prison and the game goes on");
        }
        if (stallo) {
            for (int i = 0; i < n; ++i) {
                controlla(giocatori[i].fermo && giocatori[i].imprigionato,
                          "GAME OVER with a pawn that is not held");
            }
        }

        // Where pawns may stand.
        int sulla_casella[caselle::ARRIVO + 1] = {};
        for (int i = 0; i < MAX_GIOCATORI; ++i) {
            const giocatore& g = giocatori[i];
            controlla(g.posizione >= 0 && g.posizione <= caselle::ARRIVO, "rests off the track", i);
            if (i >= n) {
                controlla(g.posizione == 0 && Uguali(g, prima[i]), "belongs to nobody and changed",
                          i);
                continue;
            }
            if (g.posizione > caselle::ARRIVO - 1) {
                controlla(i == corrente && finita, "stands beyond 89 and has not won", i);
            }
            if (g.posizione >= 1 && g.posizione <= caselle::ARRIVO) {
                ++sulla_casella[g.posizione];
            }
            if (i != corrente) {
                controlla(g.posizione == prima[i].posizione, "moved in another player's turn", i);
            }
            if (g.imprigionato) {
                controlla(g.fermo && Trattenuta(g.posizione),
                          "is held but not stopped in the well or the prison", i);
            }
            if (g.fermo && !g.imprigionato) {
                controlla(Sosta(g.posizione), "is stopped off the bridge and the house", i);
                controlla(g.attesa >= 0 && g.attesa <= (g.posizione == caselle::CASA ? 2 : 0),
                          "has a stop of the wrong length left", i);
            }
        }
        for (int casella = 1; casella <= caselle::ARRIVO; ++casella) {
            const bool di_riserva = casella == 2 || casella == 38;
            if (sulla_casella[casella] > (di_riserva ? 4 : 2)) {
                errori.push_back(std::to_string(sulla_casella[casella]) + " pawns on square " +
                                 std::to_string(casella));
            }
            if (di_riserva && sulla_casella[casella] > 2) {
                ++statistiche.affollate;
            }
        }

        // Where the current pawn must be after the dice it threw.
        if (turno_fermo) {
            controlla(dadi_del_turno.empty(), "a stopped pawn threw the dice");
        } else {
            const Arrivo atteso = Dove_Arriva(prima, n, corrente, dadi_del_turno);
            if (atteso.dadi_usati != dadi_del_turno.size()) {
                errori.push_back("the turn threw " + std::to_string(dadi_del_turno.size()) +
                                 " dice, the rules ask for " + std::to_string(atteso.dadi_usati));
            }
            if (io.posizione != atteso.casella) {
                errori.push_back("the pawn stands on " + std::to_string(io.posizione) +
                                 ", the dice bring it to " + std::to_string(atteso.casella));
            }
        }

        // The current pawn: a stopped turn leaves it where it is; a play turn
        // that ends on a stop or a hold begins it.
        if (turno_fermo) {
            controlla(io.posizione == prima[corrente].posizione, "a stopped pawn moved");
        } else if (!finita || stallo) {
            if (Sosta(io.posizione)) {
                controlla(io.fermo && !io.imprigionato,
                          "a pawn ended its roll on a stop and is free");
                da_saltare[corrente] = io.posizione == caselle::PONTE ? 1 : 3;
                ++(io.posizione == caselle::PONTE ? statistiche.soste_ponte
                                                  : statistiche.soste_casa);
            } else if (Trattenuta(io.posizione)) {
                controlla(io.fermo && io.imprigionato && io.attesa == numero_turno_prima,
                          "a pawn that came to the well or the prison is not held with this turn's "
                          "stamp");
            } else {
                controlla(!io.fermo && !io.imprigionato, "a pawn that rolled is stopped");
            }
        }
        if (turno_fermo && da_saltare[corrente] > 0) {
            --da_saltare[corrente];
            controlla(io.fermo == (da_saltare[corrente] > 0),
                      da_saltare[corrente] > 0
                          ? "a stop on the bridge or the house ended early"
                          : "a stop on the bridge or the house went on too long");
        }
        if (turno_fermo && prima[corrente].imprigionato) {
            controlla(io.fermo && io.imprigionato, "a held pawn went free in its own turn");
        }

        // The others: nobody else is stopped or held in this turn, and a held
        // pawn goes free only when the current pawn has just joined it.
        for (int i = 0; i < n; ++i) {
            if (i == corrente) {
                continue;
            }
            const giocatore& g = giocatori[i];
            const bool liberata = prima[i].imprigionato && !g.imprigionato;
            const bool raggiunta = !turno_fermo && prima[i].imprigionato &&
                                   Trattenuta(io.posizione) && io.posizione == g.posizione;
            controlla(liberata == raggiunta,
                      raggiunta ? "was joined in its hold and not freed"
                                : "went free with nobody joining it",
                      i);
            if (liberata) {
                ++statistiche.liberazioni;
                controlla(!g.fermo, "was freed but still stopped", i);
            } else {
                controlla(g.fermo == prima[i].fermo && g.imprigionato == prima[i].imprigionato &&
                              g.attesa == prima[i].attesa &&
                              g.casella_sosta == prima[i].casella_sosta,
                          "changed in another player's turn", i);
            }
        }

        if (!errori.empty()) {
            std::string testo;
            for (const std::string& errore : errori) {
                testo += "\n  " + errore;
            }
            ADD_FAILURE() << "seed " << seme << ", " << n << " players, turn " << turno
                          << " (counter " << numero_turno_prima << ") of record " << corrente << ":"
                          << testo << "\nbefore:" << Descrivi(prima, n)
                          << "\nafter:" << Descrivi(giocatori, n);
            return false;
        }
        if (finita) {
            ++statistiche.partite;
            ++(vittoria ? statistiche.vittorie : statistiche.game_over);
            return true;
        }
        corrente = (corrente + 1) % n;
    }
    ADD_FAILURE() << "seed " << seme << ", " << n << " players: no end after " << MAX_TURNI
                  << " turns";
    return false;
}

void Stampa(const Statistiche& statistiche)
{
    std::cout << "games " << statistiche.partite << ", turns " << statistiche.turni
              << ", victories " << statistiche.vittorie << ", GAME OVER " << statistiche.game_over
              << ", freed " << statistiche.liberazioni << ", bridge " << statistiche.soste_ponte
              << ", house " << statistiche.soste_casa << ", crowded 2 or 38 "
              << statistiche.affollate << "\n";
}

TEST(Maratona, MigliaiaDiPartiteDallaPartenzaRispettanoLeRegoleAOgniTurno)
{
    constexpr int PARTITE_PER_NUMERO = 240;
    Statistiche statistiche;
    for (int numero_giocatori = 2; numero_giocatori <= MAX_GIOCATORI; ++numero_giocatori) {
        for (int partita = 0; partita < PARTITE_PER_NUMERO; ++partita) {
            const auto seme = static_cast<std::uint32_t>(1000 * numero_giocatori + partita);
            ASSERT_TRUE(Gioca_E_Controlla(seme, numero_giocatori, false, statistiche));
        }
    }
    Stampa(statistiche);
    // The soak only proves something if it went through both ways of ending,
    // every kind of stop and the release from a hold.
    EXPECT_EQ(statistiche.partite, 5 * PARTITE_PER_NUMERO);
    EXPECT_GT(statistiche.game_over, 0);
    EXPECT_GT(statistiche.vittorie, 0);
    EXPECT_GT(statistiche.liberazioni, 0);
    EXPECT_GT(statistiche.soste_ponte, 0);
    EXPECT_GT(statistiche.soste_casa, 0);
}

TEST(Maratona, PartiteConLeCaselleDiRitornoPieneRispettanoLeRegoleAOgniTurno)
{
    constexpr int PARTITE_PER_NUMERO = 100;
    Statistiche statistiche;
    for (int numero_giocatori = 3; numero_giocatori <= MAX_GIOCATORI; ++numero_giocatori) {
        for (int partita = 0; partita < PARTITE_PER_NUMERO; ++partita) {
            const auto seme = static_cast<std::uint32_t>(7000 * numero_giocatori + partita);
            ASSERT_TRUE(Gioca_E_Controlla(seme, numero_giocatori, true, statistiche));
        }
    }
    Stampa(statistiche);
    EXPECT_EQ(statistiche.partite, 4 * PARTITE_PER_NUMERO);
    // A pawn sent back to a full 39 or 1 takes 38 or 2 however full it is.
    EXPECT_GT(statistiche.affollate, 0);
}

}  // namespace
