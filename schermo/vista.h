// schermo/: what is drawn on the terminal: the die faces, the full board,
// the compact board, the plain text's lines, and the views that put each set
// behind one seam. It stands on terminale/ and never the other way.
//
// The seam between the turn engine and what draws: the engine shows the board
// and the dice through a view and never knows which one it is. The game flow
// chooses the view once, from the command line, and hands it to the engine.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "caselle.h"
#include "giocatore.h"
#include "terminale/console.h"
#include "terminale/sfondo.h"

// The sentences of a turn in a view that is heard rather than seen: each
// that the view gives is said in place of the engine's own longer text, and
// each left empty leaves the engine's own. The prompts carry their line ends.
struct Frasi {
    std::string lancia;      // the roll's prompt, after the name
    std::string sposta;      // the wait before a move
    std::string rilancia;    // the wait before the same player rolls again
    std::string visualizza;  // the wait of a stopped player's turn
    std::string prossimo;    // the wait before the next turn
    // The roll of `giocatore`, before it moves: who, the dice, their total,
    // from which square to which.
    std::function<std::string(const giocatore& giocatore, int primo, int secondo)> lancio;
    // A bonus square sends the pawn on by `avanzata`, to `arrivo`.
    std::function<std::string(int avanzata, int arrivo)> bonus;
    // What the special square the pawn stopped on does to it.
    std::function<std::string(const Casella_Speciale& casella)> arrivo;
    // The square `piena` holds two pawns: the pawn goes to `nuova`, and with
    // `rilancia` the same player rolls again.
    std::function<std::string(int piena, int nuova, bool rilancia)> occupata;
    // A roll `eccesso` squares past the finish, back to `casella`.
    std::function<std::string(int eccesso, int casella)> rimbalzo;
    // Why a stopped player does not roll, after the name.
    std::function<std::string(const giocatore& giocatore)> fermo;
    // A pawn another one has set free from the well or the prison.
    std::function<std::string(const giocatore& giocatore)> liberata;
    // Where every pawn stands and why it waits, in one line, under "?".
    // `corrente` and `contato` as for Disegno::tavola.
    std::function<std::string(const giocatore* giocatori, int numero_giocatori, int corrente,
                              bool contato)>
        posizioni;
    // The same as a round begins: the squares alone, since each stopped
    // player's turn says why it waits.
    std::function<std::string(const giocatore* giocatori, int numero_giocatori)> giro;
};

// The drawing of one game, made when the game starts: its players do not
// change until it ends, so what every drawing shares is worked out once.
struct Disegno {
    // The board with the records as they stand now; `corrente` is the record
    // whose move it shows. A view that clears the screen clears it first.
    std::function<void(Console& console, const giocatore* giocatori, int numero_giocatori,
                       int corrente)>
        percorso;
    // The same board written under what the screen shows, with no clear.
    // `contato`: the end of the turn has already counted down the stop of
    // record `corrente`.
    std::function<void(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                       int corrente, bool contato)>
        tavola;
    // The two dice of a roll and their total.
    std::function<void(std::ostream& uscita, int primo, int secondo)> dadi;
    // A fast turn's screen of a roll: the dice and the board as one drawing,
    // where the view draws them so (empty where `dadi` goes over `tavola`);
    // the rows it takes, as `righe` counts them.
    std::function<int(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                      int corrente, bool contato, int primo, int secondo)>
        tavola_con_dadi;
    // Rows a fast turn's screen of this view may take, 0 where it has no
    // limit; and the rows a text takes there when written at the start of a
    // line, which add up text after text as the view counts them.
    int altezza = 0;
    std::function<int(const std::string& testo)> righe;
    // The rows `tavola` takes, where they are the same whatever it shows;
    // 0 where they are counted with `righe`.
    int righe_tavola = 0;
    // The view's own sentences, for a view that is heard.
    Frasi frasi;
};

// The help screen a player asks for at a wait with "?": the screen cleared
// (where the view clears), the board as the records stand during the turn of
// record `corrente`, the rules of the squares, and the prompt back to the game.
void Schermata_Aiuto(Console& console, const Disegno& disegno, const giocatore* giocatori,
                     int numero_giocatori, int corrente, bool contato);

// A view: the drawing of a game from its players, in turn order.
using Vista = std::function<Disegno(const giocatore* giocatori, int numero_giocatori)>;

// How the pawns and the legend tell the players apart on the full board: by
// colour, or by the player's number (1 to 6 in turn order) where there is no
// colour; on a terminal that has reverse video, each pawn's number in it, so
// that it is not read as a square's number (the legend's stay plain).
enum class Segni { colori, numeri, numeri_inversi };

// The full board and the dice drawn as boxes, as the game has always shown
// them; on a fast turn's screen, the dice side by side beside the legend. In
// colour, its colours those of `tavolozza`.
Vista Vista_Completa(Segni segni = Segni::colori, Tavolozza tavolozza = Tavolozza::scura);

// The board in eleven lines of at most 80 columns, and the dice on one line;
// its colours those of `tavolozza`.
Vista Vista_Compatta(bool colori, Tavolozza tavolozza = Tavolozza::scura);

// No drawing at all, for a screen reader: each roll and move one sentence,
// each square's effect said once, the pawns set free named, and where every
// pawn stands in one line at the start of each round and under "?".
Vista Vista_Testo();

// The view of `aspetto`: its form, with or without colour.
Vista Vista_Di(const Aspetto& aspetto);
