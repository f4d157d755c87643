// The full board's screen of a fast turn: the two dice side by side beside
// the legend, their total over them, and the bands under it, so that the
// dice, the board, the turn's messages and the next prompt share one screen
// of 104 columns and 88 rows.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "giocatore.h"
#include "schermo/percorso.h"

// What every fast screen of one game shares, made when it starts: the
// legend's lines (no line end) and the columns each takes, and the rows of
// the nine bands.
struct Legenda_Veloce {
    std::vector<std::string> righe;
    std::vector<int> colonne;
    int righe_bande = 0;
};

Legenda_Veloce Prepara_Legenda_Veloce(const Percorso_Partita& percorso);

// The dice `primo` and `secondo` with `totale` (the total's words) and the
// board as the records stand, written at the start of a line; the rows it
// takes, counted as Righe_Percorso counts them.
int Disegna_Schermata_Veloce(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                             const Percorso_Partita& percorso, const Legenda_Veloce& legenda,
                             int primo, int secondo, std::string_view totale);

// Rows a text moves down on a terminal as wide as the board: one a line end,
// and one more for every full width a line takes past the first. Nothing is
// dropped or wrapped at a blank here, so these add up text after text; the
// row the last line end leaves the cursor on is not counted.
int Righe_Percorso(std::string_view testo);
