// The die faces: eight lines per value, pips where the face table puts them.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "schermo/dado.h"
#include "supporto/finto.h"

namespace {

// The seven line texts of a face, as they stand on the screen.
const std::string BORDO_ALTO = "            _____________\n";
// Serves both as the fixed spacer between pip rows and as a pip row with no pips.
const std::string VUOTA = "           |             |\n";
const std::string SINISTRO = "           |  ●          |\n";
const std::string CENTRALE = "           |      ●      |\n";
const std::string DESTRO = "           |          ●  |\n";
const std::string DUE = "           |  ●       ●  |\n";
const std::string BORDO_BASSO = "           |_____________|\n";

// The three rows that vary, top to bottom; a 2 is SINISTRO, VUOTA, DESTRO, a diagonal.
struct Faccia {
    int valore;
    std::string riga_a;
    std::string riga_b;
    std::string riga_c;
};

std::string Disegnata(int valore)
{
    std::ostringstream uscita;
    Genera_Dado(uscita, valore);
    return uscita.str();
}

// Cuts at each line end and drops it. Text after the last one is not returned: "a\nb" gives only
// "a", so callers must check the final line end themselves.
std::vector<std::string> Righe(const std::string& testo)
{
    std::vector<std::string> righe;
    std::size_t inizio = 0;
    for (std::size_t fine; (fine = testo.find('\n', inizio)) != std::string::npos;
         inizio = fine + 1) {
        righe.push_back(testo.substr(inizio, fine - inizio));
    }
    return righe;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Faccia.
void PrintTo(const Faccia& f, std::ostream* os)
{
    *os << "valore " << f.valore;
}

class Dado : public ::testing::TestWithParam<Faccia> {};

TEST_P(Dado, ScriveSoloLeOttoRigheDellaSuaFaccia)
{
    const Faccia& f = GetParam();
    const std::string atteso =
        BORDO_ALTO + VUOTA + f.riga_a + VUOTA + f.riga_b + VUOTA + f.riga_c + BORDO_BASSO;
    EXPECT_EQ(Disegnata(f.valore), atteso);
}

TEST_P(Dado, LeSbarreSiAllineanoSottoUnBordoAltoPiuCortoDiUnaColonna)
{
    const std::string testo = Disegnata(GetParam().valore);
    // Calling back() on an empty string is undefined, so the test stops here first.
    ASSERT_FALSE(testo.empty());
    EXPECT_EQ(testo.back(), '\n');
    const std::vector<std::string> righe = Righe(testo);
    ASSERT_EQ(righe.size(), 8u);
    // Columns, not bytes: a pip takes three bytes in UTF-8, so CENTRALE without its line end is 28
    // bytes but 26 columns. The top border is 12 spaces and 13 underscores.
    EXPECT_EQ(finto::Colonne(righe[0]), 25);
    for (std::size_t i = 1; i < righe.size(); ++i) {
        EXPECT_EQ(finto::Colonne(righe[i]), 26) << "line " << i + 1;
        // find() counts bytes, which equal columns here because only spaces come before the bar.
        EXPECT_EQ(righe[i].find("|"), 11u) << "line " << i + 1;
        EXPECT_EQ(righe[i].substr(righe[i].size() - 1), "|") << "line " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Facce, Dado,
    ::testing::Values(Faccia{1, VUOTA, CENTRALE, VUOTA}, Faccia{2, SINISTRO, VUOTA, DESTRO},
                      Faccia{3, SINISTRO, CENTRALE, DESTRO}, Faccia{4, DUE, VUOTA, DUE},
                      Faccia{5, DUE, CENTRALE, DUE}, Faccia{6, DUE, DUE, DUE},
                      // Anything outside 1 to 5 shows the six.
                      Faccia{0, DUE, DUE, DUE}, Faccia{7, DUE, DUE, DUE}, Faccia{-1, DUE, DUE, DUE},
                      Faccia{INT_MIN, DUE, DUE, DUE}, Faccia{INT_MAX, DUE, DUE, DUE}),
    [](const ::testing::TestParamInfo<Faccia>& info) {
        const int v = info.param.valore;
        // Handled before the negation below, since -INT_MIN overflows an int.
        if (v == INT_MIN)
            return std::string("int_minimo");
        if (v == INT_MAX)
            return std::string("int_massimo");
        // Test names take no minus sign, so -1 becomes "meno_1".
        return v < 0 ? "meno_" + std::to_string(-v) : std::to_string(v);
    });

}  // namespace
