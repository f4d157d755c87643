// A die drawn as a box of text, eight lines high.
#pragma once

#include <iosfwd>

#include "lingua.h"

// Values 1 to 5 show their own faces; any other value shows the six.
void Genera_Dado(std::ostream& uscita, int valore);

// What the game says of a roll's total, before the number, in every view
// (marked for translation, translated where it is written).
constexpr const char* TOTALE_DADI = N_("Il risulato ottenuto dai dadi lanciati è: ");
