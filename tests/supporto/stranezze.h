// Oddities of what the game writes: bytes that look like slips rather than
// choices, which the players get today and the tests expect, but which a
// later fix may well change. Each is written here once and used by every test
// that needs it, so such a fix is one edit in the tests' code; the empty
// board's file, percorso_vuoto.txt, is typed byte for byte and holds the
// board's ones too.
#pragma once

#include <string>

namespace stranezze {

// The board.

// Band 1's label line, square 7 after the bridge: the reset that ends the
// bridge's red, the blank interior, and a second reset before the wall, where
// nothing is coloured any more.
inline const std::string RESET_DOPPIO = "\033[1;m         \033[1;m|";

// The house's label on band 2's label line: the red ends after the word, so
// the label's last two blanks are uncoloured.
inline const std::string ETICHETTA_CASA = "   CASA\033[1;m  ";

// Band 2's square line: the numbers of the house (19) and of the bonus square
// 18 take their left walls into their colours, red and green, while every
// other coloured number leaves its wall plain. A pawn on either square brings
// back a plain wall.
inline const std::string NUMERO_19 = "   \033[1;31m|    19\033[1;m";
inline const std::string NUMERO_18 = "   \033[1;32m|    18\033[1;m";

// The texts.

// The sentence before the total of the dice, "risultato" misspelt.
inline const std::string RISULATO = "Il risulato ottenuto dai dadi lanciati è: ";

// A pawn stopped on the bridge or the house is told it is still imprisoned,
// the word of the well and the prison.
inline const std::string IMPRIGIONATO_PER = "Sei ancora imprigionato per ";

// The maze and the skeleton say FINITO where every other square says FINITO/A.
inline const std::string FINITO_NEL_LABIRINTO =
    "\n\n   SEI FINITO SULLA CASELLA LABIRINTO, DEVI TORNARE ALLA CASELLA 39!";
inline const std::string FINITO_NELLO_SCHELETRO =
    "\n\n   SEI FINITO SULLA CASELLA SCHELETRO, DEVI TORNARE ALLA CASELLA 1!";

}  // namespace stranezze
