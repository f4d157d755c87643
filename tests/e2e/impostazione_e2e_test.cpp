// The set-up dialogue through the built game, and the end of standard input
// at each of its questions and waits.
#include <gtest/gtest.h>

#include <string>

#include "processo.h"
#include "testi.h"

namespace e2e {
namespace {

struct Caso {
    const char* nome;
    std::string tasti;
    std::string atteso;  // the whole standard output
};

std::ostream& operator<<(std::ostream& os, const Caso& caso)
{
    return os << caso.nome;
}

class Dialogo : public ::testing::TestWithParam<Caso> {};

TEST_P(Dialogo, ScriveEsattamenteLeSchermateEFinisceConStatoZero)
{
    const Esito esito = Esegui(GetParam().tasti);
    ASSERT_FALSE(esito.scaduto) << "the game hung";
    EXPECT_EQ(esito.uscita, GetParam().atteso);
    EXPECT_EQ(esito.errori, "");
    EXPECT_EQ(esito.stato, 0);
}

// A game's first screen: the first player's name line and the prompt to roll,
// no board. Every case here ends at that prompt or before it.
const std::string PRIMO_SCHERMO_ANNA_VERDE = CLEAR + Riga_Nome(0, "Anna") + LANCIA;

INSTANTIATE_TEST_SUITE_P(
    Maronda, Dialogo,
    ::testing::Values(
        // Every answer but "2" to "6" is refused: double wait, clear, title again.
        // A taken name is refused at the same prompt, with its number and colour;
        // case counts, so anna is not Anna.
        Caso{"RifiutiDelNumeroEDeiNomi",
             "02\n\n1\n\n7\n\n2.0\n\ndue\n\n3\nAnna\nAnna\n\nanna\nAnna\n\nbruno\n\n",
             TITOLO + RISPOSTA_NON_VALIDA + CLEAR + TITOLO + RISPOSTA_NON_VALIDA + CLEAR + TITOLO +
                 RISPOSTA_NON_VALIDA + CLEAR + TITOLO + RISPOSTA_NON_VALIDA + CLEAR + TITOLO +
                 RISPOSTA_NON_VALIDA + CLEAR + TITOLO + "\n" + Chiedi_Nome(1) + RESET +
                 Chiedi_Nome(2) + RESET + NOME_ESISTENTE + "\n" + Chiedi_Nome(2) + RESET +
                 Chiedi_Nome(3) + RESET + NOME_ESISTENTE + "\n" + Chiedi_Nome(3) + RESET + NOTA +
                 INIZIA + PRIMO_SCHERMO_ANNA_VERDE + FINE_INPUT},
        // Words, not lines: blanks and empty lines are skipped, and one line answers
        // the count and every name with no pause in between. The colour goes with
        // the prompt: Anna, typed second, is rosso and plays first.
        Caso{"UnaRigaRispondeAlNumeroEATuttiINomi", "\n  \n\t 3 carla Anna bruno\n\n",
             TITOLO + "\n" + Chiedi_Nome(1) + RESET + Chiedi_Nome(2) + RESET + Chiedi_Nome(3) +
                 RESET + NOTA + INIZIA + CLEAR + Riga_Nome(1, "Anna") + LANCIA + FINE_INPUT},
        // The end of input: the reset and one line end after the last prompt, no
        // clear, status 0.
        Caso{"FineInputAlNumero", "", TITOLO + FINE_INPUT},
        Caso{"FineInputDopoRigheVuote", "\n   \n\t", TITOLO + FINE_INPUT},
        Caso{"FineInputNellAttesaDopoUnNumeroRifiutato", "9\n",
             TITOLO + RISPOSTA_NON_VALIDA + FINE_INPUT},
        Caso{"UnNumeroTroncatoDallaFineInputVale", "4",
             TITOLO + "\n" + Chiedi_Nome(1) + FINE_INPUT},
        Caso{"FineInputAUnNome", "2\nAnna\n",
             TITOLO + "\n" + Chiedi_Nome(1) + RESET + Chiedi_Nome(2) + FINE_INPUT},
        Caso{"FineInputNellAttesaDopoUnNomeGiaPreso", "2\nAnna\nAnna\n",
             TITOLO + "\n" + Chiedi_Nome(1) + RESET + Chiedi_Nome(2) + RESET + NOME_ESISTENTE +
                 FINE_INPUT},
        Caso{"FineInputAllInvitoAIniziare", "2\nAnna\nBruno\n",
             TITOLO + "\n" + Chiedi_Nome(1) + RESET + Chiedi_Nome(2) + RESET + NOTA + INIZIA +
                 FINE_INPUT},
        Caso{"FineInputAlPrimoLancio", "6\nAnna\nB\nC\nD\nE\nF\n\n",
             TITOLO + "\n" + Chiedi_Nome(1) + RESET + Chiedi_Nome(2) + RESET + Chiedi_Nome(3) +
                 RESET + Chiedi_Nome(4) + RESET + Chiedi_Nome(5) + RESET + Chiedi_Nome(6) + RESET +
                 NOTA + INIZIA + PRIMO_SCHERMO_ANNA_VERDE + FINE_INPUT}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

// The dice come from the C library's generator, seeded from the clock once per
// game: first die above the total, second below it, each rand() % 6 + 1.
TEST(Lancio, LaPrimaEstrazioneSopraIlTotaleLaSecondaSotto)
{
    Opzioni opzioni;
    opzioni.rand = "0,11";  // a 1 and a 6
    opzioni.tempo = 1234567;
    const Esito esito = Esegui("2\nAnna\nBruno\n\n\n", opzioni);
    ASSERT_FALSE(esito.scaduto) << "the game hung";
    EXPECT_EQ(esito.uscita, TITOLO + "\n" + Chiedi_Nome(1) + RESET + Chiedi_Nome(2) + RESET + NOTA +
                                INIZIA + PRIMO_SCHERMO_ANNA_VERDE + "\n" + Faccia(1) + TOTALE +
                                "7\n" + Faccia(6) + SPOSTA_SUL_PERCORSO + FINE_INPUT);
    EXPECT_EQ(esito.semi, (std::vector<long>{1234567}));
    EXPECT_EQ(esito.valori_rand, (std::vector<long>{0, 11}));
    EXPECT_EQ(esito.errori, "");
    EXPECT_EQ(esito.stato, 0);
}

}  // namespace
}  // namespace e2e
