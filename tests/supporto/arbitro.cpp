/*
 * Checks a board game turn by turn against rules restated here, and collects the broken ones as
 * text instead of stopping at the first. A caller brackets each turn: Prima_Del_Turno copies the
 * records and the turn counter into the Arbitro, the game plays, then Dopo_Il_Turno compares the
 * new records with that copy and with the square Dove_Arriva works out from the dice. The Arbitro
 * must last the whole game, because its count of owed stopped turns is set in one turn and used up
 * in later ones. Rapporto turns the collected errors and both sets of records into a message.
 */
#include "supporto/arbitro.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

#include "caselle.h"

namespace arbitro {

namespace {

// Squares that hold a pawn with no count of turns: the checks below let it go only when another
// pawn lands on the same square.
bool Trattenuta(int casella)
{
    return casella == caselle::POZZO || casella == caselle::PRIGIONE;
}

// Squares whose stop runs out by itself after a fixed number of the pawn's own turns, unlike the
// holds above.
bool Sosta(int casella)
{
    return casella == caselle::PONTE || casella == caselle::CASA;
}

// Judges by position alone and only with two players, one on each holding square in either order.
// Whether both are really marked as held is checked separately, so a wrong flag cannot hide the
// stalemate.
bool Stallo(const giocatore* g, int n)
{
    return n == 2 && ((g[0].posizione == caselle::POZZO && g[1].posizione == caselle::PRIGIONE) ||
                      (g[0].posizione == caselle::PRIGIONE && g[1].posizione == caselle::POZZO));
}

bool Uguali(const giocatore& a, const giocatore& b)
{
    return a.nome == b.nome && a.posizione == b.posizione && a.colore == b.colore &&
           a.fermo == b.fermo && a.imprigionato == b.imprigionato &&
           a.casella_sosta == b.casella_sosta && a.attesa == b.attesa;
}

// The squares go up by 4 and 9 in turn: 5, 9, 18, 22, 31 and so on to 83.
bool Bonus(int casella)
{
    for (const int bonus : {5, 9, 18, 22, 31, 35, 44, 48, 57, 61, 70, 79, 83}) {
        if (casella == bonus) {
            return true;
        }
    }
    return false;
}

struct Arrivo {
    int casella;
    // Can be larger than the number of dice thrown, which is how a missing roll reaches the
    // caller.
    std::size_t dadi_usati;
};

// The square a play turn leaves the pawn of record `corrente` on, worked out
// from the dice alone: the move, up to three bonus advances, the maze and the
// skeleton, the full square (roll again, or 38 and 2 after a send-back), and
// the bounce from 90 that steps back while the square is full.
Arrivo Dove_Arriva(const giocatore* prima, int n, int corrente, const std::vector<int>& dadi)
{
    // Leaves out the current pawn, so the square it starts from is not made fuller by its own
    // record. The records from before the turn will do, since the other pawns may not move during
    // it.
    auto altre = [&](int casella) {
        int quante = 0;
        for (int i = 0; i < n; ++i) {
            quante += i != corrente && prima[i].posizione == casella ? 1 : 0;
        }
        return quante;
    };
    int casella = prima[corrente].posizione;
    std::size_t usati = 0;
    for (;;) {
        // Dice are taken in pairs. If two were thrown and the square was full, the second pass
        // finds 4 > 2 and returns 4, so the caller's comparison with the real count fails.
        if (usati + 2 > dadi.size()) {
            // The game threw fewer dice than the rules ask for.
            return {casella, usati + 2};
        }
        const int somma = dadi[usati] + dadi[usati + 1];
        usati += 2;
        casella += somma;
        // Each advance repeats the same sum. From 52, a 9 goes to 61, 70, 79 and 88, using all
        // three advances.
        for (int avanzata = 0; avanzata < 3 && Bonus(casella); ++avanzata) {
            casella += somma;
        }
        // Zero means there is no fallback square, so a full square calls for another roll.
        int riserva = 0;
        if (casella == caselle::LABIRINTO) {
            casella = 39;
            riserva = 38;
        } else if (casella == caselle::SCHELETRO) {
            casella = 1;
            riserva = 2;
        }
        if (altre(casella) < 2) {
            break;
        }
        // The fallback is taken without counting who stands there, which is why 38 and 2 may hold
        // more than two pawns.
        if (riserva != 0) {
            casella = riserva;
            break;
        }
        // Takes back one sum only, not the whole move: if 88 is full in the example from 52, the
        // next roll starts from 79.
        casella -= somma;
    }
    // Waits until the loop is over because no pawn stands beyond 90, so an overshoot never looks
    // full. From 86 a 9 reaches 95 and comes back to 85, or to 84 if 85 is full. No bonus, maze or
    // skeleton applies to the square reached this way.
    if (casella > caselle::ARRIVO) {
        casella = 2 * caselle::ARRIVO - casella;
        while (altre(casella) >= 2) {
            --casella;
        }
    }
    return {casella, usati};
}

// Starts each record with a line break, so the result can follow a heading directly.
std::string Descrivi(const giocatore* g, int n)
{
    std::ostringstream testo;
    for (int i = 0; i < n; ++i) {
        testo << "\n  [" << i << "] " << g[i].nome << " (" << g[i].colore << ") posizione "
              << g[i].posizione << " fermo " << g[i].fermo << " imprigionato " << g[i].imprigionato
              << " attesa " << g[i].attesa;
    }
    return testo.str();
}

// Adds `messaggio` to `errori` when `condizione` fails; the text is built only
// then, so that checking thousands of turns stays fast.
struct Controllo {
    std::vector<std::string>& errori;

