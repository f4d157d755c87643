#include "schermo/testo.h"

#include <ostream>

#include "caselle.h"
#include "schermo/dado.h"

namespace {

std::string Riga_Posizione(const giocatore& giocatore, bool corrente)
{
    std::string riga = giocatore.nome + ": ";
    if (giocatore.posizione < caselle::PRIMA) {
        return riga + "alla partenza.\n";
    }
    if (giocatore.posizione > caselle::ARRIVO) {
        return riga + "oltre l'arrivo.\n";
    }
    riga += "casella " + std::to_string(giocatore.posizione);
    // The turns it still stays: the stop is counted down at the end of the
    // player's own turn, after its board.
    const std::int64_t turni = giocatore.attesa + (corrente ? 0 : 1);
    if (giocatore.fermo && giocatore.imprigionato) {
        riga += ", ferma finché non arriva un'altra pedina";
    } else if (giocatore.fermo && turni > 0) {
        riga += ", ferma per " + std::to_string(turni) + (turni == 1 ? " turno" : " turni");
    }
    return riga + ".\n";
}

}  // namespace

std::string Posizioni(const giocatore* giocatori, int numero_giocatori, int corrente)
{
    std::string testo;
    for (int i = 0; i < numero_giocatori && i < MAX_GIOCATORI; ++i) {
        testo += Riga_Posizione(giocatori[i], i == corrente);
    }
    return testo;
}

void Dadi_Testo(std::ostream& uscita, int primo, int secondo)
{
    uscita << "I dadi: " << primo << " e " << secondo << ".\n"
           << TOTALE_DADI << primo + secondo << "\n";
}
