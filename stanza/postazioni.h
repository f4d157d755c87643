// The seats of a game in a room, and its end menu. A player of this
// terminal answers at its keyboard, and the answer goes to every terminal
// through the host; a player of another terminal is waited for with one
// more line saying whose key it is, while this keyboard gives only "?"; the
// computer's players answer by themselves at every terminal alike. Each
// answer names its wait: the game's count of players' waits, the wait's
// kind and the player, so a terminal that went astray is found at once.
#pragma once

#include <string>

#include "stanza/stanza.h"
#include "turno/postazione.h"

struct Console;
enum class Scelta;

// The seats of stanza.voci, made anew for a game that starts.
void Prepara_Postazioni(Stanza& stanza);

// The seat of each player of the game, by name.
Scelta_Postazioni Postazioni_Della_Stanza(Stanza& stanza);

// The end menu: the host's choice, which every terminal follows; a joiner
// shows the menu's heading and waits for it.
Scelta Menu_Della_Stanza(Stanza& stanza, Console& console, const std::string& testo_iniziale);
