// Values that come from outside the game (the environment, the command line)
// as a message repeats them: never a byte the terminal could take for a
// command.
#pragma once

#include <string>
#include <string_view>

// The most of a value a message repeats, in bytes; a longer one is cut.
constexpr std::size_t ESTERNO_MASSIMO = 200;

// `valore` as a message shows it: valid UTF-8 text as it is, but each C0
// byte, DEL, each byte of a C1 character and each byte that is not UTF-8 as
// "\xhh" (lower-case hex), and a backslash as "\\". A value longer than
// ESTERNO_MASSIMO bytes is cut at the last character boundary within them,
// and "…" follows.
std::string Testo_Esterno(std::string_view valore);
