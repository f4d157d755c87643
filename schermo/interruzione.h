// A clean terminal when the game is interrupted or suspended.
#pragma once

// From now on SIGINT, SIGTERM, SIGHUP and SIGQUIT turn the colours off (the
// reset and a line end, written straight to standard output) and then end
// the program as the signal itself would, so the shell sees the usual status.
// Text still buffered in the output streams is dropped. SIGTSTP (Ctrl-Z)
// writes the reset and stops the program; when it is resumed in the
// foreground, a name prompt gets its colour back (see Colore_In_Attesa). A
// read interrupted by any of them goes on. A signal that is ignored when the
// game starts stays ignored. Called once, first thing in main.
void Prepara_Interruzioni();

// Looks at what std::system("clear") returned. While "clear" runs, the game
// itself ignores SIGINT and SIGQUIT, so a Ctrl-C or Ctrl-\ typed then only
// ends the command: if it did, the game ends as if it had received that
// signal. Any other result, or a signal the game started with ignored, lets
// the game go on.
void Esito_Pulizia(int esito);

// The colour sequence (static text) a name is being typed in, nullptr once
// the name is read. After Ctrl-Z and fg it is written again, so the rest of
// the name is still echoed in the player's colour. Harmless without handlers.
void Colore_In_Attesa(const char* sequenza);

// From now on an interrupt writes the line end alone, and Ctrl-Z and fg
// nothing: the output has no colour to turn off or back on.
void Interruzioni_Senza_Colore();
