// A wait in a room: the keyboard and the room at once.
#include <iostream>
#include <streambuf>

#include "stanza/invitato.h"
#include "stanza/ospite.h"
#include "stanza/stanza.h"
#include "terminale/console.h"

bool Attendi_Stanza(Stanza& stanza, Console& console, bool tastiera)
{
    Scarica(console.uscita);
    for (;;) {
        // Keys read ahead are there at once, and so is what the host has sent.
        if (tastiera && console.ingresso.rdbuf()->in_avail() > 0) {
            return true;
        }
        if (stanza.ruolo == Ruolo::ospite) {
            const bool tasti = Servi_Ospite(stanza, -1, tastiera);
            if (tasti) {
                return true;
            }
            if (stanza.cambiata) {
                stanza.cambiata = false;
                return false;
            }
        } else {
            if (!stanza.coda.empty()) {
                return false;
            }
            if (Ascolta_Ospite(stanza, -1, tastiera)) {
                return true;
            }
        }
    }
}

void Riga_Ospite(const std::string& riga)
{
    std::cerr << "maronda: " << riga << "\n" << std::flush;
}
