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

#include "giocatore.h"
#include "terminale/console.h"
#include "terminale/sfondo.h"

// The drawing of one game, made when the game starts: its players do not
// change until it ends, so what every drawing shares is worked out once.
struct Disegno {
    // The board with the records as they stand now; `corrente` is the record
    // whose move it shows. A view that clears the screen clears it first.
    std::function<void(Console& console, const giocatore* giocatori, int numero_giocatori,
                       int corrente)>
        percorso;
    // The same board written under what the screen shows, with no clear;
    // the text form says where every pawn stands even when nothing moved.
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

// No drawing at all: the dice as a sentence and, after each move, one line
// per player that says where that pawn stands.
Vista Vista_Testo();

// The view of `aspetto`: its form, with or without colour.
Vista Vista_Di(const Aspetto& aspetto);
