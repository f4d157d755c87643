// One end of a connection in a room: a non-blocking Unix socket, the
// messages it has brought and those still to send. Nothing here ever waits
// for the peer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "stanza/messaggio.h"

// What may wait to be sent to one peer before it counts as a peer that
// stopped reading.
constexpr std::size_t USCITA_MASSIMA = 256 * 1024;

struct Collegamento {
    int fd = -1;
    Decodificatore ingresso;
    std::string uscita;   // bytes still to send
    bool chiuso = false;  // the peer has gone, or is at fault
    // A send that fails leaves the socket open for what the peer sent
    // before it went, which is read to its end (a joiner's host); else the
    // connection is closed at once (the host's terminals).
    bool legge_fino_alla_fine = false;
    bool muto = false;   // nothing more can be sent: the peer has gone
    std::string perche;  // why, for a line
    // The host's end of a joiner's connection: told the room is closed at
    // Ctrl-C (see Avviso_Di_Chiusura).
    bool avvisa = false;
};

// Closes the descriptor; the record stays, closed.
void Chiudi(Collegamento& collegamento);

// Queues `messaggio` and sends what it can now. A peer with more than
// USCITA_MASSIMA bytes waiting is closed.
void Invia(Collegamento& collegamento, const Messaggio& messaggio);

// Sends what it can of what waits, never blocking.
void Scrivi_In_Sospeso(Collegamento& collegamento);

// Reads what has come, never blocking, into the decoder; closes the peer
// at its end, at an error or at a fault in what it sent.
void Leggi_Arrivati(Collegamento& collegamento);

// Whether the peer of the socket `fd` runs as this user (SO_PEERCRED).
bool Stesso_Utente(int fd);

// A socket listening at `percorso` (mode 0600), or -1 with `errore` set.
// A socket left there by a host that is gone is replaced; a live room is not.
int Ascolta(const std::string& percorso, std::string& errore);

// A connection to the room at `percorso`, checked to be a socket of this
// user's whose peer is this user; -1 with `errore` set otherwise.
int Collegati(const std::string& percorso, std::string& errore);
