// Fast turns: one ENTER a turn plays the very game that the slow way plays,
// and shows each turn as one screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "caselle.h"
#include "colonne.h"
#include "schermo/compatto.h"
#include "schermo/dado.h"
#include "schermo/percorso.h"
#include "schermo/schermata_veloce.h"
#include "schermo/vista.h"
#include "supporto/finto.h"
#include "supporto/giocata.h"
#include "turno/turno.h"

namespace {

using giocata::Gioca_Seme;
using giocata::Partita_Giocata;
using giocata::Schermo;

const std::string ROLL = ":\033[1;m Premi INVIO per lanciare i dadi...";
const std::string CONTINUA = "Premere INVIO per continuare...";

int Conta(const std::string& testo, const std::string& cosa)
{
    int quante = 0;
    for (std::size_t i = testo.find(cosa); i != std::string::npos; i = testo.find(cosa, i + 1)) {
        ++quante;
    }
    return quante;
}

bool Finisce_Con(const std::string& testo, const std::string& fine)
{
    return testo.size() >= fine.size() &&
           testo.compare(testo.size() - fine.size(), fine.size(), fine) == 0;
}

std::string Invii(int quanti)
{
    return std::string(static_cast<std::size_t>(quanti), '\n');
}

TEST(Veloce, LaStessaPartitaDelModoLentoConUnInvioATurno)
{
    struct Caso {
        const char* nome;
        Vista vista;
        bool pagine;  // a screen too short for a turn adds a wait
        std::string lancio;
        std::vector<std::string> saltate;  // the prompts of the waits fast turns skip
    };
    const std::vector<std::string> saltate = {"Premere INVIO per spostare la pedina",
                                              "Premere INVIO per rilanciare",
                                              "Premere INVIO per passare al turno successivo",
                                              "Premi INVIO per visualizzare la tua posizione"};
    for (const Caso& caso :
         std::vector<Caso>{{"full board", Vista_Completa(), true, ROLL, saltate},
                           {"compact", Vista_Compatta(true), true, ROLL, saltate},
                           {"plain",
                            Vista_Testo(),
                            false,
                            " tira\n",
                            {"\nMuovi.", "\nRilancia.", "\nAvanti."}}}) {
        for (int giocatori = 2; giocatori <= MAX_GIOCATORI; ++giocatori) {
            for (std::uint64_t seme = 1; seme <= 6; ++seme) {
                SCOPED_TRACE(std::string(caso.nome) + ", " + std::to_string(giocatori) +
                             " players, seed " + std::to_string(seme));
                const Partita_Giocata lenta =
                    Gioca_Seme(seme, giocatori, caso.vista, Schermo::tenuto, Invii(20000));
                const Partita_Giocata veloce =
                    Gioca_Seme(seme, giocatori, caso.vista, Schermo::tenuto, Invii(20000), true);
                ASSERT_TRUE(lenta.fine.has_value());
                ASSERT_TRUE(veloce.fine.has_value());
                ASSERT_GT(lenta.salvati.size(), 20U);  // a whole game, not a few turns
                EXPECT_EQ(veloce.fine->esito, lenta.fine->esito);
                EXPECT_EQ(veloce.fine->vincitore, lenta.fine->vincitore);
                EXPECT_EQ(giocata::Descrivi(veloce.finale), giocata::Descrivi(lenta.finale));
                EXPECT_EQ(veloce.salvati, lenta.salvati);
                EXPECT_TRUE(veloce.generatore == lenta.generatore);

                // The waits: one a roll, and the victory's; and, where a
                // turn's screen is too short, one after each screen it fills.
                const int lanci = Conta(lenta.uscita, caso.lancio);
                const int attese = lanci + (lenta.fine->esito == Esito::vittoria ? 1 : 0);
                EXPECT_EQ(Conta(veloce.uscita, caso.lancio), lanci);
                // A roll's wait comes at the end of its prompt, before the line end.
                const std::string richiesta =
                    caso.lancio.substr(0, caso.lancio.find_last_not_of('\n') + 1);
                int dopo_lancio = 0;
                for (const std::size_t attesa : veloce.attese) {
                    const std::string prima = veloce.uscita.substr(0, attesa);
                    const bool lancio = Finisce_Con(prima, richiesta);
                    EXPECT_TRUE(lancio || Finisce_Con(prima, CONTINUA)) << prima;
                    dopo_lancio += lancio ? 1 : 0;
                }
                EXPECT_EQ(dopo_lancio, lanci);
                if (caso.pagine) {
                    EXPECT_GE(static_cast<int>(veloce.attese.size()), attese);
                } else {
                    EXPECT_EQ(static_cast<int>(veloce.attese.size()), attese);
                }
                for (const std::string& saltata : caso.saltate) {
                    EXPECT_EQ(veloce.uscita.find(saltata), std::string::npos) << saltata;
                }
            }
        }
    }
}

// The screen of one turn, byte for byte: Anna rolls 4 and 5 from the start
// and hops twice over bonus squares to 27; Bruno, stopped on the bridge,
// has his stopped turn on the same screen; then Carla's roll prompt.
struct Un_Turno {
    finto::Terminale t{"\n"};
    finto::Dadi_Scritti dadi{4, 5};
    Stato_Partita stato;

