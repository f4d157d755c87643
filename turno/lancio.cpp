// The game loop, the turn and the roll of the dice.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "caselle.h"
#include "lingua.h"
#include "turno/turno.h"

// Leaves out `corrente` because its record may already hold the square being tested. Callers take
// 2 or more as a full square.
int Altre_Pedine(const Partita& partita, int corrente, int casella)
{
    int altre = 0;
    for (int i = 0; i < partita.numero_giocatori; ++i) {
        if (i != corrente && partita.giocatori[i].posizione == casella) {
            ++altre;
        }
    }
    return altre;
}

void Ridisegna(Partita& partita, int corrente)
{
    if (partita.raccolta.attiva) {
        return;  // the board is drawn once, when the turn's screen is shown
    }
    partita.disegno.percorso(partita.console, partita.giocatori, partita.numero_giocatori,
                             corrente);
}

namespace {

// The roll's prompt after the name, the colon still in the player's colour.
std::string Lancia(const Frasi& frasi)
{
    return Propria(frasi.lancia,
                   ":\033[1;m " + std::string(_("Premi INVIO per lanciare i dadi...")));
}

}  // namespace

void Riga_Nome(std::ostream& uscita, const giocatore& giocatore)
{
    // The name goes in a piece of its own, as typed.
    Fine_Riga(uscita);
    Fine_Riga(uscita);
    uscita << Codice_Colore(giocatore.colore) << giocatore.nome;
}

std::string Propria(const std::string& propria, std::string altrimenti)
{
    if (propria.empty()) {
        return altrimenti;
    }
    return propria;
}

void Scrivi_Richiesta_Lancio(std::ostream& uscita, const giocatore& giocatore, const Frasi& frasi)
{
    Riga_Nome(uscita, giocatore);
    uscita << Lancia(frasi);
}

std::string Richiesta_Lancio(const giocatore& giocatore, const Frasi& frasi)
{
    return "\n\n" + std::string(Codice_Colore(giocatore.colore)) + giocatore.nome + Lancia(frasi);
}

namespace {

// The dice of the next roll: those a game taken up had rolled already in
// this turn, else new ones, first die then second. A new roll is told to
// whoever keeps the game before anything shows its dice.
Tiro Tira(Partita& partita)
{
    const bool ripreso = partita.ripetuti < partita.ripresi.size();
    Tiro tiro;
    if (ripreso) {
        tiro = partita.ripresi[partita.ripetuti++];
    } else {
        tiro.primo = partita.dadi.lancia();
        tiro.secondo = partita.dadi.lancia();
    }
    std::vector<Tiro>& lanci = partita.inizio_turno.lanci;
    if (partita.dopo_il_lancio && lanci.size() < LANCI_MASSIMI) {
        lanci.push_back(tiro);
        if (!ripreso) {
            partita.dopo_il_lancio(partita.inizio_turno);
        }
    }
    return tiro;
}

// Steps after the move; a void roll leaves ripeti_lancio set.
void Lancio(Partita& partita, int corrente, Stato_Lancio& lancio)
{
    giocatore& giocatore = partita.giocatori[corrente];
    std::ostream& uscita = partita.console.uscita;

    const Frasi& frasi = partita.disegno.frasi;
    const auto richiesta = [&uscita, &giocatore, &frasi] {
        Scrivi_Richiesta_Lancio(uscita, giocatore, frasi);
    };
    richiesta();
    Attendi_Giocatore(partita, corrente, Attesa::lancio, richiesta);
    Fine_Riga(uscita);

    const Tiro tiro = Tira(partita);
    const int primo = tiro.primo;
    const int secondo = tiro.secondo;
    lancio.somma_dadi = primo + secondo;
    Mostra_Dadi(partita, corrente, primo, secondo);
    Chiedi_Al_Giocatore(
        partita, corrente, Attesa::sposta,
        Propria(frasi.sposta,
                "\n\n" + std::string(_("Premere INVIO per spostare la pedina sul percorso..."))));

    giocatore.posizione += lancio.somma_dadi;
    Catena_Bonus(partita, corrente, lancio);
    Effetti_Casella(partita, corrente, lancio);
    Controllo_Occupazione(partita, corrente, lancio);
    Messaggio_Arrivo(partita, corrente, lancio);
    if (lancio.ripeti_lancio) {
        // A fast turn's screen of the void roll, closed by the roll again.
        Mostra_Raccolta(partita, Richiesta_Lancio(giocatore, frasi));
    }
}

bool Partita_In_Corso(const giocatore* giocatori)
{
    // All six records count: those nobody plays stay at 0.
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        if (giocatori[i].posizione > caselle::ARRIVO - 1) {
            return false;
        }
    }
    return true;
}

}  // namespace

void Turno_Di_Gioco(Partita& partita, int corrente)
{
    Stato_Lancio lancio;
    do {
        // Nothing clears ripeti_lancio once Controllo_Occupazione has set it; without a fresh
        // record a void roll would repeat forever.
        lancio = Stato_Lancio{};
        Lancio(partita, corrente, lancio);
    } while (lancio.ripeti_lancio);
}

