// The terminal's background: what COLORFGBG and the terminal's answers say,
// and the colours for a light one, read against white.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "giocatore.h"
#include "schermo/compatto.h"
#include "schermo/percorso.h"
#include "supporto/contrasto.h"
#include "supporto/finto.h"
#include "terminale/filtro.h"
#include "terminale/sfondo.h"

namespace {

TEST(Sfondo, ColorfgbgDiceLoSfondoNelSuoUltimoCampo)
{
    struct Caso {
        const char* valore;
        std::optional<bool> chiaro;
    };
    const Caso casi[] = {
        {"0;15", true},
        {"0;7", true},
        {"0;default;15", true},
        {"15;9", true},
        {"15;0", false},
        {"7;8", false},
        {"15;6", false},
        {"15", true},
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {"0;", std::nullopt},
        {"0;16", std::nullopt},
        {"15;default", std::nullopt},
        {"0;015", std::nullopt},
        {"0;1x", std::nullopt},
        {"0;-1", std::nullopt},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(Sfondo_Da_Colorfgbg(caso.valore), caso.chiaro)
            << (caso.valore != nullptr ? caso.valore : "(unset)");
    }
}

TEST(Sfondo, IlColoreDellaRispostaEChiaroDoveIlNeroSpiccaDiPiu)
{
    struct Caso {
        const char* colore;
        std::optional<bool> chiaro;
    };
    const Caso casi[] = {
        {"rgb:ffff/ffff/ffff", true},    {"rgb:0000/0000/0000", false},
        {"rgb:ff/ff/ff", true},          {"rgb:f/f/f", true},
        {"rgb:FFF/FFF/FFF", true},       {"rgb:fdfd/f6f6/e3e3", true},  // a cream background
        {"rgb:0000/2b2b/3636", false},                                  // a dark blue-green one
        {"rgb:8080/8080/8080", true},   // mid grey: black reads better on it
        {"rgb:6666/6666/6666", false},  // darker grey: white does
        {"rgb:0/ffff/0", true},         // pure green is light
        {"rgb:ffff/0/0", true},         // pure red, just light
        {"rgb:0/0/ffff", false},        // pure blue is dark
        {"rgb:fffff/0/0", std::nullopt}, {"rgb:/0/0", std::nullopt},
        {"rgb:0/0", std::nullopt},       {"rgb:0/0/0/0", std::nullopt},
        {"rgb:0/0/g", std::nullopt},     {"rgba:ffff/ffff/ffff/ffff", std::nullopt},
        {"#ffffff", std::nullopt},       {"", std::nullopt},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(Sfondo_Da_Colore(caso.colore), caso.chiaro) << caso.colore;
    }
}

// Where the answer turns from dark to light, on every level of 16 bits of a
// grey and of each primary, it turns where WCAG's formula, worked out with
// the C library's pow, says it does.
TEST(Sfondo, IlColoreCambiaDoveLoDiceLaFormula)
{
    const auto lineare = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto chiaro = [](double luminanza) {
        return (luminanza + 0.05) * (luminanza + 0.05) > 0.05 * 1.05;
    };
    const double pesi[][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const auto& peso : pesi) {
        for (unsigned livello = 0; livello <= 0xffff; ++livello) {
            char cifre[8];
            std::snprintf(cifre, sizeof cifre, "%04x", livello);
            std::string colore = "rgb:";
            double luminanza = 0;
            for (int i = 0; i < 3; ++i) {
                colore += (i > 0 ? "/" : "") + std::string(peso[i] > 0 ? cifre : "0");
                const double c = peso[i] > 0 ? livello / 65535.0 : 0;
                luminanza += (i == 0 ? 0.2126 : i == 1 ? 0.7152 : 0.0722) * lineare(c);
            }
            const std::optional<bool> letto = Sfondo_Da_Colore(colore);
            ASSERT_EQ(letto, chiaro(luminanza)) << colore;
        }
    }
}

TEST(Sfondo, LeRisposteSiSeparanoDaiTastiBattuti)
{
    const std::string bianco = "\033]11;rgb:ffff/ffff/ffff";
    const std::string da1 = "\033[?64;1;2;6;22c";
    struct Caso {
        const char* nome;
        std::string letti;
        std::optional<bool> chiaro;
        bool finite;
        std::string tasti;
    };
    const Caso casi[] = {
        {"answer ended by ST, then DA1", bianco + "\033\\" + da1, true, true, ""},
        {"answer ended by BEL", bianco + "\a" + da1, true, true, ""},
        {"black", "\033]11;rgb:0000/0000/0000\033\\" + da1, false, true, ""},
        {"only DA1: no colour query known", da1, std::nullopt, true, ""},
        {"the bare DA1", "\033[?1;2c", std::nullopt, true, ""},
        {"keys before, between and after", "3\n" + bianco + "\033\\An" + da1 + "na\n", true, true,
         "3\nAnna\n"},
        {"nothing yet", "", std::nullopt, false, ""},
        {"the answer cut short", "2 \033]11;rgb:ff", std::nullopt, false, "2 "},
        {"a DA1 cut short", bianco + "\a\033[?64;1", true, false, ""},
        {"an ESC at the end", "x\033", std::nullopt, false, "x"},
        {"an arrow key is a key", "\033[A1\n", std::nullopt, false, "\033[A1\n"},
        {"another OSC answer is no key", "\033]10;rgb:0/0/0\a" + da1, std::nullopt, true, ""},
        {"a malformed colour tells nothing", "\033]11;grey\a" + da1, std::nullopt, true, ""},
    };
    for (const Caso& caso : casi) {
        const Risposte risposte = Separa_Risposte(caso.letti);
        EXPECT_EQ(risposte.chiaro, caso.chiaro) << caso.nome;
        EXPECT_EQ(risposte.finite, caso.finite) << caso.nome;
        EXPECT_EQ(risposte.tasti, caso.tasti) << caso.nome;
    }
}

// Every colour the game writes is one of its table's or the legend's white;
// the frames and arrows of the squares are those same sequences.
std::vector<std::string> Colori_Del_Gioco()
{
    std::vector<std::string> colori;
    for (const Colore& colore : TABELLA_COLORI) {
        colori.emplace_back(colore.sequenza);
    }
    return colori;
}

TEST(Sfondo, SuSfondoChiaroA256ColoriOgniColoreRaggiungeQuattroEMezzoAUno)
{
    std::set<std::string> diverse;
    for (const std::string& scura : Colori_Del_Gioco()) {
        // Dark as it was: bold white, yellow, cyan and green hardly read on white.
        EXPECT_EQ(Tinta_Chiara(scura, Tavolozza::scura), nullptr);
        const char* chiara = Tinta_Chiara(scura, Tavolozza::chiara_256);
        ASSERT_NE(chiara, nullptr) << scura.substr(1);
        const std::optional<double> contrasto = supporto::Contrasto_Su_Bianco(chiara);
        ASSERT_TRUE(contrasto.has_value()) << std::string(chiara).substr(1);
        EXPECT_GE(*contrasto, 4.5) << std::string(chiara).substr(1);
        diverse.insert(chiara);
    }
    EXPECT_EQ(diverse.size(), Colori_Del_Gioco().size());
    // Measured as the issue did: the dark palette's worst on white.
    EXPECT_LT(*supporto::Contrasto_Su_Bianco("\033[1;37m"), 1.1);
    EXPECT_LT(*supporto::Contrasto_Su_Bianco("\033[1;33m"), 1.1);
    EXPECT_EQ(Tinta_Chiara(RESET, Tavolozza::chiara_256), nullptr);
    EXPECT_EQ(Tinta_Chiara("\033[7m", Tavolozza::chiara_256), nullptr);
}

TEST(Sfondo, SuSfondoChiaroAOttoColoriINormaliIlBluPerIlGialloIlTestoPerIlBianco)
{
    std::set<std::string> diverse;
    for (const std::string& scura : Colori_Del_Gioco()) {
        const std::string chiara = Tinta_Chiara(scura, Tavolozza::chiara_8);
        diverse.insert(chiara);
        if (scura == "\033[1;37m") {
            EXPECT_EQ(chiara, "\033[1;39m");
        } else if (scura == "\033[1;33m") {
            EXPECT_EQ(chiara, "\033[34m");
        } else {
            // The same colour, not bold (bold shows the bright, lighter one).
            EXPECT_EQ(chiara, "\033[" + scura.substr(4)) << scura.substr(1);
        }
        // Darker than the bold it stands for, though not 4.5:1.
        EXPECT_GT(*supporto::Contrasto_Su_Bianco(chiara), *supporto::Contrasto_Su_Bianco(scura));
    }
    EXPECT_EQ(diverse.size(), Colori_Del_Gioco().size());
}

// The reshaping of the output swaps the colours whatever else it does: the
// same text reshaped for a light background is the dark one's, recoloured.
TEST(Sfondo, LUscitaRitintaEQuellaScuraConIColoriChiari)
{
    const std::vector<std::string> pezzi = {
        "\n\n   \033[1;37mGIOCATORI:\033[1;m \n\n   \033[1;32m●\033[1;m Anna\n",
        "Turno di \033[1;3",
        "3mbruno:\033[1;m Premi INVIO per lanciare i dadi... ",
        "\033[1;35m",
        "zoe\033[1;m \033[7m1\033[27m fine\n",
        "   \033[1;36m|         |\033[1;m uno due tre quattro cinque sei sette otto nove dieci",
        " undici dodici \033[1;31mATTENZIONE\033[1;m\n\n\n"};
    const auto filtrato = [&pezzi](Regole_Filtro regole) {
        std::ostringstream destinazione;
        Uscita_Filtrata filtro(*destinazione.rdbuf(), regole);
        std::ostream uscita(&filtro);
        for (const std::string& pezzo : pezzi) {
            uscita << pezzo << std::flush;
        }
        return destinazione.str();
    };
    for (const Tavolozza tavolozza : {Tavolozza::chiara_256, Tavolozza::chiara_8}) {
        for (const int larghezza : {0, 40, 80}) {
            Regole_Filtro scure;
            scure.larghezza = larghezza;
            scure.senza_righe_vuote = larghezza > 0;
            Regole_Filtro chiare = scure;
            chiare.tavolozza = tavolozza;
            const std::string scuro = filtrato(scure);
            EXPECT_EQ(filtrato(chiare), Ritinto(scuro, tavolozza)) << larghezza;
            EXPECT_NE(Ritinto(scuro, tavolozza), scuro);
            // No colour: nothing to swap.
            Regole_Filtro senza = chiare;
            senza.togli_colori = true;
            scure.togli_colori = true;
            EXPECT_EQ(filtrato(senza), filtrato(scure)) << larghezza;
        }
    }
}

// The boards made in a light background's colours when the game starts are
// the dark ones recoloured, for every way pawns stand: one, a pair, a crowd
// of five, on plain and special squares, on the last square of a band.
TEST(Sfondo, IPercorsiChiariSonoQuelliScuriRitinti)
{
    const std::vector<std::vector<int>> posizioni = {
        {0, 0, 0, 0, 0, 0},       {1, 6, 19, 31, 90, 10}, {5, 5, 42, 42, 42, 0},
        {58, 58, 58, 58, 58, 80}, {9, 9, 1, 1, 90, 90},
    };
    for (const Tavolozza tavolozza : {Tavolozza::chiara_256, Tavolozza::chiara_8}) {
        for (const std::vector<int>& dove : posizioni) {
            giocatore g[MAX_GIOCATORI];
            const char* nomi[] = {"Anna", "Bruno", "Carla", "Dario", "Elena", "Fabio"};
            for (int i = 0; i < MAX_GIOCATORI; ++i) {
                g[i].nome = nomi[i];
                g[i].colore = std::string(TABELLA_COLORI[i].nome);
                g[i].posizione = dove[static_cast<std::size_t>(i)];
            }
            const auto completo = [&g](Tavolozza t) {
                finto::Terminale terminale;
                Genera_Percorso(terminale.console, g, MAX_GIOCATORI,
                                Prepara_Percorso(g, MAX_GIOCATORI, Segni::colori, t));
                return terminale.scritto();
            };
            const std::string scuro = completo(Tavolozza::scura);
            EXPECT_EQ(completo(tavolozza), Ritinto(scuro, tavolozza)) << dove[0] << " " << dove[2];
            const auto compatto = [&g](Tavolozza t) {
                Compatto_Partita partita = Prepara_Compatto(
                    g, MAX_GIOCATORI,
                    std::make_shared<const Caselle_Vuote>(Prepara_Caselle_Vuote(true, t)));
                std::string schermo;
                Disegna_Compatto(schermo, partita, g, MAX_GIOCATORI, 2);
                return schermo;
            };
            EXPECT_EQ(compatto(tavolozza), Ritinto(compatto(Tavolozza::scura), tavolozza))
                << dove[0] << " " << dove[2];
        }
    }
}

}  // namespace
