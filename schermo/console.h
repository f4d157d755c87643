// The console the game talks to: one input, one output and the screen clear.
// The shipped game uses the terminal; tests hand in their own streams.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

struct Console {
    std::istream& ingresso;
    std::ostream& uscita;
    std::function<void()> pulisci;  // clears the terminal; output is flushed first
};

// Standard input and output, cleared by the shell command "clear".
Console Console_Standard();

// Thrown by a read that finds no more input, after the closing line end has
// been written. Only the game's entry catches it: the program then ends.
struct Fine_Input {};

void Pulisci_Schermo(Console& console);

// Reads one byte, whatever it is.
void Attendi_Invio(Console& console);

// The wait right after a word read: the first byte is the line end the word
// left behind, the second the player's ENTER.
void Doppia_Attesa(Console& console);

// Skips whitespace, then takes bytes up to the next whitespace (left unread).
std::string Leggi_Parola(Console& console);

void Fine_Riga(std::ostream& uscita);

// Escape sequence of the colour-table row named `colore` (empty if none).
const char* Codice_Colore(const std::string& colore);
