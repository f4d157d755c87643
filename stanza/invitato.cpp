/*
 * Keeps a joiner's terminal in step with the host over one socket. Ascolta_Ospite turns the bytes
 * that come into messages in stanza.coda, and the others take them from its head: Prendi_Andati
 * applies the notices about gone and returned players, Prossimo_Messaggio hands out the rest.
 * Entering and coming back both connect first, then exchange "ciao" and "benvenuto" in Presentati
 * before anything else. The end of the connection is thrown once the queue is empty, as an
 * exception that lets the game wait for the host or one that ends the room.
 */
#include "stanza/invitato.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>

#include "esterno.h"
#include "giocatore.h"
#include "lingua.h"
#include "riga_di_comando.h"
#include "stanza/ritorno.h"
#include "terminale/console.h"

namespace {

// A host lost during a game without a "chiusa" gives Ospite_Andato, which leaves it room to come
// back. In the lobby, or after "chiusa", the end is final and Stanza_Chiusa carries the line to
// show.
[[noreturn]] void Ospite_Perso(Stanza& stanza)
{
    if (stanza.in_corso && !stanza.chiusa) {
        throw Ospite_Andato{};
    }
    if (stanza.chiusa) {
        stanza.ospite.perche = _("l'ospite è uscito");
    }
    throw Stanza_Chiusa{
        Riempi(_("la stanza %s è stata chiusa: %s"), {stanza.posto.nome, stanza.ospite.perche})};
}

}  // namespace

