/*
 * Runs the host's side of a room: it accepts terminals, answers their messages and drops those
 * that go or break the rules. Servi_Ospite is one step of that work: it polls, lets Accogli take
 * newcomers, gives each decoded message to Tratta and passes closed terminals to Lascia. A failed
 * send only closes a connection; its record stays in stanza.terminali until the end of a step, so
 * loops over the list are not upset. stanza.voci links players to terminal numbers, and
 * stanza.cambiata tells the caller that something changed. Apri_Stanza must come first and
 * Chiudi_Stanza last.
 */
#include "stanza/ospite.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "esterno.h"
#include "lingua.h"
#include "nome.h"
#include "riga_di_comando.h"
#include "stanza/ritorno.h"
#include "terminale/interruzione.h"

namespace {

using Orologio = std::chrono::steady_clock;

// In the lobby the players of a lost terminal are erased, which frees their names and places.
// During a game they are only marked as gone: their index in stanza.voci is their number in the
// messages, and erasing one would shift the others.
void Lascia(Stanza& stanza, Terminale_Remoto& terminale, const std::string& perche)
{
    if (terminale.collegamento.fd < 0 && terminale.numero == 0) {
        return;
    }
    Riga_Ospite(Riempi(_("stanza %s: terminale %d lasciato: %s"),
                       {stanza.posto.nome, std::to_string(terminale.numero), perche}));
    Chiudi(terminale.collegamento);
    if (!stanza.in_corso) {
        // In the lobby its players go with it.
        stanza.voci.erase(std::remove_if(stanza.voci.begin(), stanza.voci.end(),
                                         [&](const Voce_Stanza& voce) {
                                             return voce.terminale == terminale.numero;
                                         }),
                          stanza.voci.end());
    } else {
        for (std::size_t i = 0; i < stanza.voci.size(); ++i) {
            if (stanza.voci[i].terminale == terminale.numero) {
                Riga_Ospite(Riempi(_("stanza %s: %s non è più collegato"),
                                   {stanza.posto.nome, stanza.voci[i].nome}));
                Segna_Andato(stanza, i);
                // One notice for each player: a terminal with players 1 and 3 gives "andato 1" and
                // "andato 3".
                A_Tutti(stanza, {"andato", {std::to_string(i)}});
            }
        }
    }
    stanza.cambiata = true;
}

// Computer players are counted apart from stanza.voci but take up places in the room too.
int Giocatori_In_Stanza(const Stanza& stanza)
{
    return static_cast<int>(stanza.voci.size()) + stanza.computer;
}

// The players of this game whose terminal has gone, by entry.
std::vector<std::size_t> Assenti(const Stanza& stanza)
{
    std::vector<std::size_t> assenti;
    // Bounded by both sizes, as stanza.andati may be shorter than stanza.voci.
    for (std::size_t i = 0; i < stanza.andati.size() && i < stanza.voci.size(); ++i) {
        if (stanza.andati[i]) {
            assenti.push_back(i);
        }
    }
    return assenti;
}

// To a terminal that comes in during the game: the gone players it may
// take back, or, with none left, that it cannot come in.
void Offri_Assenti(Stanza& stanza, Terminale_Remoto& terminale)
{
    Collegamento& collegamento = terminale.collegamento;
    Messaggio assenti{"assenti", {}};
    for (const std::size_t i : Assenti(stanza)) {
        assenti.campi.push_back(stanza.voci[i].nome);
    }
    // An "assenti" without names would not pass the decoder, which wants at least one field, so an
    // empty list has its own answer and ends the connection.
    if (assenti.campi.empty()) {
        Invia(collegamento, {"in_corso", {}});
        Scrivi_In_Sospeso(collegamento);
        collegamento.perche = _("partita in corso");
        Chiudi(collegamento);
        return;
    }
    Invia(collegamento, assenti);
}

// The gone players that `terminale` names sit at it now: every terminal is
// told, and it is sent the state. False where one is not a gone player
// (another terminal took them back first): it is offered those left.
bool Riprendi(Stanza& stanza, Terminale_Remoto& terminale, const std::vector<std::string>& nomi)
{
    // All the names are checked before anything changes: a request for two players of whom one is
    // no longer gone leaves both as they were.
    const std::vector<std::size_t> assenti = Assenti(stanza);
    std::vector<std::size_t> presi;
    for (const std::string& nome : nomi) {
        const auto assente = std::find_if(assenti.begin(), assenti.end(), [&](std::size_t i) {
            return stanza.voci[i].nome == nome;
        });
        // The second test refuses a name given twice in one request.
        if (assente == assenti.end() ||
            std::find(presi.begin(), presi.end(), *assente) != presi.end()) {
            return false;
        }
        presi.push_back(*assente);
    }
    for (const std::size_t i : presi) {
        stanza.voci[i].terminale = terminale.numero;
        stanza.andati[i] = false;
        if (i < stanza.andati_detti.size()) {
            stanza.andati_detti[i] = false;
        }
        if (i < stanza.affidi.size()) {
            stanza.affidi[i] = Affido::nessuno;
        }
        Riga_Ospite(
            Riempi(_("stanza %s: %s è di nuovo collegato, al terminale %d"),
                   {stanza.posto.nome, stanza.voci[i].nome, std::to_string(terminale.numero)}));
        // This reaches the other terminals. A_Tutti skips the one coming back while it is marked
        // `fuori`; that one gets the state below, sent after all the changes are made.
        A_Tutti(stanza, {"tornato", {std::to_string(i), std::to_string(terminale.numero)}});
    }
    Manda_Stato(stanza, terminale);
    stanza.cambiata = true;
    return true;
}

// One message of `terminale`; false when it is one the host takes from nobody.
bool Tratta(Stanza& stanza, Terminale_Remoto& terminale, const Messaggio& messaggio)
{
    // A false result makes Servi_Ospite close the terminal, so a message that is merely late or
    // has lost its use must still give true. The fields read here exist because the decoder has
    // checked their count.
    Collegamento& collegamento = terminale.collegamento;
    if (!terminale.presentato) {
        if (messaggio.tipo != "ciao" ||
            (messaggio.campi[0] != "gioca" && messaggio.campi[0] != "guarda")) {
            return false;
        }
        terminale.presentato = true;
        terminale.spettatore = messaggio.campi[0] == "guarda";
        if (stanza.in_corso) {
            // A watcher takes the game as it stands; a player's terminal
            // only takes back players whose terminal has gone.
            if (!terminale.spettatore && Assenti(stanza).empty()) {
                Offri_Assenti(stanza, terminale);
                return true;
            }
            Invia(collegamento, {"benvenuto", {std::to_string(terminale.numero), "partita"}});
            if (terminale.spettatore) {
                Manda_Stato(stanza, terminale);
            } else {
                // Keeps this terminal out of A_Tutti until it has players, or it would get the
                // game's messages without the state they build on. Meanwhile its answers and
                // digests are refused.
                terminale.fuori = true;
                Offri_Assenti(stanza, terminale);
            }
            return true;
        }
        Invia(collegamento, {"benvenuto", {std::to_string(terminale.numero)}});
        stanza.cambiata = true;
        return true;
    }
    if (messaggio.tipo == "nome" && !terminale.spettatore && !stanza.in_corso) {
        const std::string& nome = messaggio.campi[0];
        if (!Nome_Valido(nome)) {
            return false;
        }
        const bool preso =
            std::any_of(stanza.voci.begin(), stanza.voci.end(),
                        [&](const Voce_Stanza& v) { return Stesso_Nome(v.nome, nome); });
        // A full room is told before a taken name. Four names and two computer players make 6, so
        // a fifth name gets "pieno" even if it is also taken.
        if (Giocatori_In_Stanza(stanza) >= 6) {
            Invia(collegamento, {"pieno", {}});
        } else if (preso) {
            Invia(collegamento, {"preso", {}});
        } else {
            stanza.voci.push_back({nome, terminale.numero});
            Invia(collegamento, {"si", {}});
            stanza.cambiata = true;
        }
        return true;
    }
    if (messaggio.tipo == "riprendo" && terminale.fuori && stanza.in_corso) {
        // Another terminal may have been quicker. The offer is then repeated with those still
        // gone, or the connection ends if there are none.
        if (!Riprendi(stanza, terminale, messaggio.campi)) {
            Offri_Assenti(stanza, terminale);
        }
        return true;
    }
    if (messaggio.tipo == "stato?" && !terminale.fuori && stanza.in_corso) {
        Stato_Chiesto(stanza, terminale);
        return true;
    }
    if (messaggio.tipo == "ripartito" && terminale.riallineo) {
        terminale.riallineo = false;
        return true;
    }
    if (messaggio.tipo == "impronta" && !terminale.fuori) {
        const std::optional<std::uint64_t> turno = Leggi_Seme(messaggio.campi[0]);
        const std::optional<std::uint64_t> valore = Leggi_Impronta(messaggio.campi[1]);
        // The range is checked while the value is unsigned, before the cast to a signed type.
        if (!turno || *turno > static_cast<std::uint64_t>(TURNO_MASSIMO) || !valore) {
            return false;
        }
        // A digest that arrives outside a game is checked for its form and then dropped, so one
        // still on its way when the game ends is no fault.
        if (stanza.in_corso) {
            terminale.impronta = std::make_pair(static_cast<std::int64_t>(*turno), *valore);
            Confronta_Impronta(stanza, terminale);
        }
        return true;
    }
    // Has to come before the next case, which could otherwise keep an answer from the abandoned
    // game as one for the current wait.
    if (messaggio.tipo == "risposta" && terminale.riallineo) {
        return true;  // an answer of the game it is leaving for the state sent
    }
    // A second answer while one is still held, or an answer from a watcher, matches no case and
    // falls to the false at the end.
    if (messaggio.tipo == "risposta" && !terminale.spettatore && stanza.in_corso &&
        !terminale.fuori && !terminale.risposta) {
        // One answer at a time: a joiner sends the next only once this one
        // has come back relayed.
        terminale.risposta = messaggio;
        stanza.cambiata = true;
        return true;
    }
    return false;
}

void Accogli(Stanza& stanza)
{
    // One POLLIN may stand for several waiting connections, so they are taken until accept4 fails.
    // The listening socket must itself be non-blocking: the flags here apply only to the accepted
    // one.
    for (;;) {
        const int fd = accept4(stanza.ascolto, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return;  // none left (or none this time: EMFILE and the like come back at the next
                     // poll)
        }
        // Counted again for each newcomer. A closed terminal still in the list does not take a
        // place.
        const int presenti = static_cast<int>(
            std::count_if(stanza.terminali.begin(), stanza.terminali.end(),
                          [](const Terminale_Remoto& t) { return !t.collegamento.chiuso; }));
        if (!Stesso_Utente(fd)) {
            Riga_Ospite(Riempi(_("stanza %s: rifiutato un collegamento di un altro utente"),
                               {stanza.posto.nome}));
            close(fd);
        } else if (presenti >= TERMINALI_MASSIMI) {
            Riga_Ospite(Riempi(_("stanza %s: rifiutato un collegamento: già %d terminali"),
                               {stanza.posto.nome, std::to_string(TERMINALI_MASSIMI)}));
            close(fd);
        } else {
            Terminale_Remoto terminale;
            terminale.collegamento.fd = fd;
            terminale.collegamento.avvisa = true;
            Nota_Presa(fd, true);
            // Numbers only go up, so a player left in stanza.voci with the number of a lost
            // terminal is not mistaken for one of a newcomer's.
            terminale.numero = stanza.prossimo_numero++;
            terminale.arrivo = Orologio::now();
            stanza.terminali.push_back(std::move(terminale));
        }
    }
}

}  // namespace

