/*
 * Puts positions and dice rolls into translated sentences. Posizioni joins the lines that
 * Aggiungi_Posizione appends to its string, one per record in array order.
 */
#include "schermo/testo.h"

#include <ostream>

#include "caselle.h"
#include "lingua.h"
#include "schermo/dado.h"

void Aggiungi_Posizione(std::string& riga, const giocatore& giocatore, bool corrente)
{
    riga.append(giocatore.nome).append(": ");
    if (giocatore.posizione < caselle::PRIMA) {
        riga.append(_("alla partenza.")).append("\n");
        return;
    }
    if (giocatore.posizione > caselle::ARRIVO) {
        riga.append(_("oltre l'arrivo.")).append("\n");
        return;
    }
    riga += Riempi(_("casella %d"), giocatore.posizione);
    // The turns it still stays: the stop is counted down at the end of the
    // player's own turn, after its board.
    const auto turni = giocatore.attesa + (corrente ? 0 : 1);
    // A pawn held until another arrives has no count to tell, so this case comes before the turns.
    // With `attesa` at 1 the current player reads 1 turn and another player 2; at 0 the current
    // player's stop is not mentioned.
    if (giocatore.fermo && giocatore.imprigionato) {
        riga += _(", ferma finché non arriva un'altra pedina");
    } else if (giocatore.fermo && turni > 0) {
        riga += Riempi(ngettext(", ferma per %d turno", ", ferma per %d turni",
                                static_cast<unsigned long>(turni)),
                       turni);
    }
    riga += ".\n";
}

std::string Posizioni(const giocatore* giocatori, int numero_giocatori, int corrente)
{
    std::string testo;
    // A `corrente` of -1 matches no record, so every stop is told as for a player not on turn.
    for (int i = 0; i < numero_giocatori && i < MAX_GIOCATORI; ++i) {
        Aggiungi_Posizione(testo, giocatori[i], i == corrente);
    }
    return testo;
}

void Dadi_Testo(std::ostream& uscita, int primo, int secondo)
{
    uscita << Riempi(_("I dadi: %d e %d."), primo, secondo) << "\n"
           << _(TOTALE_DADI) << primo + secondo << "\n";
}
