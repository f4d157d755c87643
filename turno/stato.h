// A game between two turns, as a plain record: everything the next turn
// reads, so that a game can be kept and taken up again where it stood.
#pragma once

#include "giocatore.h"

struct Stato_Partita {
    giocatore giocatori[MAX_GIOCATORI];  // all six; the first numero_giocatori play
    int numero_giocatori = 0;
    int numero_turno = 1;
    int prossimo = 0;  // the record whose turn comes next
};
