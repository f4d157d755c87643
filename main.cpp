// Maronda: a race board game for two to six players at one terminal.
#include <cstring>
#include <iostream>

#include <unistd.h>

#include "Maronda.h"
#include "schermo/interruzione.h"
#include "schermo/terminale.h"

int main()
{
    Prepara_Interruzioni();
    Console console = Console_Standard();
    // Said once, before the title: on a narrow terminal every board line wraps.
    std::cerr << Avviso_Larghezza(Colonne_Terminale(STDOUT_FILENO));
    Dadi dadi = Dadi_Standard();
    try {
        return Gioca(console, dadi);
    } catch (const Uscita_Fallita& fallita) {
        std::cerr << "maronda: impossibile scrivere sull'uscita standard: "
                  << std::strerror(fallita.errore) << "\n";
        return 1;
    }
}