    // With a record number the message becomes "record 2 moved in another player's turn", so
    // messages passed with one start with a verb.
    void operator()(bool condizione, const char* messaggio, int record = -1) const
    {
        if (!condizione) {
            errori.push_back(record < 0 ? messaggio
                                        : "record " + std::to_string(record) + " " + messaggio);
        }
    }
};

}  // namespace

// Must run before the game touches the records, as Dopo_Il_Turno takes everything it knows of the
// earlier state from here.
void Prima_Del_Turno(Arbitro& arbitro, const Partita& partita, int corrente,
                     std::vector<std::string>& errori)
{
    arbitro.corrente = corrente;
    std::copy(partita.giocatori, partita.giocatori + MAX_GIOCATORI, arbitro.prima);
    arbitro.numero_turno_prima = partita.numero_turno;
    const giocatore& io = arbitro.prima[corrente];
    const Controllo controlla{errori};
    // The count comes from the referee's own tally, not from the record's `attesa`, so the two can
    // disagree and be caught.
    if (arbitro.da_saltare[corrente] > 0) {
        controlla(io.fermo && !io.imprigionato,
                  "a pawn on the bridge or the house rolled before its stopped turns were over");
    } else if (io.fermo) {
        controlla(io.imprigionato, "a stopped turn with no stop owed and no hold");
    }
}

void Dopo_Il_Turno(Arbitro& arbitro, const Partita& partita, const std::vector<int>& dadi,
                   const std::optional<Fine_Partita>& fine, std::vector<std::string>& errori)
{
    const Controllo controlla{errori};
    const giocatore* giocatori = partita.giocatori;
    const giocatore* prima = arbitro.prima;
    const int n = partita.numero_giocatori;
    const int corrente = arbitro.corrente;
    const int numero_turno_prima = arbitro.numero_turno_prima;
    // Read from the copy, since a stopped turn may itself clear the flag when it is the last one
    // owed.
    const bool turno_fermo = prima[corrente].fermo;
    const bool finita = fine.has_value();
    const giocatore& io = giocatori[corrente];
    Visti& visti = arbitro.visti;

    // The turn counter and how the game ended.
    if (finita) {
        controlla(partita.numero_turno == numero_turno_prima,
                  "the turn that ends the game moved the turn counter");
    } else {
        controlla(partita.numero_turno == numero_turno_prima + 1,
                  "the turn counter did not grow by exactly one");
    }
    const bool vittoria = io.posizione == caselle::ARRIVO;
    const bool stallo = Stallo(giocatori, n);
    if (finita) {
        // Exactly one of the two endings must hold.
        controlla(vittoria != stallo, "a game ended with neither a victory nor GAME OVER");
        controlla(fine->esito == (vittoria ? Esito::vittoria : Esito::game_over),
                  "the game reported the other ending");
        controlla(
            fine->vincitore == (vittoria ? corrente : -1),
            vittoria ? "the winner reported is not the pawn on 90" : "GAME OVER reported a winner");
    } else {
        controlla(!vittoria, "a pawn on 90 and the game goes on");
        controlla(!stallo, "two players held in the well and the prison and the game goes on");
    }
    if (stallo) {
        for (int i = 0; i < n; ++i) {
            controlla(giocatori[i].fermo && giocatori[i].imprigionato,
                      "GAME OVER with a pawn that is not held");
        }
    }

    // Where pawns may stand.
    int sulla_casella[caselle::ARRIVO + 1] = {};
    // Goes through the unused records too, which must stay at 0 and unchanged.
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        const giocatore& g = giocatori[i];
        controlla(g.posizione >= 0 && g.posizione <= caselle::ARRIVO, "rests off the track", i);
        if (i >= n) {
            controlla(g.posizione == 0 && Uguali(g, prima[i]), "belongs to nobody and changed", i);
            continue;
        }
        if (g.posizione > caselle::ARRIVO - 1) {
            controlla(i == corrente && finita, "stands beyond 89 and has not won", i);
        }
        // A failed range check above does not stop the loop, so this guard keeps a bad position
        // from indexing outside the array. Square 0 is not counted and may hold any number of
        // pawns.
        if (g.posizione >= 1 && g.posizione <= caselle::ARRIVO) {
            ++sulla_casella[g.posizione];
        }
        if (i != corrente) {
            controlla(g.posizione == prima[i].posizione, "moved in another player's turn", i);
        }
        if (g.imprigionato) {
            controlla(g.fermo && Trattenuta(g.posizione),
                      "is held but not stopped in the well or the prison", i);
        }
        if (g.fermo && !g.imprigionato) {
            controlla(Sosta(g.posizione), "is stopped off the bridge and the house", i);
            // Applies only to timed stops; for a held pawn `attesa` carries a turn number instead.
            controlla(g.attesa >= 0 && g.attesa <= (g.posizione == caselle::CASA ? 2 : 0),
                      "has a stop of the wrong length left", i);
        }
    }
    for (int casella = 1; casella <= caselle::ARRIVO; ++casella) {
        const bool di_riserva = casella == 2 || casella == 38;
        // A pawn falls back to 38 only when two others fill 39, so among six pawns no more than
        // four can gather there. The same goes for 2 and 1.
        if (sulla_casella[casella] > (di_riserva ? 4 : 2)) {
            errori.push_back(std::to_string(sulla_casella[casella]) + " pawns on square " +
                             std::to_string(casella));
        }
        // Counts each turn the crowd lasts, not just the one that formed it.
        if (di_riserva && sulla_casella[casella] > 2) {
            ++visti.affollate;
        }
    }

