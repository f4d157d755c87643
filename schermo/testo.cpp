/*
 * Builds the sentences of the view that draws nothing. Frasi_Testo packs them into a Frasi, partly
 * as ready strings and partly as functions that work only from the records and numbers passed at
 * each call, so no state is held here. Sentences that continue a line after the player's name
 * begin with a blank, the others with their own line end; Posizioni and Frase_Lancio return bare
 * text, and the line end is added where they are packed.
 */
#include "schermo/testo.h"

#include "caselle.h"
#include "lingua.h"
#include "schermo/regole.h"

namespace {

// The turns a stop still lasts, said as a fragment after the square.
std::string Sosta(const giocatore& giocatore, bool corrente)
{
    if (!giocatore.fermo) {
        return "";
    }
    if (giocatore.imprigionato) {
        return _(" trattenuta");
    }
    // The stop is counted down at the end of the player's own turn.
    const auto turni = giocatore.attesa + (corrente ? 0 : 1);
    // With attesa 0 the player on turn gets 0 and nothing is said, while another player still gets
    // 1 turn.
    if (turni <= 0) {
        return "";
    }
    return Riempi(
        ngettext(" ferma per %d turno", " ferma per %d turni", static_cast<unsigned long>(turni)),
        turni);
}

std::string Rimbalzo(int eccesso, int casella)
{
    return "\n" + Riempi(_("Rimbalzo di %d a %d."), eccesso, casella);
}

std::string Occupata(int piena, int nuova, bool rilancia)
{
    // A square below PRIMA has no number to say, so the start is named in words.
    if (rilancia && nuova < caselle::PRIMA) {
        return "\n" + Riempi(_("La %d è piena: torni alla partenza e rilanci."), piena);
    }
    return "\n" + (rilancia ? Riempi(_("La %d è piena: torni a %d e rilanci."), piena, nuova)
                            : Riempi(_("La %d è piena: vai a %d."), piena, nuova));
}

std::string Arrivo(const Casella_Speciale& casella)
{
    // The name comes without its padding, so the colon follows it directly.
    const std::string nome = Nome_Casella(casella);
    switch (casella.effetto) {
    case Effetto::sosta:
        return "\n" + Riempi(ngettext("%s: ferma per %d turno.", "%s: ferma per %d turni.",
                                      static_cast<unsigned long>(casella.valore)),
                             nome, casella.valore);
    case Effetto::trattenuta:
        return "\n" + Riempi(_("%s: ferma finché non arriva un'altra pedina."), nome);
    case Effetto::rimando:
        return "\n" + Riempi(_("%s: torni a %d."), nome, casella.valore);
    // These give an empty string; a bonus is told by frasi.bonus, which needs the length of the
    // move and not just the square.
    case Effetto::nessuno:
    case Effetto::via:
    case Effetto::bonus:
    case Effetto::arrivo:
        break;
    }
    return "";
}

std::string Fermo(const giocatore& giocatore)
{
    // What the hold means was said when the pawn landed.
    if (giocatore.imprigionato) {
        return " " + std::string(_("trattenuta."));
    }
    // This turn among them, as the other views count.
    const auto turni = giocatore.attesa + 1;
    // An attesa of 1 is said as 2 turns, the same count Sosta gives when `corrente` is false.
    return " " + Riempi(ngettext("ferma ancora %d turno.", "ferma ancora %d turni.",
                                 static_cast<unsigned long>(turni)),
                        turni);
}

}  // namespace

std::string Posizioni(const giocatore* giocatori, int numero_giocatori, int corrente, bool soste)
{
    // No comma between two pawns, each a pause that a listener waits
    // through; one after a stop, which would run on into the next name.
    std::string riga = _("Posizioni");
    for (int i = 0; i < numero_giocatori && i < MAX_GIOCATORI; ++i) {
        const giocatore& giocatore = giocatori[i];
        riga.append(" ").append(giocatore.nome).append(" ");
        std::string sosta;
        // Only a pawn between PRIMA and ARRIVO is given a number and perhaps a stop; outside that
        // range `sosta` stays empty and no comma follows.
        if (giocatore.posizione < caselle::PRIMA) {
            riga += _("alla partenza");
        } else if (giocatore.posizione > caselle::ARRIVO) {
            riga += _("oltre l'arrivo");
        } else {
            riga += std::to_string(giocatore.posizione);
            sosta = soste ? Sosta(giocatore, i == corrente) : "";
        }
        if (!sosta.empty()) {
            riga += sosta;
            // The last player gets no comma, since the full stop closes the line.
            if (i + 1 < numero_giocatori) {
                riga += ",";
            }
        }
    }
    return riga + ".";
}

std::string Frase_Lancio(const giocatore& giocatore, int primo, int secondo)
{
    // The position must still be the one before the move: `a` is worked out from it by adding both
    // dice.
    const int da = giocatore.posizione;
    const int a = da + primo + secondo;
    if (da < caselle::PRIMA) {
        return Riempi(_("%d e %d fa %d dalla partenza a %d."), primo, secondo, primo + secondo, a);
    }
    // Past the finish there is no square to name, so only the starting one is said; Rimbalzo words
    // the square the pawn comes back to. A roll that lands exactly on ARRIVO takes the ordinary
    // sentence below.
    if (a > caselle::ARRIVO) {
        return Riempi(_("%d e %d fa %d da %d oltre l'arrivo."), primo, secondo, primo + secondo,
                      da);
    }
    return Riempi(_("%d e %d fa %d da %d a %d."), primo, secondo, primo + secondo, da, a);
}

// The prompts are looked up once, when this runs, while the functions look up their texts at each
// call; the language must therefore be chosen before the call.
Frasi Frasi_Testo()
{
    Frasi frasi;
    // No stop after the prompt: the roll that follows ends its sentence.
    frasi.lancia = " " + std::string(_("tira"));
    frasi.sposta = "\n" + std::string(_("Muovi."));
    frasi.rilancia = "\n" + std::string(_("Rilancia."));
    frasi.visualizza = "\n" + std::string(_("Avanti."));
    // Copies the string, so it has to come after visualizza is set.
    frasi.prossimo = frasi.visualizza;
    frasi.lancio = [](const giocatore& giocatore, int primo, int secondo) {
        return "\n" + Frase_Lancio(giocatore, primo, secondo);
    };
    frasi.bonus = [](int avanzata, int arrivo) {
        return "\n" + Riempi(_("Bonus di %d a %d."), avanzata, arrivo);
    };
    // These four already begin with their line end or blank, so they go in unwrapped.
    frasi.arrivo = Arrivo;
    frasi.occupata = Occupata;
    frasi.rimbalzo = Rimbalzo;
    frasi.fermo = Fermo;
    frasi.liberata = [](const giocatore& giocatore) {
        return "\n" + Riempi(_("%s è libera."), giocatore.nome);
    };
    frasi.posizioni = [](const giocatore* giocatori, int numero, int corrente, bool contato) {
        // Once the stop has been counted down, the player on turn must be counted like the others,
        // hence -1. An attesa of 2 is said as 2 turns during the turn; counted down to 1, it gets
        // the extra turn and is still said as 2.
        return "\n" + Posizioni(giocatori, numero, contato ? -1 : corrente);
    };
    frasi.giro = [](const giocatore* giocatori, int numero) {
        return "\n" + Posizioni(giocatori, numero, -1, false);
    };
    return frasi;
}