std::string Apri_Stanza(Stanza& stanza)
{
    std::string errore;
    // Set before the socket listens, so the notice is ready by the time the first terminal can
    // connect.
    Avviso_Di_Chiusura(MESSAGGIO_CHIUSA);
    stanza.cartella = Apri_Cartella_Stanze(stanza.posto, true, errore);
    if (stanza.cartella >= 0) {
        stanza.ascolto = Ascolta(stanza.posto.percorso, errore);
    }
    // One test covers both failures: if the folder cannot be opened, stanza.ascolto keeps the
    // value it came with, which must be negative.
    if (stanza.ascolto < 0) {
        return "maronda: " +
               Riempi(_("impossibile aprire la stanza %s: %s"),
                      {Testo_Esterno(stanza.posto.percorso), errore}) +
               "\n";
    }
    return "";
}

bool Servi_Ospite(Stanza& stanza, int millisecondi, bool tastiera)
{
    // Slot 0 is the keyboard, slot 1 the listening socket, and slot i + 2 belongs to
    // stanza.terminali[i].
    std::vector<pollfd> attese;
    attese.push_back({tastiera ? STDIN_FILENO : -1, POLLIN, 0});
    attese.push_back({stanza.ascolto, POLLIN, 0});
    const Orologio::time_point adesso = Orologio::now();
    int limite = millisecondi;
    for (const Terminale_Remoto& terminale : stanza.terminali) {
        const Collegamento& c = terminale.collegamento;
        attese.push_back({c.fd, static_cast<short>(POLLIN | (c.uscita.empty() ? 0 : POLLOUT)), 0});
        if (!terminale.presentato) {
            const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   terminale.arrivo + SILENZIO_MASSIMO - adesso)
                                   .count();
            // The cast above cuts fractions, so one is added to wake past the deadline rather than
            // just before it. With 3.7 ms left the wait is 4 ms. A caller's -1 gives way to it,
            // while a shorter limit stays.
            const int fino = static_cast<int>(std::max<long long>(0, resto)) + 1;
            limite = limite < 0 ? fino : std::min(limite, fino);
        }
    }
    const int pronti = poll(attese.data(), attese.size(), limite);
    if (pronti < 0) {
        return false;  // a signal: the caller looks again
    }
    if ((attese[1].revents & POLLIN) != 0) {
        Accogli(stanza);
    }
    // Bounded by the polled slots, not by the list: with two terminals polled and a third just
    // accepted, only the first two are served and the third waits for the next call. Accogli runs
    // before this loop because its push_back may move the elements referred to here.
    for (std::size_t i = 0; i + 2 < attese.size(); ++i) {
        Terminale_Remoto& terminale = stanza.terminali[i];
        Collegamento& c = terminale.collegamento;
        const short eventi = attese[i + 2].revents;
        if ((eventi & POLLOUT) != 0) {
            Scrivi_In_Sospeso(c);
        }
        if ((eventi & (POLLIN | POLLHUP | POLLERR)) != 0) {
            Leggi_Arrivati(c);
            while (std::optional<Messaggio> messaggio = c.ingresso.prossimo()) {
                if (!Tratta(stanza, terminale, *messaggio)) {
                    c.perche = _("messaggio inatteso");
                    Chiudi(c);
                    break;
                }
            }
            // The test on `chiuso` keeps the first reason when the connection was already closed
            // above.
            if (c.ingresso.guasto() && !c.chiuso) {
                c.perche = c.ingresso.perche();
                Chiudi(c);
            }
        }
        // Checked without an event as well, since silence brings none. Bytes that do not yet make
        // a whole message do not count as having spoken.
        if (!c.chiuso && !terminale.presentato &&
            Orologio::now() - terminale.arrivo >= SILENZIO_MASSIMO) {
            c.perche = _("non ha detto nulla");
            Chiudi(c);
        }
        // Kept outside the test on events: a connection may also have been closed by a failed send
        // while another terminal was being served.
        if (c.chiuso && c.fd < 0 && terminale.numero != 0) {
            Lascia(stanza, terminale, c.perche);
            // Cleared only after Lascia, which finds the terminal's players by this number. Zero
            // also marks the record for removal below, once the loop no longer needs the indexes
            // to match.
            terminale.numero = 0;  // told once
        }
    }
    stanza.terminali.erase(std::remove_if(stanza.terminali.begin(), stanza.terminali.end(),
                                          [](const Terminale_Remoto& t) { return t.numero == 0; }),
                           stanza.terminali.end());
    return (attese[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void A_Tutti(Stanza& stanza, const Messaggio& messaggio)
{
    for (Terminale_Remoto& terminale : stanza.terminali) {
        if (terminale.presentato && !terminale.fuori) {
            Invia(terminale.collegamento, messaggio);
        }
    }
}

void Chiudi_Stanza(Stanza& stanza)
{
    A_Tutti(stanza, {"chiusa", {}});
    // What waits (the last choice of the menu) gets a short while to go.
    const Orologio::time_point fine = Orologio::now() + std::chrono::milliseconds(500);
    // The list is rebuilt on each pass from those with bytes still waiting. The loop ends when
    // none are left or the 500 ms are over: after 120 ms, the next poll may take 380 at most. A
    // signal that cuts a poll short does not extend the deadline.
    for (;;) {
        std::vector<pollfd> attese;
        for (Terminale_Remoto& terminale : stanza.terminali) {
            if (!terminale.collegamento.chiuso && !terminale.collegamento.uscita.empty()) {
                attese.push_back({terminale.collegamento.fd, POLLOUT, 0});
            }
        }
        const auto resto =
            std::chrono::duration_cast<std::chrono::milliseconds>(fine - Orologio::now()).count();
        if (attese.empty() || resto <= 0) {
            break;
        }
        poll(attese.data(), attese.size(), static_cast<int>(resto));
        for (Terminale_Remoto& terminale : stanza.terminali) {
            Scrivi_In_Sospeso(terminale.collegamento);
        }
    }
    for (Terminale_Remoto& terminale : stanza.terminali) {
        Chiudi(terminale.collegamento);
    }
    stanza.terminali.clear();
    // A room that never got to listen removes nothing, as the name may belong to another host's
    // live socket. The name goes before the socket closes, so it is not left pointing at a dead
    // room, and -1 keeps a second call from repeating this.
    if (stanza.ascolto >= 0) {
        unlinkat(stanza.cartella, stanza.posto.nome.c_str(), 0);
        close(stanza.ascolto);
        stanza.ascolto = -1;
    }
}
