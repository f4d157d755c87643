// The rules and the board on demand: a lone "?" at a wait of the game shows
// them, and its ENTER brings the game back exactly where it stood.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "caselle.h"
#include "schermo/percorso.h"
#include "schermo/regole.h"
#include "schermo/vista.h"
#include "supporto/finto.h"
#include "supporto/giocata.h"
#include "turno/turno.h"

namespace {

using giocata::Gioca_Seme;
using giocata::Partita_Giocata;
using giocata::Schermo;

const std::string CLEAR = finto::PULITO;
const std::string TORNA = "\n\nPremere INVIO per tornare alla partita...";

// The rules as a player reads them, typed by hand: one line per named
// square, then the bonus squares together.
const std::vector<std::string> REGOLE = {
    "   6  PONTE      fermo/a per 1 turno.",
    "  19  CASA       fermo/a per 3 turni.",
    "  30  POZZO      fermo/a finché arriva un'altra pedina, che ne prende il posto.",
    "  42  LABIRINTO  si torna alla casella 39 (alla 38 se la 39 è piena).",
    "  52  PRIGIONE   fermo/a finché arriva un'altra pedina, che ne prende il posto.",
    "  58  SCHELETRO  si torna alla casella 1 (alla 2 se la 1 è piena).",
    "  90  ARRIVO     si vince con un tiro esatto; oltre si rimbalza indietro.",
    "  BONUS X2 su 5 9 18 22 31 35 44 48 57 61 70 79 83: avanti di nuovo del tiro.",
};

std::string Regole_Scritte()
{
    std::string testo = "\n\nREGOLE DELLE CASELLE:";
    for (const std::string& riga : REGOLE) {
        testo += "\n" + riga;
    }
    return testo;
}

// ---------------------------------------------------------------------------
// The rules against the table of squares.

TEST(Regole, UnaRigaPerOgniTipoDiCasellaDallaTabella)
{
    const std::vector<std::string> righe = Righe_Regole();
    EXPECT_EQ(righe, REGOLE);
    for (const std::string& riga : righe) {
        EXPECT_LE(finto::Colonne(riga), 79) << riga;
    }
    // Each kind of square says what its own row of the table holds.
    struct Caso {
        int casella;
        std::vector<std::string> dice;
    };
    for (const Caso& caso : std::vector<Caso>{
             {caselle::PONTE, {"PONTE", "1 turno"}},
             {caselle::CASA, {"CASA", "3 turni"}},
             {caselle::POZZO, {"POZZO", "un'altra pedina"}},
             {caselle::PRIGIONE, {"PRIGIONE", "un'altra pedina"}},
             {caselle::LABIRINTO, {"LABIRINTO", "casella 39", "alla 38"}},
             {caselle::SCHELETRO, {"SCHELETRO", "casella 1 ", "alla 2"}},
             {caselle::ARRIVO, {"ARRIVO", "tiro esatto"}},
         }) {
        const Casella_Speciale& casella = *Casella(caso.casella);
        const std::string riga = std::string(casella.nome) + " " + Regola(casella);
        for (const std::string& parte : caso.dice) {
            EXPECT_NE(riga.find(parte), std::string::npos) << riga << " / " << parte;
        }
    }
}

// The rules as the manual page writes them in roff: the accented letters the
// game's texts use by their escapes; anything else outside ASCII is a fault.
std::string In_Roff(const std::string& testo)
{
    std::string roff;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (testo.compare(i, 2, "é") == 0) {
            roff += "\\('e";
            ++i;
        } else if (testo.compare(i, 2, "è") == 0) {
            roff += "\\(`e";
            ++i;
        } else if (static_cast<unsigned char>(testo[i]) >= 0x80) {
            ADD_FAILURE() << "no roff escape for a character of: " << testo;
            return roff;
        } else {
            roff += testo[i];
        }
    }
    return roff;
}

