// The save's text: a game between two turns or after a roll, and the dice
// generator of a seeded game, written as lines of words and read back only
// after every field has been checked against what a game can reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "terminale/console.h"
#include "turno/dadi.h"
#include "turno/stato.h"

// How the game was shown, so that a resumed game looks as it did. A save of
// the first version holds none: the full board, in colour.
struct Vista_Salvata {
    Aspetto::Forma forma = Aspetto::Forma::completo;
    bool senza_colori = false;
    bool veloce = false;  // one ENTER a turn (--fast)
};

// What a save holds. The C library's dice need nothing of their generator
// to go on (a game taken up seeds it afresh from the clock): their save
// holds none. A seeded game's holds its seed and counts.
struct Partita_Salvata {
    Stato_Partita stato;
    std::optional<Generatore_Seminato> generatore;  // only for a game played with --seed
    Vista_Salvata vista = {};
};

// The first line of every save: the format's name and its version. The
// second version added the view's line, the third its fast turns, the
// fourth the rolls of the turn in progress and the seeded dice as a seed
// and counts instead of the generator's whole state, the fifth each
// player's seat (the keyboard or the computer); the earlier ones still
// load, every player of theirs at the keyboard.
constexpr const char* INTESTAZIONE = "maronda-partita";
constexpr int VERSIONE_FORMATO = 5;

// The turn counter of a save stays below this: a game counting on from
// there would take centuries to come near the counter's end.
constexpr std::int64_t TURNO_MASSIMO = std::int64_t{1} << 62;

// The values a seeded game's save may have drawn since the seeding: taking
// the generator up again discards as many, a fraction of a second. Months
// of play without a pause draw fewer.
constexpr std::uint64_t TRATTI_MASSIMI = std::uint64_t{1} << 25;

// The values one turn draws at most: two dice a roll, each one value but
// once in 2^62, for at most LANCI_MASSIMI rolls.
constexpr std::uint64_t TRATTI_PER_TURNO = 2 * LANCI_MASSIMI;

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

// What makes `stato` one that no game can reach between two turns, or after
// the rolls of a turn from where it began, or an empty text: the players,
// their names, colours and order, the squares and how many pawns share
// them, stops and holds, the turn counter, the rolls.
// With `nomi_buoni`, the names are taken as good as they stand (each one
// valid, none the same as another to the players): a game's names never
// change, and composing every pair of them at every save would cost more
// than the rest of the save.
std::string Errore_Stato(const Stato_Partita& stato, bool nomi_buoni = false);

// The same for a whole save: the state, and dice that its game could have
// drawn by its turn.
std::string Errore_Partita(const Partita_Salvata& partita, bool nomi_buoni = false);

// The players' names in order, one a line: what Errore_Stato found good once
// and may take as good again.
std::string Nomi_Di(const Stato_Partita& stato);
