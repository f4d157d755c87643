// Fast turns: the screen of a whole turn, put together as the turn is played
// and written once it is over.
#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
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

void Inizia_Raccolta(Partita& partita, int corrente, int primo, int secondo)
{
    Raccolta& raccolta = partita.raccolta;
    raccolta.attiva = true;
    raccolta.corrente = corrente;
    raccolta.primo = primo;
    raccolta.secondo = secondo;
    raccolta.frase.clear();
    raccolta.messaggi.str("");
}

void Mostra_Dadi(Partita& partita, int corrente, int primo, int secondo)
{
    const Disegno& disegno = partita.disegno;
    const giocatore& giocatore = partita.giocatori[corrente];
    if (partita.veloce) {
        Inizia_Raccolta(partita, corrente, primo, secondo);
        // A view that says the roll in a sentence says it as the pawn stands now.
        if (disegno.frasi.lancio) {
            partita.raccolta.frase = disegno.frasi.lancio(giocatore, primo, secondo);
        }
    } else if (disegno.frasi.lancio) {
        partita.console.uscita << disegno.frasi.lancio(giocatore, primo, secondo);
    } else {
        disegno.dadi(partita.console.uscita, primo, secondo);
    }
}

void Raccolta_Del_Fermo(Partita& partita, int corrente)
{
    if (partita.veloce && !partita.raccolta.attiva) {
        Inizia_Raccolta(partita, corrente, 0, 0);  // a resumed game's first turn
    }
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
    const Disegno& disegno = partita.disegno;
    const bool lancio = raccolta.primo > 0;
    if (lancio) {
        Pulisci_Schermo(partita.console);
    }
    // Every player whose turn this screen shows has had the stop counted.
    std::ostringstream dadi;
    std::ostringstream tavola;
    int righe_tavola = -1;  // where the drawing counted its own rows
    if (lancio && disegno.tavola_con_dadi) {
        // It counts its own rows: drawn straight onto the screen, with no
        // copy of it made to be counted.
        righe_tavola =
            disegno.tavola_con_dadi(uscita, partita.giocatori, partita.numero_giocatori,
                                    raccolta.corrente, true, raccolta.primo, raccolta.secondo);
    } else {
        if (lancio && !raccolta.frase.empty()) {
            dadi << raccolta.frase;
        } else if (lancio) {
            disegno.dadi(dadi, raccolta.primo, raccolta.secondo);
        }
        disegno.tavola(tavola, partita.giocatori, partita.numero_giocatori, raccolta.corrente,
                       true);
    }
    uscita << dadi.str() << tavola.str();
    if (disegno.altezza == 0 || !disegno.righe) {
        uscita << messaggi;
        return;
    }
    if (righe_tavola < 0 && disegno.righe_tavola > 0) {
        righe_tavola = disegno.righe_tavola;
    }
    int usate = disegno.righe(dadi.str()) +
                (righe_tavola >= 0 ? righe_tavola : disegno.righe(tavola.str()));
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
            Chiedi_Al_Giocatore(partita, raccolta.corrente, Attesa::continua, Continua(),
                                Poi::pulisci);
            usate = 0;
        }
        uscita << pezzi[i];
        usate += righe[i];
        resto -= righe[i];
    }
    if (usate > 0 && usate + dopo > disegno.altezza) {
        Chiedi_Al_Giocatore(partita, raccolta.corrente, Attesa::continua, Continua(), Poi::pulisci);
    }
}
