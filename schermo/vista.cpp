// The three views, each put together from its own drawing functions.
#include "schermo/vista.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "lingua.h"
#include "schermo/compatto.h"
#include "schermo/dado.h"
#include "schermo/percorso.h"
#include "schermo/regole.h"
#include "schermo/schermata_veloce.h"
#include "schermo/testo.h"
#include "terminale/console.h"
#include "terminale/sfondo.h"
#include "terminale/terminale.h"

Vista Vista_Completa(Segni segni, Tavolozza tavolozza)
{
    return [segni, tavolozza](const giocatore* giocatori, int numero_giocatori) {
        auto percorso = std::make_shared<const Percorso_Partita>(
            Prepara_Percorso(giocatori, numero_giocatori, segni, tavolozza));
        Disegno disegno;
        disegno.percorso = [percorso](Console& console, const giocatore* g, int n, int) {
            Genera_Percorso(console, g, n, *percorso);
        };
        disegno.tavola = [percorso](std::ostream& uscita, const giocatore* g, int n, int, bool) {
            Disegna_Percorso(uscita, g, n, *percorso);
        };
        disegno.dadi = [](std::ostream& uscita, int primo, int secondo) {
            // The total stands between the two faces, under the middle of the first.
            Genera_Dado(uscita, primo);
            uscita << "\n                                       " << _(TOTALE_DADI)
                   << primo + secondo;
            Fine_Riga(uscita);
            Genera_Dado(uscita, secondo);
        };
        // Made at the first fast screen: measuring the board's lines was a
        // tenth of a whole game in the views that show none.
        auto legenda = std::make_shared<std::optional<Legenda_Veloce>>();
        disegno.tavola_con_dadi = [percorso, legenda, totale = std::string(_(TOTALE_DADI))](
                                      std::ostream& uscita, const giocatore* g, int n, int, bool,
                                      int primo, int secondo) {
            if (!*legenda) {
                *legenda = Prepara_Legenda_Veloce(*percorso);
            }
            return Disegna_Schermata_Veloce(uscita, g, n, *percorso, **legenda, primo, secondo,
                                            totale);
        };
        // Nothing is dropped or wrapped at a blank on the full board: a
        // text's rows are its line ends and the rows its wide lines wrap
        // onto, and the row the last of them leaves the cursor on (the
        // prompt's) is the screen's last.
        disegno.altezza = ALTEZZA_PERCORSO - 1;
        disegno.righe = [](const std::string& testo) { return Righe_Percorso(testo); };
        return disegno;
    };
}

Vista Vista_Compatta(bool colori, Tavolozza tavolozza)
{
    // The squares with no pawn, made for the first game and kept for the next.
    return [colori, tavolozza, vuote = std::shared_ptr<const Caselle_Vuote>()](
               const giocatore* giocatori, int numero_giocatori) mutable {
        if (vuote == nullptr) {
            vuote = std::make_shared<const Caselle_Vuote>(Prepara_Caselle_Vuote(colori, tavolozza));
        }
        auto compatto = std::make_shared<Compatto_Partita>(
            Prepara_Compatto(giocatori, numero_giocatori, vuote));
        // The last board drawn, and the turn and the squares it was drawn
        // for: a board redrawn under each message of a turn is most often
        // the same, and is not made again.
        struct Ultimo {
            std::string schermo;
            int corrente = -1;
            int numero = 0;
            int posizioni[MAX_GIOCATORI] = {};
        };
        auto ultimo = std::make_shared<Ultimo>();
        Disegno disegno;
        disegno.percorso = [compatto, ultimo](Console& console, const giocatore* g, int n,
                                              int corrente) {
            Pulisci_Schermo(console);
            bool uguale =
                !ultimo->schermo.empty() && corrente == ultimo->corrente && n == ultimo->numero;
            for (int i = 0; i < n && i < MAX_GIOCATORI; ++i) {
                uguale = uguale && g[i].posizione == ultimo->posizioni[i];
                ultimo->posizioni[i] = g[i].posizione;
            }
            std::string* schermo = &ultimo->schermo;
            if (!uguale) {
                schermo->clear();
                Disegna_Compatto(*schermo, *compatto, g, n, corrente);
                ultimo->corrente = corrente;
                ultimo->numero = n;
            }
            // Drawn in the view's own form (lines that fit, colour only where
            // there is colour): it goes past the reshaping, in one write.
            const auto lunghezza = static_cast<std::streamsize>(schermo->size());
            if (Uscita_Diretta(console).sputn(schermo->data(), lunghezza) != lunghezza) {
                console.uscita.setstate(std::ios::badbit);
            }
        };
        disegno.tavola = [compatto](std::ostream& uscita, const giocatore* g, int n, int corrente,
                                    bool) {
            std::string tavola;
            Disegna_Compatto(tavola, *compatto, g, n, corrente);
            uscita << tavola;
        };
        disegno.dadi = [totale = std::string(_(TOTALE_DADI))](std::ostream& uscita, int primo,
                                                              int secondo) {
            Dadi_Compatti(uscita, primo, secondo, totale);
        };
        disegno.altezza = ALTEZZA_COMPATTA;
        disegno.righe = Righe_Compatte;
        disegno.righe_tavola = RIGHE_PERCORSO_COMPATTO;
        return disegno;
    };
}

Vista Vista_Di(const Aspetto& aspetto)
{
    switch (aspetto.forma) {
    case Aspetto::Forma::compatto:
        return Vista_Compatta(aspetto.colori, aspetto.tavolozza);
    case Aspetto::Forma::testo:
        return Vista_Testo();
    case Aspetto::Forma::completo:
        break;
    }
    if (aspetto.colori) {
        return Vista_Completa(Segni::colori, aspetto.tavolozza);
    }
    return Vista_Completa(aspetto.video_inverso ? Segni::numeri_inversi : Segni::numeri);
}

Vista Vista_Testo()
{
    return [](const giocatore*, int) {
        // Nothing drawn: the sentences of the turn say each move once, and
        // where every pawn stands is said at the start of a round and at "?".
        Disegno disegno;
        disegno.percorso = [](Console&, const giocatore*, int, int) {};
        disegno.tavola = [](std::ostream&, const giocatore*, int, int, bool) {};
        disegno.dadi = [](std::ostream&, int, int) {};
        disegno.frasi = Frasi_Testo();
        return disegno;
    };
}

void Schermata_Aiuto(Console& console, const Disegno& disegno, const giocatore* giocatori,
                     int numero_giocatori, int corrente, bool contato)
{
    Pulisci_Schermo(console);
    if (disegno.frasi.posizioni) {
        console.uscita << disegno.frasi.posizioni(giocatori, numero_giocatori, corrente, contato);
    } else {
        disegno.tavola(console.uscita, giocatori, numero_giocatori, corrente, contato);
    }
    console.uscita << Testo_Regole();
    if (const std::string nota = console.nota ? console.nota() : ""; !nota.empty()) {
        console.uscita << "\n\n" << nota;
    }
    console.uscita << "\n\n" << _("Premere INVIO per tornare alla partita...");
}
