// A game between two turns, or in a turn after its dice were rolled, as a
// plain record: everything the game reads from there on, so that a game can
// be kept and taken up again where it stood.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "giocatore.h"

// The two dice of one roll.
struct Tiro {
    int primo = 0;
    int secondo = 0;
};

// A turn rolls again after every roll that finds its square full: more rolls
// than this in one turn are not kept (a game taken up there rolls the rest
// anew). No game comes near it.
constexpr std::size_t LANCI_MASSIMI = 32;

struct Stato_Partita {
    std::array<giocatore, MAX_GIOCATORI> giocatori;  // all six; the first numero_giocatori play
    int numero_giocatori = 0;
    std::int64_t numero_turno = 1;  // never near its end: see the saved games' limit
    int prossimo = 0;               // the record whose turn comes next
    // The dice its turn has rolled so far, the state being the one that turn
    // began from: the game taken up rolls these again before any new ones.
    std::vector<Tiro> lanci;
};
