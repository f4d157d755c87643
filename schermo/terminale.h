// The terminal the board is drawn on: whether it is wide enough.
#pragma once

#include <string>

// Columns of the widest line of the board.
constexpr int LARGHEZZA_PERCORSO = 104;

// Columns of the terminal on descriptor `fd`; 0 when it is no terminal or
// does not tell its size.
int Colonne_Terminale(int fd);

// The line for standard error when a terminal of `colonne` columns is too
// narrow for the board; empty when it is wide enough or its size unknown.
std::string Avviso_Larghezza(int colonne);
