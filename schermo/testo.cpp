#include "schermo/testo.h"

#include <charconv>
#include <ostream>

#include "caselle.h"
#include "schermo/dado.h"

namespace {

// Appends a number in decimal, with no string of its own.
void Aggiungi_Numero(std::string& testo, long long numero)
{
    char cifre[24];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, numero).ptr;
    testo.append(cifre, fine);
}

void Aggiungi_Posizione(std::string& riga, const giocatore& giocatore, bool corrente)
{
    riga.append(giocatore.nome).append(": ");
    if (giocatore.posizione < caselle::PRIMA) {
        riga += "alla partenza.\n";
        return;
    }
    if (giocatore.posizione > caselle::ARRIVO) {
        riga += "oltre l'arrivo.\n";
        return;
    }
    riga += "casella ";
    Aggiungi_Numero(riga, giocatore.posizione);
    // The turns it still stays: the stop is counted down at the end of the
    // player's own turn, after its board.
    const auto turni = giocatore.attesa + (corrente ? 0 : 1);
    if (giocatore.fermo && giocatore.imprigionato) {
        riga += ", ferma finché non arriva un'altra pedina";
    } else if (giocatore.fermo && turni > 0) {
        riga += ", ferma per ";
        Aggiungi_Numero(riga, turni);
        riga += turni == 1 ? " turno" : " turni";
    }
    riga += ".\n";
}

}  // namespace

std::string Posizioni(const giocatore* giocatori, int numero_giocatori, int corrente)
{
    std::string testo;
    for (int i = 0; i < numero_giocatori && i < MAX_GIOCATORI; ++i) {
        Aggiungi_Posizione(testo, giocatori[i], i == corrente);
    }
    return testo;
}

void Dadi_Testo(std::ostream& uscita, int primo, int secondo)
{
    uscita << "I dadi: " << primo << " e " << secondo << ".\n"
           << TOTALE_DADI << primo + secondo << "\n";
}
