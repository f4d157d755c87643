// What the square reached by a roll does to the pawn.
#include <ostream>

#include "caselle.h"
#include "turno/turno.h"

namespace {

// No total links four bonus squares, so three advances always suffice.
constexpr int MAX_AVANZATE_BONUS = 3;

const char* const APERTURE_BONUS[MAX_AVANZATE_BONUS] = {
    "\n\n   SEI FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE ",
    "\n\n   SEI DI NUOVO FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE ",
    "\n\n   SEI ANCORA UNA VOLTA FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE ",
};

const char* const SPOSTA_PEDINA = "\n\n   Premere INVIO per spostare la pedina...";

// The square that sent the pawn back in this roll, if one did.
const Casella_Speciale* Rimandata_Da(const Stato_Lancio& lancio)
{
    if (lancio.da_labirinto) {
        return Casella(caselle::LABIRINTO);
    }
    if (lancio.da_scheletro) {
        return Casella(caselle::SCHELETRO);
    }
    return nullptr;
}

}  // namespace

void Catena_Bonus(Partita& partita, int corrente, const Stato_Lancio& lancio)
{
    giocatore& giocatore = partita.giocatori[corrente];
    for (const char* apertura : APERTURE_BONUS) {
        if (Effetto_Di(giocatore.posizione) != Effetto::bonus) {
            return;
        }
        Ridisegna(partita, corrente);
        Testo(partita) << apertura << lancio.somma_dadi << " CASELLE!";
        if (!partita.veloce) {
            partita.console.uscita << SPOSTA_PEDINA;
            Attendi_Giocatore(partita, corrente, SPOSTA_PEDINA);
        }
        giocatore.posizione += lancio.somma_dadi;
        Ridisegna(partita, corrente);
    }
}

void Effetti_Casella(Partita& partita, int corrente, Stato_Lancio& lancio)
{
    giocatore& giocatore = partita.giocatori[corrente];
    const Casella_Speciale* casella = Casella(giocatore.posizione);
    if (!casella) {
        return;
    }
    switch (casella->effetto) {
    case Effetto::sosta:
        giocatore.fermo = true;
        giocatore.casella_sosta = casella->numero;
        giocatore.attesa = casella->valore;
        break;
    case Effetto::trattenuta:
        giocatore.fermo = true;
        giocatore.imprigionato = true;
        // The turn of arrival decides which of two held pawns goes free.
        giocatore.attesa = partita.numero_turno;
        break;
    case Effetto::rimando:
        giocatore.posizione = casella->valore;
        lancio.da_labirinto = casella->numero == caselle::LABIRINTO;
        lancio.da_scheletro = casella->numero == caselle::SCHELETRO;
        break;
    case Effetto::nessuno:
    case Effetto::via:
    case Effetto::bonus:
    case Effetto::arrivo:
        break;
    }
}

void Controllo_Occupazione(Partita& partita, int corrente, Stato_Lancio& lancio)
{
    giocatore& giocatore = partita.giocatori[corrente];
    std::ostream& uscita = Testo(partita);
    if (Altre_Pedine(partita, corrente, giocatore.posizione) < 2) {
        return;
    }
    uscita << "\n\n\033[1;31mATTENZIONE:\033[1;m"
           << "\n\nLa posizione " << giocatore.posizione
           << " in cui dovrebbe spostarsi la pedina è già occupata da altre due pedine.";

    const char* richiesta = "\n\nPremere INVIO per spostare la pedina...";
    if (const Casella_Speciale* rimando = Rimandata_Da(lancio)) {
        // A pawn already sent back is not sent back again: it takes the square
        // beside, however many pawns stand there.
        uscita << "\n\nNon è possibile posizionare una terza pedina sulla stessa casella, "
                  "pertanto verrà spostata alla casella "
               << rimando->riserva << ".";
        giocatore.posizione = rimando->riserva;
    } else {
        uscita << "\n\nNon è possibile posizionare una terza pedina sulla stessa casella.";
        richiesta = "\n\nPremere INVIO per rilanciare i dadi...";
        // Only the last advance is undone; a stop or hold begun by it is cancelled.
        giocatore.posizione -= lancio.somma_dadi;
        giocatore.fermo = false;
        giocatore.imprigionato = false;
        lancio.ripeti_lancio = true;
    }
    if (!partita.veloce) {
        uscita << richiesta;
        Attendi_Giocatore(partita, corrente, richiesta);
        Pulisci_Schermo(partita.console);
    }
}

void Messaggio_Arrivo(Partita& partita, int corrente, const Stato_Lancio& lancio)
{
    if (lancio.ripeti_lancio) {
        return;
    }
    const giocatore& giocatore = partita.giocatori[corrente];
    std::ostream& uscita = Testo(partita);
    if (const Casella_Speciale* rimando = Rimandata_Da(lancio)) {
        Ridisegna(partita, corrente);
        uscita << rimando->messaggio;
        if (!partita.veloce) {
            uscita << SPOSTA_PEDINA;
            Attendi_Giocatore(partita, corrente, SPOSTA_PEDINA);
        }
        return;
    }
    const Casella_Speciale* casella = Casella(giocatore.posizione);
    if (casella &&
        (casella->effetto == Effetto::sosta || casella->effetto == Effetto::trattenuta)) {
        Ridisegna(partita, corrente);
        // The sentence is the prompt: its wait follows it.
        uscita << casella->messaggio;
        if (!partita.veloce) {
            Attendi_Giocatore(partita, corrente, casella->messaggio);
        }
    }
}
