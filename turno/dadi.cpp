/*
 * Builds the sources of dice; the seeded one keeps a reference, so its generator must outlive it.
 */
#include "turno/dadi.h"

#include <cstdlib>
#include <ctime>

Dadi Dadi_Standard()
{
    return Dadi{[] { std::srand(static_cast<unsigned>(std::time(nullptr))); },
                [] { return std::rand() % 6 + 1; }};
}

Dadi Dadi_Con_Seme(std::mt19937_64& generatore)
{
    return Dadi{[] {}, [&generatore] { return Dado_Da(generatore); }};
}