    explicit Un_Turno(const Vista& vista, int prossimo = 0)
    {
        const char* const nomi[] = {"Anna", "Bruno", "Carla"};
        for (int i = 0; i < MAX_GIOCATORI; ++i) {
            stato.giocatori[i].colore = TABELLA_COLORI[i].nome;
        }
        for (int i = 0; i < 3; ++i) {
            stato.giocatori[i].nome = nomi[i];
        }
        stato.numero_giocatori = 3;
        stato.numero_turno = 5;
        giocatore& bruno = stato.giocatori[1];
        bruno.posizione = caselle::PONTE;
        bruno.fermo = true;
        bruno.casella_sosta = caselle::PONTE;
        bruno.attesa = 0;
        stato.giocatori[2].posizione = 12;
        stato.prossimo = prossimo;
        // The input ends at Carla's roll.
        EXPECT_THROW(Lancia_Dadi(t.console, dadi.dadi, stato, nullptr, vista, true), Fine_Input);
    }
};

const std::string MESSAGGI =
    "\n\n   SEI FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE 9 CASELLE!"
    "\n\n   SEI DI NUOVO FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE 9 CASELLE!"
    "\n\n\033[1;31mBruno:\033[1;m Sei ancora imprigionato per 1 turno/i. ";
const std::string CARLA = "\n\n\033[1;33mCarla" + ROLL;

TEST(Veloce, UnTurnoInUnaSchermataTestoSemplice)
{
    const Un_Turno turno(Vista_Testo());
    // The round begins with Anna: where every pawn stands, then her roll's
    // prompt; the roll and each hop one sentence, Bruno's stopped turn one.
    EXPECT_EQ(turno.t.scritto(), finto::PULITO +
                                     "\nPosizioni Anna alla partenza Bruno 6 Carla 12."
                                     "\n\n\033[1;32mAnna tira\n" +
                                     finto::PULITO +
                                     "\n4 e 5 fa 9 dalla partenza a 9."
                                     "\nBonus di 9 a 18."
                                     "\nBonus di 9 a 27."
                                     "\n\n\033[1;31mBruno ferma ancora 1 turno."
                                     "\n\n\033[1;33mCarla tira" +
                                     finto::FINE_INPUT);
    // Bruno's stop ran out in his turn: he rolls next time.
    EXPECT_FALSE(turno.stato.giocatori[1].fermo);
}

// A game taken up mid-round, at Carla's turn: where every pawn stands comes
// before her prompt, as it does again when the next round begins.
TEST(Veloce, UnaPartitaRipresaATestoSempliceDiceLePosizioni)
{
    const Un_Turno turno(Vista_Testo(), 2);
    EXPECT_EQ(turno.t.scritto(), finto::PULITO +
                                     "\nPosizioni Anna alla partenza Bruno 6 Carla 12."
                                     "\n\n\033[1;33mCarla tira\n" +
                                     finto::PULITO +
                                     "\n4 e 5 fa 9 da 12 a 21."
                                     "\nPosizioni Anna alla partenza Bruno 6 Carla 21."
                                     "\n\n\033[1;32mAnna tira" +
                                     finto::FINE_INPUT);
}

// The full board's fast screen puts the two dice side by side beside the
// legend, which starts at the top, their total over them, to the board's
// last column but one; the bands follow as the turn left them, then the
// messages, all on one screen of 88 rows.
TEST(Veloce, UnTurnoInUnaSchermataPercorsoCompleto)
{
    const Un_Turno turno(Vista_Completa());
    const auto dadi = [](const std::string& legenda, int colonne, const char* riga) {
        return legenda + std::string(static_cast<std::size_t>(71 - colonne), ' ') + riga + "\n";
    };
    const std::string giocatori =
        "   \033[1;37mGIOCATORI:\033[1;m " + std::string(46, ' ') +
        "Il risulato ottenuto dai dadi lanciati è: 9\n" +
        dadi("", 0, " _____________    _____________") +
        dadi("   \033[1;32m• Anna\033[1;m", 9, "|             |  |             |") +
        dadi("   \033[1;31m• Bruno\033[1;m", 10, "|  ●       ●  |  |  ●       ●  |") +
        dadi("   \033[1;33m• Carla\033[1;m", 10, "|             |  |             |") +
        dadi("", 0, "|             |  |      ●      |") +
        dadi("", 0, "|             |  |             |") +
        dadi("", 0, "|  ●       ●  |  |  ●       ●  |") +
        dadi("", 0, "|_____________|  |_____________|");
    // The bands as the board of the records after the turn draws them.
    finto::Terminale percorso;
    Genera_Percorso(percorso.console, turno.stato.giocatori.data(), 3);
    const std::size_t legenda = Prepara_Percorso(turno.stato.giocatori.data(), 3).inizio_bande;
    const std::string bande = percorso.scritto().substr(finto::PULITO.size() + legenda);
    EXPECT_EQ(turno.t.scritto(), finto::PULITO + "\n\n\033[1;32mAnna" + ROLL + "\n" +
                                     finto::PULITO + giocatori + bande + MESSAGGI + CARLA +
                                     finto::FINE_INPUT);
}

// Columns of a line on the terminal: escape sequences take none.
int Colonne_Visibili(const std::string& riga)
{
    std::string testo;
    for (std::size_t i = 0; i < riga.size(); ++i) {
        if (riga[i] == '\033') {
            i = riga.find_first_not_of("[0123456789;", i + 1);
            if (i == std::string::npos) {
                break;
            }
        } else {
            testo += riga[i];
        }
    }
    return Colonne(testo);
}

// The screens of an output, each the text after a clear.
std::vector<std::string> Schermate(const std::string& scritto)
{
    std::vector<std::string> schermate;
    for (std::size_t inizio = 0; inizio <= scritto.size();) {
        const std::size_t pulito = scritto.find(finto::PULITO, inizio);
        const std::size_t fine = pulito == std::string::npos ? scritto.size() : pulito;
        schermate.push_back(scritto.substr(inizio, fine - inizio));
        inizio = fine + finto::PULITO.size();
    }
    return schermate;
}

// The rows of a text on the full board's terminal add up text after text:
// a line end is a row, a line wider than 104 columns wraps (escapes take no
// column, a CJK character two), and the line left open adds only its wraps.
TEST(Veloce, RigheDelPercorsoCompleto)
{
    const std::string colore = "\033[1;32m", fine = "\033[1;m";
    std::string cjk_53;
    for (int i = 0; i < 53; ++i) {
        cjk_53 += "\xE4\xB8\x80";
    }
    const struct {
        std::string testo;
        int righe;
    } casi[] = {
        {"", 0},
        {"abc", 0},
        {"abc\n", 1},
        {"\n\n   SEI", 2},
        {std::string(104, 'x') + "\n", 1},
        {std::string(105, 'x') + "\n", 2},
        {std::string(209, 'x') + "\n", 3},
        {colore + std::string(100, 'x') + fine + "abcd" + colore + "\n", 1},
        {cjk_53 + "\n", 2},
        {std::string(105, 'x'), 1},
        {"\n" + std::string(104, 'x'), 1},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(Righe_Percorso(caso.testo), caso.righe) << caso.testo;
    }
}

// Six players of 64-column names (ASCII and CJK), whole seeded games fast on
// the full board, in colour and without: every screen takes at most 88 rows
// of 104 columns (a wider line wraps), ends with a prompt, and a screen of
// a roll has the total on its first line; no message of the slow game is
// missing from the fast one.
TEST(Veloce, OgniSchermataDelPercorsoCompletoStaIn104x88)
{
    std::vector<std::string> nomi;
    for (int i = 0; i < 3; ++i) {
        nomi.push_back(std::string(63, static_cast<char>('A' + i)) + "z");
        // 32 CJK ideographs, two columns each.
        std::string cjk;
        for (int k = 0; k < 32; ++k) {
            cjk += k == 31 ? "\xE4\xBA\x8C"
                           : (i == 0   ? "\xE4\xB8\x80"
                              : i == 1 ? "\xE5\xB1\xB1"
                                       : "\xE5\xB7\x9D");
        }
        nomi.push_back(cjk);
    }
    int schermate_viste = 0;
    int pagine = 0;
    for (const Segni segni : {Segni::colori, Segni::numeri}) {
        for (std::uint64_t seme = 1; seme <= 5; ++seme) {
            SCOPED_TRACE("seed " + std::to_string(seme));
            const Partita_Giocata veloce = Gioca_Seme(seme, MAX_GIOCATORI, Vista_Completa(segni),
                                                      Schermo::tenuto, Invii(20000), true, nomi);
            ASSERT_TRUE(veloce.fine.has_value());
            const std::vector<std::string> schermate = Schermate(veloce.uscita);
            // Before the first clear, nothing; then the first roll prompt.
            for (std::size_t i = 2; i < schermate.size(); ++i) {
                std::string schermata = schermate[i];
                if (!schermata.empty() && schermata.back() == '\n') {
                    schermata.pop_back();  // the ENTER that ended the screen's wait
                }
                int righe = 0;
                std::size_t inizio = 0;
                std::string ultima;
                while (inizio <= schermata.size()) {
                    const std::size_t fine =
                        std::min(schermata.find('\n', inizio), schermata.size());
                    ultima = schermata.substr(inizio, fine - inizio);
                    righe += std::max(1, (Colonne_Visibili(ultima) + 103) / 104);
                    inizio = fine + 1;
                }
                EXPECT_LE(righe, 88) << schermata;
                EXPECT_TRUE(Finisce_Con(ultima, "...")) << ultima;
                if (schermata.find(_(TOTALE_DADI)) != std::string::npos ||
                    schermata.find("GIOCATORI:") != std::string::npos) {
                    const std::string prima = schermata.substr(0, schermata.find('\n'));
                    EXPECT_NE(prima.find(TOTALE_DADI), std::string::npos) << schermata;
                    EXPECT_LE(Colonne_Visibili(prima), 104);
                } else {
                    ++pagine;
                }
                ++schermate_viste;
            }
            const Partita_Giocata lenta = Gioca_Seme(seme, MAX_GIOCATORI, Vista_Completa(segni),
                                                     Schermo::tenuto, Invii(20000), false, nomi);
            for (const char* messaggio : {"SEI ", "Sei ancora imprigionato", "terza pedina",
                                          "La casella arrivo non", "IL VINCITORE"}) {
                EXPECT_EQ(Conta(veloce.uscita, messaggio), Conta(lenta.uscita, messaggio))
                    << messaggio;
            }
        }
    }
    EXPECT_GT(schermate_viste, 300);
    EXPECT_GT(pagine, 0) << "no turn went on over a second screen";
}

// Six players of 64-column names, five of them stopped: the turn's messages
// and the next prompt do not fit under the compact board, so they go on over
// a second screen after a wait, and no screen passes 24 rows.
TEST(Veloce, UnTurnoTroppoLungoPerLoSchermoCompattoVaSuDueSchermate)
{
    finto::Terminale t("\n\n");
    finto::Dadi_Scritti dadi{4, 5};
    Stato_Partita stato;
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        giocatore& g = stato.giocatori[i];
        g.colore = TABELLA_COLORI[i].nome;
        g.nome = std::string(63, static_cast<char>('A' + i)) + "z";
    }
    const int soste[][2] = {
        {caselle::PONTE, 0}, {caselle::PONTE, 0}, {caselle::CASA, 2}, {caselle::CASA, 2}};
    for (int i = 1; i <= 4; ++i) {
        giocatore& g = stato.giocatori[i];
        g.posizione = g.casella_sosta = soste[i - 1][0];
        g.fermo = true;
        g.attesa = soste[i - 1][1];
    }
    giocatore& trattenuto = stato.giocatori[5];
    trattenuto.posizione = caselle::POZZO;
    trattenuto.fermo = trattenuto.imprigionato = true;
    trattenuto.attesa = 3;
    stato.numero_giocatori = MAX_GIOCATORI;
    stato.numero_turno = 10;
    EXPECT_THROW(Lancia_Dadi(t.console, dadi.dadi, stato, nullptr, Vista_Compatta(true), true),
                 Fine_Input);

