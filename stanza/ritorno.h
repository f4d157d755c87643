// A terminal that comes in during a game, comes back, or went astray takes
// the game up from the host's state: the save's text of the game at the
// start of the last turn that rolled before the one in progress (whose
// screen a fast turn's wait still shows), the players' waits answered by
// then, and
// the answers relayed since, which it plays at once up to the wait the game
// stands at. The host keeps that state as the game goes, and compares a
// digest of every turn's end that each terminal sends with its own.
//
// What goes over the room, in order: "inizia" (the players, by entry, and
// their terminals), "stato <waits> <base64 of the save's text>", each
// answer since as the "risposta" it was, then "andato" for each player
// whose terminal is gone (Manda_Stato). The joiner takes it at any wait or
// at its lobby once the game is in progress (stanza.in_corso): Prendi_Stato
// sets the room and throws Ripartenza, which main.cpp catches to play the
// game again from that state, as a resumed game (Memoria::ripresa, the
// save's dice); its seats take the answers queued at their waits at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "salvataggio/formato.h"
#include "stanza/stanza.h"
#include "turno/stato.h"

// Thrown at a joiner once it has taken a state from the host: the program
// plays the game again from `partita` (Memoria::ripresa, the dice of the
// save). The room (stanza.voci, attese, the seats) is already set for it.
struct Ripartenza {
    Partita_Salvata partita;
};

// The text of a state as every terminal writes it alike, whatever its view:
// the save's, with the dice counted from the seeding and no view.
std::string Testo_Di_Partenza(const Stato_Partita& stato,
                              const std::optional<Generatore_Seminato>& generatore);

// FNV-1a of 64 bits, and its 16 hexadecimal digits (small letters) read back.
std::uint64_t Impronta(const std::string& testo);
std::optional<std::uint64_t> Leggi_Impronta(const std::string& cifre);

std::string In_Base64(const std::string& testo);
// Nothing for a text that is not base64 (padding included).
std::optional<std::string> Da_Base64(const std::string& testo);

// The "stato" message of `partenza`.
Messaggio Messaggio_Stato(const Partenza& partenza);

// At the host, as a game starts (stanza.voci and the dice set for it): the
// state of its first turn, which is no save's but the players of the start
// and the dice ("seme S N": the seed and the values drawn by then).
void Segna_Inizio(Stanza& stanza);

// At the host, for a game taken up from a save (the state at a turn's
// start or after a roll, and the players' waits answered by then): where
// a terminal starts from until the game's turns move it on.
void Parti_Da(Stanza& stanza, const Partita_Salvata& partita, std::int64_t attese);

// At every terminal, at the end of each turn (before the wait that closes
// it), with the state the next turn starts from and the game's dice: the
// host keeps it and its digest; a joiner sends its digest to the host.
void Fine_Turno_Stanza(Stanza& stanza, const Stato_Partita& stato,
                       const std::optional<Generatore_Seminato>& generatore);

// At the host: an answer relayed to every terminal, kept for the state.
void Inoltra_Risposta(Stanza& stanza, const Messaggio& risposta);

// At the host: everything a terminal needs to take the game up where it
// stands, sent to `terminale` (see above).
void Manda_Stato(Stanza& stanza, Terminale_Remoto& terminale);

// At the host: the digest of a turn's end that `terminale` sent, compared
// with the host's own once it has it; a terminal that differs is sent the
// state again (three times at most before it agrees, then it is dropped).
void Confronta_Impronta(Stanza& stanza, Terminale_Remoto& terminale);

// At the host: `terminale` asks for the state ("stato?"): sent, unless it
// is on its way already; counted as a digest that differs is.
void Stato_Chiesto(Stanza& stanza, Terminale_Remoto& terminale);

// At a joiner, with the "inizia" that begins a state at the head of
// stanza.coda: takes the state (waiting for it), sets the room for it,
// tells the host and throws Ripartenza. Throws Stanza_Chiusa for what a
// host does not send.
[[noreturn]] void Prendi_Stato(Stanza& stanza);

// At a joiner whose game has gone astray from the host's: asks for the
// state and takes it (throws Ripartenza), or, where it cannot (no game, or
// astray again before a turn has ended), throws Stanza_Chiusa.
[[noreturn]] void Chiedi_Stato(Stanza& stanza);
