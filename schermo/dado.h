// A die drawn as a box of text, eight lines high.
#pragma once

#include <iosfwd>

// Values 1 to 5 show their own faces; any other value shows the six.
void Genera_Dado(std::ostream& uscita, int valore);

// What the game says of a roll's total, before the number, in every view.
constexpr const char* TOTALE_DADI = "Il risulato ottenuto dai dadi lanciati è: ";
