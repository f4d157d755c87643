#include "stanza/postazioni.h"

#include <cstdint>
#include <optional>
#include <string>

#include "Maronda.h"
#include "lingua.h"
#include "stanza/invitato.h"
#include "stanza/ospite.h"
#include "stanza/ritorno.h"
#include "terminale/console.h"

namespace {

// The answer to the wait the game stands at, as every terminal names it.
Messaggio Risposta_Attesa(const Stanza& stanza, int voce, Attesa attesa)
{
    return {"risposta", {std::to_string(stanza.attese), Nome_Attesa(attesa), std::to_string(voce)}};
}

// A joiner whose game has gone astray from the host's takes the host's
// state (or, where it cannot, stops).
[[noreturn]] void Fuori_Strada(Stanza& stanza)
{
    Chiedi_Stato(stanza);
}

// At the host: the answer that the terminal of the player `voce` has sent
// for the wait `attesa`, taken; an answer from any other terminal, or for
// another wait, drops its terminal.
bool Risposta_Arrivata(Stanza& stanza, int voce, const Messaggio& attesa)
{
    bool arrivata = false;
    for (Terminale_Remoto& terminale : stanza.terminali) {
        if (!terminale.risposta) {
            continue;
        }
        if (terminale.numero == stanza.voci[static_cast<std::size_t>(voce)].terminale &&
            *terminale.risposta == attesa && !arrivata) {
            arrivata = true;
        } else {
            terminale.collegamento.perche = _("risposta fuori turno");
            Chiudi(terminale.collegamento);
        }
        terminale.risposta.reset();
    }
    Servi_Ospite(stanza, 0, false);  // the lines for whoever was dropped
    return arrivata;
}

// At the host: the answer to this wait relayed to every terminal, once the
// terminal of its player has sent it.
bool Inoltra_Se_Arrivata(Stanza& stanza, int voce, const Messaggio& risposta)
{
    if (!Risposta_Arrivata(stanza, voce, risposta)) {
        return false;
    }
    Inoltra_Risposta(stanza, risposta);
    return true;
}

bool Rispondi_Altrove(Stanza& stanza, int voce, Console& console, Attesa attesa);

bool Rispondi_Qui(Stanza& stanza, int voce, Console& console, Attesa attesa)
{
    const Messaggio risposta = Risposta_Attesa(stanza, voce, attesa);
    const auto i = static_cast<std::size_t>(voce);
    for (;;) {
        if (stanza.ruolo == Ruolo::ospite) {
            if (stanza.voci[i].terminale != stanza.io && stanza.affidi[i] == Affido::nessuno) {
                // Played at the host's keyboard until now: back at a terminal of their own.
                return Rispondi_Altrove(stanza, voce, console, attesa);
            }
            Risposta_Arrivata(stanza, voce, Messaggio{});  // nobody else answers here
        } else {
            Prendi_Andati(stanza);
            // The host relays nothing while this terminal's player waits, but
            // for a game taken up from a state: the answers of the host's
            // stand-in, taken before any key.
            if (!stanza.coda.empty()) {
                if (!(stanza.coda.front() == risposta)) {
                    Fuori_Strada(stanza);
                }
                stanza.coda.pop_front();
                console.uscita << "\n";
                ++stanza.attese;
                return false;
            }
        }
        if (Attendi_Stanza(stanza, console, true)) {
            break;
        }
    }
    if (Attendi_Invio_O_Domanda(console)) {
        return true;  // the rules, at this terminal alone
    }
    if (stanza.ruolo == Ruolo::ospite) {
        Inoltra_Risposta(stanza, risposta);
    } else {
        Al_Ospite(stanza, risposta);
        // The game goes on here once the host has taken the answer.
        if (!(Prossimo_Messaggio(stanza) == risposta)) {
            Fuori_Strada(stanza);
        }
    }
    ++stanza.attese;
    return false;
}

// At the host, for a player whose terminal has gone: the computer's pause,
// then the answer relayed to everyone as the player's own.
bool Rispondi_Per_Il_Computer(Stanza& stanza, const Messaggio& risposta, Console& console,
                              Attesa attesa)
{
    Postazione_Computer().rispondi(console, attesa);
    Inoltra_Risposta(stanza, risposta);
    Servi_Ospite(stanza, 0, false);
    console.uscita << "\n";  // where the player's own ENTER would have started a line
    ++stanza.attese;
    return false;
}

// The line that the player `voce` has lost its terminal, once a game at each
// terminal; at the host with the keys that stand in for the player.
void Di_Se_Andato(Stanza& stanza, int voce, Console& console)
{
    const auto i = static_cast<std::size_t>(voce);
    if (i >= stanza.andati.size() || !stanza.andati[i] || stanza.andati_detti[i]) {
        return;
    }
    stanza.andati_detti[i] = true;
    const std::string& nome = stanza.voci[i].nome;
    console.uscita << "\n"
                   << (stanza.ruolo == Ruolo::ospite
                           ? Riempi(_("%s non è più collegato: INVIO per giocare al suo posto, "
                                      "'c' e INVIO per farlo giocare al computer."),
                                    nome)
                           : Riempi(_("%s non è più collegato: l'ospite può giocare al suo "
                                      "posto."),
                                    nome));
    Scarica(console.uscita);
}

// At the host, at the wait of a player whose terminal has gone: its keyboard
// answers for now and from then on (ENTER), or gives the player to the
// computer ("c"); "?" shows the rules. Another word is no answer.
std::optional<bool> Risposta_Per_Chi_E_Andato(Stanza& stanza, int voce, Console& console,
                                              Attesa attesa, const Messaggio& risposta)
{
    const std::string parola = Leggi_Parola(console);
    Affido& affido = stanza.affidi[static_cast<std::size_t>(voce)];
    if (parola == "?") {
        stanza.in_sospeso = risposta;
        return true;
    }
    if (parola.empty()) {
        affido = Affido::tastiera;
        Inoltra_Risposta(stanza, risposta);
        ++stanza.attese;
        return false;
    }
    if (parola == "c" || parola == "C") {
        affido = Affido::computer;
        return Rispondi_Per_Il_Computer(stanza, risposta, console, attesa);
    }
    return std::nullopt;
}

bool Rispondi_Altrove(Stanza& stanza, int voce, Console& console, Attesa attesa)
{
    const Messaggio risposta = Risposta_Attesa(stanza, voce, attesa);
    if (stanza.ruolo == Ruolo::ospite) {
        switch (stanza.affidi[static_cast<std::size_t>(voce)]) {
        case Affido::tastiera:
            return Rispondi_Qui(stanza, voce, console, attesa);
        case Affido::computer:
            return Rispondi_Per_Il_Computer(stanza, risposta, console, attesa);
        case Affido::nessuno:
            break;
        }
    }
    // Once a wait: after the rules, a screen painted again from its record
    // has the line already, while a prompt written again needs it again.
    if (stanza.riga_mostrata != stanza.attese || !console.schermata) {
        stanza.riga_mostrata = stanza.attese;
        console.uscita
            << "\n"
            << Riempi(_("Si attende il tasto di %s, a un altro terminale ('?' per le regole)."),
                      stanza.voci[static_cast<std::size_t>(voce)].nome);
    }
    for (;;) {
        bool arrivata = false;
        if (stanza.ruolo != Ruolo::ospite) {
            Prendi_Andati(stanza);
        }
        Di_Se_Andato(stanza, voce, console);
        if (stanza.ruolo == Ruolo::ospite) {
            arrivata = stanza.inoltrata || Inoltra_Se_Arrivata(stanza, voce, risposta);
            stanza.inoltrata = false;
        } else if (!stanza.coda.empty()) {
            if (!(stanza.coda.front() == risposta)) {
                Fuori_Strada(stanza);
            }
            stanza.coda.pop_front();
            arrivata = true;
        }
        if (arrivata) {
            // Where the player's terminal echoed the ENTER, this one starts a line too.
            console.uscita << "\n";
            ++stanza.attese;
            return false;
        }
        const bool andato = stanza.ruolo == Ruolo::ospite &&
                            static_cast<std::size_t>(voce) < stanza.andati.size() &&
                            stanza.andati[static_cast<std::size_t>(voce)];
        if (!Attendi_Stanza(stanza, console, true)) {
            continue;
        }
        if (andato) {
            if (const std::optional<bool> regole =
                    Risposta_Per_Chi_E_Andato(stanza, voce, console, attesa, risposta)) {
                return *regole;
            }
        } else if (Attendi_Invio_O_Domanda(console)) {
            stanza.in_sospeso = risposta;
            return true;  // "?": this terminal's own rules; any other line is not its key
        }
    }
}

// The rules' screen at the wait of a player of another terminal: at the
// host, that terminal's answer is relayed meanwhile, so that no terminal
// waits for this one's screen.
void Regole_Altrove(Stanza& stanza, int voce, Console& console)
{
    if (stanza.ruolo != Ruolo::ospite) {
        Attendi_Tastiera(stanza, console, nullptr);
        return;
    }
    const Messaggio risposta = stanza.in_sospeso;
    Attendi_Tastiera(stanza, console, [&stanza, voce, &risposta] {
        if (!stanza.inoltrata) {
            stanza.inoltrata = Inoltra_Se_Arrivata(stanza, voce, risposta);
        }
    });
}

bool Rispondi_Computer(Stanza& stanza, Console& console, Attesa attesa)
{
    if (stanza.ruolo != Ruolo::ospite && !stanza.coda.empty()) {
        // Behind the host's game (a state being taken up): no pause until
        // this terminal stands where the game does.
        Scarica(console.uscita);
    } else {
        Postazione_Computer().rispondi(console, attesa);
    }
    if (stanza.ruolo == Ruolo::ospite) {
        Servi_Ospite(stanza, 0, false);
    }
    ++stanza.attese;
    return false;
}

}  // namespace

