#include "stanza/atrio.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "Maronda.h"
#include "esterno.h"
#include "lingua.h"
#include "nome.h"
#include "riga_di_comando.h"
#include "stanza/invitato.h"
#include "stanza/ospite.h"
#include "stanza/postazioni.h"
#include "stanza/ritorno.h"
#include "terminale/console.h"
#include "terminale/eco.h"

namespace {

const char* const NOME_ESISTENTE =
    N_("Nome già esistente. Premere INVIO per inserirne uno diverso...");
const char* const NOME_NON_VALIDO =
    N_("Nome non valido: usare al massimo 64 caratteri stampabili. "
       "Premere INVIO per inserirne uno diverso...");

int Giocatori_In_Stanza(const Stanza& stanza)
{
    return static_cast<int>(stanza.voci.size()) + stanza.computer;
}

bool Nome_Nella_Stanza(const Stanza& stanza, const std::string& nome)
{
    return std::any_of(stanza.voci.begin(), stanza.voci.end(),
                       [&](const Voce_Stanza& voce) { return Stesso_Nome(voce.nome, nome); });
}

// A word typed at this terminal; the host serves the room meanwhile.
std::string Parola(Stanza& stanza, Console& console)
{
    if (stanza.ruolo == Ruolo::ospite) {
        while (!Attendi_Stanza(stanza, console, true)) {
        }
    }
    return Leggi_Parola(console);
}

// How many players sit at this terminal: a digit from `minimo` to `massimo`.
int Chiedi_Quanti(Stanza& stanza, Console& console, int minimo, int massimo)
{
    for (;;) {
        console.uscita << "\n\n"
                       << Riempi(_("Quanti giocatori a questo terminale? (da %d a %d): "), minimo,
                                 massimo);
        const std::string risposta = Parola(stanza, console);
        if (risposta.size() == 1 && risposta[0] >= '0' + minimo && risposta[0] <= '0' + massimo) {
            return risposta[0] - '0';
        }
        console.uscita << "\n\n"
                       << _("La risposta inserita non è valida. Premere INVIO per reinserirla...");
        Doppia_Attesa(console);
    }
}

// At a joiner: the host's word on the name asked for. An `inizia` that
// comes first (the host did not wait) is left for the lobby to take.
std::optional<std::string> Esito_Nome(Stanza& stanza)
{
    for (;;) {
        while (stanza.coda.empty()) {
            Ascolta_Ospite(stanza, -1, false);
        }
        const Messaggio& messaggio = stanza.coda.front();
        if (messaggio.tipo == "inizia") {
            return std::nullopt;
        }
        std::string tipo = messaggio.tipo;
        stanza.coda.pop_front();
        if (tipo == "si" || tipo == "preso" || tipo == "pieno") {
            return tipo;
        }
        throw Stanza_Chiusa{Riempi(_("stanza %s: l'ospite ha risposto ciò che non si aspettava"),
                                   {stanza.posto.nome})};
    }
}

// The names of `quanti` players of this terminal; fewer when the room fills.
void Chiedi_Nomi_Stanza(Stanza& stanza, Console& console, int quanti)
{
    for (int k = 1; k <= quanti; ++k) {
        for (;;) {
            console.uscita << "\n" << Riempi(_("Inserisci nome giocatore %d: "), k);
            const std::string nome = Parola(stanza, console);
            const char* rifiuto = nullptr;
            if (!Nome_Valido(nome)) {
                rifiuto = NOME_NON_VALIDO;
            } else if (stanza.ruolo == Ruolo::ospite) {
                if (Giocatori_In_Stanza(stanza) >= MAX_GIOCATORI) {
                    console.uscita << "\n\n" << _("La stanza ha già sei giocatori.");
                    return;
                }
                if (Nome_Nella_Stanza(stanza, nome)) {
                    rifiuto = NOME_ESISTENTE;
                } else {
                    // The host's players come first in the order of entry.
                    const auto dopo =
                        std::find_if(stanza.voci.begin(), stanza.voci.end(),
                                     [](const Voce_Stanza& v) { return v.terminale != 0; });
                    stanza.voci.insert(dopo, {nome, 0});
                    break;
                }
            } else {
                Al_Ospite(stanza, {"nome", {nome}});
                const std::optional<std::string> esito = Esito_Nome(stanza);
                if (!esito) {
                    return;  // the game is starting
                }
                if (*esito == "pieno") {
                    console.uscita << "\n\n" << _("La stanza ha già sei giocatori.");
                    return;
                }
                if (*esito == "si") {
                    stanza.voci.push_back({nome, stanza.io});
                    break;
                }
                rifiuto = NOME_ESISTENTE;
            }
            console.uscita << "\n\n" << _(rifiuto);
            Doppia_Attesa(console);
            Fine_Riga(console.uscita);
        }
    }
}

std::string Nome_Terminale(const Stanza& stanza, int terminale)
{
    if (terminale == 0) {
        return stanza.ruolo == Ruolo::ospite ? _("qui") : _("ospite");
    }
    if (terminale == TERMINALE_COMPUTER) {
        return _("computer");
    }
    return terminale == stanza.io ? _("qui") : Riempi(_("terminale %d"), terminale);
}

// The host's lobby screen: who is in, and what ENTER does now.
void Mostra_Atrio(Stanza& stanza, Console& console, bool troppo_pochi)
{
    Pulisci_Schermo(console);
    console.uscita << "\nMARONDA\n\n"
                   << Come_Entrare(stanza.posto.nome) << "\n\n"
                   << _("Giocatori nella stanza:") << "\n";
    int k = 0;
    for (const Voce_Stanza& voce : stanza.voci) {
        console.uscita << "  " << ++k << " " << voce.nome << " ("
                       << Nome_Terminale(stanza, voce.terminale) << ")\n";
    }
    if (stanza.computer > 0) {
        console.uscita << "  "
                       << Riempi(
                              ngettext("e %d giocatore del computer", "e %d giocatori del computer",
                                       static_cast<unsigned long>(stanza.computer)),
                              stanza.computer)
                       << "\n";
    }
    const int tutti = Giocatori_In_Stanza(stanza);
    if (troppo_pochi || tutti < 2) {
        console.uscita << "\n" << _("Servono da 2 a 6 giocatori: si attende chi entra.");
    }
    console.uscita << "\n\n" << _("Premere INVIO per iniziare il gioco...");
}

// The host starts the game: the computer's players named, and every
// terminal told the seed, the pace and the players.
void Avvia(Stanza& stanza)
{
    giocatore presenti[MAX_GIOCATORI];
    const int persone = static_cast<int>(stanza.voci.size());
    for (int i = 0; i < persone; ++i) {
        presenti[i].nome = stanza.voci[static_cast<std::size_t>(i)].nome;
    }
    for (const std::string& nome : Nomi_Del_Computer(presenti, persone, stanza.computer)) {
        stanza.voci.push_back({nome, TERMINALE_COMPUTER});
    }
    A_Tutti(stanza, Messaggio_Inizio(stanza));
    // The computer's names are chosen again at the next game's start.
    stanza.in_corso = true;
}

void Atrio_Ospite(Stanza& stanza, Console& console)
{
    if (!stanza.seminata) {
        console.uscita << "\nMARONDA\n\n" << Come_Entrare(stanza.posto.nome);
        const int massimo = MAX_GIOCATORI - stanza.computer;
        const int quanti = Chiedi_Quanti(stanza, console, 0, massimo);
        Chiedi_Nomi_Stanza(stanza, console, quanti);
        Attendi_Invio(console);  // the rest of the last answer's line
    } else {
        // Back from a game: its computer's players are named anew, and
        // those whose terminal went away during it go.
        const auto collegato = [&stanza](int terminale) {
            return terminale == 0 ||
                   std::any_of(stanza.terminali.begin(), stanza.terminali.end(),
                               [terminale](const Terminale_Remoto& t) {
                                   return t.numero == terminale && !t.collegamento.chiuso;
                               });
        };
        stanza.voci.erase(std::remove_if(stanza.voci.begin(), stanza.voci.end(),
                                         [&collegato](const Voce_Stanza& v) {
                                             return v.terminale == TERMINALE_COMPUTER ||
                                                    !collegato(v.terminale);
                                         }),
                          stanza.voci.end());
    }
    bool troppo_pochi = false;
    for (;;) {
        Mostra_Atrio(stanza, console, troppo_pochi);
        if (!Attendi_Stanza(stanza, console, true)) {
            continue;  // someone came or went
        }
        Attendi_Invio(console);
        const int tutti = Giocatori_In_Stanza(stanza);
        troppo_pochi = tutti < 2 || tutti > MAX_GIOCATORI;
        if (!troppo_pochi) {
            break;
        }
    }
    Avvia(stanza);
}

// The words of the line typed, parted by blanks; the line is taken whole.
std::vector<std::string> Parole_Della_Riga(Console& console)
{
    std::vector<std::string> parole{Leggi_Parola(console)};
    std::streambuf* tasti = console.ingresso.rdbuf();
    for (;;) {
        auto c = tasti->sgetc();
        while (c == ' ' || c == '\t') {
            c = tasti->snextc();
        }
        if (c == std::char_traits<char>::eof() || c == '\n' || c == '\r') {
            break;
        }
        std::string parola = Leggi_Parola(console);
        if (parole.size() <= MAX_GIOCATORI) {
            parole.push_back(std::move(parola));  // more than six names are too many already
        }
    }
    Attendi_Invio(console);
    return parole;
}

// What is wrong with `nomi` as the gone players that sit at this terminal,
// or nothing; the names as the game has them go to `presi`.
std::string Errore_Ritorno(const std::vector<std::string>& nomi,
                           const std::vector<std::string>& assenti, std::vector<std::string>& presi)
{
    presi.clear();
    for (const std::string& nome : nomi) {
        const auto assente =
            std::find_if(assenti.begin(), assenti.end(),
                         [&](const std::string& a) { return Stesso_Nome(a, nome); });
        if (assente == assenti.end()) {
            return Riempi(_("%s non è tra i giocatori non più collegati."), nome);
        }
        if (std::find(presi.begin(), presi.end(), *assente) != presi.end()) {
            return Riempi(_("%s è scritto due volte."), nome);
        }
        presi.push_back(*assente);
    }
    return "";
}

// A terminal that comes in during a game: it takes back players whose
// terminal has gone (the only one by itself, else those it names), or,
// watching, takes the state at once. Never returns: the state, when it
// comes, is taken (Ripartenza). The gone players among `propri` (this
// terminal's own, back after its host came back) are taken back unasked.
[[noreturn]] void Entra_In_Corso(Stanza& stanza, Console& console,
                                 const std::vector<std::string>& propri = {})
{
    console.uscita << "\n\n" << _("Una partita è in corso.");
    for (;;) {
        Scarica(console.uscita);
        const Messaggio messaggio = Prossimo_Messaggio(stanza);
        if (messaggio.tipo == "in_corso") {
            // Every gone player was taken back meanwhile, at other terminals.
            throw Stanza_Chiusa{
                Riempi(_("impossibile entrare nella stanza %s: %s"),
                       {Testo_Esterno(stanza.posto.percorso), _("una partita è in corso")})};
        }
        if (messaggio.tipo != "assenti" || stanza.ruolo == Ruolo::spettatore) {
            throw Stanza_Chiusa{
                Riempi(_("stanza %s: l'ospite ha risposto ciò che non si aspettava"),
                       {stanza.posto.nome})};
        }
        const std::vector<std::string>& assenti = messaggio.campi;
        std::vector<std::string> suoi;
        for (const std::string& nome : assenti) {
            if (std::find(propri.begin(), propri.end(), nome) != propri.end()) {
                suoi.push_back(nome);
            }
        }
        if (!suoi.empty()) {
            for (const std::string& nome : suoi) {
                console.uscita << "\n\n"
                               << Riempi(_("%s torna nella partita, a questo terminale."), nome);
            }
            Al_Ospite(stanza, {"riprendo", suoi});
            continue;
        }
        if (assenti.size() == 1) {
            console.uscita << "\n\n"
                           << Riempi(_("%s torna nella partita, a questo terminale."), assenti[0]);
            Al_Ospite(stanza, {"riprendo", assenti});
            continue;
        }
        std::string elenco;
        for (const std::string& nome : assenti) {
            elenco += (elenco.empty() ? "" : " ") + nome;
        }
        for (;;) {
            console.uscita << "\n\n"
                           << Riempi(_("Non sono più collegati: %s."), elenco) << "\n"
                           << _("Chi gioca a questo terminale? (i nomi, separati da spazi): ");
            std::vector<std::string> presi;
            const std::string errore = Errore_Ritorno(Parole_Della_Riga(console), assenti, presi);
            if (errore.empty()) {
                Al_Ospite(stanza, {"riprendo", presi});
                break;
            }
            console.uscita << "\n\n"
                           << errore << " " << _("Premere INVIO per reinserire i nomi...");
            Attendi_Invio(console);
        }
    }
}

void Atrio_Invitato(Stanza& stanza, Console& console)
{
    if (!stanza.seminata && stanza.in_corso) {
        console.uscita << "\nMARONDA\n\n" << Riempi(_("Nella stanza %s."), stanza.posto.nome);
        Entra_In_Corso(stanza, console);
    }
    if (!stanza.seminata) {
        console.uscita << "\nMARONDA\n\n" << Riempi(_("Nella stanza %s."), stanza.posto.nome);
        if (stanza.ruolo == Ruolo::invitato) {
            Eco_Terminale(true);
            const int quanti = Chiedi_Quanti(stanza, console, 1, MAX_GIOCATORI);
            Chiedi_Nomi_Stanza(stanza, console, quanti);
            Attendi_Invio(console);  // the rest of the last answer's line
            Eco_Terminale(false);    // the start is the host's: a line typed now is nobody's
        }
        console.uscita << "\n\n" << _("Si attende che l'ospite inizi la partita...");
    } else {
        console.uscita << "\n" << _("Si attende che l'ospite inizi la partita...");
    }
    for (;;) {
        if (Attendi_Stanza(stanza, console, true)) {
            Attendi_Invio(console);  // the start is the host's
            continue;
        }
        const Messaggio messaggio = Prossimo_Messaggio(stanza);
        if (messaggio.tipo == "si" || messaggio.tipo == "preso" || messaggio.tipo == "pieno") {
            continue;  // a name's answer that came after the start
        }
        if (messaggio.tipo != "inizia" || !Leggi_Inizio(stanza, messaggio)) {
            throw Stanza_Chiusa{
                Riempi(_("stanza %s: l'ospite ha risposto ciò che non si aspettava"),
                       {stanza.posto.nome})};
        }
        return;
    }
}

}  // namespace

