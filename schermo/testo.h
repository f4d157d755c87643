// The plain text view, for screen readers and logs: no drawing, only short
// sentences, each fact said once.
#pragma once

#include <string>

#include "giocatore.h"
#include "schermo/vista.h"

// Where every pawn stands, in one line ("Posizioni Anna 12 Bruno 19 ferma
// per 2 turni, Carla alla partenza."), with `soste` why each stopped pawn
// waits. `corrente` is the record whose turn it is: its own stop is counted
// down only at the end of its turn, so until then it counts one turn fewer
// than another's would; -1 for none.
std::string Posizioni(const giocatore* giocatori, int numero_giocatori, int corrente,
                      bool soste = true);

// The roll of `giocatore` before it moves: the two dice and their total, from
// which square to which ("4 e 1 fa 5 da 7 a 12."). It ends the sentence that
// the roll's prompt begins with the name ("Anna tira"), so that the listener
// hears who rolls once, just before the ENTER.
std::string Frase_Lancio(const giocatore& giocatore, int primo, int secondo);

// The plain view's sentences of a turn, the prompts among them.
Frasi Frasi_Testo();
