/*
 * Reads a terminal's size from the kernel and builds the warning for a board that does not fit it.
 * A size that cannot be read comes back as zeros, which the warning takes as unknown and answers
 * with an empty string.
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

std::string Avviso_Dimensioni(Dimensioni terminale, bool compatto)
{
    const Dimensioni richieste = compatto ? Dimensioni{LARGHEZZA_COMPATTO, ALTEZZA_COMPATTO}
                                          : Dimensioni{LARGHEZZA_PERCORSO, ALTEZZA_PERCORSO};
    // A terminal can also report zeros without an error, so a zero on either side counts as
    // unknown.
    const bool ignote = terminale.colonne <= 0 || terminale.righe <= 0;
    // Both sides must fit: 104 by 87 still warns for the full board.
    if (ignote || (terminale.colonne >= richieste.colonne && terminale.righe >= richieste.righe)) {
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
