// Test doubles for the game's seams: a console over memory streams whose
// screen clear leaves a marker, and dice that come from a script.
#pragma once

#include <deque>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>

#include "giocatore.h"
#include "terminale/console.h"
#include "turno/dadi.h"

namespace finto {

// What a clear leaves in the output, so tests can see where the screen was wiped.
inline const std::string PULITO = "<CLEAR>";

// The last bytes written when the input runs out: the colour reset, then a
// line end.
inline const std::string FINE_INPUT = "\033[1;m\n";

struct Terminale {
    std::istringstream ingresso;
    std::ostringstream uscita;
    Console console{ingresso, uscita, [this] { uscita << PULITO; }};

    explicit Terminale(const std::string& tasti = "") : ingresso(tasti) {}
    Terminale(const Terminale&) = delete;
    Terminale& operator=(const Terminale&) = delete;
    std::string scritto() const { return uscita.str(); }
    // What the game has not read yet.
    std::string non_letto() { return std::string(std::istreambuf_iterator<char>(ingresso), {}); }
};

// Dice thrown in the order given; running out is a test error.
struct Dadi_Scritti {
    std::deque<int> valori;
    int semine = 0;
    Dadi dadi{[this] { ++semine; },
              [this] {
                  if (valori.empty()) {
                      throw std::logic_error("the scripted dice ran out");
                  }
                  const int valore = valori.front();
                  valori.pop_front();
                  return valore;
              }};

    Dadi_Scritti(std::initializer_list<int> lista = {}) : valori(lista) {}
    Dadi_Scritti(const Dadi_Scritti&) = delete;
    Dadi_Scritti& operator=(const Dadi_Scritti&) = delete;
};

// Columns a line takes on the terminal: escape sequences take none, and every
// UTF-8 character ("●", "•", "↓", "è") one.
inline int Colonne(const std::string& riga)
{
    int colonne = 0;
    for (std::size_t i = 0; i < riga.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(riga[i]);
        if (c == 033) {
            while (i < riga.size() && riga[i] != 'm') {
                ++i;
            }
        } else if ((c & 0xC0) != 0x80) {
            ++colonne;
        }
    }
    return colonne;
}

// Six records as the set-up leaves them, with the names and squares given
// for the first players.
struct Giocatori {
    giocatore g[MAX_GIOCATORI];
    int n;

    Giocatori(std::initializer_list<std::pair<const char*, int>> nomi_e_caselle)
        : n(static_cast<int>(nomi_e_caselle.size()))
    {
        for (int i = 0; i < MAX_GIOCATORI; ++i) {
            g[i].colore = TABELLA_COLORI[i].nome;
        }
        int i = 0;
        for (const auto& [nome, casella] : nomi_e_caselle) {
            g[i].nome = nome;
            g[i].posizione = casella;
            ++i;
        }
    }
};

}  // namespace finto
