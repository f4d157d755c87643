// The pause of a wait that no key answers: the screen stands for a while,
// the terminal's signals acting on it as at a wait for a key.
#pragma once

#include <functional>

#include "terminale/ingresso.h"

// Lets `millisecondi` pass, reading no key but to learn whether the input
// `tasti` (over the terminal `fd`) has ended: what is typed meanwhile goes
// into its buffer and stays there for the next read. A resize, or the
// return to the foreground after Ctrl-Z, runs `ridisegna` (may be empty)
// and the pause goes on; Ctrl-C ends the game as its handler does. True
// when the input has ended, with no key before its end.
bool Pausa_Terminale(Ingresso_Fd& tasti, int fd, int millisecondi,
                     const std::function<void()>& ridisegna);
