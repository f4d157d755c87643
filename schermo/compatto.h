// The compact board, for a terminal of 80 columns and 24 rows: the legend,
// whose turn it is, and the 90 squares in nine lines of ten, each square by
// its number or a short label, each pawn by its player's number.
#pragma once

#include <iosfwd>
#include <string>

#include "giocatore.h"

// Columns of the widest line of the compact board.
constexpr int LARGHEZZA_COMPATTA = 79;

// The whole compact board for the records as they stand, during the turn of
// record `corrente`; with `colori`, the special squares and the players'
// numbers in their colours. Writes only: eleven lines, each ended.
void Percorso_Compatto(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                       int corrente, bool colori);

// The text of a square with no pawn on it: its short label, or its number.
std::string Testo_Casella(int casella);

// A name cut to at most `massimo` columns, the last of them "…".
std::string Nome_Breve(const std::string& nome, int massimo);

// The two dice of a roll as small faces on one line, and their total.
void Dadi_Compatti(std::ostream& uscita, int primo, int secondo);