    // Where the current pawn must be after the dice it threw.
    if (turno_fermo) {
        controlla(dadi.empty(), "a stopped pawn threw the dice");
    } else {
        const Arrivo atteso = Dove_Arriva(prima, n, corrente, dadi);
        // Catches dice thrown in excess as well as too few.
        if (atteso.dadi_usati != dadi.size()) {
            errori.push_back("the turn threw " + std::to_string(dadi.size()) +
                             " dice, the rules ask for " + std::to_string(atteso.dadi_usati));
        }
        if (io.posizione != atteso.casella) {
            errori.push_back("the pawn stands on " + std::to_string(io.posizione) +
                             ", the dice bring it to " + std::to_string(atteso.casella));
        }
    }

    // The current pawn: a stopped turn leaves it where it is; a play turn
    // that ends on a stop or a hold begins it.
    int& da_saltare = arbitro.da_saltare[corrente];
    // A winning turn skips these checks, but a stalemate does not: its last pawn has just entered
    // a hold and must be marked like any other.
    if (turno_fermo) {
        controlla(io.posizione == prima[corrente].posizione, "a stopped pawn moved");
    } else if (!finita || stallo) {
        if (Sosta(io.posizione)) {
            controlla(io.fermo && !io.imprigionato, "a pawn ended its roll on a stop and is free");
            // A stop on the house sets 3. The next three turns of that pawn bring it to 2, 1 and
            // 0, and the pawn must still be stopped after the first two and free after the third.
            da_saltare = io.posizione == caselle::PONTE ? 1 : 3;
            ++(io.posizione == caselle::PONTE ? visti.soste_ponte : visti.soste_casa);
        } else if (Trattenuta(io.posizione)) {
            // The stamp is the counter's value before the turn, since a turn that goes on to the
            // next raises it by one.
            controlla(io.fermo && io.imprigionato && io.attesa == numero_turno_prima,
                      "a pawn that came to the well or the prison is not held with this turn's "
                      "stamp");
        } else {
            controlla(!io.fermo && !io.imprigionato, "a pawn that rolled is stopped");
        }
    }
    // Needs a turn that began stopped, so the turn that starts a stop does not also use up part of
    // it.
    if (turno_fermo && da_saltare > 0) {
        --da_saltare;
        controlla(io.fermo == (da_saltare > 0),
                  da_saltare > 0 ? "a stop on the bridge or the house ended early"
                                 : "a stop on the bridge or the house went on too long");
    }
    if (turno_fermo && prima[corrente].imprigionato) {
        controlla(io.fermo && io.imprigionato, "a held pawn went free in its own turn");
    }

