// A game between two turns, as a plain record: everything the next turn
// reads, so that a game can be kept and taken up again where it stood.
#pragma once

#include <array>
#include <cstdint>

#include "giocatore.h"

struct Stato_Partita {
    std::array<giocatore, MAX_GIOCATORI> giocatori;  // all six; the first numero_giocatori play
    int numero_giocatori = 0;
    std::int64_t numero_turno = 1;  // never near its end: see the saved games' limit
    int prossimo = 0;               // the record whose turn comes next
};
