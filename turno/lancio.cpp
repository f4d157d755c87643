// The game loop, the turn and the roll of the dice.
#include <ostream>

#include "caselle.h"
#include "lingua.h"
#include "turno/turno.h"

// Leaves out `corrente` because its record may already hold the square being tested. Callers take
// 2 or more as a full square.
int Altre_Pedine(const Partita& partita, int corrente, int casella)
{
    int altre = 0;
    for (int i = 0; i < partita.numero_giocatori; ++i) {
        if (i != corrente && partita.giocatori[i].posizione == casella) {
            ++altre;
        }
    }
    return altre;
}

void Ridisegna(Partita& partita, int corrente)
{
    partita.disegno.percorso(partita.console, partita.giocatori, partita.numero_giocatori,
                             corrente);
}

namespace {

// Leaves the player's colour on after the name: both callers write the colon and then end the
// colour themselves.
void Riga_Nome(Partita& partita, const giocatore& giocatore)
{
    std::ostream& uscita = partita.console.uscita;
    Fine_Riga(uscita);
    Fine_Riga(uscita);
    uscita << Codice_Colore(giocatore.colore) << giocatore.nome;
}

// Steps after the move; a void roll leaves ripeti_lancio set.
void Lancio(Partita& partita, int corrente, Stato_Lancio& lancio)
{
    giocatore& giocatore = partita.giocatori[corrente];
    std::ostream& uscita = partita.console.uscita;

    Riga_Nome(partita, giocatore);
    uscita << ":\033[1;m " << _("Premi INVIO per lanciare i dadi...");
    Attendi_Invio(partita.console);
    Fine_Riga(uscita);

    // Two statements fix the order of the draws; calls inside one sum could run in either order,
    // and a seeded game could then show the pair swapped.
    const int primo = partita.dadi.lancia();
    const int secondo = partita.dadi.lancia();
    lancio.somma_dadi = primo + secondo;
    partita.disegno.dadi(uscita, primo, secondo);
    uscita << "\n\n" << _("Premere INVIO per spostare la pedina sul percorso...");
    Attendi_Invio(partita.console);

    // May pass ARRIVO until Traguardo turns the pawn back: with ARRIVO at 90, 88 + 5 = 93 bounces
    // to 87 if there is room.
    giocatore.posizione += lancio.somma_dadi;
    // Bonus advances run first, so that the effect applied is that of the last square reached.
    // Occupancy is checked after it, because the effect may move the pawn again or begin a stop
    // that a void roll must cancel.
    Catena_Bonus(partita, corrente, lancio);
    Effetti_Casella(partita, corrente, lancio);
    Controllo_Occupazione(partita, corrente, lancio);
    Messaggio_Arrivo(partita, corrente, lancio);
}

bool Partita_In_Corso(const giocatore* giocatori)
{
    // All six records count: those nobody plays stay at 0.
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        if (giocatori[i].posizione > caselle::ARRIVO - 1) {
            return false;
        }
    }
    return true;
}

}  // namespace

void Turno_Di_Gioco(Partita& partita, int corrente)
{
    Stato_Lancio lancio;
    do {
        // Nothing clears ripeti_lancio once Controllo_Occupazione has set it; without a fresh
        // record a void roll would repeat forever.
        lancio = Stato_Lancio{};
        Lancio(partita, corrente, lancio);
    } while (lancio.ripeti_lancio);
}

void Turno_Fermo(Partita& partita, int corrente)
{
    const giocatore& giocatore = partita.giocatori[corrente];
    std::ostream& uscita = partita.console.uscita;
    Riga_Nome(partita, giocatore);
    // Tested before attesa is read: for a held pawn that field is the turn of arrival, not a
    // countdown.
    if (giocatore.imprigionato) {
        uscita << ":\033[1;m "
               << _("Sei ancora imprigionato, devi aspettare che una pedina arrivi sulla tua "
                    "casella.");
    } else {
        // The countdown runs after this line, in Fine_Turno, and frees the pawn when it finds 0.
        // So attesa 1 shows 2 turns, the next turn shows 1, and then the pawn is free.
        const auto turni = giocatore.attesa + 1;
        uscita << ":\033[1;m "
               << Riempi(ngettext("Sei ancora imprigionato per %d turno/i. ",
                                  "Sei ancora imprigionato per %d turno/i. ",
                                  static_cast<unsigned long>(turni)),
                         turni);
    }
    uscita << "\n\n\n" << _("Premi INVIO per visualizzare la tua posizione sul percorso...");
    Attendi_Invio(partita.console);
    Pulisci_Schermo(partita.console);
}

std::optional<Fine_Partita> Turno(Partita& partita, int corrente)
{
    if (partita.giocatori[corrente].fermo) {
        Turno_Fermo(partita, corrente);
    } else {
        Turno_Di_Gioco(partita, corrente);
    }
    // On a deadlock Traguardo is skipped, so numero_turno does not advance and fine_del_turno is
    // not told.
    if (const std::optional<Fine_Partita> fine = Fine_Turno(partita, corrente)) {
        return fine;
    }
    return Traguardo(partita, corrente);
}

namespace {

std::optional<Fine_Partita> Turni_Da(Partita& partita, int primo)
{
    int corrente = primo;
    while (Partita_In_Corso(partita.giocatori)) {
        for (; corrente < partita.numero_giocatori; ++corrente) {
            if (const std::optional<Fine_Partita> fine = Turno(partita, corrente)) {
                return fine;
            }
        }
        // Only the first round may start midway: with three players and `primo` 2, the order is 2,
        // then 0, 1, 2.
        corrente = 0;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Fine_Partita> Lancia_Dadi(Console& console, Dadi& dadi, giocatore* giocatori,
                                        int numero_giocatori, const Vista& vista)
{
    Pulisci_Schermo(console);
    Partita partita{console,          dadi, giocatori,
                    numero_giocatori, 1,    vista(giocatori, numero_giocatori)};
    dadi.semina();
    return Turni_Da(partita, 0);
}

// Positions change directly in `stato`, but its numero_turno is written back only when the loop
// ends, and prossimo stays as given. The state to resume from is the one passed to fine_del_turno.
std::optional<Fine_Partita> Lancia_Dadi(Console& console, Dadi& dadi, Stato_Partita& stato,
                                        const Fine_Del_Turno& fine_del_turno, const Vista& vista)
{
    Pulisci_Schermo(console);
    Partita partita{console,
                    dadi,
                    stato.giocatori.data(),
                    stato.numero_giocatori,
                    stato.numero_turno,
                    vista(stato.giocatori.data(), stato.numero_giocatori)};
    partita.fine_del_turno = fine_del_turno;
    dadi.semina();
    const std::optional<Fine_Partita> fine = Turni_Da(partita, stato.prossimo);
    stato.numero_turno = partita.numero_turno;
    return fine;
}

// Traguardo calls this after advancing numero_turno, so the record carries the number of the turn
// about to start. All six records are copied because Partita_In_Corso reads them all.
Stato_Partita Stato_Di(const Partita& partita, int prossimo)
{
    Stato_Partita stato;
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        stato.giocatori[i] = partita.giocatori[i];
    }
    stato.numero_giocatori = partita.numero_giocatori;
    stato.numero_turno = partita.numero_turno;
    stato.prossimo = prossimo;
    return stato;
}
