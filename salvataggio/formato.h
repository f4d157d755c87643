// The save's text: a game between two turns, and the dice generator of a
// seeded game, written as lines of words and read back only after every field
// has been checked against what a game can reach.
#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "turno/stato.h"

// What a save holds.
struct Partita_Salvata {
    Stato_Partita stato;
    std::optional<std::mt19937_64> generatore;  // only for a game played with --seed
    bool veloce = false;                        // played one ENTER a turn
};

// The first line of every save: the format's name and its version.
constexpr const char* INTESTAZIONE = "maronda-partita";
constexpr int VERSIONE_FORMATO = 1;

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
