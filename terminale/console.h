// terminale/: the terminal the game runs on and nothing that is drawn on it:
// the console (one input, one output and the screen clear), the game's own
// buffers over standard input and output, the reshaping of the output for a
// view, the clear and the size from the terminal's description, and the
// signals. The drawings stand on this room; it knows none of them.
//
// The shipped game uses the terminal; tests hand in their own streams.
// What is written collects in the output's buffer and reaches the terminal
// when the game is about to wait for a key, so each screen goes in one piece.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

#include "terminale/filtro.h"
#include "terminale/sfondo.h"

struct Console {
    std::istream& ingresso;
    std::ostream& uscita;
    std::function<void()> pulisci;  // writes the clear to `uscita`, in line with the text
    // The error number of the read that ended the input, 0 at its true end;
    // unset for an input that cannot fail.
    std::function<int()> errore_lettura = {};
    // What the screen shows since its last clear, with a line break where the
    // terminal echoed an ENTER; unset where nothing is kept (no clear, the
    // text form, a test's console), and none where the clear, looked up only
    // now, turns out to be none.
    std::function<std::optional<std::string>()> schermata = {};
    // Clears the screen and writes `schermata` as the terminal had it, past
    // any reshaping, at once; unset with `schermata`.
    std::function<void(const std::string& schermata)> riscrivi = {};
    // Past the reshaping of the output, what it holds written out first: for
    // a drawing made in the view's own form (no colour where there is none,
    // lines that fit, no blank line), which then costs no reshaping, and
    // after which a line starts. Unset where nothing is reshaped.
    std::function<std::streambuf*()> diretta = {};
    // The colours the output shows, for a colour written past it.
    Tavolozza tavolozza = Tavolozza::scura;
    // A line that the screen of the rules carries under them, where the
    // game has something to say of itself (that it is not being saved);
    // unset, or empty, for none.
    std::function<std::string()> nota = {};
    // Lets `millisecondi` pass with the screen as it stands and no key read,
    // as a wait would (a resize paints it again, Ctrl-Z and Ctrl-C act);
    // true when the input has ended meanwhile. Unset where nobody watches
    // (standard input not a terminal, a test's console): no pause at all.
    std::function<bool(int millisecondi)> pausa = {};
    // Writes `testo` as the terminal's echo would show it, past the
    // reshaping and after what is written so far, a line end in it counted
    // as an ENTER echoed; unset where there is no terminal to echo on.
    std::function<void(const std::string& testo)> eco = {};
};

// What the players asked to see: the form of the board and whether there is
// colour; and whether the terminal shows reverse video, which sets the pawns
// apart where there is no colour.
struct Aspetto {
    enum class Forma { completo, compatto, testo };
    Forma forma = Forma::completo;
    bool colori = true;
    bool video_inverso = false;
    // The colours for the terminal's background: it is not the game's, and
    // is never saved with it.
    Tavolozza tavolozza = Tavolozza::scura;
};

// The reshaping of the output that `aspetto` asks for: without colour,
// every colour sequence is taken out; the compact form wraps lines at 80
// columns and drops blank lines; the text form has no colour; colours on a
// light background are swapped for its own. No rule at all for the full
// board in colour on a dark background.
Regole_Filtro Regole_Di(const Aspetto& aspetto);

// The bytes that clear the screen (empty: nothing clears it), known at once
// or looked up by `cerca` the first time they are needed: the first clear,
// the first screen painted again. A game that ends before its first clear
// then never reads the terminal's description.
class Pulizia_Schermo {
public:
    explicit Pulizia_Schermo(std::string sequenza) : sequenza_(std::move(sequenza)) {}
    explicit Pulizia_Schermo(std::function<std::string()> cerca) : cerca_(std::move(cerca)) {}

    bool nota() const { return sequenza_.has_value(); }
    // Looks them up the first time.
    const std::string& sequenza();

private:
    std::function<std::string()> cerca_;
    std::optional<std::string> sequenza_;
};

// Standard input, and standard output through the game's own buffer, one
// write a flush; a clear writes `pulizia`, the terminal's bytes for it. Shown
// as `aspetto` asks: without colour, every colour sequence is taken out of
// the output; the compact form wraps lines at 80 columns and drops blank
// lines; the text form has no colour and no clear. It may be called again, when
// the game is to be shown otherwise: the input keeps what it has read ahead.
// The same `pulizia` goes to every call, which then looks it up once.
Console Console_Standard(const Aspetto& aspetto, const std::shared_ptr<Pulizia_Schermo>& pulizia);

