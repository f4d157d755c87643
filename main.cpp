// Maronda: a race board game for two to six players at one terminal.
#include "Maronda.h"
#include "schermo/interruzione.h"

int main()
{
    Prepara_Interruzioni();
    Console console = Console_Standard();
    Dadi dadi = Dadi_Standard();
    return Gioca(console, dadi);
}
