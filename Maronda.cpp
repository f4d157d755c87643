#include "Maronda.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lingua.h"
#include "terminale/interruzione.h"
#include "terminale/sfondo.h"
#include "turno/turno.h"

int Numero_Giocatori(const std::string& risposta)
{
    // The length test comes first, so "10" or an empty answer gives 0 instead of being judged by
    // its first character; "4" gives '4' - '0' = 4.
    if (risposta.size() == 1 && risposta[0] >= '2' && risposta[0] <= '6') {
        return risposta[0] - '0';
    }
    return 0;
}

void Ordine_Alfabetico(giocatore* giocatori, int n)
{
    // std::string compares bytes as unsigned values, so Èlia follows every
    // name that begins with an ASCII character.
    for (int i = 0; i < n; ++i) {
        // After pass i, slot i holds the smallest name left. With bruno, Zoe, Anna the first pass
        // ends as Anna, bruno, Zoe and the second as Anna, Zoe, bruno, since capitals sort before
        // small letters.
        for (int j = i + 1; j < n; ++j) {
            if (giocatori[i].nome > giocatori[j].nome) {
                giocatore temporaneo = giocatori[j];
                giocatori[j] = giocatori[i];
                giocatori[i] = temporaneo;
            }
        }
    }
}

namespace {

// N_ marks the text for translation; the lookup happens at each use, through _().
const char* const RISPOSTA_NON_VALIDA =
    N_("La risposta inserita non è valida. Premere INVIO per reinserirla...");

int Chiedi_Numero_Persone(Console& console, int computer)
{
    std::ostream& uscita = console.uscita;
    const int minimo = Minimo_Persone(computer);
    const int massimo = Massimo_Persone(computer);
    for (;;) {
        uscita << "\nMARONDA";
        Fine_Riga(uscita);
        uscita << "\n\n" << _("Impostazioni generali del gioco: ");
        if (minimo == massimo) {
            return minimo;  // nothing to choose
        }
        uscita << "\n\n" << Riempi(_("Quante persone giocano? (da %d a %d): "), minimo, massimo);
        if (const std::optional<int> numero = Numero_Persone(Leggi_Parola(console), computer)) {
            return *numero;
        }
        uscita << "\n\n" << _(RISPOSTA_NON_VALIDA);
        Doppia_Attesa(console);
        Pulisci_Schermo(console);
    }
}

int Chiedi_Numero_Giocatori(Console& console)
{
    std::ostream& uscita = console.uscita;
    for (;;) {
        uscita << "\nMARONDA";
        Fine_Riga(uscita);
        uscita << "\n\n"
               << _("Impostazioni generali del gioco: ") << "\n\n"
               << _("Quanti giocatori vogliono giocare? (MIN: 2, MAX: 6): ");
        const int numero = Numero_Giocatori(Leggi_Parola(console));
        if (numero != 0) {
            return numero;
        }
        uscita << "\n\n" << _(RISPOSTA_NON_VALIDA);
        Doppia_Attesa(console);
        // Clearing lets the title and question be drawn afresh; the names dialogue doesn't clear,
        // so names already given stay in view.
        Pulisci_Schermo(console);
    }
}

bool Nome_Esistente(const giocatore* giocatori, int numero_giocatori, const std::string& nome)
{
    for (int i = 0; i < numero_giocatori; ++i) {
        if (Stesso_Nome(giocatori[i].nome, nome)) {
            return true;
        }
    }
    return false;
}

void Chiedi_Nomi(Console& console, giocatore* giocatori, int numero_giocatori)
{
    std::ostream& uscita = console.uscita;
    for (int k = 1; k <= numero_giocatori; ++k) {
        for (;;) {
            // The colour comes before the player types, so the name is echoed in it.
            uscita << "\n"
                   << Riempi(_("Inserisci nome giocatore %d: "), k)
                   << TABELLA_COLORI[k - 1].sequenza;
            // Written again past the output after Ctrl-Z and fg: as the output shows it.
            Colore_In_Attesa(Tinta_Mostrata(TABELLA_COLORI[k - 1].sequenza, console.tavolozza));
            std::string candidato = Leggi_Parola(console);
            Colore_In_Attesa(nullptr);
            uscita << RESET;
            if (!Nome_Valido(candidato)) {
                uscita << "\n\n"
                       << _("Nome non valido: usare al massimo 64 caratteri stampabili. "
                            "Premere INVIO per inserirne uno diverso...");
            } else if (Nome_Esistente(giocatori, numero_giocatori, candidato)) {
                // Names not given yet are empty, and no word is.
                uscita << "\n\n"
                       << _("Nome già esistente. Premere INVIO per inserirne uno diverso...");
            } else {
                giocatori[k - 1].nome = std::move(candidato);
                break;
            }
            Doppia_Attesa(console);
            Fine_Riga(uscita);
        }
    }
}

// The players of the computer after the `persone` typed: their records, and
// a line for each, as a name prompt in its colour with the name given.
void Nomina_Computer(Console& console, giocatore* giocatori, int persone, int computer)
{
    const std::vector<std::string> nomi = Nomi_Del_Computer(giocatori, persone, computer);
    for (int i = 0; i < computer; ++i) {
        const int k = persone + i + 1;
        giocatori[k - 1].nome = nomi[static_cast<std::size_t>(i)];
        giocatori[k - 1].computer = true;
        console.uscita << "\n"
                       << Riempi(_("Giocatore %d: "), k) << TABELLA_COLORI[k - 1].sequenza
                       << giocatori[k - 1].nome << RESET;
    }
}

// The computer's mark on a name of its list, and the list itself.
// TRANSLATORS: a name of a player that the computer plays: %s is the name,
// and the rest the mark that tells it apart wherever it is written and that
// a screen reader says. No blanks: a name is one word.
const char* const MARCHIO_COMPUTER = N_("%s(PC)");
// TRANSLATORS: the names given to the players that the computer plays, in
// the order they are given, parted by blanks; a name is one word, of at most
// 58 characters. Give at least twelve.
const char* const NOMI_COMPUTER = N_("Aldo Bice Ciro Dora Ezio Fede Gino Ines Lino Mara Nino Olga");

bool Con_Spazi(const std::string& nome)
{
    return nome.find_first_of(" \t\n\v\f\r") != std::string::npos;
}

}  // namespace

