// The close of every turn: the board again, stops that run out, pawns freed
// from the well and the prison, the finish and the prompt to the next turn.
#include <ostream>

#include "caselle.h"
#include "lingua.h"
#include "turno/messaggi.h"
#include "turno/turno.h"

namespace {

void Conto_Alla_Rovescia(giocatore& giocatore)
{
    // By the square, not by casella_sosta: a pawn freed from the well keeps no stop.
    for (const int casella : {caselle::PONTE, caselle::CASA}) {
        if (giocatore.posizione == casella && giocatore.fermo) {
            if (giocatore.attesa == 0) {
                giocatore.fermo = false;
            }
            --giocatore.attesa;
        }
    }
}

bool Trattenuta(int casella)
{
    return Effetto_Di(casella) == Effetto::trattenuta;
}

// Frees the pawn that arrived first wherever two stand in the well or the
// prison. True for the two-player deadlock: one held in each.
bool Liberazioni(Partita& partita)
{
    giocatore* giocatori = partita.giocatori;
    for (int j = 0; j < partita.numero_giocatori; ++j) {
        for (int k = j + 1; k < partita.numero_giocatori; ++k) {
            giocatore& primo = giocatori[j];
            giocatore& secondo = giocatori[k];
            if (primo.posizione == secondo.posizione && Trattenuta(primo.posizione)) {
                if (primo.attesa != secondo.attesa) {
                    giocatore& liberato = primo.attesa < secondo.attesa ? primo : secondo;
                    giocatore& trattenuto = primo.attesa < secondo.attesa ? secondo : primo;
                    liberato.fermo = false;
                    liberato.imprigionato = false;
                    trattenuto.fermo = true;
                }
            } else if (partita.numero_giocatori == 2 && Trattenuta(primo.posizione) &&
                       Trattenuta(secondo.posizione)) {
                return true;
            }
        }
    }
    return false;
}

void Scrivi_Rimbalzo(std::ostream& uscita, int eccesso)
{
    const auto n = static_cast<unsigned long>(eccesso);
    uscita << "\n\n   " << _("La casella arrivo non è stata raggiunta con un tiro di dadi esatto.")
           << "\n\n   "
           << Riempi(ngettext("Siccome il tuo tiro eccedeva di %d casella/e rispetto all'arrivo, "
                              "sei retrocesso di %d posto/i.",
                              "Siccome il tuo tiro eccedeva di %d casella/e rispetto all'arrivo, "
                              "sei retrocesso di %d posto/i.",
                              n),
                     eccesso, eccesso);
}

// The pawn passed the finish: back from 90 by the excess, and one square
// further back for as long as the square it stands on is full.
void Rimbalzo(Partita& partita, int corrente)
{
    giocatore& giocatore = partita.giocatori[corrente];
    std::ostream& uscita = partita.console.uscita;
    const int eccesso = giocatore.posizione - caselle::ARRIVO;
    giocatore.posizione = caselle::ARRIVO - eccesso;

    bool collisione = false;
    while (Altre_Pedine(partita, corrente, giocatore.posizione) >= 2) {
        Scrivi_Rimbalzo(uscita, eccesso);
        uscita << "\n\n\033[1;31m   " << _(ATTENZIONE) << "\033[1;m\n\n   "
               << Riempi(_(POSIZIONE_OCCUPATA), giocatore.posizione);
        --giocatore.posizione;
        uscita << "\n\n   " << Riempi(_(SPOSTATA_ALLA_CASELLA), giocatore.posizione) << "\n\n   "
               << _(SPOSTA_PEDINA);
        Attendi_Invio(partita.console);
        Ridisegna(partita, corrente);
        collisione = true;
    }
    if (!collisione) {
        Ridisegna(partita, corrente);
        Scrivi_Rimbalzo(uscita, eccesso);
    }
}

Fine_Partita Vittoria(Partita& partita, int vincitore)
{
    const giocatore& giocatore = partita.giocatori[vincitore];
    std::ostream& uscita = partita.console.uscita;
    Fine_Riga(uscita);
    Fine_Riga(uscita);
    uscita << "\033[1;37m   " << _("IL VINCITORE È: ") << Codice_Colore(giocatore.colore)
           << giocatore.nome << RESET << "\n\n\n   " << _("Premere INVIO per continuare...");
    Attendi_Invio(partita.console);
    return Fine_Partita{Esito::vittoria, vincitore};
}

}  // namespace

std::optional<Fine_Partita> Fine_Turno(Partita& partita, int corrente)
{
    Ridisegna(partita, corrente);
    Conto_Alla_Rovescia(partita.giocatori[corrente]);
    if (Liberazioni(partita)) {
        return Fine_Partita{Esito::game_over};
    }
    return std::nullopt;
}

std::optional<Fine_Partita> Traguardo(Partita& partita, int corrente)
{
    giocatore& giocatore = partita.giocatori[corrente];
    if (giocatore.posizione == caselle::ARRIVO) {
        return Vittoria(partita, corrente);
    }
    if (giocatore.posizione > caselle::ARRIVO) {
        Rimbalzo(partita, corrente);
    }
    partita.console.uscita << "\n\n   " << _("Premere INVIO per passare al turno successivo...");
    ++partita.numero_turno;
    if (partita.fine_del_turno) {
        partita.fine_del_turno(Stato_Di(partita, (corrente + 1) % partita.numero_giocatori));
    }
    Attendi_Invio(partita.console);
    Pulisci_Schermo(partita.console);
    return std::nullopt;
}