std::string Come_Entrare(const std::string& stanza)
{
    // This machine's name, for the ssh line; shown safe, as any outside value.
    char nome[256] = {};
    const std::string macchina = gethostname(nome, sizeof nome - 1) == 0 && nome[0] != '\0'
                                     ? Testo_Esterno(nome)
                                     : std::string(_("QUESTO_COMPUTER"));
    return Riempi(_("Stanza %s aperta. Per entrare da questo computer: maronda --join=%s"),
                  {stanza, stanza}) +
           "\n" +
           Riempi(_("da un altro: ssh -t %s maronda --join=%s; per guardare: maronda --watch=%s"),
                  {macchina, stanza, stanza});
}

int Giocatori_Della_Stanza(const Stanza& stanza, giocatore* giocatori)
{
    const int numero = static_cast<int>(stanza.voci.size());
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        giocatori[i] = giocatore{};
        giocatori[i].colore = TABELLA_COLORI[i].nome;
        if (i < numero) {
            giocatori[i].nome = stanza.voci[static_cast<std::size_t>(i)].nome;
            giocatori[i].computer =
                stanza.voci[static_cast<std::size_t>(i)].terminale == TERMINALE_COMPUTER;
        }
    }
    Ordine_Alfabetico(giocatori, numero);
    return numero;
}

