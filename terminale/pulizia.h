// How this terminal is cleared: the bytes its description gives, looked up
// once when the game starts, so that clearing the screen is text written
// like any other and never a program to run.
#pragma once

#include <optional>
#include <string>

// The bytes that clear the terminal on descriptor `fd` as its description
// (found through TERM and TERMINFO) gives them, the same the "clear" command
// writes to a pipe: the clear itself, then the wipe of the scrollback where
// the description has one, each without the delays ("$<...>") it asks for,
// which are never slept off. None when there is no description (TERM unset or
// unknown) or it cannot clear the screen.
std::optional<std::string> Sequenza_Pulizia(int fd);

// Whether the description of the terminal on descriptor `fd` (found as for
// Sequenza_Pulizia) can show reverse video: it has "rev". Asked of the
// description alone, whether `fd` is a terminal or not.
bool Ha_Video_Inverso(int fd);

// The colours the description of the terminal on descriptor `fd` gives
// ("colors"), found as for Sequenza_Pulizia; 0 when it says nothing.
int Colori_Terminale(int fd);

// Whether TERM (nullptr when unset) names no terminal that shows colour:
// unset, empty or "dumb".
bool Terminale_Senza_Colori(const char* term);

// The line for standard error when the screens cannot be cleared on a
// terminal; `term` is the value of TERM, nullptr when unset.
std::string Avviso_Pulizia(const char* term);
