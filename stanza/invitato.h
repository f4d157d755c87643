// A joiner's side of a room: the connection to the host, and the messages
// it sends, taken in order.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "stanza/stanza.h"

struct Console;

// The most messages of the host a joiner keeps before its game takes them
// (a whole long game's answers, for a watcher that stays at its rules).
constexpr std::size_t CODA_MASSIMA = 65536;

// Joins the room at `stanza.posto` as a player's terminal or a watcher's
// (stanza.ruolo): connects (see Collegati), says who it is and learns its
// number. Empty, or the line saying why not.
std::string Entra_Nella_Stanza(Stanza& stanza);

// How long a joiner waits for a host that has gone during a game without
// closing the room, and how often meanwhile it looks for the room again.
constexpr std::chrono::seconds ATTESA_OSPITE{120};
constexpr std::chrono::milliseconds RIPROVA_OSPITE{250};

// At a joiner whose host has gone (Ospite_Andato): the room's socket tried
// every RIPROVA_OSPITE, sleeping in between, until `entro` has passed. True
// once connected again, with nothing said yet (the connection's record and
// what had come from the host are cleared); false past the time.
bool Attendi_Ospite(Stanza& stanza, std::chrono::milliseconds entro);

// The same with its line on this terminal's screen ("the host has gone:
// waiting for it to come back..."), then this terminal presented to the
// host that has come back with the game: the names of this terminal's
// players, to take back (see Rientra_In_Corso). Throws Stanza_Chiusa, with
// the line to end on, past the time or where the host will not take it.
std::vector<std::string> Torna_Dall_Ospite(Stanza& stanza, Console& console);

// Says who this terminal is to the host it has just connected to (see
// Collegati) and learns its number. Empty, or why not.
std::string Presentati(Stanza& stanza);

// Reads what the host has sent, for at most `millisecondi` (-1: until
// something comes), into stanza.coda. True when standard input has something
// to read (watched with `tastiera` only). Throws Stanza_Chiusa when the host
// has gone or sent what no host sends.
bool Ascolta_Ospite(Stanza& stanza, int millisecondi, bool tastiera);

// The host's next message, waited for (the keyboard not watched).
Messaggio Prossimo_Messaggio(Stanza& stanza);

// Takes the notices at the head of what the host has sent that a player's
// terminal has gone (see Segna_Andato) or is back ("tornato"): whether there
// were any. A notice of a player the game does not have means this terminal
// has gone astray. During a game, a state at the head is taken (see
// Prendi_Stato: Ripartenza is thrown).
bool Prendi_Andati(Stanza& stanza);

// Sends `messaggio` to the host.
void Al_Ospite(Stanza& stanza, const Messaggio& messaggio);
