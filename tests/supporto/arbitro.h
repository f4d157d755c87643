// The referee: the rules of the game checked after every turn, by the soak
// test and by the fuzzer alike. Where pawns may stand and how many, who is
// stopped or held and why, where the dice bring the pawn, the turn counter
// and how a game ends. The move is worked out again from the dice alone,
// with the track written out here rather than read from the game's table, so
// that a wrong entry there shows up as a pawn on the wrong square.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "giocatore.h"
#include "turno/turno.h"

namespace arbitro {

// The rare cases a run went through, so that it can tell it saw them.
struct Visti {
    long liberazioni = 0;
    long soste_ponte = 0;
    long soste_casa = 0;
    long affollate = 0;  // three or more pawns on 38 or 2 at the end of a turn
};

// What the referee keeps of one game from one turn to the next.
struct Arbitro {
    // Stopped turns still owed by each player for a stop on the bridge or the house.
    int da_saltare[MAX_GIOCATORI] = {};
    // The turn under way, as it stood when it began.
    int corrente = 0;
    giocatore prima[MAX_GIOCATORI];
    int numero_turno_prima = 0;
    Visti visti;
};

// Before the turn of record `corrente`: keeps the records as they stand and
// adds to `errori` a rule already broken (a pawn rolling while it owes a
// stopped turn, or stopped with nothing owed).
void Prima_Del_Turno(Arbitro& arbitro, const Partita& partita, int corrente,
                     std::vector<std::string>& errori);

// After the turn, with the dice it threw and how it ended: adds to `errori`
// every rule the turn broke. A turn that ends the game is checked as such;
// the menu that follows is not the referee's business.
void Dopo_Il_Turno(Arbitro& arbitro, const Partita& partita, const std::vector<int>& dadi,
                   const std::optional<Fine_Partita>& fine, std::vector<std::string>& errori);

// The broken rules of a turn, with the records before and after it.
std::string Rapporto(const Arbitro& arbitro, const Partita& partita,
                     const std::vector<std::string>& errori);

}  // namespace arbitro
