// A wait in a room: the keyboard and the room at once.
#include <functional>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>

#include <unistd.h>

#include "stanza/invitato.h"
#include "stanza/ospite.h"
#include "stanza/stanza.h"
#include "terminale/console.h"
#include "terminale/eco.h"
#include "terminale/interruzione.h"

namespace {

// Waits once on the room and the keyboard, open to a resize and to the
// return after Ctrl-Z as a wait for a key is: either paints the screen again.
bool Attendi_Una_Volta(Stanza& stanza, Console& console, bool tastiera)
{
    Attesa_Tasti(true);
    const bool prima = Ridimensionato();
    const int limite = prima ? 0 : -1;
    bool tasti = false;
    try {
        tasti = stanza.ruolo == Ruolo::ospite ? Servi_Ospite(stanza, limite, tastiera)
                                              : Ascolta_Ospite(stanza, limite, tastiera);
    } catch (...) {
        Attesa_Tasti(false);
        throw;
    }
    Attesa_Tasti(false);
    if (prima || Ridimensionato()) {
        if (const std::optional<std::string> schermata = Schermata_Corrente(console)) {
            Riscrivi_Schermata(console, *schermata);
        }
    }
    return tasti;
}

}  // namespace

bool Attendi_Stanza(Stanza& stanza, Console& console, bool tastiera)
{
    Scarica(console.uscita);
    for (;;) {
        // Keys read ahead are there at once, and so is what the host has sent.
        if (tastiera && console.ingresso.rdbuf()->in_avail() > 0) {
            return true;
        }
        if (stanza.ruolo != Ruolo::ospite && !stanza.coda.empty()) {
            return false;
        }
        if (Attendi_Una_Volta(stanza, console, tastiera)) {
            return true;
        }
        if (stanza.ruolo == Ruolo::ospite && stanza.cambiata) {
            stanza.cambiata = false;
            return false;
        }
    }
}

void Attendi_Tastiera(Stanza& stanza, Console& console, const std::function<void()>& intanto)
{
    Scarica(console.uscita);
    while (console.ingresso.rdbuf()->in_avail() <= 0 && !Attendi_Una_Volta(stanza, console, true)) {
        if (intanto) {
            intanto();
        }
    }
    std::string riga;
    Attendi_Invio_O_Domanda(console, riga);
    Eco_Della_Attesa(console, riga, true);  // the rules are this terminal's own
}

void Riga_Ospite(const std::string& riga)
{
    // On the host's terminal, on a line of its own under the screen rather
    // than after the prompt the cursor stands at.
    const bool terminale = isatty(STDERR_FILENO) != 0;
    std::cerr << (terminale && !Uscita_A_Capo() ? "\n" : "") << "maronda: " << riga << "\n"
              << std::flush;
    if (terminale) {
        Segna_A_Capo();
    }
}
