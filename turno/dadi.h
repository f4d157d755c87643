// Where the dice come from. The shipped game draws them from the C library's
// generator, or from its own seeded one with --seed; tests and the fuzzer
// hand in their own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>

struct Dadi {
    std::function<void()> semina;  // once at the start of every game
    std::function<int()> lancia;   // one die, 1 to 6
};

// Seeded from the clock in seconds, each die rand() % 6 + 1.
Dadi Dadi_Standard();

// One die from a generator of 64-bit values (the game's is a 64-bit Mersenne
// Twister): 1 + x % 6 for its next value x, drawn again while x lies in the
// last, incomplete run of six (2^64 is not a multiple of 6), so that every
// face is equally likely.
template <class Generatore>
int Dado_Da(Generatore& generatore)
{
    // 2^64 = 6 * 3074457345618258602 + 4: the last four values are redrawn.
    constexpr std::uint64_t LIMITE = 18446744073709551612ULL;
    std::uint64_t x = generatore();
    while (x >= LIMITE) {
        x = generatore();
    }
    return 1 + static_cast<int>(x % 6);
}

// The generator of a game played with --seed, which counts the values it
// gives: a save holds it as its seed and two counts, and seeding and
// discarding as many brings it back exactly. One taken from a save of an
// older version has no seed: its save holds its whole state, as before.
struct Generatore_Seminato {
    using result_type = std::mt19937_64::result_type;

    std::mt19937_64 motore;
    std::optional<std::uint64_t> seme;
    std::uint64_t tratti = 0;  // values given since the seeding
    std::uint64_t inizio = 0;  // as many when the game in progress began or was taken up

    Generatore_Seminato() = default;
    explicit Generatore_Seminato(std::uint64_t s) : motore(s), seme(s) {}

    static constexpr result_type min() { return std::mt19937_64::min(); }
    static constexpr result_type max() { return std::mt19937_64::max(); }
    result_type operator()()
    {
        ++tratti;
        return motore();
    }
};

bool operator==(const Generatore_Seminato& a, const Generatore_Seminato& b);
bool operator!=(const Generatore_Seminato& a, const Generatore_Seminato& b);

// Dice from `generatore`, which the caller owns and seeds once: a new game
// goes on with the same generator, so the same seed and the same keys make
// the same games on every machine.
template <class Generatore>
Dadi Dadi_Con_Seme(Generatore& generatore)
{
    return Dadi{[] {}, [&generatore] { return Dado_Da(generatore); }};
}

// The same, a new game or one taken up counting its values afresh.
Dadi Dadi_Con_Seme(Generatore_Seminato& generatore);