void Prepara_Postazioni(Stanza& stanza)
{
    stanza.postazioni.clear();
    stanza.affidi.assign(stanza.voci.size(), Affido::nessuno);
    stanza.andati.assign(stanza.voci.size(), false);
    stanza.andati_detti.assign(stanza.voci.size(), false);
    stanza.attese = 0;
    stanza.riga_mostrata = -1;
    for (std::size_t i = 0; i < stanza.voci.size(); ++i) {
        const int voce = static_cast<int>(i);
        const int terminale = stanza.voci[i].terminale;
        Stanza* s = &stanza;
        if (terminale == TERMINALE_COMPUTER) {
            stanza.postazioni.push_back({[s](Console& console, Attesa attesa) {
                return Rispondi_Computer(*s, console, attesa);
            }});
        } else if (terminale == stanza.io && stanza.ruolo != Ruolo::spettatore) {
            Postazione qui;
            qui.rispondi = [s, voce](Console& console, Attesa attesa) {
                return Rispondi_Qui(*s, voce, console, attesa);
            };
            qui.dopo_le_regole = [s](Console& console) { Attendi_Tastiera(*s, console, nullptr); };
            stanza.postazioni.push_back(qui);
        } else {
            Postazione altrove;
            altrove.rispondi = [s, voce](Console& console, Attesa attesa) {
                return Rispondi_Altrove(*s, voce, console, attesa);
            };
            altrove.dopo_le_regole = [s, voce](Console& console) {
                Regole_Altrove(*s, voce, console);
            };
            stanza.postazioni.push_back(altrove);
        }
    }
}

