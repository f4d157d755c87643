// The turn engine: the game loop, the roll and the rules that follow it.
#pragma once

#include <optional>

#include "Maronda.h"
#include "giocatore.h"
#include "schermo/console.h"
#include "turno/dadi.h"

// One game in progress, for the length of one call of Lancia_Dadi.
struct Partita {
    Console& console;
    Dadi& dadi;
    giocatore* giocatori;  // all six records; the first numero_giocatori play
    int numero_giocatori;
    int numero_turno = 1;
};

// One roll, set afresh every time the dice are thrown.
struct Stato_Lancio {
    int somma_dadi = 0;
    bool ripeti_lancio = false;
    bool da_labirinto = false;
    bool da_scheletro = false;
};

// The game itself: turns in array order until a victory or GAME OVER, then
// the end-of-game menu. Returns the players' choice.
Scelta Lancia_Dadi(Console& console, Dadi& dadi, giocatore* giocatori, int numero_giocatori);

// The pawns other than record `corrente`'s that stand on `casella`.
int Altre_Pedine(const Partita& partita, int corrente, int casella);

// One whole turn of record `corrente`, from the name line to the prompt for
// the next turn. Once the game is over, the choice made in the menu.
std::optional<Scelta> Turno(Partita& partita, int corrente);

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
// well and the prison; on a two-player deadlock the menu's choice.
std::optional<Scelta> Fine_Turno(Partita& partita, int corrente);

// Victory, bounce back from the finish, and the prompt to the next turn; on a
// victory the menu's choice.
std::optional<Scelta> Traguardo(Partita& partita, int corrente);