TEST(Regole, IlManualeHaLeRegoleDelGioco)
{
    std::ifstream file(MARONDA_MANUALE, std::ios::binary);
    ASSERT_TRUE(file) << MARONDA_MANUALE;
    const std::string pagina(std::istreambuf_iterator<char>(file), {});
    const std::size_t sezione = pagina.find("\n.SH RULES\n");
    ASSERT_NE(sezione, std::string::npos);
    const std::size_t inizio = pagina.find("\n.nf\n", sezione);
    const std::size_t fine = pagina.find("\n.fi\n", sezione);
    ASSERT_LT(inizio, fine);
    ASSERT_LT(fine, pagina.find("\n.SH ", sezione + 1));
    // The block is the help screen's rules, line for line, a rule too long
    // for `man` at 80 columns (which indents it by 7) going on on the next
    // line from the rules' column: put back on one line, they are the same.
    constexpr int RIENTRO_MAN = 7;
    const std::string seguito(17, ' ');
    std::string unito;
    std::istringstream blocco(pagina.substr(inizio + 5, fine - inizio - 5));
    for (std::string riga; std::getline(blocco, riga);) {
        std::string letta = riga;
        for (const auto& [roff, lettera] :
             {std::pair<std::string, std::string>{"\\('e", "é"}, {"\\(`e", "è"}}) {
            for (std::size_t dove; (dove = letta.find(roff)) != std::string::npos;) {
                letta.replace(dove, roff.size(), lettera);
            }
        }
        EXPECT_LE(finto::Colonne(letta) + RIENTRO_MAN, 80) << riga;
        if (riga.rfind(seguito, 0) == 0 && !unito.empty()) {
            unito += " " + riga.substr(seguito.size());
        } else {
            unito += (unito.empty() ? "" : "\n") + riga;
        }
    }
    EXPECT_EQ(unito, In_Roff(Testo_Regole().substr(2)));
}

TEST(Regole, INomiSonoQuelliCheIlPercorsoScrive)
{
    finto::Terminale t;
    const finto::Giocatori g({{"Anna", 0}, {"Bruno", 0}});
    Genera_Percorso(t.console, g.g, g.n);
    for (const Casella_Speciale& casella : CASELLE_SPECIALI) {
        if (*casella.nome != '\0') {
            EXPECT_NE(t.scritto().find(casella.nome), std::string::npos) << casella.numero;
        }
    }
}

// ---------------------------------------------------------------------------
// The wait that tells a "?" from an ENTER.

TEST(Domanda, SoloUnPuntoInterrogativoTraSpaziELaDomanda)
{
    struct Caso {
        const char* riga;
        bool domanda;
    };
    for (const Caso& caso : std::vector<Caso>{{"?\n", true},
                                              {"  ? \t\n", true},
                                              {"\t?\n", true},
                                              {"\n", false},
                                              {"??\n", false},
                                              {"? x\n", false},
                                              {"x?\n", false},
                                              {"aiuto\n", false},
                                              {"?", false}}) {
        finto::Terminale t(std::string(caso.riga) + "dopo");
        EXPECT_EQ(Attendi_Invio_O_Domanda(t.console), caso.domanda) << caso.riga;
        // Either way the whole line is taken, and nothing more.
        EXPECT_EQ(t.non_letto(), std::string(caso.riga).back() == '\n' ? "dopo" : "") << caso.riga;
    }
}

// ---------------------------------------------------------------------------
// The help screen, one fixture per view.

// Anna on 8, Bruno stopped on the bridge, Carla not on the track yet; Anna's turn.
finto::Giocatori Tre_Giocatori()
{
    finto::Giocatori g({{"Anna", 8}, {"Bruno", caselle::PONTE}, {"Carla", 0}});
    g.g[1].fermo = true;
    g.g[1].casella_sosta = caselle::PONTE;
    g.g[1].attesa = 0;
    return g;
}

std::string Aiuto_In(const Vista& vista, bool contato)
{
    finto::Giocatori g = Tre_Giocatori();
    finto::Terminale t;
    const Disegno disegno = vista(g.g, g.n);
    Schermata_Aiuto(t.console, disegno, g.g, g.n, 0, contato);
    return t.scritto();
}

TEST(SchermataAiuto, PercorsoCompletoConLeRegole)
{
    finto::Giocatori g = Tre_Giocatori();
    finto::Terminale percorso;
    Genera_Percorso(percorso.console, g.g, g.n);  // itself begins with the clear
    EXPECT_EQ(Aiuto_In(Vista_Completa(), false), percorso.scritto() + Regole_Scritte() + TORNA);
}

