// Reading the screens of a whole game out of the game's output, and the
// checks a watching player would make on them.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace e2e {

struct Giocatore {
    std::string nome;
    int colore;  // row of COLORI
};

// The columns a line takes on the terminal, one per character: escape
// sequences take none, "●", "•", "↓" and "è" one each.
std::vector<std::string> Colonne(const std::string& riga);

// One board as drawn after a clear.
struct Tabellone {
    std::map<int, int> caselle;  // colour row -> square of that pawn on the track
    std::string fisso;           // every line but the square lines, as written
};

// The board at `inizio`, checked line by line for the players in turn order;
// `fine` is set past its last line end. Every fault is a test failure.
Tabellone Leggi_Tabellone(const std::string& testo, std::size_t inizio,
                          const std::vector<Giocatore>& in_ordine, std::size_t& fine);

struct Turno {
    int giocatore = -1;  // index in turn order
    bool saltato = false;
    std::vector<std::pair<int, int>> dadi;  // one pair per roll, first die first
    std::vector<Tabellone> tabelloni;
};

enum class Finale { vittoria, game_over, nessuno };

struct Partita {
    std::vector<Turno> turni;
    Finale finale = Finale::nessuno;
    int vincitore = -1;  // index in turn order
    std::string menu;    // everything from the clear that opens the menu
};

// A whole game: `testo` starts at the clear that follows the start prompt.
// Checks the turn order, one prompt for the next turn after every turn but the
// last, the die faces and totals, every board, that only the player whose turn
// it is moves (by the total of the dice, when nothing else happened), the dice
// against the generator's values, and the winner on square 90.
Partita Verifica_Partita(const std::string& testo, const std::vector<Giocatore>& in_ordine,
                         const std::vector<long>& valori_rand);

}  // namespace e2e
