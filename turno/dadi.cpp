#include "turno/dadi.h"

#include <cstdlib>
#include <ctime>

Dadi Dadi_Standard()
{
    return Dadi{[] { std::srand(static_cast<unsigned>(std::time(nullptr))); },
                [] { return std::rand() % 6 + 1; }};
}

int Dado_Da(std::mt19937_64& generatore)
{
    // 2^64 = 6 * 3074457345618258602 + 4: the last four values are redrawn.
    constexpr std::uint64_t LIMITE = 18446744073709551612ULL;
    std::uint64_t x = generatore();
    while (x >= LIMITE) {
        x = generatore();
    }
    return 1 + static_cast<int>(x % 6);
}

Dadi Dadi_Con_Seme(std::mt19937_64& generatore)
{
    return Dadi{[] {}, [&generatore] { return Dado_Da(generatore); }};
}
