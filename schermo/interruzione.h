// A clean terminal when the game is interrupted.
#pragma once

// From now on SIGINT, SIGTERM and SIGHUP turn the colours off (the reset and
// a line end, written straight to standard output) and then end the program
// as the signal itself would, so the shell sees the usual status. Text still
// buffered in the output streams is dropped. A signal that is ignored when
// the game starts stays ignored. Called once, first thing in main.
void Prepara_Interruzioni();
