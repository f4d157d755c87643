// The seats, and the waits of a turn as the rules ask for them.
#include "turno/postazione.h"

#include <functional>
#include <optional>
#include <string>

#include "turno/turno.h"

bool Attesa_Tenuta(bool veloce, Attesa attesa)
{
    switch (attesa) {
    case Attesa::lancio:
    case Attesa::vittoria:
    case Attesa::continua:
        return true;
    case Attesa::sposta:
    case Attesa::fermo:
    case Attesa::bonus:
    case Attesa::occupata:
    case Attesa::arrivo:
    case Attesa::rimbalzo:
    case Attesa::prossimo:
        break;
    }
    return !veloce;
}

int Pausa_Di(Attesa attesa)
{
    switch (attesa) {
    case Attesa::lancio:
    case Attesa::vittoria:
        return 700;
    case Attesa::sposta:
    case Attesa::fermo:
    case Attesa::bonus:
    case Attesa::occupata:
    case Attesa::arrivo:
    case Attesa::rimbalzo:
    case Attesa::prossimo:
    case Attesa::continua:
        break;
    }
    return 500;
}

const Postazione& Postazione_Tastiera()
{
    static const Postazione tastiera{
        [](Console& console, Attesa /*attesa*/) { return Attendi_Invio_O_Domanda(console); }};
    return tastiera;
}

const Postazione& Postazione_Computer()
{
    static const Postazione computer{[](Console& console, Attesa attesa) {
        Pausa(console, Pausa_Di(attesa));
        return false;
    }};
    return computer;
}

namespace {

const Postazione& Postazione_Di(const Partita& partita, int corrente)
{
    return partita.postazioni ? partita.postazioni(partita.giocatori[corrente])
                              : Postazione_Tastiera();
}

}  // namespace

void Richiesta(Partita& partita, Attesa attesa, const std::string& richiesta)
{
    if (Attesa_Tenuta(partita.veloce, attesa)) {
        partita.console.uscita << richiesta;
    }
}

void Attendi_Giocatore(Partita& partita, int corrente, Attesa attesa,
                       const std::function<void()>& richiesta)
{
    if (!Attesa_Tenuta(partita.veloce, attesa)) {
        return;
    }
    const Postazione& postazione = Postazione_Di(partita, corrente);
    Console& console = partita.console;
    while (postazione.rispondi(console, attesa)) {
        std::optional<std::string> schermata = Schermata_Corrente(console);
        if (schermata && !schermata->empty() && schermata->back() == '\n') {
            // The ENTER after "?", echoed: the screen the player was at ends
            // with the prompt, never with a line end.
            schermata->pop_back();
        }
        Schermata_Aiuto(console, partita.disegno, partita.giocatori, partita.numero_giocatori,
                        corrente, partita.contato);
        if (postazione.dopo_le_regole) {
            postazione.dopo_le_regole(console);
        } else {
            Attendi_Invio(console);
        }
        if (schermata) {
            Riscrivi_Schermata(console, *schermata);
        } else {
            richiesta();
        }
    }
}

void Attendi_Giocatore(Partita& partita, int corrente, Attesa attesa, const std::string& richiesta,
                       Poi poi)
{
    if (!Attesa_Tenuta(partita.veloce, attesa)) {
        return;
    }
    Attendi_Giocatore(partita, corrente, attesa,
                      [&partita, &richiesta] { partita.console.uscita << richiesta; });
    if (poi == Poi::pulisci) {
        Pulisci_Schermo(partita.console);
    }
}

void Chiedi_Al_Giocatore(Partita& partita, int corrente, Attesa attesa,
                         const std::string& richiesta, Poi poi)
{
    Richiesta(partita, attesa, richiesta);
    Attendi_Giocatore(partita, corrente, attesa, richiesta, poi);
}
