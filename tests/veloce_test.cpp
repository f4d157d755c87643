// Fast turns: one ENTER a turn plays the very game that the slow way plays,
// and shows each turn as one screen.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "caselle.h"
#include "schermo/compatto.h"
#include "schermo/percorso.h"
#include "schermo/vista.h"
#include "supporto/finto.h"
#include "supporto/giocata.h"
#include "turno/turno.h"

namespace {

using giocata::Gioca_Seme;
using giocata::Partita_Giocata;
using giocata::Schermo;

const std::string ROLL = ":\033[1;m Premi INVIO per lanciare i dadi...";

int Conta(const std::string& testo, const std::string& cosa)
{
    int quante = 0;
    for (std::size_t i = testo.find(cosa); i != std::string::npos; i = testo.find(cosa, i + 1)) {
        ++quante;
    }
    return quante;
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
    };
    for (const Caso& caso : std::vector<Caso>{{"full board", Vista_Completa(), false},
                                              {"compact", Vista_Compatta(true), true},
                                              {"plain", Vista_Testo(), false}}) {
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

                // The waits: one a roll, and the victory's.
                const int lanci = Conta(lenta.uscita, ROLL);
                const int attese = lanci + (lenta.fine->esito == Esito::vittoria ? 1 : 0);
                EXPECT_EQ(Conta(veloce.uscita, ROLL), lanci);
                if (caso.pagine) {
                    EXPECT_GE(static_cast<int>(veloce.attese.size()), attese);
                } else {
                    EXPECT_EQ(static_cast<int>(veloce.attese.size()), attese);
                }
                for (const char* saltata :
                     {"Premere INVIO per spostare la pedina", "Premere INVIO per rilanciare",
                      "Premere INVIO per passare al turno successivo",
                      "Premi INVIO per visualizzare la tua posizione"}) {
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

    explicit Un_Turno(const Vista& vista)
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
    EXPECT_EQ(turno.t.scritto(), finto::PULITO + "\n\n\033[1;32mAnna" + ROLL + "\n" +
                                     finto::PULITO +
                                     "I dadi: 4 e 5.\n"
                                     "Il risulato ottenuto dai dadi lanciati è: 9\n"
                                     "\n"
                                     "Anna: casella 27.\n"
                                     "Bruno: casella 6.\n"
                                     "Carla: casella 12.\n" +
                                     MESSAGGI + CARLA + finto::FINE_INPUT);
    // Bruno's stop ran out in his turn: he rolls next time.
    EXPECT_FALSE(turno.stato.giocatori[1].fermo);
}

TEST(Veloce, UnTurnoInUnaSchermataPercorsoCompleto)
{
    const Un_Turno turno(Vista_Completa());
    // The board as the turn left it, drawn once between the dice and the messages.
    finto::Terminale percorso;
    Stato_Partita dopo = turno.stato;
    Genera_Percorso(percorso.console, dopo.giocatori.data(), 3);
    const std::string scritto = turno.t.scritto();
    const std::string inizio = finto::PULITO + "\n\n\033[1;32mAnna" + ROLL + "\n" + finto::PULITO;
    ASSERT_EQ(scritto.substr(0, inizio.size()), inizio);
    const std::size_t dopo_dadi = scritto.find(percorso.scritto().substr(finto::PULITO.size()));
    ASSERT_NE(dopo_dadi, std::string::npos);
    EXPECT_NE(scritto.substr(inizio.size(), dopo_dadi - inizio.size()).find("9\n"),
              std::string::npos);
    EXPECT_EQ(scritto.substr(dopo_dadi + percorso.scritto().size() - finto::PULITO.size()),
              MESSAGGI + CARLA + finto::FINE_INPUT);
    EXPECT_EQ(Conta(scritto, finto::PULITO), 2);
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

}  // namespace
