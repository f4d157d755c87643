// Setting up a game, the starting order, the end-of-game menu and the run of
// games one after another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Maronda.h"
#include "supporto/finto.h"

namespace {

const std::string TITOLO =
    "\nMARONDA\n"
    "\n\nImpostazioni generali del gioco: "
    "\n\nQuanti giocatori vogliono giocare? (MIN: 2, MAX: 6): ";
const std::string RIFIUTO =
    "\n\nLa risposta inserita non è valida. Premere INVIO per reinserirla...";
const std::string NOTA =
    "\n\n\nNOTA: L'ordine di partenza nel gioco segue l'ordine alfabetico dei nomi inseriti."
    "\n\n\nPremere INVIO per iniziare il gioco...";
const std::string GIA_ESISTENTE =
    "\n\nNome già esistente. Premere INVIO per inserirne uno diverso...";
const std::string MENU =
    "1) Iniziare una nuova partita\n2) Uscire dal gioco\n\n\nInserire una risposta: ";
const std::string VITTORIA = "\n\nOPERAZIONI POSSIBILI:\n\n\n";
const std::string GAME_OVER =
    "\n\nGAME OVER, le pedine non possono più essere liberate!\n\n\nOPERAZIONI POSSIBILI:\n\n\n";

std::string Prompt_Nome(int k, const char* colore)
{
    return "\nInserisci nome giocatore " + std::to_string(k) + ": " + colore;
}

std::string Gioca_Con(const std::string& tasti)
{
    finto::Terminale t(tasti);
    finto::Dadi_Scritti dadi;
    EXPECT_EQ(Gioca(t.console, dadi.dadi), 0);
    return t.scritto();
}

TEST(Impostazione, UnaRigaRispondeAlNumeroEATuttiINomi)
{
    const std::string atteso =
        TITOLO + "\n" + Prompt_Nome(1, "\033[1;32m") + "\033[1;m" + Prompt_Nome(2, "\033[1;31m") +
        "\033[1;m" + Prompt_Nome(3, "\033[1;33m") + "\033[1;m" + NOTA + "<CLEAR>" +
        // Anna typed second is rosso and plays first.
        "\n\n\033[1;31mAnna:\033[1;m Premi INVIO per lanciare i dadi..." + "\n";
    EXPECT_EQ(Gioca_Con("3 bruno Anna carla\n\n"), atteso);
}

TEST(Impostazione, OgniRispostaTranneDueASeiERifiutata)
{
    for (const char* risposta : {"02", "1", "7", "2.0", "due", "+3", "3.0", "0", "22"}) {
        const std::string uscita = Gioca_Con(std::string(risposta) + "\n\n" + "6\n");
        EXPECT_EQ(uscita.substr(0, 2 * TITOLO.size() + RIFIUTO.size() + 7),
                  TITOLO + RIFIUTO + "<CLEAR>" + TITOLO)
            << risposta;
    }
}

TEST(Impostazione, DueESeiSonoAccettati)
{
    EXPECT_EQ(Gioca_Con("2\n"), TITOLO + "\n" + Prompt_Nome(1, "\033[1;32m") + "\n");
    const std::string sei = Gioca_Con("\n  \n6 a b c d e f\n\n");
    EXPECT_NE(sei.find(Prompt_Nome(6, "\033[1;37m") + "\033[1;m" + NOTA), std::string::npos);
    EXPECT_EQ(sei.find(RIFIUTO), std::string::npos);
}

TEST(Impostazione, UnNomeGiaPresoERifiutatoConLoStessoPrompt)
{
    const std::string uscita = Gioca_Con("3\nAnna\nAnna\n\nanna\nAnna\n\nBea\n\n");
    const std::string atteso = TITOLO + "\n" + Prompt_Nome(1, "\033[1;32m") + "\033[1;m" +
                               Prompt_Nome(2, "\033[1;31m") + "\033[1;m" + GIA_ESISTENTE + "\n" +
                               Prompt_Nome(2, "\033[1;31m") + "\033[1;m" +
                               Prompt_Nome(3, "\033[1;33m") + "\033[1;m" + GIA_ESISTENTE + "\n" +
                               Prompt_Nome(3, "\033[1;33m") + "\033[1;m" + NOTA + "<CLEAR>";
    EXPECT_EQ(uscita.substr(0, atteso.size()), atteso);
}

TEST(OrdineAlfabetico, OrdinaPerByteSenzaSegno)
{
    struct Caso {
        std::vector<const char*> nomi;
        std::vector<const char*> ordinati;
    };
    const Caso casi[] = {
        {{"bruno", "Anna", "carla"}, {"Anna", "bruno", "carla"}},
        {{"anna", "Zoe"}, {"Zoe", "anna"}},
        {{"Anna", "3D"}, {"3D", "Anna"}},
        {{"Èlia", "zeta", "~", "Anna"}, {"Anna", "zeta", "~", "Èlia"}},
        {{"Anna", "Ann"}, {"Ann", "Anna"}},
        {{"f", "e", "d", "c", "b", "a"}, {"a", "b", "c", "d", "e", "f"}},
    };
    for (const Caso& caso : casi) {
        finto::Giocatori g({});
        g.n = static_cast<int>(caso.nomi.size());
        for (int i = 0; i < g.n; ++i) {
            g.g[i].nome = caso.nomi[i];
        }
        Ordine_Alfabetico(g.g, g.n);
        for (int i = 0; i < g.n; ++i) {
            EXPECT_EQ(g.g[i].nome, caso.ordinati[i]) << caso.nomi[0] << " at " << i;
        }
    }
}

TEST(OrdineAlfabetico, SpostaIRecordInteriELasciaGliAltri)
{
    finto::Giocatori g({{"Zoe", 0}, {"Anna", 0}});
    g.g[0].attesa = 7;
    g.g[0].fermo = true;
    Ordine_Alfabetico(g.g, g.n);
    EXPECT_EQ(g.g[0].nome, "Anna");
    EXPECT_EQ(g.g[0].colore, "rosso");
    EXPECT_FALSE(g.g[0].fermo);
    EXPECT_EQ(g.g[1].nome, "Zoe");
    EXPECT_EQ(g.g[1].colore, "verde");
    EXPECT_EQ(g.g[1].attesa, 7);
    EXPECT_TRUE(g.g[1].fermo);
    for (int i = 2; i < MAX_GIOCATORI; ++i) {
        EXPECT_EQ(g.g[i].colore, TABELLA_COLORI[i].nome);
        EXPECT_EQ(g.g[i].nome, "");
    }
}

TEST(Giocatore, UnaCopiaEIndipendente)
{
    giocatore originale;
    originale.nome = "Anna";
    originale.colore = "rosso";
    giocatore copia = originale;
    copia.nome = "Bea";
    copia.colore = "verde";
    EXPECT_EQ(originale.nome, "Anna");
    EXPECT_EQ(originale.colore, "rosso");
}

struct Menu : testing::Test {
    Scelta Scegli(finto::Terminale& t, const std::string& testo = VITTORIA)
    {
        return Menu_Fine_Partita(t.console, testo);
    }
};

TEST_F(Menu, UnoPulisceEDaUnaNuovaPartita)
{
    finto::Terminale t("1\n");
    EXPECT_EQ(Scegli(t), Scelta::nuova_partita);
    EXPECT_EQ(t.scritto(), "<CLEAR>" + VITTORIA + MENU + "<CLEAR>");
}

TEST_F(Menu, DueEsceSenzaScrivereAltro)
{
    for (const char* tasti : {"2\n", "   2\n", "\n\n\n2", "2 3\n"}) {
        finto::Terminale t(tasti);
        EXPECT_EQ(Scegli(t), Scelta::esci) << tasti;
        EXPECT_EQ(t.scritto(), "<CLEAR>" + VITTORIA + MENU) << tasti;
    }
}

TEST_F(Menu, UnaRispostaNonValidaRiportaIlMenuConIlSuoTesto)
{
    for (const char* risposta : {"01", "1.", "uno", "3", "Due"}) {
        finto::Terminale t(std::string(risposta) + "\n\n2\n");
        EXPECT_EQ(Scegli(t, GAME_OVER), Scelta::esci) << risposta;
        EXPECT_EQ(t.scritto(),
                  "<CLEAR>" + GAME_OVER + MENU + RIFIUTO + "<CLEAR>" + GAME_OVER + MENU)
            << risposta;
    }
}

// Anna (rosso) reaches 90 in her sixth turn: 9 (9, 18, 27), 4 (31, 35, 39),
// 9 (48, 57, 66), 4 (70, 74), 5 (79, 84), 6. Bruno walks behind on free squares.
const std::vector<int> DADI_VITTORIA_ANNA = {4, 5, 1, 2, 1, 3, 2, 2, 4, 5, 2,
                                             2, 1, 3, 1, 2, 2, 3, 1, 2, 3, 3};
const std::string NOMI = "2\nBruno\nAnna\n\n";
const std::string INVIO_A_VOLONTA(200, '\n');  // the menu's word read skips the rest

TEST(Gioca, UnaPartitaFinoAlMenuEPoiUscita)
{
    finto::Terminale t(NOMI + INVIO_A_VOLONTA + "2\n");
    finto::Dadi_Scritti dadi;
    dadi.valori.assign(DADI_VITTORIA_ANNA.begin(), DADI_VITTORIA_ANNA.end());
    EXPECT_EQ(Gioca(t.console, dadi.dadi), 0);
    const std::string uscita = t.scritto();
    const std::string fine =
        "\n\n\033[1;37m   IL VINCITORE È: \033[1;31mAnna\033[1;m"
        "\n\n\n   Premere INVIO per continuare...<CLEAR>" +
        VITTORIA + MENU;
    ASSERT_GE(uscita.size(), fine.size());
    EXPECT_EQ(uscita.substr(uscita.size() - fine.size()), fine);
    EXPECT_TRUE(dadi.valori.empty());
    EXPECT_EQ(dadi.semine, 1);
}

TEST(Gioca, UnoDalMenuLasciaLeParoleInAttesaAllaNuovaPartita)
{
    finto::Terminale t(NOMI + INVIO_A_VOLONTA + "1 3\nx y z\n\n");
    finto::Dadi_Scritti dadi;
    dadi.valori.assign(DADI_VITTORIA_ANNA.begin(), DADI_VITTORIA_ANNA.end());
    Gioca(t.console, dadi.dadi);
    const std::string uscita = t.scritto();
    const std::string dopo_il_menu = uscita.substr(uscita.rfind(MENU) + MENU.size());
    EXPECT_EQ(dopo_il_menu.substr(0, 7 + TITOLO.size() + 1), "<CLEAR>" + TITOLO + "\n");
    EXPECT_NE(dopo_il_menu.find("\033[1;32mx:\033[1;m Premi INVIO"), std::string::npos);
    EXPECT_EQ(dadi.semine, 2);
}

TEST(Gioca, CentinaiaDiPartiteNonFannoCrescereLoStack)
{
    constexpr int PARTITE = 300;
    std::string tasti;
    for (int i = 0; i < PARTITE; ++i) {
        tasti += NOMI + INVIO_A_VOLONTA + (i + 1 < PARTITE ? "1\n" : "2\n");
    }
    finto::Terminale t(tasti);
    finto::Dadi_Scritti dadi;
    std::vector<const void*> profondita;
    dadi.dadi.semina = [&] {
        int segno = 0;
        profondita.push_back(&segno);
        dadi.valori.assign(DADI_VITTORIA_ANNA.begin(), DADI_VITTORIA_ANNA.end());
    };
    EXPECT_EQ(Gioca(t.console, dadi.dadi), 0);
    ASSERT_EQ(profondita.size(), static_cast<std::size_t>(PARTITE));
    for (const void* p : profondita) {
        EXPECT_EQ(p, profondita.front());
    }
}

}  // namespace
