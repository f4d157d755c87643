// Whole games through the built game, from the title to the menu and the
// exit status, with dice from a script or from a fixed generator.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "processo.h"
#include "schermate.h"
#include "testi.h"

namespace e2e {
namespace {

// rand() values for the dice faces of the rolls in order. Each face f comes as
// one of f - 1, f + 5, f + 11, f + 17 in turn, all of which give f as % 6 + 1.
std::string Script_Dadi(const std::vector<std::pair<int, int>>& lanci)
{
    std::string script;
    int n = 0;
    for (const auto& [primo, secondo] : lanci) {
        for (const int faccia : {primo, secondo}) {
            script += (script.empty() ? "" : ",") + std::to_string(faccia - 1 + 6 * (n++ % 4));
        }
    }
    return script;
}

std::string Invii(int quanti)
{
    return std::string(static_cast<std::size_t>(quanti), '\n');
}

// The set-up screen up to the start prompt, for names accepted at first try.
std::string Impostazione(const std::vector<std::string>& nomi_digitati)
{
    std::string schermo = TITOLO + "\n";
    for (std::size_t k = 1; k <= nomi_digitati.size(); ++k) {
        schermo += Chiedi_Nome(static_cast<int>(k)) + RESET;
    }
    return schermo + NOTA + INIZIA;
}

std::string Tasti_Impostazione(const std::vector<std::string>& nomi_digitati)
{
    std::string tasti = std::to_string(nomi_digitati.size()) + "\n";
    for (const std::string& nome : nomi_digitati) {
        tasti += nome + "\n";
    }
    return tasti + "\n";
}

// Splits a run into the set-up and the game, checks both; the menu and all
// after it is left in the result.
Partita Verifica(const Esito& esito, const std::vector<std::string>& nomi_digitati,
                 const std::vector<Giocatore>& in_ordine)
{
    EXPECT_FALSE(esito.scaduto) << "the game hung";
    EXPECT_EQ(esito.errori, "");
    EXPECT_EQ(esito.stato, 0);
    const std::string impostazione = Impostazione(nomi_digitati);
    if (esito.uscita.compare(0, impostazione.size(), impostazione) != 0) {
        ADD_FAILURE() << "the set-up screen is not as expected:\n"
                      << esito.uscita.substr(0, impostazione.size() + 200);
        return {};
    }
    return Verifica_Partita(esito.uscita.substr(impostazione.size()), in_ordine, esito.valori_rand);
}

// Two players, Bruno typed first (verde) and Anna second (rosso), so Anna plays
// first. Anna rolls 12 six times (her fourth roll meets the bonus on 48 and
// goes on to 60) and then 6, straight onto 90; Bruno rolls 4 each time and
// stays on plain squares.
const std::vector<std::string> BRUNO_ANNA = {"Bruno", "Anna"};
const std::vector<Giocatore> ANNA_BRUNO = {{"Anna", 1}, {"Bruno", 0}};

std::string Dadi_Vittoria_Anna()
{
    std::vector<std::pair<int, int>> lanci;
    for (int i = 0; i < 6; ++i) {
        lanci.push_back({6, 6});
        lanci.push_back({2, 2});
    }
    lanci.push_back({3, 3});
    return Script_Dadi(lanci);
}

struct Menu {
    const char* nome;
    std::string risposte;  // typed at the menu
    std::string atteso;    // the output from the clear that opens the menu
    std::size_t semi;      // games seeded in the run
};

std::ostream& operator<<(std::ostream& os, const Menu& menu)
{
    return os << menu.nome;
}

class Dopo_La_Vittoria : public ::testing::TestWithParam<Menu> {};

TEST_P(Dopo_La_Vittoria, IlMenuRispondeAQuantoDigitato)
{
    Opzioni opzioni;
    opzioni.rand = Dadi_Vittoria_Anna();
    // Plenty of ENTER presses: the menu's word read skips those left over.
    const Esito esito =
        Esegui(Tasti_Impostazione(BRUNO_ANNA) + Invii(60) + GetParam().risposte, opzioni);
    const Partita partita = Verifica(esito, BRUNO_ANNA, ANNA_BRUNO);
    EXPECT_EQ(partita.finale, Finale::vittoria);
    EXPECT_EQ(partita.vincitore, 0) << "Anna should win";
    EXPECT_EQ(partita.turni.size(), 13u);
    EXPECT_EQ(partita.menu, GetParam().atteso);
    EXPECT_EQ(esito.semi, std::vector<long>(GetParam().semi, opzioni.tempo))
        << "every game is seeded once, from the clock";
}

INSTANTIATE_TEST_SUITE_P(
    Maronda, Dopo_La_Vittoria,
    ::testing::Values(
        // "2" ends the program at once: nothing more is written, no clear.
        Menu{"DueEsce", "2\n", CLEAR + MENU_VITTORIA, 1},
        // Only the first word counts; an invalid one is refused, then a double
        // wait, a clear and the menu again without the winner's line.
        Menu{"RisposteNonValideRiportanoIlMenu", "01\n\nDue\n\n  2 3\n",
             CLEAR + MENU_VITTORIA + RISPOSTA_NON_VALIDA + CLEAR + MENU_VITTORIA +
                 RISPOSTA_NON_VALIDA + CLEAR + MENU_VITTORIA,
             1},
        // "1" clears and starts a whole new game from the title; the 3 waiting
        // on the same line answers its count.
        Menu{"UnoIniziaUnaNuovaPartita", "1 3\nzoe Anna bruno\n\n",
             CLEAR + MENU_VITTORIA + CLEAR + TITOLO + "\n" + Chiedi_Nome(1) + RESET +
                 Chiedi_Nome(2) + RESET + Chiedi_Nome(3) + RESET + NOTA + INIZIA + CLEAR +
                 Riga_Nome(1, "Anna") + LANCIA + FINE_INPUT,
             2},
        Menu{"FineInputAlMenu", "", CLEAR + MENU_VITTORIA + FINE_INPUT, 1},
        Menu{"DueTroncatoDallaFineInputEsce", "2", CLEAR + MENU_VITTORIA, 1},
        Menu{"RispostaNonValidaTroncataDallaFineInput", "x",
             CLEAR + MENU_VITTORIA + RISPOSTA_NON_VALIDA + FINE_INPUT, 1}),
    [](const ::testing::TestParamInfo<Menu>& info) { return std::string(info.param.nome); });

// Anna (verde) rolls 12, 12 and 6 into the well (30); Bruno (rosso) rolls 4 and
// then 12 four times, 4, 16, 28, 40, into the prison (52). Anna's turns in
// between are skipped; at the end of Bruno's turn neither pawn can be freed.
TEST(Game_Over, DueGiocatoriTrattenutiNelPozzoENellaPrigioneChiudonoLaPartita)
{
    const std::vector<std::string> nomi = {"Anna", "Bruno"};
    const std::vector<Giocatore> in_ordine = {{"Anna", 0}, {"Bruno", 1}};
    Opzioni opzioni;
    opzioni.rand = Script_Dadi({{6, 6}, {2, 2}, {6, 6}, {6, 6}, {3, 3}, {6, 6}, {6, 6}, {6, 6}});
    const Esito esito = Esegui(Tasti_Impostazione(nomi) + Invii(40) + "3\n\n2\n", opzioni);
    const Partita partita = Verifica(esito, nomi, in_ordine);
    ASSERT_EQ(partita.finale, Finale::game_over);
    ASSERT_EQ(partita.turni.size(), 10u);
    for (const std::size_t saltato : {6u, 8u}) {
        EXPECT_TRUE(partita.turni[saltato].saltato) << "turn " << saltato + 1;
    }
    // The GAME OVER line heads the menu every time it is shown.
    EXPECT_EQ(partita.menu, CLEAR + MENU_GAME_OVER + RISPOSTA_NON_VALIDA + CLEAR + MENU_GAME_OVER);
}

struct Tavolo {
    std::vector<std::string> nomi_digitati;
    std::vector<Giocatore> in_ordine;  // sorted by the bytes of the names
    long tempo;
};

std::ostream& operator<<(std::ostream& os, const Tavolo& tavolo)
{
    return os << tavolo.nomi_digitati.size() << " giocatori";
}

class Partita_Intera : public ::testing::TestWithParam<Tavolo> {};

// Dice from the fixed generator, seeded with the clock the game reads. The
// clocks are chosen for long games that meet bonus squares, stops and holds,
// the maze, bounces from the finish and, from three players up, full squares.
TEST_P(Partita_Intera, DalTitoloAlMenuComeLaVedeUnGiocatore)
{
    const Tavolo& tavolo = GetParam();
    Opzioni opzioni;
    opzioni.tempo = tavolo.tempo;
    const Esito esito =
        Esegui(Tasti_Impostazione(tavolo.nomi_digitati) + Invii(30000) + "2\n", opzioni);
    const Partita partita = Verifica(esito, tavolo.nomi_digitati, tavolo.in_ordine);
    ASSERT_NE(partita.finale, Finale::nessuno);
    if (tavolo.in_ordine.size() > 2) {
        EXPECT_EQ(partita.finale, Finale::vittoria) << "GAME OVER needs two players";
    }
    EXPECT_EQ(partita.menu,
              CLEAR + (partita.finale == Finale::vittoria ? MENU_VITTORIA : MENU_GAME_OVER));
    EXPECT_EQ(esito.semi, (std::vector<long>{tavolo.tempo}));
    std::size_t saltati = 0;
    for (const Turno& turno : partita.turni) {
        saltati += turno.saltato ? 1 : 0;
    }
    EXPECT_GT(saltati, 0u) << "these dice stop pawns on the bridge, the house, the well or "
                              "the prison, and the stopped players' turns are skipped";
}

INSTANTIATE_TEST_SUITE_P(
    Maronda, Partita_Intera,
    ::testing::Values(
        Tavolo{{"Bruno", "Anna"}, {{"Anna", 1}, {"Bruno", 0}}, 1000000040},
        Tavolo{{"carla", "Bruno", "anna"}, {{"Bruno", 1}, {"anna", 2}, {"carla", 0}}, 1000000054},
        // Upper case before lower case, and a name before the longer one it begins.
        Tavolo{{"Ann", "Anna", "ann", "ANNA"},
               {{"ANNA", 3}, {"Ann", 0}, {"Anna", 1}, {"ann", 2}},
               1000000061},
        // Digits first, a non-ASCII initial after every ASCII one.
        Tavolo{{"Zoe", "anna", "3D", "Èlia", "Bruno"},
               {{"3D", 2}, {"Bruno", 4}, {"Zoe", 0}, {"anna", 1}, {"Èlia", 3}},
               1000000032},
        Tavolo{{"zoe", "Anna", "bruno", "3D", "Èlia", "anna"},
               {{"3D", 3}, {"Anna", 1}, {"anna", 5}, {"bruno", 2}, {"zoe", 0}, {"Èlia", 4}},
               1000000017}),
    [](const ::testing::TestParamInfo<Tavolo>& info) {
        return std::to_string(info.param.nomi_digitati.size()) + "Giocatori";
    });

}  // namespace
}  // namespace e2e
