// The host's side of a room: the socket it listens on, the terminals that
// join, what they say, and what the host sends them. The host never waits
// for one of them: every socket is non-blocking, and a terminal that sends
// junk, too much, nothing at all, or stops reading is dropped with a line.
#pragma once

#include <string>

#include "stanza/stanza.h"

// Opens the room at `stanza.posto`: its folder checked (see
// Apri_Cartella_Stanze) and the socket. Empty, or the line saying why not.
std::string Apri_Stanza(Stanza& stanza);

// Serves the terminals for at most `millisecondi` (-1: until something
// happens): new ones let in (this user's only, at most TERMINALI_MASSIMI),
// their messages taken, what waits for them sent. True when standard input
// has something to read (watched with `tastiera` only).
bool Servi_Ospite(Stanza& stanza, int millisecondi, bool tastiera);

// `messaggio` to every terminal that has said who it is.
void A_Tutti(Stanza& stanza, const Messaggio& messaggio);

// Sends what waits (for a bounded time), closes every terminal and removes
// the socket.
void Chiudi_Stanza(Stanza& stanza);