Messaggio Messaggio_Inizio(const Stanza& stanza)
{
    Messaggio inizia{"inizia",
                     {std::to_string(stanza.seme), stanza.veloce ? "1" : "0",
                      std::to_string(stanza.voci.size())}};
    for (const Voce_Stanza& voce : stanza.voci) {
        inizia.campi.push_back(voce.nome);
        inizia.campi.push_back(
            voce.terminale == TERMINALE_COMPUTER ? "pc" : std::to_string(voce.terminale));
    }
    return inizia;
}

bool Leggi_Inizio(Stanza& stanza, const Messaggio& inizia)
{
    const std::optional<std::uint64_t> seme = Leggi_Seme(inizia.campi[0]);
    const std::string& veloce = inizia.campi[1];
    const std::string& numero = inizia.campi[2];
    if (!seme || (veloce != "0" && veloce != "1") || numero.size() != 1 || numero[0] < '2' ||
        numero[0] > '6' ||
        inizia.campi.size() != 3 + 2 * static_cast<std::size_t>(numero[0] - '0')) {
        return false;
    }
    std::vector<Voce_Stanza> voci;
    for (std::size_t i = 3; i < inizia.campi.size(); i += 2) {
        const std::string& nome = inizia.campi[i];
        const std::string& terminale = inizia.campi[i + 1];
        if (!Nome_Valido(nome) || std::any_of(voci.begin(), voci.end(), [&](const Voce_Stanza& v) {
                return Stesso_Nome(v.nome, nome);
            })) {
            return false;
        }
        Voce_Stanza voce{nome, TERMINALE_COMPUTER};
        if (terminale != "pc") {
            const std::optional<std::uint64_t> numero_terminale = Leggi_Seme(terminale);
            if (!numero_terminale || *numero_terminale > 1000000) {
                return false;
            }
            voce.terminale = static_cast<int>(*numero_terminale);
        }
        voci.push_back(voce);
    }
    stanza.voci = voci;
    if (!stanza.seminata) {
        stanza.seme = *seme;  // the first game's: the others go on with the same dice
    }
    stanza.veloce = veloce == "1";
    stanza.in_corso = true;
    return true;
}

void Rientra_In_Corso(Stanza& stanza, Console& console, const std::vector<std::string>& propri)
{
    Entra_In_Corso(stanza, console, propri);
}

int Atrio(Stanza& stanza, Console& console, giocatore* giocatori)
{
    // The host's lobby is its text; a joiner's is while it answers (see
    // Atrio_Invitato). In the game the echo is the game's.
    Eco_Terminale(stanza.ruolo == Ruolo::ospite);
    if (stanza.ruolo == Ruolo::ospite) {
        Atrio_Ospite(stanza, console);
    } else {
        Atrio_Invitato(stanza, console);
    }
    Eco_Terminale(false);
    if (stanza.al_via) {
        stanza.al_via(stanza.seme, stanza.veloce, !stanza.seminata);
    }
    stanza.seminata = true;
    const int numero = Giocatori_Della_Stanza(stanza, giocatori);
    Prepara_Postazioni(stanza);
    if (stanza.ruolo == Ruolo::ospite) {
        Segna_Inizio(stanza);
    }
    return numero;
}