TEST(SchermataAiuto, PercorsoCompattoConLeRegole)
{
    const std::string atteso =
        CLEAR +
        "GIOCATORI:  \033[1;32m1\033[1;m Anna  \033[1;31m2\033[1;m Bruno  \033[1;33m3\033[1;m "
        "Carla\n"
        "Turno di \033[1;32m1\033[1;m \033[1;32mAnna\033[1;m\n"
        "  \033[1;36mVIA\033[1;m      2       3       4      \033[1;32m5 x2\033[1;m    "
        // Bruno on the bridge: his number between brackets in the bridge's red.

        "\033[1;31m[\033[1;m\033[1;31m2\033[1;m\033[1;31m]\033[1;m      7      "
        "[\033[1;32m1\033[1;m]     "
        "\033[1;32m9 x2\033[1;m     10\n"
        "   11      12      13      14      15      16      17    \033[1;32m18 x2\033[1;m    "
        "\033[1;31mCASA\033[1;m     20\n"
        "   21    \033[1;32m22 x2\033[1;m     23      24      25      26      27      28      29 "
        "   \033[1;31mPOZZO\033[1;m\n"
        " \033[1;32m31 x2\033[1;m     32      33      34    \033[1;32m35 x2\033[1;m     36      "
        "37      38      39      40\n"
        "   41    \033[1;31mLABIR.\033[1;m    43    \033[1;32m44 x2\033[1;m     45      46      "
        "47    \033[1;32m48 x2\033[1;m     49      50\n"
        "   51    \033[1;31mPRIG.\033[1;m     53      54      55      56    \033[1;32m57 "
        "x2\033[1;m   \033[1;31mSCHEL.\033[1;m    59      60\n"
        " \033[1;32m61 x2\033[1;m     62      63      64      65      66      67      68      69 "
        "   \033[1;32m70 x2\033[1;m\n"
        "   71      72      73      74      75      76      77      78    \033[1;32m79 "
        "x2\033[1;m     80\n"
        "   81      82    \033[1;32m83 x2\033[1;m     84      85      86      87      88      89 "
        "   \033[1;36mARRIVO\033[1;m\n" +
        Regole_Scritte() + TORNA;
    const std::string aiuto = Aiuto_In(Vista_Compatta(true), false);
    EXPECT_EQ(aiuto, atteso);
    // 80x24: blank lines are dropped on the terminal, and none is wider.
    int righe = 0;
    std::istringstream flusso(aiuto);
    for (std::string riga; std::getline(flusso, riga);) {
        righe += riga.empty() ? 0 : 1;
        EXPECT_LE(finto::Colonne(riga), 80) << riga;
    }
    EXPECT_LE(righe, 24);
}

TEST(SchermataAiuto, TestoSemplice)
{
    const std::string posizioni =
        "Posizioni Anna 8 Bruno 6 ferma per 1 turno, Carla alla partenza.";
    EXPECT_EQ(Aiuto_In(Vista_Testo(), false), CLEAR + "\n" + posizioni + Regole_Scritte() + TORNA);
    // At the end of Anna's turn her own stop, had she one, is counted already.
    EXPECT_EQ(Aiuto_In(Vista_Testo(), true), Aiuto_In(Vista_Testo(), false));
}

// ---------------------------------------------------------------------------
// "?" at every kind of wait of whole seeded games, in every view: the help,
// then the screen as it stood, then the game exactly as without the "?".

// Enough ENTERs for any whole game, with "?" and its ENTER before the
// wait numbered `attesa` when it is not negative.
std::string Tasti(int attesa)
{
    std::string tasti;
    for (int i = 0; i < 5000; ++i) {
        tasti += i == attesa ? "?\n\n\n" : "\n";
    }
    return tasti;
}

// The kinds of wait, told by the end of the screen at the wait, and the
// prompt line each writes again where the screen is not kept.
struct Tipo_Attesa {
    const char* nome;
    const char* fine;       // what the screen ends with at this wait
    const char* richiesta;  // the prompt line; empty: the name line, from its "\n\n"
};

