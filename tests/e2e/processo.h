// Runs the built game as a separate process, the way a player at a terminal
// would meet it: keys on standard input, the screen on standard output.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// What the stand-in for "clear" writes where the screen is wiped.
inline const std::string CLEAR = "<CLEAR>";

struct Opzioni {
    std::string rand;         // the dice script (rand() values), empty for the fixed generator
    long tempo = 1000000000;  // what time() gives the game
    std::chrono::seconds limite{120};
    std::vector<std::string> argomenti;  // the game's arguments after its name
    std::vector<std::string> ambiente;   // NAME=value entries added to the environment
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
// last byte), a "clear" that writes CLEAR, and the dice of `opzioni`. HOME and
// XDG_STATE_HOME are left out of its environment unless `opzioni.ambiente`
// gives them, so the game keeps no save of its own.
Esito Esegui(const std::string& tasti, const Opzioni& opzioni = {});

}  // namespace e2e
