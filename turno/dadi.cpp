/*
 * Makes dice from the C library's generator or a caller's counted one, whose full state can be
 * compared.
 */
#include "turno/dadi.h"

#include <cstdlib>
#include <ctime>

Dadi Dadi_Standard()
{
    return Dadi{[] { std::srand(static_cast<unsigned>(std::time(nullptr))); },
                [] { return std::rand() % 6 + 1; }};
}

bool operator==(const Generatore_Seminato& a, const Generatore_Seminato& b)
{
    // Equal engines still differ if their games began at different counts.
    return a.motore == b.motore && a.seme == b.seme && a.tratti == b.tratti && a.inizio == b.inizio;
}

bool operator!=(const Generatore_Seminato& a, const Generatore_Seminato& b)
{
    return !(a == b);
}

Dadi Dadi_Con_Seme(Generatore_Seminato& generatore)
{
    // Captured by reference, so the generator must outlive the dice; semina marks the start
    // without reseeding.
    return Dadi{[&generatore] { generatore.inizio = generatore.tratti; },
                [&generatore] { return Dado_Da(generatore); }};
}
