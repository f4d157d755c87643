// The terminal's echo in a room: the game turns it off for the waits of a
// game and echoes itself the keys it takes, so that a line typed at the
// wait of another terminal's player, which the game does not take, leaves
// no trace. Where the players type text of their own (the lobby's answers,
// the host's end menu) the terminal echoes again. The terminal's settings
// come back as they were at every end, and for the time the game is
// stopped by Ctrl-Z.
#pragma once

#include <string>

// What the game echoes of a line read at a wait (`riga`, without its line
// end) while the terminal's echo is off: a lone "?" between blanks, the
// request for the rules that every terminal takes, as typed and with its
// line end; any other line that the game took (`presa`: the ENTER of this
// terminal's player, the one that leaves the rules) its line end alone;
// anything else nothing.
std::string Eco_Della_Riga(const std::string& riga, bool presa);

// Takes charge of the echo of the terminal on standard input, if it is one
// (nothing otherwise, and nothing changes): its settings are kept to be put
// back at the program's end, on a signal that ends it and on Ctrl-Z (see
// Prepara_Interruzioni), and the echo stays on until Eco_Terminale(false).
void Prepara_Eco();

// The terminal echoes (true) or the game does (false). Harmless before
// Prepara_Eco or where it took charge of nothing.
void Eco_Terminale(bool acceso);

// Whether the game echoes the keys it takes now: the terminal's echo is off.
bool Eco_Del_Gioco();

// The settings found by Prepara_Eco put back, or the game's again: for the
// signal handlers, async-signal-safe. Harmless without Prepara_Eco.
void Eco_Come_Prima();
void Eco_Di_Nuovo();
