#include "terminale/terminale.h"

#include <sys/ioctl.h>
#include <unistd.h>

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
    const bool ignote = terminale.colonne <= 0 || terminale.righe <= 0;
    if (ignote || (terminale.colonne >= richieste.colonne && terminale.righe >= richieste.righe)) {
        return "";
    }
    return "maronda: il percorso richiede " + std::to_string(richieste.colonne) + " colonne e " +
           std::to_string(richieste.righe) + " righe, ma il terminale ne ha " +
           std::to_string(terminale.colonne) + " e " + std::to_string(terminale.righe) +
           (compatto ? ": allargare la finestra o usare --plain.\n"
                     : ": allargare la finestra o usare --compact.\n");
}
