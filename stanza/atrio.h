// The lobby: each terminal says how many players sit at it and their names
// (the set-up's name rule, unique across the room); the host's screen shows
// who is in as they come, says how to join, and starts the game with ENTER
// once 2 to 6 players are in. It takes the place of the lone game's set-up,
// for the first game and for every new one (whose lobby keeps who is in).
#pragma once

#include <string>
#include <vector>

#include "giocatore.h"
#include "stanza/stanza.h"

struct Console;

// The lobby at this terminal, then the game's records as the host sent them
// (see Imposta_Partita): all six given their starting values, the names in
// colour order of entry, sorted in turn order. Returns how many play.
int Atrio(Stanza& stanza, Console& console, giocatore* giocatori);

// At a joiner back in its room during a game (see Torna_Dall_Ospite): its
// players `propri` taken back where they are gone (else it is asked, as a
// terminal that comes in is), then the state taken: throws Ripartenza.
[[noreturn]] void Rientra_In_Corso(Stanza& stanza, Console& console,
                                   const std::vector<std::string>& propri);

// The lines that say how to join the room: from this machine, over ssh,
// and to watch.
std::string Come_Entrare(const std::string& stanza);

// The records of a game of stanza.voci at its start (all six given their
// starting values, colours by order of entry, sorted in turn order): how
// many play.
int Giocatori_Della_Stanza(const Stanza& stanza, giocatore* giocatori);

// The message that starts a game, or a state: the seed, the pace and each
// player's name and terminal, in order of entry.
Messaggio Messaggio_Inizio(const Stanza& stanza);

// At a joiner: the start as the host sent it, checked, taken into the room;
// false when it is not one a host sends.
bool Leggi_Inizio(Stanza& stanza, const Messaggio& inizia);
