// The dice of --seed: a 64-bit Mersenne Twister and one die per value, the
// faces equally likely. The expected dice were worked out by hand from the
// generator's published algorithm, not copied from a run of the game.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

#include "turno/dadi.h"

namespace {

std::vector<int> Primi_Dadi(std::uint64_t seme, int quanti)
{
    std::mt19937_64 generatore(seme);
    Dadi dadi = Dadi_Con_Seme(generatore);
    dadi.semina();
    std::vector<int> valori;
    for (int i = 0; i < quanti; ++i) {
        valori.push_back(dadi.lancia());
    }
    return valori;
}

TEST(Seme, IPrimiDadiDiUnSemeSonoQuelliDelGeneratore)
{
    // Seed 5489 is the generator's reference seed: its first value is
    // 14514284786278117030, which is 4 modulo 6: a 5.
    EXPECT_EQ(Primi_Dadi(5489, 8), (std::vector<int>{5, 1, 3, 5, 3, 5, 2, 1}));
    EXPECT_EQ(Primi_Dadi(0, 8), (std::vector<int>{1, 6, 2, 1, 5, 3, 2, 1}));
    EXPECT_EQ(Primi_Dadi(42, 8), (std::vector<int>{1, 3, 5, 1, 6, 3, 5, 1}));
}

// A generator that gives the values it was handed, in order.
struct Valori {
    std::vector<std::uint64_t> valori;
    std::size_t prossimo = 0;
    std::uint64_t operator()() { return valori.at(prossimo++); }
};

TEST(Seme, GliUltimiQuattroValoriSonoRipescati)
{
    constexpr std::uint64_t MASSIMO = 18446744073709551615ULL;
    // The last value that counts, 2^64 - 5, is 5 modulo 6: a 6.
    Valori ultimo{{MASSIMO - 4}};
    EXPECT_EQ(Dado_Da(ultimo), 6);
    // The four above it would favour faces 1 to 4: drawn again until one counts.
    Valori scartati{{MASSIMO - 3, MASSIMO - 2, MASSIMO - 1, MASSIMO, 7}};
    EXPECT_EQ(Dado_Da(scartati), 2);
    EXPECT_EQ(scartati.prossimo, 5U);
}

TEST(Seme, OgniFacciaUgualmenteProbabile)
{
    std::mt19937_64 generatore(2026);
    int volte[7] = {};
    constexpr int LANCI = 600000;
    for (int i = 0; i < LANCI; ++i) {
        ++volte[Dado_Da(generatore)];
    }
    EXPECT_EQ(volte[0], 0);
    for (int faccia = 1; faccia <= 6; ++faccia) {
        // Six standard deviations of a fair die's count.
        EXPECT_NEAR(volte[faccia], LANCI / 6, 1750) << faccia;
    }
}

}  // namespace