// Keys read before the game asked for them (while the terminal was asked
// for its background): standard input gives them first.
void Tasti_Anticipati(const std::string& tasti);

// Whether the terminal's cursor stands at the start of a line as far as
// the game's standard output knows (see Uscita_Descrittore::a_capo); true
// before Console_Standard. A line that goes to the same terminal by
// another way (standard error) starts a line of its own where it does not,
// and then notes that it ended one with Segna_A_Capo.
bool Uscita_A_Capo();
void Segna_A_Capo();

// The last thing before the program ends: in the text form, a line left open
// (the menu's prompt) gets its line end.
void Chiudi_Uscita(Console& console);

// Thrown by a read that finds no more input, after the colour reset and the
// closing line end have been written. Only the game's entry catches it: the
// program then ends, with a failure when a read failed.
struct Fine_Input {
    int errore = 0;  // the error number of the failed read; 0 at the end of input
};

// Thrown when what the game writes cannot reach standard output (closed, a
// full disk, a pipe nobody reads): playing on blind would only hide it.
// `errore` is the error number of the failed write.
struct Uscita_Fallita {
    int errore;
};

// Sends what is written so far to the terminal; throws Uscita_Fallita when it
// cannot, or when an earlier write could not.
void Scarica(std::ostream& uscita);

// Sends what is written so far to the terminal if the next key is not in the
// input's buffer yet: the read that follows waits for the player, who must
// see the whole screen first. Every key the game takes is preceded by it.
void Scarica_Prima_Di_Attendere(Console& console);

void Pulisci_Schermo(Console& console);

// Where a drawing made in the view's own form writes: past the reshaping,
// or the output itself where there is none (see Console::diretta).
std::streambuf& Uscita_Diretta(Console& console);

// What the screen shows now, for Riscrivi_Schermata; nothing when the console
// keeps no record of it.
std::optional<std::string> Schermata_Corrente(Console& console);

// Paints a screen again as Schermata_Corrente took it, after a clear: what
// was written since is gone. Throws Uscita_Fallita as Scarica does.
void Riscrivi_Schermata(Console& console, const std::string& schermata);

// Sends the screen, then lets `millisecondi` pass as Console::pausa does,
// reading no key: the keys typed meanwhile stay for the next read. Throws
// Fine_Input, as a wait would, when the input ends during it.
void Pausa(Console& console, int millisecondi);

// Waits for ENTER: reads and drops everything up to and including the next
// line end, so that keys typed before ENTER make one step, not several.
void Attendi_Invio(Console& console);

// The same wait, which also tells what the line held: true when it held a
// "?" and nothing else but blanks around it, the player's request for the
// rules; false for any other line, which is the ENTER.
bool Attendi_Invio_O_Domanda(Console& console);

// The same wait, which keeps in `riga` what the line held before its ENTER
// (at most PAROLA_MASSIMA bytes of it).
bool Attendi_Invio_O_Domanda(Console& console, std::string& riga);

// Where the game echoes the keys it takes (see Eco_Terminale), the echo of
// the line `riga` read at a wait, which the game took or not (see
// Eco_Della_Riga); nothing where the terminal echoes itself.
void Eco_Della_Attesa(Console& console, const std::string& riga, bool presa);

// The wait right after a word read: the first takes the rest of the line the
// word stood on, the second is the player's ENTER.
void Doppia_Attesa(Console& console);

// Bytes of a word that a read keeps. Every answer and every name fits in far
// fewer (a name is at most 64 characters of at most four bytes), so a longer
// word is refused as it would be whole; the rest of it is read and dropped,
// and memory does not follow the input.
constexpr std::size_t PAROLA_MASSIMA = 1024;

// Skips whitespace, then takes bytes up to the next whitespace (left unread).
std::string Leggi_Parola(Console& console);

// A line end; it reaches the terminal with the rest of the screen.
void Fine_Riga(std::ostream& uscita);

// Escape sequence of the colour-table row named `colore` (empty if none).
const char* Codice_Colore(const std::string& colore);
