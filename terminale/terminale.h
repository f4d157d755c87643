// The terminal the board is drawn on: whether it is big enough.
#pragma once

#include <string>

// Columns of the widest line of the board, and rows of the longest board
// screen.
constexpr int LARGHEZZA_PERCORSO = 104;
constexpr int ALTEZZA_PERCORSO = 88;

// What the compact board needs.
constexpr int LARGHEZZA_COMPATTO = 80;
constexpr int ALTEZZA_COMPATTO = 24;

struct Dimensioni {
    int colonne = 0;
    int righe = 0;
};

// The size of the terminal on descriptor `fd`; zeros when it is no terminal
// or does not tell its size.
Dimensioni Dimensioni_Terminale(int fd);

// The line for standard error when a terminal of size `terminale` is too
// small for the board, full or `compatto`; empty when it is big enough or its
// size unknown.
std::string Avviso_Dimensioni(Dimensioni terminale, bool compatto);

// Whether a terminal of size `terminale` is too small for the full board but
// big enough for the compact one; false when its size is unknown.
bool Terminale_Da_Compatto(Dimensioni terminale);

// The line for standard error that says a terminal of size `terminale` is
// shown the compact board because of its size.
std::string Avviso_Compatto(Dimensioni terminale);
