// The player record and the colour table that tells the pawns apart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct giocatore {
    std::string nome;
    std::int32_t posizione = 0;
    std::string colore;
    bool fermo = false;
    bool imprigionato = false;
    std::int32_t casella_sosta = 0;
    std::int64_t attesa = 0;  // a hold keeps the turn counter here
    bool computer = false;    // played by the computer, which answers its waits
};

// Every game owns exactly six records; the first numero_giocatori play.
constexpr int MAX_GIOCATORI = 6;

struct Colore {
    std::string_view nome;
    const char* sequenza;
};

// Row i goes to the player who typed the (i+1)-th name. The order also
// decides which pawn of a pair is drawn on the left.
constexpr Colore TABELLA_COLORI[MAX_GIOCATORI] = {
    {"verde", "\033[1;32m"},   {"rosso", "\033[1;31m"}, {"giallo", "\033[1;33m"},
    {"azzurro", "\033[1;36m"}, {"viola", "\033[1;35m"}, {"bianco", "\033[1;37m"},
};

constexpr const char* RESET = "\033[1;m";

// Row of the colour table named `colore`; -1 for a name not in the table.
int Indice_Colore(const std::string& colore);