    const std::string scritto = t.scritto();
    std::vector<std::string> schermate;
    for (std::size_t inizio = 0; inizio < scritto.size();) {
        const std::size_t pulito = scritto.find(finto::PULITO, inizio);
        const std::size_t fine = pulito == std::string::npos ? scritto.size() : pulito;
        schermate.push_back(scritto.substr(inizio, fine - inizio));
        inizio = fine + finto::PULITO.size();
    }
    // The start, the roll prompt; the dice, the board and what fits; the rest.
    ASSERT_EQ(schermate.size(), 4U);
    EXPECT_NE(schermate[2].find("Premere INVIO per continuare..."), std::string::npos);
    EXPECT_EQ(schermate[3].find("GIOCATORI"), std::string::npos) << "the board is drawn once";
    for (const std::string& schermata : schermate) {
        EXPECT_LE(Righe_Compatte(schermata), 24) << schermata;
    }
    // Nothing is lost: every stopped player's sentence, then Anna's roll again.
    EXPECT_EQ(Conta(scritto, "Sei ancora imprigionato"), 5);
    EXPECT_NE(schermate[3].find(std::string(63, 'A') + "z" + ROLL), std::string::npos);
}

// A game taken up again opens on the board as the turn before left it, once
// and before the first prompt, whether its first turn is played or stopped,
// slow or fast (where a stopped turn's screen brings its own board).
TEST(Ripresa, IlPrimoSchermoHaIlPercorsoUnaVolta)
{
    struct Caso {
        const char* nome;
        Vista vista;
        const char* segno;  // what each board of the view shows once
        bool veloce;
        int prossimo;  // 0: Anna plays; 1: Bruno is stopped on the bridge
    };
    for (const Caso& caso : std::vector<Caso>{
             {"full, slow, played", Vista_Completa(), "ARRIVO", false, 0},
             {"full, slow, stopped", Vista_Completa(), "ARRIVO", false, 1},
             {"full, fast, played", Vista_Completa(), "ARRIVO", true, 0},
             {"full, fast, stopped", Vista_Completa(), "ARRIVO", true, 1},
             {"compact, fast, stopped", Vista_Compatta(true), "Turno di", true, 1},
             {"compact, slow, played", Vista_Compatta(true), "Turno di", false, 0},
         }) {
        SCOPED_TRACE(caso.nome);
        Stato_Partita stato;
        for (int i = 0; i < MAX_GIOCATORI; ++i) {
            stato.giocatori[i].colore = TABELLA_COLORI[i].nome;
        }
        stato.giocatori[0].nome = "Anna";
        stato.giocatori[0].posizione = 8;
        giocatore& bruno = stato.giocatori[1];
        bruno.nome = "Bruno";
        bruno.posizione = caselle::PONTE;
        bruno.fermo = true;
        bruno.casella_sosta = caselle::PONTE;
        bruno.attesa = 0;
        stato.numero_giocatori = 2;
        stato.numero_turno = 7;
        stato.prossimo = caso.prossimo;
        finto::Terminale t;  // the input ends at the first wait
        finto::Dadi_Scritti dadi;
        EXPECT_THROW(
            Lancia_Dadi(t.console, dadi.dadi, stato, nullptr, caso.vista, caso.veloce, true),
            Fine_Input);
        const std::string uscita = t.scritto();
        EXPECT_EQ(uscita.rfind(finto::PULITO, 0), 0U) << uscita;
        EXPECT_EQ(Conta(uscita, finto::PULITO), 1) << uscita;
        EXPECT_EQ(Conta(uscita, caso.segno), 1) << uscita;
        // The board, then the first turn's name line and its prompt.
        const std::string nome = caso.prossimo == 0 ? "Anna:" : "Bruno:";
        EXPECT_LT(uscita.find(caso.segno), uscita.rfind(nome)) << uscita;
        EXPECT_NE(uscita.find(caso.prossimo == 0 ? ROLL : "Sei ancora imprigionato"),
                  std::string::npos)
            << uscita;
    }
}

