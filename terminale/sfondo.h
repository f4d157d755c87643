// The terminal's background, and the game's colours redrawn for a light one.
// The board was drawn for a dark background: on a white one its bold white
// cannot be seen and its bold yellow, cyan and green hardly. Where the
// background is light each colour the game writes is swapped, whole, for one
// that reads on white; on a dark background nothing changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The colours the game writes: as they have always been, for a dark
// background; for a light one, out of the 256 colours of the terminal's
// description where it has them, else out of the eight.
enum class Tavolozza { scura, chiara_256, chiara_8 };

// The palette for a background (`chiaro` for a light one) on a terminal
// whose description gives `colori` colours (0 when it says nothing).
Tavolozza Tavolozza_Per(bool chiaro, int colori);

// What stands for the game's colour `sequenza` (a whole "\033[...m") in
// `tavolozza`; nullptr where it stays as it is: always in the dark palette,
// and for the reset and any sequence that is no colour of the game.
const char* Tinta_Chiara(std::string_view sequenza, Tavolozza tavolozza);

// The same for a static sequence, which comes back itself where it stays.
const char* Tinta_Mostrata(const char* sequenza, Tavolozza tavolozza);

// `testo` with each of the game's colours as `tavolozza` shows it.
std::string Ritinto(std::string_view testo, Tavolozza tavolozza);

// The background that COLORFGBG tells (its last ';'-separated field, the
// background's colour number): true for a light one (7, 9 to 15), false for
// a dark one (0 to 6, 8); nothing for an unset variable or any other value.
std::optional<bool> Sfondo_Da_Colorfgbg(const char* valore);

// The background that the colour of the terminal's answer tells
// ("rgb:RRRR/GGGG/BBBB", each of 1 to 4 hex digits): light where text in
// black would stand out more than in white on it, that is where its WCAG
// relative luminance passes about 0.18; nothing for a text of another form.
std::optional<bool> Sfondo_Da_Colore(std::string_view colore);

// What the terminal sent back while it was asked: the background its
// answer to the colour query tells, whether the device attributes' answer
// (which closes every terminal's replies) has come, and every other byte,
// which the player typed and the game is to read. A reply cut short at the
// end is neither.
struct Risposte {
    std::optional<bool> chiaro;
    bool finite = false;
    std::string tasti;
};
Risposte Separa_Risposte(std::string_view letti);

// The longest the terminal's answer is waited for.
constexpr int ATTESA_SFONDO_MS = 100;

// Asks the terminal whose keys come on `ingresso` and whose screen is
// `uscita` for its background (the colour query, then the device
// attributes query, which every terminal answers), and waits for the
// answers at most ATTESA_SFONDO_MS. The keys are taken one by one and not
// echoed only while it waits; the terminal's modes come back as they were,
// and a signal meanwhile waits for them. Keys typed meanwhile go to `tasti`.
// Nothing is asked where the game is not in the terminal's foreground.
std::optional<bool> Chiedi_Sfondo(int ingresso, int uscita, std::string& tasti);

// Whether the descriptors `a` and `b` are the same terminal.
bool Stesso_Terminale(int a, int b);
