// How a game is shown: what the command line, the environment, the window's
// size and a resumed game's save ask for, and what of it the save keeps.
#pragma once

#include "riga_di_comando.h"
#include "salvataggio/formato.h"
#include "terminale/console.h"
#include "terminale/terminale.h"

// What around the game bears on how it looks, read once at the start.
struct Ambiente_Vista {
    bool no_color = false;           // NO_COLOR set to anything but the empty text
    bool term_senza_colori = false;  // TERM unset, empty or "dumb"
    Dimensioni terminale;            // standard output's size; zeros where unknown
};

// The view of one run.
struct Vista_Scelta {
    // What this run shows: its form and colour (reverse video is the
    // caller's to find), and its pace.
    Aspetto mostrato;
    bool veloce = false;
    // The compact board for the window's size alone, which the players are
    // told once.
    bool compatto_per_dimensioni = false;
    // What the save keeps: the options given, or for what they leave out
    // what the resumed game had (a new game: the full board in colour, slow
    // turns). The environment and the window never reach it.
    Vista_Salvata salvata;
};

// The view of a new game (`ripresa` null) or of the resumed game whose save
// held `*ripresa`. An option wins over the environment: --color over
// NO_COLOR, though a TERM that shows no colour still gets none.
Vista_Scelta Scegli_Vista(const Opzioni& opzioni, const Ambiente_Vista& ambiente,
                          const Vista_Salvata* ripresa);
