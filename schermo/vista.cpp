// The three views, each put together from its own drawing functions.
#include "schermo/vista.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "schermo/compatto.h"
#include "schermo/dado.h"
#include "schermo/percorso.h"
#include "schermo/testo.h"
#include "terminale/console.h"

Vista Vista_Completa(Segni segni)
{
    return [segni](const giocatore* giocatori, int numero_giocatori) {
        auto percorso = std::make_shared<const Percorso_Partita>(
            Prepara_Percorso(giocatori, numero_giocatori, segni));
        Disegno disegno;
        disegno.percorso = [percorso](Console& console, const giocatore* g, int n, int) {
            Genera_Percorso(console, g, n, *percorso);
        };
        disegno.dadi = [](std::ostream& uscita, int primo, int secondo) {
            // The total stands between the two faces, under the middle of the first.
            Genera_Dado(uscita, primo);
            uscita << "\n                                       " << _(TOTALE_DADI)
                   << primo + secondo;
            Fine_Riga(uscita);
            Genera_Dado(uscita, secondo);
        };
        return disegno;
    };
}

Vista Vista_Compatta(bool colori)
{
    return [colori](const giocatore* giocatori, int numero_giocatori) {
        auto compatto = std::make_shared<const Compatto_Partita>(
            Prepara_Compatto(giocatori, numero_giocatori, colori));
        auto schermo = std::make_shared<std::string>();
        Disegno disegno;
        disegno.percorso = [compatto, schermo](Console& console, const giocatore* g, int n,
                                               int corrente) {
            Pulisci_Schermo(console);
            // Drawn in the view's own form (lines that fit, colour only where
            // there is colour): it goes past the reshaping, in one write.
            schermo->clear();
            Disegna_Compatto(*schermo, *compatto, g, n, corrente);
            const auto lunghezza = static_cast<std::streamsize>(schermo->size());
            if (Uscita_Diretta(console).sputn(schermo->data(), lunghezza) != lunghezza) {
                console.uscita.setstate(std::ios::badbit);
            }
        };
        disegno.dadi = Dadi_Compatti;
        return disegno;
    };
}

Vista Vista_Di(const Aspetto& aspetto)
{
    switch (aspetto.forma) {
    case Aspetto::Forma::compatto:
        return Vista_Compatta(aspetto.colori);
    case Aspetto::Forma::testo:
        return Vista_Testo();
    case Aspetto::Forma::completo:
        break;
    }
    if (aspetto.colori) {
        return Vista_Completa(Segni::colori);
    }
    return Vista_Completa(aspetto.video_inverso ? Segni::numeri_inversi : Segni::numeri);
}

Vista Vista_Testo()
{
    return [](const giocatore*, int) {
        // Within a turn the positions are said again only when they have
        // changed: a board redrawn under a landing message says nothing new.
        struct Ultime {
            std::string posizioni;
            int corrente = -1;
            // What the lines are made of, player by player: while it stays
            // the same, so do they, and they need not be made again.
            std::vector<std::int64_t> stato;
        };
        auto ultime = std::make_shared<Ultime>();
        Disegno disegno;
        disegno.percorso = [ultime](Console& console, const giocatore* g, int n, int corrente) {
            std::vector<std::int64_t> stato;
            stato.reserve(static_cast<std::size_t>(4 * n));
            for (int i = 0; i < n && i < MAX_GIOCATORI; ++i) {
                stato.insert(stato.end(), {g[i].posizione, g[i].fermo ? 1 : 0,
                                           g[i].imprigionato ? 1 : 0, g[i].attesa});
            }
            if (stato == ultime->stato && corrente == ultime->corrente) {
                return;
            }
            ultime->stato = std::move(stato);
            std::string posizioni = Posizioni(g, n, corrente);
            if (posizioni != ultime->posizioni || corrente != ultime->corrente) {
                console.uscita << "\n" << posizioni;
                ultime->posizioni = std::move(posizioni);
                ultime->corrente = corrente;
            }
        };
        disegno.dadi = Dadi_Testo;
        return disegno;
    };
}
