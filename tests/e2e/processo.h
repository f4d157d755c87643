// Runs the built game as a separate process, the way a player at a terminal
// would meet it: keys on standard input, the screen on standard output.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// What the tests' terminal writes where the screen is wiped: the game runs
// with TERM set to TERM_SEGNO, a description of their own (segno.ti).
inline const std::string CLEAR = "<CLEAR>";
inline const std::string TERM_SEGNO = "maronda-segno";

// The environment entries that give the game the tests' terminal.
std::vector<std::string> Ambiente_Segno();

struct Opzioni {
    std::string rand;         // the dice script (rand() values), empty for the fixed generator
    long tempo = 1000000000;  // what time() gives the game
    std::chrono::seconds limite{120};
    std::vector<std::string> argomenti;  // the game's arguments after its name
    // NAME=value entries set in the environment, over those of the test
    // (TERM and TERMINFO included, and LANG=C.UTF-8 with no LANGUAGE or LC_*
    // language, in which the game speaks Italian); a bare NAME unsets it.
    std::vector<std::string> ambiente;
    // A program and its arguments that the game runs under (strace, say),
    // given the game's path and arguments after them; empty for none.
    std::vector<std::string> davanti;
    // Keys given one line at a time, each once the game waits for it on its
    // standard input, as a player types them.
    bool a_righe = false;
    // Sent once standard output holds `segnale_dopo` for the `segnale_volte`-th
    // time (0: never).
    int segnale = 0;
    std::string segnale_dopo;
    int segnale_volte = 1;
    std::function<void()> nel_figlio;  // run in the child just before the game starts
};

struct Esito {
    std::string uscita;             // every byte of standard output, clears marked by CLEAR
    std::string errori;             // standard error
    int stato = -1;                 // exit status; 128 + signal when killed by one
    bool scaduto = false;           // killed for running past the time limit
    std::vector<long> semi;         // srand() seeds, in order
    std::vector<long> valori_rand;  // rand() results, in order
};

// Starts the game with `tasti` as its whole standard input (closed after the
// last byte), the tests' terminal, and the dice of `opzioni`. HOME and
// XDG_STATE_HOME are left out of its environment unless `opzioni.ambiente`
// gives them, so the game keeps no save of its own.
Esito Esegui(const std::string& tasti, const Opzioni& opzioni = {});

}  // namespace e2e
