// The close of every turn: the board again, stops that run out, pawns freed
// from the well and the prison, the finish and the prompt to the next turn.
#include <ostream>
#include <string>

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
bool Liberazioni(Partita& partita);

// The same, naming each pawn set free where the view says so.
bool Liberazioni_Dette(Partita& partita)
{
    const Frasi& frasi = partita.disegno.frasi;
    if (!frasi.liberata) {
        return Liberazioni(partita);
    }
    bool trattenuti[MAX_GIOCATORI] = {};
    for (int i = 0; i < partita.numero_giocatori && i < MAX_GIOCATORI; ++i) {
        trattenuti[i] = partita.giocatori[i].imprigionato;
    }
    const bool stallo = Liberazioni(partita);
    for (int i = 0; i < partita.numero_giocatori && i < MAX_GIOCATORI; ++i) {
        if (trattenuti[i] && !partita.giocatori[i].imprigionato) {
            Testo(partita) << frasi.liberata(partita.giocatori[i]);
        }
    }
    return stallo;
}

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
    std::ostream& uscita = Testo(partita);
    const int eccesso = giocatore.posizione - caselle::ARRIVO;
    giocatore.posizione = caselle::ARRIVO - eccesso;
    const Frasi& frasi = partita.disegno.frasi;
    if (frasi.rimbalzo && frasi.occupata) {
        // The bounce said once, then each full square it passes.
        uscita << frasi.rimbalzo(eccesso, giocatore.posizione);
        while (Altre_Pedine(partita, corrente, giocatore.posizione) >= 2) {
            --giocatore.posizione;
            uscita << frasi.occupata(giocatore.posizione + 1, giocatore.posizione, false);
            Chiedi_Al_Giocatore(partita, corrente, Attesa::rimbalzo, frasi.sposta);
        }
        Ridisegna(partita, corrente);
        return;
    }

    bool collisione = false;
    while (Altre_Pedine(partita, corrente, giocatore.posizione) >= 2) {
        Scrivi_Rimbalzo(uscita, eccesso);
        uscita << "\n\n\033[1;31m   " << _(ATTENZIONE) << "\033[1;m\n\n   "
               << Riempi(_(POSIZIONE_OCCUPATA), giocatore.posizione);
        --giocatore.posizione;
        uscita << "\n\n   " << Riempi(_(SPOSTATA_ALLA_CASELLA), giocatore.posizione);
        Chiedi_Al_Giocatore(partita, corrente, Attesa::rimbalzo,
                            "\n\n   " + std::string(_(SPOSTA_PEDINA)));
        Ridisegna(partita, corrente);
        collisione = true;
    }
    if (!collisione) {
        Ridisegna(partita, corrente);
        Scrivi_Rimbalzo(uscita, eccesso);
    }
}

// The prompt of the victory's wait, with its line ends and indent.
std::string Continua()
{
    return "\n\n\n   " + std::string(_("Premere INVIO per continuare..."));
}

// The winner's line as Vittoria writes it, for the room it takes.
std::string Riga_Vincitore(const giocatore& giocatore)
{
    return "\n\n\033[1;37m   " + std::string(_("IL VINCITORE È: ")) +
           Codice_Colore(giocatore.colore) + giocatore.nome + RESET;
}

// The game has ended: whoever keeps it is told, before the wait that follows.
void Partita_Finita(const Partita& partita)
{
    if (partita.partita_finita) {
        partita.partita_finita();
    }
}

Fine_Partita Vittoria(Partita& partita, int vincitore)
{
    const giocatore& giocatore = partita.giocatori[vincitore];
    std::ostream& uscita = partita.console.uscita;
    Mostra_Raccolta(partita, Riga_Vincitore(giocatore) + Continua());
    // The name goes in a piece of its own, as typed.
    Fine_Riga(uscita);
    Fine_Riga(uscita);
    const std::string continua = Continua();
    uscita << "\033[1;37m   " << _("IL VINCITORE È: ") << Codice_Colore(giocatore.colore)
           << giocatore.nome << RESET << continua;
    Partita_Finita(partita);
    Attendi_Giocatore(partita, vincitore, Attesa::vittoria, continua);
    return Fine_Partita{Esito::vittoria, vincitore};
}

}  // namespace

std::optional<Fine_Partita> Fine_Turno(Partita& partita, int corrente)
{
    Ridisegna(partita, corrente);
    Conto_Alla_Rovescia(partita.giocatori[corrente]);
    partita.contato = true;
    if (Liberazioni_Dette(partita)) {
        Mostra_Raccolta(partita, "");
        Partita_Finita(partita);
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
    const std::string prossimo =
        Propria(partita.disegno.frasi.prossimo,
                "\n\n   " + std::string(_("Premere INVIO per passare al turno successivo...")));
    Richiesta(partita, Attesa::prossimo, prossimo);
    ++partita.numero_turno;
    const int seguente = (corrente + 1) % partita.numero_giocatori;
    if (partita.fine_del_turno) {
        partita.fine_del_turno(Stato_Di(partita, seguente));
    }
    // A stopped player's turn joins a fast turn's screen; a roll closes it.
    if (!partita.giocatori[seguente].fermo) {
        Mostra_Raccolta(partita,
                        Richiesta_Lancio(partita.giocatori[seguente], partita.disegno.frasi));
    }
    Attendi_Giocatore(partita, corrente, Attesa::prossimo, prossimo, Poi::pulisci);
    return std::nullopt;
}