void Turno_Fermo(Partita& partita, int corrente)
{
    const giocatore& giocatore = partita.giocatori[corrente];
    Raccolta_Del_Fermo(partita, corrente);
    std::ostream& uscita = Testo(partita);
    const Frasi& frasi = partita.disegno.frasi;
    Riga_Nome(uscita, giocatore);
    if (frasi.fermo) {
        uscita << frasi.fermo(giocatore);
    } else if (giocatore.imprigionato) {
        uscita << ":\033[1;m "
               << _("Sei ancora imprigionato, devi aspettare che una pedina arrivi sulla tua "
                    "casella.");
    } else {
        const auto turni = giocatore.attesa + 1;
        uscita << ":\033[1;m "
               << Riempi(ngettext("Sei ancora imprigionato per %d turno/i. ",
                                  "Sei ancora imprigionato per %d turno/i. ",
                                  static_cast<unsigned long>(turni)),
                         turni);
    }
    Chiedi_Al_Giocatore(
        partita, corrente, Attesa::fermo,
        Propria(frasi.visualizza,
                "\n\n\n" + std::string(
                               _("Premi INVIO per visualizzare la tua posizione sul percorso..."))),
        Poi::pulisci);
}

std::optional<Fine_Partita> Turno(Partita& partita, int corrente)
{
    partita.contato = false;
    if (partita.giocatori[corrente].fermo) {
        Turno_Fermo(partita, corrente);
    } else {
        if (partita.dopo_il_lancio) {
            partita.inizio_turno = Stato_Di(partita, corrente);
        }
        Turno_Di_Gioco(partita, corrente);
    }
    partita.ripresi.clear();  // only the first turn of a game taken up rolls them again
    if (const std::optional<Fine_Partita> fine = Fine_Turno(partita, corrente)) {
        return fine;
    }
    return Traguardo(partita, corrente);
}

namespace {

// Where every pawn stands, said as a round begins (or a game is taken up) by
// a view that says it, once some pawn has left the start.
void Inizio_Giro(Partita& partita)
{
    const Frasi& frasi = partita.disegno.frasi;
    if (!frasi.giro) {
        return;
    }
    for (int i = 0; i < partita.numero_giocatori; ++i) {
        if (partita.giocatori[i].posizione != caselle::PARTENZA) {
            Testo(partita) << frasi.giro(partita.giocatori, partita.numero_giocatori);
            return;
        }
    }
}

std::optional<Fine_Partita> Turni_Da(Partita& partita, int primo)
{
    int corrente = primo;
    // A game taken up mid-round says where the pawns stand before its first turn.
    bool primo_turno = true;
    while (Partita_In_Corso(partita.giocatori)) {
        for (; corrente < partita.numero_giocatori; ++corrente) {
            if (corrente == 0 || primo_turno) {
                Inizio_Giro(partita);
                primo_turno = false;
            }
            if (const std::optional<Fine_Partita> fine = Turno(partita, corrente)) {
                return fine;
            }
        }
        corrente = 0;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Fine_Partita> Lancia_Dadi(Console& console, Dadi& dadi, giocatore* giocatori,
                                        int numero_giocatori, const Vista& vista)
{
    Pulisci_Schermo(console);
    Partita partita{console,          dadi, giocatori,
                    numero_giocatori, 1,    vista(giocatori, numero_giocatori)};
    dadi.semina();
    return Turni_Da(partita, 0);
}

namespace {

// A game taken up again opens on the board as the turn before left it, as
// that turn's fast screen has it; a stopped player's fast turn, first, draws
// that screen itself. One taken up in its first turn, after the roll, had no
// turn before: it opens as a new game does, on the first prompt.
void Mostra_Ripresa(Partita& partita, int prossimo)
{
    const int n = partita.numero_giocatori;
    if (n <= 0 || prossimo < 0 || prossimo >= n || partita.numero_turno <= 1 ||
        (partita.veloce && partita.giocatori[prossimo].fermo)) {
        return;
    }
    partita.disegno.tavola(partita.console.uscita, partita.giocatori, n, (prossimo + n - 1) % n,
                           true);
}

}  // namespace

std::optional<Fine_Partita> Lancia_Dadi(Console& console, Dadi& dadi, Stato_Partita& stato,
                                        const Fine_Del_Turno& fine_del_turno, const Vista& vista,
                                        bool veloce, bool ripresa,
                                        const std::function<void()>& partita_finita,
                                        const Fine_Del_Turno& dopo_il_lancio,
                                        const Scelta_Postazioni& postazioni)
{
    Pulisci_Schermo(console);
    Partita partita{console,
                    dadi,
                    stato.giocatori.data(),
                    stato.numero_giocatori,
                    stato.numero_turno,
                    vista(stato.giocatori.data(), stato.numero_giocatori)};
    partita.fine_del_turno = fine_del_turno;
    partita.partita_finita = partita_finita;
    partita.dopo_il_lancio = dopo_il_lancio;
    partita.ripresi = stato.lanci;
    partita.veloce = veloce;
    partita.postazioni = postazioni;
    if (ripresa) {
        Mostra_Ripresa(partita, stato.prossimo);
    }
    dadi.semina();
    const std::optional<Fine_Partita> fine = Turni_Da(partita, stato.prossimo);
    stato.numero_turno = partita.numero_turno;
    return fine;
}

// Traguardo calls this after advancing numero_turno, so the record carries the number of the turn
// about to start. All six records are copied because Partita_In_Corso reads them all.
Stato_Partita Stato_Di(const Partita& partita, int prossimo)
{
    Stato_Partita stato;
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        stato.giocatori[i] = partita.giocatori[i];
    }
    stato.numero_giocatori = partita.numero_giocatori;
    stato.numero_turno = partita.numero_turno;
    stato.prossimo = prossimo;
    return stato;
}
