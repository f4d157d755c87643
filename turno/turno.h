// The turn engine: the game loop, the roll and the rules that follow it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "giocatore.h"
#include "schermo/vista.h"
#include "terminale/console.h"
#include "turno/dadi.h"
#include "turno/postazione.h"
#include "turno/stato.h"

// How a game ended: a pawn on the finish, or the two-player deadlock.
enum class Esito { vittoria, game_over };

struct Fine_Partita {
    Esito esito;
    int vincitore = -1;  // the winner's record after a victory
};

// Told, at the end of every turn that does not end the game, the state the
// next turn starts from: before the prompt to the next turn waits, so that a
// game dropped there resumes with the next player.
using Fine_Del_Turno = std::function<void(const Stato_Partita&)>;

// In fast turns, the screen of a turn being put together: the dice of the
// roll, and the messages that will stand under the board drawn once at the
// end of the turn.
struct Raccolta {
    bool attiva = false;
    int corrente = -1;  // the record whose roll (or stopped turn) the screen shows
    int primo = 0;      // the dice, 0 for a screen without a roll
    int secondo = 0;
    std::string frase;  // the roll said in a sentence, where the view says it so
    std::ostringstream messaggi;
};

// One game in progress, for the length of one call of Lancia_Dadi.
struct Partita {
    Console& console;
    Dadi& dadi;
    giocatore* giocatori;  // all six records; the first numero_giocatori play
    int numero_giocatori;
    std::int64_t numero_turno = 1;
    // The players do not change during a game: the view prepares what every
    // drawing of the board shares once, when the game starts.
    Disegno disegno = Vista_Completa()(giocatori, numero_giocatori);
    Fine_Del_Turno fine_del_turno = nullptr;  // may be empty
    // Told after every roll, before anything shows its dice, the state the
    // turn began from with the turn's rolls so far; may be empty.
    Fine_Del_Turno dopo_il_lancio = nullptr;
    Stato_Partita inizio_turno{};  // kept for it while the turn is played
    // The rolls that a game taken up in the middle of a turn had rolled: its
    // first turn rolls them again, in order, before any new dice.
    std::vector<Tiro> ripresi{};
    std::size_t ripetuti = 0;  // how many of them it has rolled
    // Told that the game has ended (a victory, GAME OVER) before its last
    // wait, so that a game dropped there is not offered again; may be empty.
    std::function<void()> partita_finita = nullptr;
    // The end of the turn has counted down the current player's stop.
    bool contato = false;
    // One ENTER a turn: the roll's and the victory's waits stay, the others
    // go with their prompts, and each turn is one screen once it is over.
    bool veloce = false;
    Raccolta raccolta{};
    // Who answers each player's waits; empty for the keyboard everywhere.
    Scelta_Postazioni postazioni = nullptr;
};

// One roll, set afresh every time the dice are thrown.
struct Stato_Lancio {
    int somma_dadi = 0;
    bool ripeti_lancio = false;
    bool da_labirinto = false;
    bool da_scheletro = false;
    // The square that sent the pawn back was said with the full square it
    // sent it to, in the order the pawn went.
    bool rimando_detto = false;
};

// The game itself: turns in array order until a victory or GAME OVER, and
// how the game ended. Nothing when the loop stops by its own test, which a
// game played by its rules never makes it do.
std::optional<Fine_Partita> Lancia_Dadi(Console& console, Dadi& dadi, giocatore* giocatori,
                                        int numero_giocatori,
                                        const Vista& vista = Vista_Completa());

// The same game loop from `stato` (its records are played in place), from the
// turn of record `stato.prossimo` on, telling `fine_del_turno` (may be empty)
// where every turn that does not end the game leaves it. From a state that
// `fine_del_turno` was told, the game goes on as it would have.
// With `veloce`, one ENTER a turn (see Partita::veloce). With `ripresa`, a
// game taken up again: its first screen shows the board as the turn before
// left it, above the first prompt. `partita_finita` (may be empty) is told
// of a victory or GAME OVER before the game's last wait. `dopo_il_lancio`
// (may be empty) is told of every roll, as Partita::dopo_il_lancio is; from
// a state it was told, the turn rolls the same dice again and goes on as it
// would have. `postazioni` (may be empty) says who answers each player's
// waits.
std::optional<Fine_Partita> Lancia_Dadi(Console& console, Dadi& dadi, Stato_Partita& stato,
                                        const Fine_Del_Turno& fine_del_turno,
                                        const Vista& vista = Vista_Completa(), bool veloce = false,
                                        bool ripresa = false,
                                        const std::function<void()>& partita_finita = nullptr,
                                        const Fine_Del_Turno& dopo_il_lancio = nullptr,
                                        const Scelta_Postazioni& postazioni = nullptr);

