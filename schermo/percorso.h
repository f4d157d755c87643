// The board: the player legend and the nine bands of ten squares.
#pragma once

#include <iosfwd>

#include "giocatore.h"
#include "schermo/console.h"

// Clears the screen and draws the legend and the whole track as the records
// stand now. Writes only; what the caller writes next stands under the board.
void Genera_Percorso(Console& console, const giocatore* giocatori, int numero_giocatori);

// The cell segment of one square on its band's square line: the pawns on it,
// or else its number or word. True when it drew pawns.
bool Disegna_Casella(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                     int casella);