// A game taken up in its first turn, after the roll, had no turn before it:
// it opens as a new game does, on the first prompt with no board, and the
// roll's ENTER brings back the dice rolled before, not new ones.
TEST(Ripresa, IlPrimoTurnoDopoIlLancioSiApreSenzaPercorsoEConGliStessiDadi)
{
    for (const bool veloce : {false, true}) {
        SCOPED_TRACE(veloce ? "fast" : "slow");
        Stato_Partita stato;
        for (int i = 0; i < MAX_GIOCATORI; ++i) {
            stato.giocatori[i].colore = TABELLA_COLORI[i].nome;
        }
        stato.giocatori[0].nome = "Anna";
        stato.giocatori[1].nome = "Bruno";
        stato.numero_giocatori = 2;
        stato.numero_turno = 1;
        stato.lanci = {{2, 5}};
        finto::Terminale t("\n");  // the roll's ENTER, then the input ends
        finto::Dadi_Scritti dadi{6, 6};
        EXPECT_THROW(
            Lancia_Dadi(t.console, dadi.dadi, stato, nullptr, Vista_Completa(), veloce, true),
            Fine_Input);
        const std::string uscita = t.scritto();
        const std::size_t prompt = uscita.find(ROLL);
        ASSERT_NE(prompt, std::string::npos) << uscita;
        EXPECT_EQ(uscita.substr(0, prompt).find("ARRIVO"), std::string::npos) << uscita;
        EXPECT_NE(uscita.find(": 7"), std::string::npos) << uscita;  // 2 and 5
        EXPECT_EQ(uscita.find(": 12"), std::string::npos) << uscita;
        EXPECT_EQ(stato.giocatori[0].posizione, veloce ? 7 : 0);
    }
}

}  // namespace