std::optional<int> Numero_Persone(const std::string& risposta, int computer)
{
    if (risposta.size() == 1 && risposta[0] >= '0' + Minimo_Persone(computer) &&
        risposta[0] <= '0' + Massimo_Persone(computer)) {
        return risposta[0] - '0';
    }
    return std::nullopt;
}

int Minimo_Persone(int computer)
{
    return computer >= 2 ? 0 : 2 - computer;
}

int Massimo_Persone(int computer)
{
    return MAX_GIOCATORI - computer;
}

std::vector<std::string> Nomi_Del_Computer(const giocatore* giocatori, int numero, int quanti)
{
    std::vector<std::string> nomi;
    const auto libero = [&](const std::string& nome) {
        if (!Nome_Valido(nome) || Con_Spazi(nome) || Nome_Esistente(giocatori, numero, nome)) {
            return false;
        }
        for (const std::string& dato : nomi) {
            if (Stesso_Nome(dato, nome)) {
                return false;
            }
        }
        return true;
    };
    std::istringstream elenco{std::string(_(NOMI_COMPUTER))};
    std::string parola;
    while (static_cast<int>(nomi.size()) < quanti && elenco >> parola) {
        const std::string nome = Riempi(_(MARCHIO_COMPUTER), parola);
        if (libero(nome)) {
            nomi.push_back(nome);
        }
    }
    // A list run out, or a mark that makes no name: numbers, with the mark as
    // the game has it.
    for (int n = 1; static_cast<int>(nomi.size()) < quanti; ++n) {
        const std::string nome = Riempi(MARCHIO_COMPUTER, "PC" + std::to_string(n));
        if (libero(nome)) {
            nomi.push_back(nome);
        }
    }
    return nomi;
}

const Postazione& Postazione_Di(const giocatore& giocatore)
{
    return giocatore.computer ? Postazione_Computer() : Postazione_Tastiera();
}

