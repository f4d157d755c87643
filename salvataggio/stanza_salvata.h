// The save of a game played in a room, which only the host writes: what a
// lone game's save holds, headed by what the room needs to go on from it.
// It lives beside the lone game's save, named after the room, and is never
// taken for it: its first line is its own, and the lone game's reader
// refuses it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "salvataggio/formato.h"

// The first line of a room's save, then the room's lines, then a lone save
// whole (its own header included). The pace is the view's fast turns.
constexpr const char* INTESTAZIONE_STANZA = "maronda-stanza";
constexpr int VERSIONE_STANZA = 1;

// The terminal of a player of the computer, as the room numbers it.
constexpr int TERMINALE_SALVATO_COMPUTER = -1;
// A joiner's number in a save stays below this.
constexpr int TERMINALE_SALVATO_MASSIMO = 1000000;

// A player of the room, in order of entry: the name and the terminal (0 the
// host's, TERMINALE_SALVATO_COMPUTER, else the joiner's number).
struct Voce_Salvata {
    std::string nome;
    int terminale = 0;
};

struct Stanza_Salvata {
    std::string nome;                // the room's
    std::vector<Voce_Salvata> voci;  // one for each player, in order of entry
    std::int64_t attese = 0;         // the players' waits answered so far in the game
    Partita_Salvata partita;
};

std::string Scrivi_Stanza(const Stanza_Salvata& stanza);

struct Lettura_Stanza {
    std::optional<Stanza_Salvata> stanza;
    std::string errore;  // empty when the save is good
};

// Reads a room's save whole, trusting nothing: the room's lines, then the
// game as Leggi_Partita reads it, and the entries checked against its
// players (the same names, the computer's players and nobody else's
// marked "pc").
Lettura_Stanza Leggi_Stanza(std::string_view testo);

// What makes `stanza` a save no room writes, or an empty text.
std::string Errore_Stanza(const Stanza_Salvata& stanza, bool nomi_buoni = false);
