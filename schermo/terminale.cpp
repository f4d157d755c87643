/*
 * Measures the terminal's width and words the warning for one narrower than the board.
 */
#include "schermo/terminale.h"

#include <sys/ioctl.h>
#include <unistd.h>

int Colonne_Terminale(int fd)
{
    winsize dimensioni{};
    if (isatty(fd) == 0 || ioctl(fd, TIOCGWINSZ, &dimensioni) != 0) {
        return 0;
    }
    return dimensioni.ws_col;
}

std::string Avviso_Larghezza(int colonne)
{
    // Zero means an unknown width, so it gives no warning; 103 columns does, 104 does not.
    if (colonne <= 0 || colonne >= LARGHEZZA_PERCORSO) {
        return "";
    }
    return "maronda: il percorso richiede " + std::to_string(LARGHEZZA_PERCORSO) +
           " colonne, ma il terminale ne ha " + std::to_string(colonne) +
           ": allargare la finestra.\n";
}
