// stanza/: one game on several terminals of the same user. The host opens a
// room (a Unix socket) that the other terminals join; every terminal runs
// the same game from the same seeded dice, and the host orders the answers
// to the players' waits and relays them to everyone (lockstep): no screen
// crosses the socket, so each terminal keeps its own view and language.
//
// This record is what a terminal knows of its room. The host's side
// (ospite.*) and a joiner's (invitato.*) fill it; the lobby (atrio.*) and
// the seats (postazioni.*) use it.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stanza/collegamento.h"
#include "stanza/messaggio.h"
#include "stanza/posto.h"
#include "turno/dadi.h"
#include "turno/postazione.h"

struct Console;

enum class Ruolo { ospite, invitato, spettatore };

// Who answers, at the host, for a player whose terminal has gone: nobody
// yet (the host is asked at that player's next wait), the host's keyboard,
// or the computer, until the game is over.
enum class Affido { nessuno, tastiera, computer };

// The terminal of a computer's player, in the entries.
constexpr int TERMINALE_COMPUTER = -1;
// At most this many terminals join a room (the host's not counted).
constexpr int TERMINALI_MASSIMI = 16;
// A terminal that has not said who it is after this long is dropped.
constexpr std::chrono::milliseconds SILENZIO_MASSIMO{5000};

// A player of the room, in order of entry: the host's first, then each
// terminal's in the order it joined, then the computer's.
struct Voce_Stanza {
    std::string nome;
    int terminale = 0;  // 0 the host's, TERMINALE_COMPUTER, else the joiner's number
};

// A terminal joined to the host.
struct Terminale_Remoto {
    Collegamento collegamento;
    int numero = 0;
    bool presentato = false;  // it has said who it is ("ciao")
    bool spettatore = false;
    std::chrono::steady_clock::time_point arrivo;
    std::optional<Messaggio> risposta;  // its answer to the wait the game stands at
    // Joined during a game and not yet given the state: told nothing else.
    bool fuori = false;
    // Sent the state again: what it answered before it took it is no answer.
    bool riallineo = false;
    int reinvii = 0;  // states sent again since its digest last agreed
    // Its digest of a turn's end that the host's game has not reached yet.
    std::optional<std::pair<std::int64_t, std::uint64_t>> impronta;
};

// What a terminal needs to join the game where it stands: the save's text
// of the state at the start of a turn, the players' waits answered by then
// and the answers relayed since.
struct Partenza {
    std::string testo;
    std::int64_t attese = 0;
    std::vector<Messaggio> risposte;
    bool lancio = true;  // its turn rolls (its player is not stopped)
};

struct Stanza {
    Ruolo ruolo = Ruolo::ospite;
    Posto_Stanza posto;
    int io = 0;  // this terminal's number: 0 at the host
    // The host's side.
    int ascolto = -1;
    int cartella = -1;
    std::vector<Terminale_Remoto> terminali;
    int prossimo_numero = 1;
    bool in_corso = false;  // a game is played: nobody comes in now
    bool cambiata = false;  // the lobby has someone new, or someone gone
    int computer = 0;       // the computer's players, added at the start
    // A joiner's side: the host, and what it has sent not yet taken.
    Collegamento ospite;
    std::deque<Messaggio> coda;
    bool chiusa = false;  // the host has said it closes the room
    // The game, the same at every terminal.
    std::vector<Voce_Stanza> voci;
    std::uint64_t seme = 0;
    bool seminata = false;  // the dice follow the room's seed
    bool veloce = false;
    std::int64_t attese = 0;  // the players' waits answered in this game
    // At the host: the answer to the wait the game stands at, relayed while
    // the host's own screen showed the rules, and not yet taken by its game.
    bool inoltrata = false;
    Messaggio in_sospeso;                // the answer that wait awaits
    std::int64_t riga_mostrata = -1;     // the wait whose line of whose key is shown
    std::vector<Postazione> postazioni;  // one an entry
    // Players whose terminal has gone during this game, by entry: at the
    // host, who stands in for each (see Affido); at every terminal, whether
    // the line saying so has been written.
    std::vector<Affido> affidi;
    std::vector<bool> andati;
    std::vector<bool> andati_detti;
    // At the host: where a terminal that joins now starts from, the start
    // of the last turn that rolled before the one in progress (or of the
    // game), so that its screen is the one the game stands at, which a fast
    // turn's screen shows from that roll on; the start of the turn in
    // progress; and
    // the next turn's, which moves them on once the wait that ends the turn
    // before it has been answered. Then the digests of the latest turns'
    // ends, by the turn that comes next.
    Partenza partenza;
    Partenza recente;
    std::optional<Partenza> prossima_partenza;
    std::deque<std::pair<std::int64_t, std::uint64_t>> impronte;
    // The game's dice, whose state goes with the state of a turn's start.
    const Generatore_Seminato* generatore = nullptr;
    // At a joiner: the states taken since a turn last ended here.
    int ripartenze = 0;
    // Told at each game's start: the dice's seed (to take at the first
    // game only), the pace, and whether it is the first game.
    std::function<void(std::uint64_t seme, bool veloce, bool prima)> al_via;
};

// The player `voce` (by entry) has lost its terminal in this game.
inline void Segna_Andato(Stanza& stanza, std::size_t voce)
{
    if (stanza.andati.size() < stanza.voci.size()) {
        stanza.andati.resize(stanza.voci.size(), false);
    }
    if (voce < stanza.andati.size()) {
        stanza.andati[voce] = true;
    }
}

// The room has closed under a joiner (the host has gone), or a joiner's
// game has gone astray from the host's: the program ends with this line.
struct Stanza_Chiusa {
    std::string riga;
};

// At a joiner during a game, the host has gone without closing the room (a
// kill, a crash, a hang-up): it may come back with --host --resume.
struct Ospite_Andato {};

// Waits until this terminal's keyboard has something to read (true) or the
// room has news (false): a message for a joiner, anything that changes the
// host's lobby or an answer from a joiner. The host meanwhile serves every
// terminal. Without `tastiera` the keyboard is not watched.
bool Attendi_Stanza(Stanza& stanza, Console& console, bool tastiera);

// The ENTER that leaves the rules' screen, while the host goes on serving
// every terminal (and runs `intanto`, which may be empty, after each round)
// and a joiner keeps what the host sends for later.
void Attendi_Tastiera(Stanza& stanza, Console& console, const std::function<void()>& intanto);

// The lines at the host about its terminals (one dropped, and why), on
// standard error.
void Riga_Ospite(const std::string& riga);
