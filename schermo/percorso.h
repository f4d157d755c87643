// The board: the player legend and the nine bands of ten squares.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "caselle.h"
#include "giocatore.h"
#include "schermo/vista.h"
#include "terminale/console.h"
#include "terminale/sfondo.h"

// The pawns' writes of one kind of square, ready (see percorso.cpp).
struct Pedine_Pronte;

// What every drawing of one game shares. Names, colours and the order of the
// players stay as they are from the start of a game to its end, so the legend
// and each pawn's colour are worked out once, when the game starts.
struct Percorso_Partita {
    // The legend (the heading, one line per player, an empty line) and then
    // the nine bands with no pawn on the track, starting at `inizio_bande`.
    std::string testo;
    std::size_t inizio_bande = 0;
    int riga_colore[MAX_GIOCATORI] = {};  // each player's row of the colour table, -1 if none
    Segni segni = Segni::colori;
    // Without colour, the mark of each colour row's pawn: its player's
    // number, in reverse video with Segni::numeri_inversi.
    std::string numero_pedina[MAX_GIOCATORI];
    // Without colour, the writes of those numbers for one pawn or a pair on
    // each kind of square, made once as the dots' are.
    std::shared_ptr<const std::vector<Pedine_Pronte>> pedine_numeri;
    // In colour, the palette it is drawn in, so that nothing has to be
    // swapped when it is written.
    Tavolozza tavolozza = Tavolozza::scura;
};

Percorso_Partita Prepara_Percorso(const giocatore* giocatori, int numero_giocatori,
                                  Segni segni = Segni::colori,
                                  Tavolozza tavolozza = Tavolozza::scura);

// Clears the screen and draws the legend and the whole track as the records
// stand now. Writes only; what the caller writes next stands under the board.
// `percorso` is what Prepara_Percorso gave for these records.
void Genera_Percorso(Console& console, const giocatore* giocatori, int numero_giocatori,
                     const Percorso_Partita& percorso);

// The same under what the screen shows, with no clear.
void Disegna_Percorso(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                      const Percorso_Partita& percorso);

// The nine bands alone, with no legend: under a legend drawn otherwise.
void Disegna_Bande(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                   const Percorso_Partita& percorso);

// The same for a single drawing, prepared on the spot.
void Genera_Percorso(Console& console, const giocatore* giocatori, int numero_giocatori);

// The colour of a square with a rule on the board (nullptr for a plain one).
const char* Colore_Casella(Effetto effetto);

// The cell segment of one square on its band's square line: the pawns on it,
// or else its number or word. True when it drew pawns.
bool Disegna_Casella(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                     int casella);
