/*
 * Reads a terminal's size and compares it with what the full and compact boards need. The size
 * read by the first function is passed by value to the others, which keep no state and only return
 * a verdict or a text, printing nothing.
 */
#include "terminale/terminale.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "lingua.h"

Dimensioni Dimensioni_Terminale(int fd)
{
    winsize dimensioni{};
    if (isatty(fd) == 0 || ioctl(fd, TIOCGWINSZ, &dimensioni) != 0) {
        return {};
    }
    return {dimensioni.ws_col, dimensioni.ws_row};
}

namespace {

// Both sides must fit, bounds included: 120x40 holds the 80x24 board but not the 104x88 one, for
// want of rows.
bool Sta_In(Dimensioni terminale, Dimensioni richieste)
{
    return terminale.colonne >= richieste.colonne && terminale.righe >= richieste.righe;
}

}  // namespace

bool Terminale_Da_Compatto(Dimensioni terminale)
{
    // An unknown size, zeros, already fails the first test.
    return Sta_In(terminale, {LARGHEZZA_COMPATTO, ALTEZZA_COMPATTO}) &&
           !Sta_In(terminale, {LARGHEZZA_PERCORSO, ALTEZZA_PERCORSO});
}

// Does not check the size itself, so Terminale_Da_Compatto has to be asked first.
std::string Avviso_Compatto(Dimensioni terminale)
{
    // TRANSLATORS: at most 80 columns once filled, with four digits a number.
    return "maronda: " +
           Riempi(_("terminale di %dx%d: percorso compatto (--full per quello intero)."),
                  terminale.colonne, terminale.righe) +
           "\n";
}

std::string Avviso_Dimensioni(Dimensioni terminale, bool compatto)
{
    const Dimensioni richieste = compatto ? Dimensioni{LARGHEZZA_COMPATTO, ALTEZZA_COMPATTO}
                                          : Dimensioni{LARGHEZZA_PERCORSO, ALTEZZA_PERCORSO};
    // A terminal can answer with zeros; without this test they would count as too small and bring
    // a warning.
    const bool ignote = terminale.colonne <= 0 || terminale.righe <= 0;
    if (ignote || Sta_In(terminale, richieste)) {
        return "";
    }
    return "maronda: " +
           Riempi(compatto ? _("il percorso richiede %d colonne e %d righe, ma il terminale ne ha "
                               "%d e %d: allargare la finestra o usare --plain.")
                           : _("il percorso richiede %d colonne e %d righe, ma il terminale ne ha "
                               "%d e %d: allargare la finestra o usare --compact."),
                  richieste.colonne, richieste.righe, terminale.colonne, terminale.righe) +
           "\n";
}
