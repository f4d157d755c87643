// The name rule: which words a player may take as a name, and when two names
// are the same name.
#pragma once

#include <string>

// Longest name, in characters and in terminal columns.
constexpr int NOME_MASSIMO = 64;

// Whether a name can be shown on every board and turn line and be told apart
// by the players: valid UTF-8 of 1 to 64 characters and at most 64 columns,
// with something visible in it, and none of the characters that the terminal
// could take for a command or that show nothing or reorder the line (controls,
// format characters, line and paragraph separators, noncharacters, code
// points not assigned yet).
bool Nome_Valido(const std::string& nome);

// Whether two valid names look the same to the players: equal once both are
// in composed form (NFC), so "é" and "e" + a combining acute are one name.
// Case still counts.
bool Stesso_Nome(const std::string& primo, const std::string& secondo);