// The records, the counter and whose turn comes next, as a plain record.
Stato_Partita Stato_Di(const Partita& partita, int prossimo);

// The pawns other than record `corrente`'s that stand on `casella`.
int Altre_Pedine(const Partita& partita, int corrente, int casella);

// The board with the records as they stand now, during the turn of record
// `corrente`.
void Ridisegna(Partita& partita, int corrente);

// What follows a wait: the screen as it stands, or a clear.
enum class Poi { resta, pulisci };

// The prompt `richiesta` of a wait of `attesa`, written where the game
// keeps that wait (see Attesa_Tenuta).
void Richiesta(Partita& partita, Attesa attesa, const std::string& richiesta);

// A wait of `attesa` in the turn of record `corrente`, after `richiesta`
// (the prompt line just written), where the game keeps it; that player's
// seat answers it. A lone "?" there shows the board and the rules; the
// ENTER after it brings back the screen as it stood, or, where the screen is
// not kept, writes `richiesta` again, and the same wait goes on. With
// Poi::pulisci the screen is cleared after it.
void Attendi_Giocatore(Partita& partita, int corrente, Attesa attesa, const std::string& richiesta,
                       Poi poi = Poi::resta);
// The same, `richiesta` writing the prompt line.
void Attendi_Giocatore(Partita& partita, int corrente, Attesa attesa,
                       const std::function<void()>& richiesta);

// The prompt written, then its wait, as the two above.
void Chiedi_Al_Giocatore(Partita& partita, int corrente, Attesa attesa,
                         const std::string& richiesta, Poi poi = Poi::resta);

// Where the turn's messages go: under the screen as it stands, or, while a
// fast turn's screen is put together, into it.
std::ostream& Testo(Partita& partita);

// Fast turns: a screen is put together from the roll of record `corrente`,
// whose dice are `primo` and `secondo` (0 for a stopped turn's screen).
void Inizia_Raccolta(Partita& partita, int corrente, int primo, int secondo);

// The dice of a roll of record `corrente`: shown now, or, in fast turns, the
// start of the turn's screen.
void Mostra_Dadi(Partita& partita, int corrente, int primo, int secondo);

// A stopped player's turn in fast turns joins the screen put together, or
// starts one (the first turn of a resumed game); nothing in slow turns.
void Raccolta_Del_Fermo(Partita& partita, int corrente);

// Writes the screen put together: a clear where it starts with a roll, the
// dice, the board as the records stand, the messages. Where the view's
// screen is too short for them with `seguito` (what will be written under
// them) the messages go on over further screens, each after a wait.
void Mostra_Raccolta(Partita& partita, const std::string& seguito);

// The player's name in its colour, on a line of its own after a blank one.
void Riga_Nome(std::ostream& uscita, const giocatore& giocatore);

// The name line and the prompt of a roll of `giocatore`: written, and as a text.
void Scrivi_Richiesta_Lancio(std::ostream& uscita, const giocatore& giocatore, const Frasi& frasi);
std::string Richiesta_Lancio(const giocatore& giocatore, const Frasi& frasi);

// The view's own text where it gives one (see Frasi), else the engine's.
std::string Propria(const std::string& propria, std::string altrimenti);

// One whole turn of record `corrente`, from the name line to the prompt for
// the next turn; how the game ended, if the turn ended it.
std::optional<Fine_Partita> Turno(Partita& partita, int corrente);

// A play turn: rolls until a roll is not void.
void Turno_Di_Gioco(Partita& partita, int corrente);

// A stopped player's turn: the sentence and a wait, no dice.
void Turno_Fermo(Partita& partita, int corrente);

// The steps of one roll after the move, in the order they run.
void Catena_Bonus(Partita& partita, int corrente, const Stato_Lancio& lancio);
void Effetti_Casella(Partita& partita, int corrente, Stato_Lancio& lancio);
void Controllo_Occupazione(Partita& partita, int corrente, Stato_Lancio& lancio);
void Messaggio_Arrivo(Partita& partita, int corrente, const Stato_Lancio& lancio);

// The end of every turn: redraw, countdown of timed stops, release from the
// well and the prison; GAME OVER on a two-player deadlock.
std::optional<Fine_Partita> Fine_Turno(Partita& partita, int corrente);

// Victory, with the winner's line and its wait, or the bounce back from the
// finish and the prompt to the next turn.
std::optional<Fine_Partita> Traguardo(Partita& partita, int corrente);