bool Ascolta_Ospite(Stanza& stanza, int millisecondi, bool tastiera)
{
    Collegamento& ospite = stanza.ospite;
    // poll passes over a negative descriptor, so an unwatched keyboard keeps its slot and the host
    // stays at index 1. POLLOUT is asked for only while bytes wait: an idle socket is nearly
    // always writable, and poll would return at once each time.
    pollfd attese[2] = {
        {tastiera ? STDIN_FILENO : -1, POLLIN, 0},
        {ospite.fd, static_cast<short>(POLLIN | (ospite.uscita.empty() ? 0 : POLLOUT)), 0}};
    if (poll(attese, 2, millisecondi) < 0) {
        return false;  // a signal: the caller looks again
    }
    if ((attese[1].revents & POLLOUT) != 0) {
        Scrivi_In_Sospeso(ospite);
    }
    // A hang-up or an error goes through the read as well, since it is the read that takes the
    // last bytes and finds the end.
    if ((attese[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        Leggi_Arrivati(ospite);
    }
    while (std::optional<Messaggio> messaggio = ospite.ingresso.prossimo()) {
        // A game takes each answer as it comes: a host that sends far ahead
        // of it is no host of this game.
        if (stanza.coda.size() >= CODA_MASSIMA) {
            ospite.perche = _("troppi messaggi");
            Chiudi(ospite);
            break;
        }
        if (messaggio->tipo == "chiusa") {
            stanza.chiusa = true;  // the end that follows is the host's choice
            continue;
        }
        stanza.coda.push_back(std::move(*messaggio));
    }
    // The decoder returns nothing both when a line is still incomplete and when it is at fault, so
    // the fault has to be asked for apart.
    if (ospite.ingresso.guasto()) {
        ospite.perche = ospite.ingresso.perche();
        Chiudi(ospite);
    }
    // What came before the end is still taken; the end is told once it is all.
    if (ospite.chiuso && stanza.coda.empty()) {
        Ospite_Perso(stanza);
    }
    return (attese[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// Stops at the first message of another kind, so a notice takes effect at its place among the
// answers. With "andato", "tornato", "risposta" queued, the first two are applied and removed, and
// "risposta" is left at the head.
bool Prendi_Andati(Stanza& stanza)
{
    bool presi = false;
    for (;;) {
        if (stanza.coda.empty()) {
            return presi;
        }
        const Messaggio& messaggio = stanza.coda.front();
        // Outside a game "inizia" is the ordinary start, and stays queued for the caller.
        if (messaggio.tipo == "inizia" && stanza.in_corso) {
            Prendi_Stato(stanza);  // the game from the host's state
        }
        if (messaggio.tipo != "andato" && messaggio.tipo != "tornato") {
            return presi;
        }
        // The field is there because Decodifica has checked the count for each kind. With three
        // players, 0 to 2 pass and 3 is refused.
        const std::optional<std::uint64_t> voce = Leggi_Seme(messaggio.campi[0]);
        if (!voce || *voce >= stanza.voci.size()) {
            throw Stanza_Chiusa{
                Riempi(_("stanza %s: questo terminale non segue più la partita dell'ospite"),
                       {stanza.posto.nome})};
        }
        const auto i = static_cast<std::size_t>(*voce);
        if (messaggio.tipo == "andato") {
            Segna_Andato(stanza, i);
        } else {
            const std::optional<std::uint64_t> terminale = Leggi_Seme(messaggio.campi[1]);
            // The upper bound also keeps the cast to int below within range.
            if (!terminale || *terminale == 0 || *terminale > 1000000) {
                throw Stanza_Chiusa{
                    Riempi(_("stanza %s: l'ospite ha risposto ciò che non si aspettava"),
                           {stanza.posto.nome})};
            }
            stanza.voci[i].terminale = static_cast<int>(*terminale);
            if (i < stanza.andati.size()) {
                stanza.andati[i] = false;
            }
            if (i < stanza.andati_detti.size()) {
                stanza.andati_detti[i] = false;
            }
        }
        // Removed only now, since `messaggio` refers to the element at the head of the queue.
        stanza.coda.pop_front();
        presi = true;
    }
}

Messaggio Prossimo_Messaggio(Stanza& stanza)
{
    // Taking notices may empty the queue, so the wait starts over after each batch. The loop ends
    // when the head is a message for the caller.
    for (;;) {
        while (stanza.coda.empty()) {
            Ascolta_Ospite(stanza, -1, false);
        }
        if (!Prendi_Andati(stanza)) {
            break;
        }
    }
    Messaggio messaggio = std::move(stanza.coda.front());
    stanza.coda.pop_front();
    return messaggio;
}

void Al_Ospite(Stanza& stanza, const Messaggio& messaggio)
{
    // A host gone is found once what it sent before it went is all taken.
    Invia(stanza.ospite, messaggio);
}

namespace {

// A connection to the room's socket, its folder checked first: the
// descriptor, or -1 with `errore` set.
int Collegati_Alla_Stanza(const Stanza& stanza, std::string& errore)
{
    const int cartella = Apri_Cartella_Stanze(stanza.posto, false, errore);
    if (cartella < 0) {
        return -1;
    }
    close(cartella);
    return Collegati(stanza.posto.percorso, errore);
}

}  // namespace

bool Attendi_Ospite(Stanza& stanza, std::chrono::milliseconds entro)
{
    using Orologio = std::chrono::steady_clock;
    // The old descriptor is closed before its record is overwritten, or it would leak. The new
    // record brings an empty decoder, so half a line of the lost connection cannot join the first
    // line of the next.
    Chiudi(stanza.ospite);
    stanza.ospite = Collegamento{};
    stanza.coda.clear();
    stanza.chiusa = false;
    const Orologio::time_point fine = Orologio::now() + entro;
    for (;;) {
        std::string errore;
        stanza.ospite.fd = Collegati_Alla_Stanza(stanza, errore);
        if (stanza.ospite.fd >= 0) {
            stanza.ospite.legge_fino_alla_fine = true;
            return true;
        }
        // Rounded up: the time is over only once it has all passed.
        const auto resto = std::chrono::ceil<std::chrono::milliseconds>(fine - Orologio::now());
        if (resto.count() <= 0) {
            return false;
        }
        // A sleep, not a spin: Ctrl-C and the other signals end it as they end the game.
        poll(nullptr, 0, static_cast<int>(std::min(resto, RIPROVA_OSPITE).count()));
    }
}

std::vector<std::string> Torna_Dall_Ospite(Stanza& stanza, Console& console)
{
    // Gathered before Presentati, which replaces stanza.io with a new number while stanza.voci
    // still holds the old one. A watcher gets an empty list.
    std::vector<std::string> propri;
    for (const Voce_Stanza& voce : stanza.voci) {
        if (voce.terminale == stanza.io && stanza.ruolo == Ruolo::invitato) {
            propri.push_back(voce.nome);
        }
    }
    const auto secondi = static_cast<int>(ATTESA_OSPITE.count());
    console.uscita << RESET << "\n\n"
                   << Riempi(ngettext("L'ospite se n'è andato: si attende che torni, al più "
                                      "%d secondo (Ctrl-C per uscire)...",
                                      "L'ospite se n'è andato: si attende che torni, al più "
                                      "%d secondi (Ctrl-C per uscire)...",
                                      static_cast<unsigned long>(secondi)),
                             static_cast<long long>(secondi))
                   << "\n";
    Scarica(console.uscita);
    if (!Attendi_Ospite(stanza, ATTESA_OSPITE)) {
        throw Stanza_Chiusa{Riempi(ngettext("la stanza %s è stata chiusa: l'ospite non è "
                                            "tornato entro %d secondo",
                                            "la stanza %s è stata chiusa: l'ospite non è "
                                            "tornato entro %d secondi",
                                            static_cast<unsigned long>(secondi)),
                                   {stanza.posto.nome, std::to_string(secondi)})};
    }
    std::string errore = Presentati(stanza);
    if (errore.empty() && !stanza.in_corso) {
        errore = _("l'ospite è tornato senza la partita");  // a new host, in its lobby
        Chiudi(stanza.ospite);
    }
    if (!errore.empty()) {
        throw Stanza_Chiusa{Riempi(_("impossibile entrare nella stanza %s: %s"),
                                   {Testo_Esterno(stanza.posto.percorso), errore})};
    }
    return propri;
}

// Each failure handled here ends as a returned reason with the connection closed; on success it
// stays open. Both exceptions for a lost host are caught, because stanza.in_corso is still true
// when a joiner comes back to a game.
std::string Presentati(Stanza& stanza)
{
    std::string errore;
    Invia(stanza.ospite, {"ciao", {stanza.ruolo == Ruolo::spettatore ? "guarda" : "gioca"}});
    try {
        const Messaggio risposta = Prossimo_Messaggio(stanza);
        // "benvenuto 3" means terminal 3 in the lobby, "benvenuto 3 partita" terminal 3 in a game;
        // any other second field is an unexpected answer.
        if (risposta.tipo == "benvenuto" &&
            (risposta.campi.size() == 1 || risposta.campi[1] == "partita")) {
            // std::stoi throws on text that is no number or is out of range, which the last
            // handler turns into a reason.
            stanza.io = std::stoi(risposta.campi[0]);
            // During a game: what comes next is the gone players, or the state.
            stanza.in_corso = risposta.campi.size() == 2;
            if (stanza.io > 0) {
                return "";
            }
        }
        errore = risposta.tipo == "in_corso" ? _("una partita è in corso") : _("risposta inattesa");
    } catch (const Stanza_Chiusa& chiusa) {
        errore = stanza.ospite.perche;
    } catch (const Ospite_Andato&) {
        errore = stanza.ospite.perche;
    } catch (const std::exception&) {
        errore = _("risposta inattesa");
    }
    Chiudi(stanza.ospite);
    return errore;
}

std::string Entra_Nella_Stanza(Stanza& stanza)
{
    std::string errore;
    stanza.ospite.fd = Collegati_Alla_Stanza(stanza, errore);
    if (stanza.ospite.fd >= 0) {
        // Set before the first send, so that if it fails, what the host had already sent can still
        // be read.
        stanza.ospite.legge_fino_alla_fine = true;
        errore = Presentati(stanza);
        if (errore.empty()) {
            return "";
        }
    }
    return "maronda: " +
           Riempi(_("impossibile entrare nella stanza %s: %s"),
                  {Testo_Esterno(stanza.posto.percorso), errore}) +
           "\n";
}