int Imposta_Partita(Console& console, giocatore* giocatori, int computer)
{
    const int persone =
        computer > 0 ? Chiedi_Numero_Persone(console, computer) : Chiedi_Numero_Giocatori(console);

    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        giocatori[i] = giocatore{};
        giocatori[i].colore = TABELLA_COLORI[i].nome;
    }
    Fine_Riga(console.uscita);
    Chiedi_Nomi(console, giocatori, persone);
    Nomina_Computer(console, giocatori, persone, computer);

    console.uscita << "\n\n\n"
                   << _("NOTA: L'ordine di partenza nel gioco segue l'ordine alfabetico dei "
                        "nomi inseriti.");
    if (persone > 0) {
        console.uscita << "\n\n\n" << _("Premere INVIO per iniziare il gioco...");
        Doppia_Attesa(console);
    } else {
        // Nobody to press it: the note stands as long as a roll's would.
        Pausa(console, Pausa_Di(Attesa::lancio));
    }
    const int numero_giocatori = persone + computer;
    Ordine_Alfabetico(giocatori, numero_giocatori);
    return numero_giocatori;
}

Scelta Nuova_Partita(Console& console, Dadi& dadi)
{
    Memoria nessuna;
    return Nuova_Partita(console, dadi, nessuna);
}

Scelta Nuova_Partita(Console& console, Dadi& dadi, Memoria& memoria)
{
    Stato_Partita stato;
    const bool ripresa = memoria.ripresa.has_value();
    if (ripresa) {
        stato = *memoria.ripresa;
        memoria.ripresa.reset();
    } else if (memoria.imposta) {
        stato.numero_giocatori = memoria.imposta(console, stato.giocatori.data());
    } else {
        stato.numero_giocatori = Imposta_Partita(console, stato.giocatori.data(), memoria.computer);
    }
    const Scelta_Postazioni postazioni =
        memoria.postazioni ? memoria.postazioni : Scelta_Postazioni(Postazione_Di);
    const std::optional<Fine_Partita> fine =
        Lancia_Dadi(console, dadi, stato, memoria.fine_del_turno, memoria.vista, memoria.veloce,
                    ripresa, memoria.partita_finita, memoria.dopo_il_lancio, postazioni);
    if (!fine) {
        return Scelta::esci;  // the game loop stopped by its own test: nothing to choose
    }
    return memoria.menu ? memoria.menu(console, Testo_Iniziale(*fine))
                        : Menu_Fine_Partita(console, Testo_Iniziale(*fine));
}

Scelta Menu_Fine_Partita(Console& console, const std::string& testo_iniziale)
{
    for (;;) {
        // Clearing at the top of each round also wipes the previous error message.
        Pulisci_Schermo(console);
        console.uscita << testo_iniziale << _("1) Iniziare una nuova partita") << "\n"
                       << _("2) Uscire dal gioco") << "\n\n\n"
                       << _("Inserire una risposta: ");
        const std::string risposta = Leggi_Parola(console);
        if (risposta == "1") {
            Pulisci_Schermo(console);
            return Scelta::nuova_partita;
        }
        if (risposta == "2") {
            return Scelta::esci;
        }
        console.uscita << "\n\n" << _(RISPOSTA_NON_VALIDA);
        Doppia_Attesa(console);
    }
}

std::string Testo_Iniziale(const Fine_Partita& fine)
{
    std::string testo = "\n\n";
    switch (fine.esito) {
    // A victory adds no line of its own, so the heading follows the two opening line ends
    // directly.
    case Esito::vittoria:
        break;
    case Esito::game_over:
        testo += _("GAME OVER, le pedine non possono più essere liberate!");
        testo += "\n\n\n";
        break;
    }
    return testo + _("OPERAZIONI POSSIBILI:") + "\n\n\n";
}

int Gioca(Console& console, Dadi& dadi)
{
    Memoria nessuna;
    return Gioca(console, dadi, nessuna);
}

int Gioca(Console& console, Dadi& dadi, Memoria& memoria)
{
    // The try encloses the whole loop, so input ending in set-up, play or menu lands in one place.
    // An `errore` of 0 is a plain end of input and falls through to status 0.
    try {
        // Each new game starts afresh from here, so the stack does not grow with them.
        while (Nuova_Partita(console, dadi, memoria) == Scelta::nuova_partita) {
        }
    } catch (const Fine_Input& fine) {
        // The reset and the closing line end are already written; they reach
        // the terminal before a failed read is reported.
        if (fine.errore != 0) {
            Scarica(console.uscita);
            throw;
        }
    }
    Scarica(console.uscita);
    return 0;
}
