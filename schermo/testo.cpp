#include "schermo/testo.h"

#include <ostream>

#include "caselle.h"
#include "lingua.h"
#include "schermo/dado.h"

namespace {

std::string Riga_Posizione(const giocatore& giocatore, bool corrente)
{
    std::string riga = giocatore.nome + ": ";
    if (giocatore.posizione < caselle::PRIMA) {
        return riga + _("alla partenza.") + "\n";
    }
    if (giocatore.posizione > caselle::ARRIVO) {
        return riga + _("oltre l'arrivo.") + "\n";
    }
    riga += Riempi(_("casella %d"), giocatore.posizione);
    // The turns it still stays: the stop is counted down at the end of the
    // player's own turn, after its board.
    const std::int64_t turni = giocatore.attesa + (corrente ? 0 : 1);
    if (giocatore.fermo && giocatore.imprigionato) {
        riga += _(", ferma finché non arriva un'altra pedina");
    } else if (giocatore.fermo && turni > 0) {
        riga += Riempi(ngettext(", ferma per %d turno", ", ferma per %d turni",
                                static_cast<unsigned long>(turni)),
                       turni);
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
    uscita << Riempi(_("I dadi: %d e %d."), primo, secondo) << "\n"
           << _(TOTALE_DADI) << primo + secondo << "\n";
}
