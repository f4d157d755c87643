// The plain text view, for screen readers and logs: no drawing, only sentences.
#pragma once

#include <iosfwd>
#include <string>

#include "giocatore.h"

// One line per player in turn order: where the pawn stands and why it waits,
// if it does ("Anna: casella 12, ferma per 2 turni."). `corrente` is the
// record whose turn it is: its own stop is counted down only after the board
// of its turn.
std::string Posizioni(const giocatore* giocatori, int numero_giocatori, int corrente);

// Appends to `testo` the line of Posizioni for one player, `corrente` when
// it is that player's turn.
void Aggiungi_Posizione(std::string& testo, const giocatore& giocatore, bool corrente);

// A roll as sentences: the two dice, then the game's own line with the total.
void Dadi_Testo(std::ostream& uscita, int primo, int secondo);
