// The save's text: a game between two turns, and the dice generator of a
// seeded game, written as lines of words and read back only after every field
// has been checked against what a game can reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "terminale/console.h"
#include "turno/stato.h"

// How the game was shown, so that a resumed game looks as it did. A save of
// the first version holds none: the full board, in colour.
struct Vista_Salvata {
    Aspetto::Forma forma = Aspetto::Forma::completo;
    bool senza_colori = false;
};

// What a save holds.
struct Partita_Salvata {
    Stato_Partita stato;
    std::optional<std::mt19937_64> generatore;  // only for a game played with --seed
    Vista_Salvata vista = {};
};

// The first line of every save: the format's name and its version. The
// second version added the view's line; the first still loads.
constexpr const char* INTESTAZIONE = "maronda-partita";
constexpr int VERSIONE_FORMATO = 2;

// The turn counter of a save stays below this: a game counting on from
// there would take centuries to come near the counter's end.
constexpr std::int64_t TURNO_MASSIMO = std::int64_t{1} << 62;

// No save the game writes comes near it; a longer file is refused unread.
constexpr std::size_t SALVATAGGIO_MASSIMO = 64 * 1024;

std::string Scrivi_Partita(const Partita_Salvata& partita);

// A save read back: the game, or what is wrong with the text.
struct Lettura {
    std::optional<Partita_Salvata> partita;
    std::string errore;  // empty when the save is good
};

// Reads a save's whole text. Trusts nothing in it: a cut, a field out of
// range, a name the game refuses or a state no game can reach is an error.
Lettura Leggi_Partita(std::string_view testo);

// What makes `stato` one that no game can reach between two turns, or an
// empty text: the players, their names, colours and order, the squares and
// how many pawns share them, stops and holds, the turn counter.
std::string Errore_Stato(const Stato_Partita& stato);
