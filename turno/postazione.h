// The seats: who answers the waits of a player's turns, and which of those
// waits a game keeps. The rules wait through here and never know whose
// hands, if any, answer.
#pragma once

#include <functional>

#include "giocatore.h"
#include "terminale/console.h"

// The waits of a turn, by what the player waits to see.
enum class Attesa {
    lancio,    // the roll
    sposta,    // the move, after the dice
    fermo,     // a stopped player's turn, before the board
    bonus,     // each hop of a bonus square
    occupata,  // a full square
    arrivo,    // a landing's message
    rimbalzo,  // a bounce off the finish onto a full square
    prossimo,  // the next turn
    vittoria,  // the winner's line
    continua,  // a fast turn's messages going on over a further screen
};

// Whether a game keeps a wait of `attesa`: every one in slow turns; in fast
// turns the roll's, the victory's and a long screen's, the others going
// with their prompts.
bool Attesa_Tenuta(bool veloce, Attesa attesa);

// Who answers a player's waits. `rispondi` answers one wait whose prompt
// stands on the screen: true where the answer asks for the rules ("?").
// `dopo_le_regole` waits for the ENTER that leaves the rules' screen; empty
// for the keyboard's own wait (a seat that also listens elsewhere keeps
// listening there meanwhile).
struct Postazione {
    std::function<bool(Console& console, Attesa attesa)> rispondi;
    std::function<void(Console& console)> dopo_le_regole = {};
};

// The keyboard: an ENTER typed, or "?" and ENTER.
const Postazione& Postazione_Tastiera();

// The computer: the screen sent, then a pause that lets the people follow
// (see Pausa_Di), and no key read; the keys typed meanwhile stay for the
// next person's wait.
const Postazione& Postazione_Computer();

// How long the computer lets a wait of `attesa` stand, in milliseconds: the
// roll and the victory longest, the others shorter.
int Pausa_Di(Attesa attesa);

// The name of a wait's kind, as the terminals of a room name it.
const char* Nome_Attesa(Attesa attesa);

// The seat of each player, as the game flow chooses it; empty for the
// keyboard everywhere.
using Scelta_Postazioni = std::function<const Postazione&(const giocatore& giocatore)>;
