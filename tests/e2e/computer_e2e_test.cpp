// Players of the computer through the built game: a seeded game plays as the
// same names typed with every ENTER pressed, six play alone to the menu, and
// the option's value is checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processo.h"

namespace e2e {
namespace {

struct Lingua_Provata {
    const char* nome;
    std::vector<std::string> ambiente;
    const char* primo;  // the names the computer's first two players get
    const char* secondo;
    const char* inizio;  // the start prompt, the set-up's last words
};

class Computer_E2e : public testing::TestWithParam<Lingua_Provata> {};

// Standard input is no terminal here: the computer's waits go on at once.
// From the start prompt on, every byte is that of the same seed with the
// three names typed and every ENTER pressed by hand. Not on the compact
// board, whose lines follow each ENTER read as a terminal would have echoed
// it, where the computer's waits echo none (the in-process suite compares
// every view, with no echo at all).
TEST_P(Computer_E2e, ComeINomiDigitatiConOgniInvio)
{
    const Lingua_Provata& lingua = GetParam();
    const std::string invii(3000, '\n');
    for (const std::vector<std::string>& vista :
         {std::vector<std::string>{}, {"--plain"}, {"--fast"}, {"--fast", "--plain"}}) {
        for (const char* seme : {"--seed=4", "--seed=19"}) {
            Opzioni a_mano;
            a_mano.argomenti = vista;
            a_mano.argomenti.emplace_back(seme);
            a_mano.ambiente = lingua.ambiente;
            Opzioni computer = a_mano;
            computer.argomenti.emplace_back("--computer=2");
            const Esito atteso = Esegui("3\nZoe\n" + std::string(lingua.primo) + "\n" +
                                            lingua.secondo + "\n\n" + invii + "2\n",
                                        a_mano);
            const Esito esito = Esegui("1\nZoe\n\n" + invii + "2\n", computer);
            const std::string traccia =
                std::string(lingua.nome) + " " + seme + (vista.empty() ? "" : " " + vista.back());
            ASSERT_EQ(esito.stato, 0) << traccia;
            ASSERT_EQ(atteso.stato, 0) << traccia;
            const std::size_t inizio = esito.uscita.find(lingua.inizio);
            const std::size_t inizio_atteso = atteso.uscita.find(lingua.inizio);
            ASSERT_NE(inizio, std::string::npos) << traccia;
            ASSERT_NE(inizio_atteso, std::string::npos) << traccia;
            ASSERT_NE(esito.uscita.find(lingua.primo), std::string::npos) << traccia;
            EXPECT_NE(esito.uscita.find(lingua.secondo, inizio), std::string::npos) << traccia;
            EXPECT_EQ(esito.uscita.substr(inizio), atteso.uscita.substr(inizio_atteso)) << traccia;
            EXPECT_EQ(esito.errori, atteso.errori) << traccia;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lingue, Computer_E2e,
                         testing::Values(Lingua_Provata{"italiano",
                                                        {},
                                                        "Aldo(PC)",
                                                        "Bice(PC)",
                                                        "Premere INVIO per iniziare il gioco..."},
                                         Lingua_Provata{"inglese",
                                                        {"LANGUAGE=en"},
                                                        "Alan(PC)",
                                                        "Beth(PC)",
                                                        "Press ENTER to start the game..."}),
                         [](const testing::TestParamInfo<Lingua_Provata>& info) {
                             return info.param.nome;
                         });

TEST(Computer_E2e, SeiGiocanoDaSoliFinoAlMenu)
{
    for (const char* tasti : {"2\n", ""}) {
        Opzioni opzioni;
        opzioni.argomenti = {"--seed=5", "-C", "6"};
        const Esito esito = Esegui(tasti, opzioni);
        EXPECT_EQ(esito.stato, 0);
        EXPECT_FALSE(esito.scaduto);
        EXPECT_NE(esito.uscita.find("IL VINCITORE È: "), std::string::npos);
        // The first thing read is the menu's answer: at the end of the input
        // the game ends there.
        const std::string menu = "Inserire una risposta: ";
        const std::size_t dove = esito.uscita.find(menu);
        ASSERT_NE(dove, std::string::npos);
        EXPECT_EQ(esito.uscita.find(menu, dove + 1), std::string::npos);
        EXPECT_EQ(esito.uscita.find("Quant"), std::string::npos);
    }
}

TEST(Computer_E2e, UnValoreDaUnoASei)
{
    for (const char* valore : {"0", "7", "x", "", "01", "3x"}) {
        Opzioni opzioni;
        opzioni.argomenti = {std::string("--computer=") + valore};
        const Esito esito = Esegui("", opzioni);
        EXPECT_EQ(esito.stato, 2) << valore;
        EXPECT_NE(esito.errori.find("(da 1 a 6)"), std::string::npos) << valore;
        EXPECT_EQ(esito.uscita, "") << valore;
    }
    Opzioni senza;
    senza.argomenti = {"-C"};
    EXPECT_EQ(Esegui("", senza).stato, 2);
}

}  // namespace
}  // namespace e2e