Scelta_Postazioni Postazioni_Della_Stanza(Stanza& stanza)
{
    return [&stanza](const giocatore& giocatore) -> const Postazione& {
        for (std::size_t i = 0; i < stanza.voci.size(); ++i) {
            if (stanza.voci[i].nome == giocatore.nome) {
                return stanza.postazioni[i];
            }
        }
        return Postazione_Tastiera();  // never: every player is an entry
    };
}

Scelta Menu_Della_Stanza(Stanza& stanza, Console& console, const std::string& testo_iniziale)
{
    stanza.in_corso = false;
    if (stanza.ruolo == Ruolo::ospite) {
        for (;;) {
            Pulisci_Schermo(console);
            console.uscita << testo_iniziale << _("1) Iniziare una nuova partita") << "\n"
                           << _("2) Uscire dal gioco") << "\n\n\n"
                           << _("Inserire una risposta: ");
            while (!Attendi_Stanza(stanza, console, true)) {
            }
            const std::string risposta = Leggi_Parola(console);
            if (risposta == "1" || risposta == "2") {
                A_Tutti(stanza, {"scelta", {risposta == "1" ? "nuova" : "esci"}});
                if (risposta == "2") {
                    return Scelta::esci;
                }
                // The lobby's ENTER is a key of its own, not the rest of this line.
                Attendi_Invio(console);
                Pulisci_Schermo(console);
                return Scelta::nuova_partita;
            }
            console.uscita
                << "\n\n"
                << _("La risposta inserita non è valida. Premere INVIO per reinserirla...");
            Doppia_Attesa(console);
        }
    }
    Pulisci_Schermo(console);
    console.uscita << testo_iniziale
                   << _("L'ospite sceglie se iniziare una nuova partita o uscire dal gioco.");
    for (;;) {
        if (Attendi_Stanza(stanza, console, true)) {
            Attendi_Invio(console);  // the menu is not this terminal's
            continue;
        }
        const Messaggio scelta = Prossimo_Messaggio(stanza);
        if (scelta.tipo != "scelta") {
            Fuori_Strada(stanza);
        }
        if (scelta.campi[0] == "esci") {
            Fine_Riga(console.uscita);
            return Scelta::esci;
        }
        Pulisci_Schermo(console);
        return Scelta::nuova_partita;
    }
}