const std::vector<Tipo_Attesa> TIPI = {
    {"lancio", ":\033[1;m Premi INVIO per lanciare i dadi...", ""},
    {"spostamento", "\n\nPremere INVIO per spostare la pedina sul percorso...",
     "\n\nPremere INVIO per spostare la pedina sul percorso..."},
    {"bonus", " CASELLE!\n\n   Premere INVIO per spostare la pedina...",
     "\n\n   Premere INVIO per spostare la pedina..."},
    {"labirinto", "CASELLA 39!\n\n   Premere INVIO per spostare la pedina...",
     "\n\n   Premere INVIO per spostare la pedina..."},
    {"scheletro", "CASELLA 1!\n\n   Premere INVIO per spostare la pedina...",
     "\n\n   Premere INVIO per spostare la pedina..."},
    {"ponte", "\n\n   SEI FINITO/A SULLA CASELLA PONTE, RIMANI FERMO/A PER 1 TURNO! ",
     "\n\n   SEI FINITO/A SULLA CASELLA PONTE, RIMANI FERMO/A PER 1 TURNO! "},
    {"casa", "\n\n   SEI FINITO/A SULLA CASELLA CASA, RIMANI FERMO/A PER 3 TURNI! ",
     "\n\n   SEI FINITO/A SULLA CASELLA CASA, RIMANI FERMO/A PER 3 TURNI! "},
    {"pozzo",
     "\n\n   SEI FINITO/A SULLA CASELLA POZZO, RIMANI FERMO FINCHÈ NON ARRIVA NELLA CASELLA "
     "UN'ALTRA PEDINA! ",
     "\n\n   SEI FINITO/A SULLA CASELLA POZZO, RIMANI FERMO FINCHÈ NON ARRIVA NELLA CASELLA "
     "UN'ALTRA PEDINA! "},
    {"prigione",
     "\n\n   SEI FINITO/A SULLA CASELLA PRIGIONE, RIMANI FERMO FINCHÈ NON ARRIVA NELLA CASELLA "
     "UN'ALTRA PEDINA! ",
     "\n\n   SEI FINITO/A SULLA CASELLA PRIGIONE, RIMANI FERMO FINCHÈ NON ARRIVA NELLA "
     "CASELLA UN'ALTRA PEDINA! "},
    {"rimando su una casella piena", ".\n\nPremere INVIO per spostare la pedina...",
     "\n\nPremere INVIO per spostare la pedina..."},
    {"fermo", "\n\n\nPremi INVIO per visualizzare la tua posizione sul percorso...",
     "\n\n\nPremi INVIO per visualizzare la tua posizione sul percorso..."},
    {"casella piena", "\n\nPremere INVIO per rilanciare i dadi...",
     "\n\nPremere INVIO per rilanciare i dadi..."},
    {"rimbalzo su una casella piena", ".\n\n   Premere INVIO per spostare la pedina...",
     "\n\n   Premere INVIO per spostare la pedina..."},
    {"turno successivo", "\n\n   Premere INVIO per passare al turno successivo...",
     "\n\n   Premere INVIO per passare al turno successivo..."},
    {"vittoria", "\n\n\n   Premere INVIO per continuare...",
     "\n\n\n   Premere INVIO per continuare..."},
};

const Tipo_Attesa* Tipo_Di(const std::string& uscita, std::size_t attesa)
{
    const std::string prima = uscita.substr(0, attesa);
    for (const Tipo_Attesa& tipo : TIPI) {
        const std::string fine = tipo.fine;
        if (prima.size() >= fine.size() &&
            prima.compare(prima.size() - fine.size(), fine.size(), fine) == 0) {
            return &tipo;
        }
    }
    return nullptr;
}

struct Attesa_Scelta {
    std::uint64_t seme;
    int attesa;
};

