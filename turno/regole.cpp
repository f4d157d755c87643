// What the square reached by a roll does to the pawn.
#include <ostream>

#include "caselle.h"
#include "lingua.h"
#include "turno/messaggi.h"
#include "turno/turno.h"

namespace {

// No total links four bonus squares, so three advances always suffice.
constexpr int MAX_AVANZATE_BONUS = 3;

// The first, second and third bonus square of one roll: the sentence in the
// singular and the plural of the squares to advance (always two or more).
struct Apertura_Bonus {
    const char* singolare;
    const char* plurale;
};

const Apertura_Bonus APERTURE_BONUS[MAX_AVANZATE_BONUS] = {
    {NN_("SEI FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE %d CASELLE!",
         "SEI FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE %d CASELLE!")},
    {NN_("SEI DI NUOVO FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE %d CASELLE!",
         "SEI DI NUOVO FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE %d CASELLE!")},
    {NN_("SEI ANCORA UNA VOLTA FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE %d CASELLE!",
         "SEI ANCORA UNA VOLTA FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE %d CASELLE!")},
};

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

// The full square said in the view's own sentence, and its wait.
void Occupata_In_Breve(Partita& partita, int corrente, Stato_Lancio& lancio)
{
    giocatore& giocatore = partita.giocatori[corrente];
    const Frasi& frasi = partita.disegno.frasi;
    const int piena = giocatore.posizione;
    std::string richiesta = frasi.sposta;
    if (const Casella_Speciale* rimando = Rimandata_Da(lancio)) {
        if (frasi.arrivo) {
            Testo(partita) << frasi.arrivo(*rimando);
            lancio.rimando_detto = true;
        }
        giocatore.posizione = rimando->riserva;
    } else {
        giocatore.posizione -= lancio.somma_dadi;
        giocatore.fermo = false;
        giocatore.imprigionato = false;
        lancio.ripeti_lancio = true;
        richiesta = frasi.rilancia;
    }
    Testo(partita) << frasi.occupata(piena, giocatore.posizione, lancio.ripeti_lancio);
    Chiedi_Al_Giocatore(partita, corrente, Attesa::occupata, richiesta, Poi::pulisci);
}

}  // namespace

void Catena_Bonus(Partita& partita, int corrente, const Stato_Lancio& lancio)
{
    giocatore& giocatore = partita.giocatori[corrente];
    const Frasi& frasi = partita.disegno.frasi;
    for (const Apertura_Bonus& apertura : APERTURE_BONUS) {
        if (Effetto_Di(giocatore.posizione) != Effetto::bonus) {
            return;
        }
        Ridisegna(partita, corrente);
        if (frasi.bonus) {
            Testo(partita) << frasi.bonus(lancio.somma_dadi,
                                          giocatore.posizione + lancio.somma_dadi);
        } else {
            Testo(partita) << "\n\n   "
                           << Riempi(ngettext(apertura.singolare, apertura.plurale,
                                              static_cast<unsigned long>(lancio.somma_dadi)),
                                     lancio.somma_dadi);
        }
        Chiedi_Al_Giocatore(partita, corrente, Attesa::bonus,
                            Propria(frasi.sposta, "\n\n   " + std::string(_(SPOSTA_PEDINA))));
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
    if (partita.disegno.frasi.occupata) {
        Occupata_In_Breve(partita, corrente, lancio);
        return;
    }
    uscita << "\n\n\033[1;31m" << _(ATTENZIONE) << "\033[1;m\n\n"
           << Riempi(_(POSIZIONE_OCCUPATA), giocatore.posizione);

    std::string richiesta = "\n\n" + std::string(_(SPOSTA_PEDINA));
    if (const Casella_Speciale* rimando = Rimandata_Da(lancio)) {
        // A pawn already sent back is not sent back again: it takes the square
        // beside, however many pawns stand there.
        uscita << "\n\n" << Riempi(_(SPOSTATA_ALLA_CASELLA), rimando->riserva);
        giocatore.posizione = rimando->riserva;
    } else {
        uscita << "\n\n" << _("Non è possibile posizionare una terza pedina sulla stessa casella.");
        richiesta = "\n\n" + std::string(_("Premere INVIO per rilanciare i dadi..."));
        // Only the last advance is undone; a stop or hold begun by it is cancelled.
        giocatore.posizione -= lancio.somma_dadi;
        giocatore.fermo = false;
        giocatore.imprigionato = false;
        lancio.ripeti_lancio = true;
    }
    Chiedi_Al_Giocatore(partita, corrente, Attesa::occupata, richiesta, Poi::pulisci);
}

void Messaggio_Arrivo(Partita& partita, int corrente, const Stato_Lancio& lancio)
{
    if (lancio.ripeti_lancio) {
        return;
    }
    const giocatore& giocatore = partita.giocatori[corrente];
    std::ostream& uscita = Testo(partita);
    const Frasi& frasi = partita.disegno.frasi;
    if (const Casella_Speciale* rimando = Rimandata_Da(lancio)) {
        Ridisegna(partita, corrente);
        if (!lancio.rimando_detto) {
            uscita << (frasi.arrivo ? frasi.arrivo(*rimando)
                                    : "\n\n   " + std::string(Traduci(rimando->messaggio)));
        }
        Chiedi_Al_Giocatore(partita, corrente, Attesa::arrivo,
                            Propria(frasi.sposta, "\n\n   " + std::string(_(SPOSTA_PEDINA))));
        return;
    }
    const Casella_Speciale* casella = Casella(giocatore.posizione);
    if (casella &&
        (casella->effetto == Effetto::sosta || casella->effetto == Effetto::trattenuta)) {
        Ridisegna(partita, corrente);
        // The sentence is the prompt: its wait follows it.
        const std::string messaggio = frasi.arrivo
                                          ? frasi.arrivo(*casella)
                                          : "\n\n   " + std::string(Traduci(casella->messaggio));
        uscita << messaggio;
        Attendi_Giocatore(partita, corrente, Attesa::arrivo, messaggio);
    }
}
