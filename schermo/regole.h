// The rules of the special squares as the players read them (the help
// screen, the manual page), written from the game's own table of squares so
// that what is said and what is played cannot disagree.
#pragma once

#include <string>
#include <vector>

#include "caselle.h"

// The square's name as the full board of the players' language writes it,
// without the blanks that keep its place in a cell.
std::string Nome_Casella(const Casella_Speciale& casella);

// What the square does, in one short sentence: how long a pawn stays, where
// it is sent, what frees it, that a bonus square repeats the move.
std::string Regola(const Casella_Speciale& casella);

// One line per square with a name but VIA (its number, its name as the
// board writes it, its rule), then one line for all the bonus squares. No
// line end; each line within 80 columns.
std::vector<std::string> Righe_Regole();

// The help screen's rules: a heading and the lines above, each line begun
// with its line end.
std::string Testo_Regole();
