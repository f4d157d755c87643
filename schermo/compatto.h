// The compact board, for a terminal of 80 columns and 24 rows: the legend,
// whose turn it is, and the 90 squares in nine lines of ten, each square by
// its number or a short label, each pawn by its player's number.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "caselle.h"

#include "giocatore.h"
#include "terminale/sfondo.h"

// Columns of the widest line of the compact board.
constexpr int LARGHEZZA_COMPATTA = 79;

// Rows of the terminal every compact screen fits in.
constexpr int ALTEZZA_COMPATTA = 24;

// Rows of the compact board: the legend, whose turn it is, the nine lines of
// squares.
constexpr int RIGHE_PERCORSO_COMPATTO = 11;

// Rows `testo` takes on a compact screen, written from the start of a line:
// wrapped at 80 columns as the compact view wraps it, blank lines dropped.
int Righe_Compatte(const std::string& testo);

// The nine lines of squares with no pawn, with where each square's cell
// lies in them: they depend on nothing but the colours and the language, and
// every game shown in one view shares them.
struct Caselle_Vuote {
    bool colori = true;
    Tavolozza tavolozza = Tavolozza::scura;  // the colours' palette
    std::string righe;
    std::size_t inizio[caselle::ARRIVO + 1] = {};
    std::size_t fine[caselle::ARRIVO + 1] = {};
};

Caselle_Vuote Prepara_Caselle_Vuote(bool colori, Tavolozza tavolozza = Tavolozza::scura);

// What every compact board of one game shares, made when it starts: the
// legend, the line of each player's turn, and the squares with no pawn.
struct Compatto_Partita {
    std::shared_ptr<const Caselle_Vuote> vuote;
    std::string legenda;
    std::string numero[MAX_GIOCATORI];     // each player's, in the player's colour if any
    std::string turno[MAX_GIOCATORI + 1];  // and, last, an empty one for no turn
    // The cells with pawns last drawn, by square, and who stood there then
    // (one bit a player; 0 for none drawn yet).
    struct Cella_Fatta {
        unsigned chi = 0;
        std::string testo;
    };
    Cella_Fatta celle[caselle::ARRIVO + 1];
};

// For these players, on the squares `vuote` (in colour or not, as they are).
Compatto_Partita Prepara_Compatto(const giocatore* giocatori, int numero_giocatori,
                                  std::shared_ptr<const Caselle_Vuote> vuote);

// Appends to `schermo` the compact board of the records as they stand,
// during the turn of record `corrente`; `compatto` is what Prepara_Compatto
// gave for these players, and keeps the cells drawn for the next board.
void Disegna_Compatto(std::string& schermo, Compatto_Partita& compatto, const giocatore* giocatori,
                      int numero_giocatori, int corrente);

// The whole compact board for the records as they stand, during the turn of
// record `corrente`; with `colori`, the special squares and the players'
// numbers in their colours. Writes only: eleven lines, each ended.
void Percorso_Compatto(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                       int corrente, bool colori);

// The text of a square with no pawn on it: its short label, or its number.
std::string Testo_Casella(int casella);

// A name cut to at most `massimo` columns, the last of them "…".
std::string Nome_Breve(const std::string& nome, int massimo);

// The two dice of a roll as small faces on one line, and their total.
void Dadi_Compatti(std::ostream& uscita, int primo, int secondo);
// The same, with the words before the total as given: a game looks them up
// once, not at every roll.
void Dadi_Compatti(std::ostream& uscita, int primo, int secondo, std::string_view totale);
