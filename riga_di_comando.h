// The command line: the options the game takes, their help and their errors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lingua.h"
#include "terminale/console.h"

// What the command line asks for. Every field starts as the game with no
// argument plays.
struct Opzioni {
    bool aiuto = false;
    bool versione = false;
    std::optional<std::uint64_t> seme;  // reproducible dice
    bool riprendi = false;              // go on with the interrupted game
    // The view, each setting unset where no option names it; of two options
    // that contradict each other the last one counts.
    std::optional<Aspetto::Forma> forma;  // --full, --compact, --plain
    std::optional<bool> colori;           // --color, --no-color
    std::optional<bool> veloce;           // --fast (one ENTER a turn), --slow
    // The terminal's background as the player tells it: true for a light
    // one; unset to learn it from the terminal.
    std::optional<bool> sfondo_chiaro;
    int computer = 0;  // players played by the computer in a new game (--computer), 0 to 6
    // One game on several terminals: --host, --join or --watch, and the room's name.
    enum class Stanza { nessuna, ospita, entra, guarda };
    Stanza stanza = Stanza::nessuna;
    std::string nome_stanza;
};

// The reading of a command line: the options, or what is wrong with it.
struct Riga_Di_Comando {
    Opzioni opzioni;
    std::string errore;  // empty when the line is well formed
};

// Reads argv as getopt_long does (options in any order, long ones by any
// unambiguous prefix, "--" ends them). Operands are an error.
Riga_Di_Comando Leggi_Opzioni(int argc, char* const* argv);

// The usage that --help writes, made from the option table.
std::string Testo_Aiuto();

// What --version writes: the name and version, then copyright and licence.
std::string Testo_Versione();

// The line that follows every usage error on standard error (marked for
// translation, translated where it is written), without its line end.
constexpr const char* SUGGERIMENTO = N_("Usare 'maronda --help' per l'elenco delle opzioni.");

// The value of a seed: one or more decimal digits, no sign, at most 2^64 - 1.
std::optional<std::uint64_t> Leggi_Seme(const std::string& testo);