    // The others: nobody else is stopped or held in this turn, and a held
    // pawn goes free only when the current pawn has just joined it.
    for (int i = 0; i < n; ++i) {
        if (i == corrente) {
            continue;
        }
        const giocatore& g = giocatori[i];
        const bool liberata = prima[i].imprigionato && !g.imprigionato;
        const bool raggiunta = !turno_fermo && prima[i].imprigionato && Trattenuta(io.posizione) &&
                               io.posizione == g.posizione;
        // Comparing for equality catches both mistakes: a joined pawn left held, and one freed
        // with nobody landing on it.
        controlla(
            liberata == raggiunta,
            raggiunta ? "was joined in its hold and not freed" : "went free with nobody joining it",
            i);
        if (liberata) {
            ++visti.liberazioni;
            controlla(!g.fermo, "was freed but still stopped", i);
        } else {
            controlla(g.fermo == prima[i].fermo && g.imprigionato == prima[i].imprigionato &&
                          g.attesa == prima[i].attesa && g.casella_sosta == prima[i].casella_sosta,
                      "changed in another player's turn", i);
        }
    }
}

// Call it before the next Prima_Del_Turno, which overwrites the records shown as "before".
std::string Rapporto(const Arbitro& arbitro, const Partita& partita,
                     const std::vector<std::string>& errori)
{
    std::string testo = "turn counter " + std::to_string(arbitro.numero_turno_prima) + ", record " +
                        std::to_string(arbitro.corrente) + ":";
    for (const std::string& errore : errori) {
        testo += "\n  " + errore;
    }
    return testo + "\nbefore:" + Descrivi(arbitro.prima, partita.numero_giocatori) +
           "\nafter:" + Descrivi(partita.giocatori, partita.numero_giocatori);
}

}  // namespace arbitro
