// Fast turns: the screen of a whole turn, put together as the turn is played
// and written once it is over.
#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lingua.h"
#include "turno/turno.h"

namespace {

// The wait between two screens of one turn's messages.
std::string Continua()
{
    return "\n\n\n   " + std::string(_("Premere INVIO per continuare..."));
}

// The messages one after another: each piece a line of its own, with the
// line end before it.
std::vector<std::string> Pezzi(const std::string& messaggi)
{
    std::vector<std::string> pezzi;
    std::size_t inizio = 0;
    while (inizio < messaggi.size()) {
        const std::size_t fine = messaggi.find('\n', inizio + 1);
        const std::size_t fino = fine == std::string::npos ? messaggi.size() : fine;
        pezzi.push_back(messaggi.substr(inizio, fino - inizio));
        inizio = fino;
    }
    return pezzi;
}

}  // namespace

std::ostream& Testo(Partita& partita)
{
    if (partita.raccolta.attiva) {
        return partita.raccolta.messaggi;
    }
    return partita.console.uscita;
}

void Inizia_Raccolta(Partita& partita, int corrente, std::string dadi)
{
    Raccolta& raccolta = partita.raccolta;
    raccolta.attiva = true;
    raccolta.corrente = corrente;
    raccolta.dadi = std::move(dadi);
    raccolta.messaggi.str("");
}

void Mostra_Raccolta(Partita& partita, const std::string& seguito)
{
    Raccolta& raccolta = partita.raccolta;
    if (!raccolta.attiva) {
        return;
    }
    raccolta.attiva = false;
    const std::string messaggi = raccolta.messaggi.str();
    raccolta.messaggi.str("");
    std::ostream& uscita = partita.console.uscita;
    if (!raccolta.dadi.empty()) {
        Pulisci_Schermo(partita.console);
        uscita << raccolta.dadi;
    }
    // Every player whose turn this screen shows has had the stop counted.
    std::ostringstream tavola;
    partita.disegno.tavola(tavola, partita.giocatori, partita.numero_giocatori, raccolta.corrente,
                           true);
    uscita << tavola.str();
    const Disegno& disegno = partita.disegno;
    if (disegno.altezza == 0 || !disegno.righe) {
        uscita << messaggi;
        return;
    }
    int usate = disegno.righe(raccolta.dadi) + disegno.righe(tavola.str());
    const std::vector<std::string> pezzi = Pezzi(messaggi);
    std::vector<int> righe;
    int resto = 0;
    for (const std::string& pezzo : pezzi) {
        righe.push_back(disegno.righe(pezzo));
        resto += righe.back();
    }
    const int dopo = disegno.righe(seguito);
    const int attesa = disegno.righe(Continua());
    for (std::size_t i = 0; i < pezzi.size(); ++i) {
        // A screen full before the rest of the messages and what follows
        // them: a wait, and the messages go on on a clear screen.
        if (usate + resto + dopo > disegno.altezza && usate > 0 &&
            usate + righe[i] + attesa > disegno.altezza) {
            uscita << Continua();
            Attendi_Giocatore(partita, raccolta.corrente, Continua());
            Pulisci_Schermo(partita.console);
            usate = 0;
        }
        uscita << pezzi[i];
        usate += righe[i];
        resto -= righe[i];
    }
    if (usate > 0 && usate + dopo > disegno.altezza) {
        uscita << Continua();
        Attendi_Giocatore(partita, raccolta.corrente, Continua());
        Pulisci_Schermo(partita.console);
    }
}
