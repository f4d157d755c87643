// The seats, and the waits of a turn as the rules ask for them.
#include "turno/postazione.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "turno/turno.h"

namespace {

// Each kind of wait, in the order of Attesa: its name, whether fast turns
// keep it, and how long the computer lets it stand.
struct Voce_Attesa {
    Attesa attesa;
    const char* nome;
    bool veloce;  // kept in fast turns too
    int pausa;    // milliseconds
};

constexpr Voce_Attesa ATTESE[] = {
    {Attesa::lancio, "lancio", true, 700},      {Attesa::sposta, "sposta", false, 500},
    {Attesa::fermo, "fermo", false, 500},       {Attesa::bonus, "bonus", false, 500},
    {Attesa::occupata, "occupata", false, 500}, {Attesa::arrivo, "arrivo", false, 500},
    {Attesa::rimbalzo, "rimbalzo", false, 500}, {Attesa::prossimo, "prossimo", false, 500},
    {Attesa::vittoria, "vittoria", true, 700},  {Attesa::continua, "continua", true, 500},
};

// Runs at compile time for the static_assert below. Each entry must sit at the index equal to its
// enum value: arrivo, the sixth enumerator, has value 5 and so must be ATTESE[5].
constexpr bool In_Ordine()
{
    for (std::size_t i = 0; i < std::size(ATTESE); ++i) {
        if (static_cast<std::size_t>(ATTESE[i].attesa) != i) {
            return false;
        }
    }
    // Catches a table that is too short or too long: continua has value 9, so ten entries are
    // expected. This count relies on continua staying the last enumerator.
    return std::size(ATTESE) == static_cast<std::size_t>(Attesa::continua) + 1;
}
static_assert(In_Ordine(), "one entry for each kind of wait, in its order");

const Voce_Attesa& Voce(Attesa attesa)
{
    // Indexes without a bounds check, relying on the order asserted above and on attesa being a
    // declared enumerator.
    return ATTESE[static_cast<std::size_t>(attesa)];
}

}  // namespace

bool Attesa_Tenuta(bool veloce, Attesa attesa)
{
    return !veloce || Voce(attesa).veloce;
}

int Pausa_Di(Attesa attesa)
{
    return Voce(attesa).pausa;
}

const char* Nome_Attesa(Attesa attesa)
{
    return Voce(attesa).nome;
}

const Postazione& Postazione_Tastiera()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference.
    static const Postazione tastiera{
        [](Console& console, Attesa /*attesa*/) { return Attendi_Invio_O_Domanda(console); }};
    return tastiera;
}

const Postazione& Postazione_Computer()
{
    static const Postazione computer{[](Console& console, Attesa attesa) {
        Pausa(console, Pausa_Di(attesa));
        // False ends the loop in Attendi_Giocatore after one pause, so this seat never opens the
        // rules.
        return false;
    }};
    return computer;
}

namespace {

const Postazione& Postazione_Di(const Partita& partita, int corrente)
{
    // Tested first because calling an empty std::function throws. The chosen seat is returned by
    // reference and must outlive the wait.
    return partita.postazioni ? partita.postazioni(partita.giocatori[corrente])
                              : Postazione_Tastiera();
}

}  // namespace

void Richiesta(Partita& partita, Attesa attesa, const std::string& richiesta)
{
    if (Attesa_Tenuta(partita.veloce, attesa)) {
        partita.console.uscita << richiesta;
    }
}

// Expects the prompt to be on the screen already; richiesta runs only to write it again after the
// rules.
void Attendi_Giocatore(Partita& partita, int corrente, Attesa attesa,
                       const std::function<void()>& richiesta)
{
    if (!Attesa_Tenuta(partita.veloce, attesa)) {
        return;
    }
    const Postazione& postazione = Postazione_Di(partita, corrente);
    Console& console = partita.console;
    while (postazione.rispondi(console, attesa)) {
        // Taken before the rules replace the screen. Each further "?" goes round the loop and
        // takes it afresh.
        std::optional<std::string> schermata = Schermata_Corrente(console);
        if (schermata && !schermata->empty() && schermata->back() == '\n') {
            // The ENTER after "?", echoed: the screen the player was at ends
            // with the prompt, never with a line end.
            schermata->pop_back();
        }
        Schermata_Aiuto(console, partita.disegno, partita.giocatori, partita.numero_giocatori,
                        corrente, partita.contato);
        if (postazione.dopo_le_regole) {
            postazione.dopo_le_regole(console);
        } else {
            Attendi_Invio(console);
        }
        if (schermata) {
            Riscrivi_Schermata(console, *schermata);
        } else {
            // With no saved screen to restore, only the prompt comes back.
            richiesta();
        }
    }
}

void Attendi_Giocatore(Partita& partita, int corrente, Attesa attesa, const std::string& richiesta,
                       Poi poi)
{
    // Checked here too, so that a wait dropped in fast turns also skips the clearing below and
    // leaves the screen as it is.
    if (!Attesa_Tenuta(partita.veloce, attesa)) {
        return;
    }
    // The lambda selects the overload above, which calls it only before returning, so capturing by
    // reference is enough.
    Attendi_Giocatore(partita, corrente, attesa,
                      [&partita, &richiesta] { partita.console.uscita << richiesta; });
    if (poi == Poi::pulisci) {
        Pulisci_Schermo(partita.console);
    }
}

void Chiedi_Al_Giocatore(Partita& partita, int corrente, Attesa attesa,
                         const std::string& richiesta, Poi poi)
{
    Richiesta(partita, attesa, richiesta);
    Attendi_Giocatore(partita, corrente, attesa, richiesta, poi);
}
