// A die drawn as a box of text, eight lines high.
#pragma once

#include <iosfwd>
#include <string_view>

#include "lingua.h"

// Values 1 to 5 show their own faces; any other value shows the six.
void Genera_Dado(std::ostream& uscita, int valore);

// Lines of a die's box, and the columns the box takes.
constexpr int RIGHE_DADO = 8;
constexpr int COLONNE_DADO = 15;

// Line `riga` (0 to 7) of the box Genera_Dado draws, from its left wall on
// (the top line from the blank over that wall), with no line end: for a box
// drawn beside other text.
std::string_view Riga_Dado(int valore, int riga);

// What the game says of a roll's total, before the number, in every view
// (marked for translation, translated where it is written).
constexpr const char* TOTALE_DADI = N_("Il risulato ottenuto dai dadi lanciati è: ");