TEST(DomandaInPartita, OgniTipoDiAttesaInOgniVista)
{
    constexpr int GIOCATORI = 4;
    // The first wait of each kind over seeded games, told on the full board
    // with no clear (the dice, and so the waits, are the same in every view).
    std::map<std::string, Attesa_Scelta> scelte;
    for (std::uint64_t seme = 1; seme <= 300 && scelte.size() < TIPI.size(); ++seme) {
        const Partita_Giocata base =
            Gioca_Seme(seme, GIOCATORI, Vista_Completa(), Schermo::senza_pulizia, Tasti(-1));
        for (std::size_t k = 0; k < base.attese.size(); ++k) {
            const Tipo_Attesa* tipo = Tipo_Di(base.uscita, base.attese[k]);
            ASSERT_NE(tipo, nullptr) << "seed " << seme << ", wait " << k << ":\n"
                                     << base.uscita.substr(0, base.attese[k]);
            scelte.emplace(tipo->nome, Attesa_Scelta{seme, static_cast<int>(k)});
        }
    }
    ASSERT_EQ(scelte.size(), TIPI.size()) << "some kind of wait never came";

    struct Caso {
        const char* nome;
        Vista vista;
        Schermo schermo;
    };
    for (const Caso& caso : std::vector<Caso>{
             {"full board", Vista_Completa(), Schermo::tenuto},
             {"full board without colour", Vista_Completa(Segni::numeri), Schermo::tenuto},
             {"compact", Vista_Compatta(true), Schermo::tenuto},
             {"full board, screen not kept", Vista_Completa(), Schermo::non_tenuto},
             {"full board, no clear", Vista_Completa(), Schermo::senza_pulizia},
             {"plain", Vista_Testo(), Schermo::senza_pulizia},
         }) {
        for (const auto& [tipo_nome, scelta] : scelte) {
            SCOPED_TRACE(std::string(caso.nome) + ", " + tipo_nome);
            const Partita_Giocata base =
                Gioca_Seme(scelta.seme, GIOCATORI, caso.vista, caso.schermo, Tasti(-1));
            const Partita_Giocata con =
                Gioca_Seme(scelta.seme, GIOCATORI, caso.vista, caso.schermo, Tasti(scelta.attesa));
            const std::size_t p = base.attese[static_cast<std::size_t>(scelta.attesa)];
            const bool testo = std::string(caso.nome) == "plain";
            const Tipo_Attesa* tipo = testo ? nullptr : Tipo_Di(base.uscita, p);
            ASSERT_TRUE(testo || tipo != nullptr);
            ASSERT_EQ(con.uscita.substr(0, p), base.uscita.substr(0, p));

            // The help: a clear where the terminal clears, the rules, the prompt back.
            const std::size_t fine_aiuto = con.uscita.find(TORNA, p);
            ASSERT_NE(fine_aiuto, std::string::npos);
            const std::string aiuto = con.uscita.substr(p, fine_aiuto + TORNA.size() - p);
            EXPECT_EQ(aiuto.rfind(CLEAR, 0) == 0, caso.schermo != Schermo::senza_pulizia);
            EXPECT_NE(aiuto.find(Regole_Scritte() + TORNA), std::string::npos);

            // Then the screen as it stood, or the wait's own prompt line again.
            const std::string prima = base.uscita.substr(0, p);
            std::string ritorno;
            if (caso.schermo == Schermo::tenuto) {
                ritorno = CLEAR + prima.substr(prima.rfind(CLEAR) + CLEAR.size());
            } else if (testo) {
                // The plain view's prompts are short lines of their own: the
                // last line again, with the line ends before it.
                std::size_t riga = prima.rfind('\n');
                while (riga > 0 && prima[riga - 1] == '\n') {
                    --riga;
                }
                ritorno = prima.substr(riga);
            } else if (*tipo->richiesta != '\0') {
                ritorno = tipo->richiesta;
            } else {
                ritorno = prima.substr(prima.rfind("\n\n"));
            }
            EXPECT_EQ(con.uscita.substr(fine_aiuto + TORNA.size()),
                      ritorno + base.uscita.substr(p));
            // The same wait went on: the same dice, the same saves.
            EXPECT_EQ(con.salvati, base.salvati);
            EXPECT_TRUE(con.generatore == base.generatore);
            EXPECT_EQ(con.attese.size(), base.attese.size() + 2);
        }
    }
}

}  // namespace
