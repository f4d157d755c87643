/*
 * Finds a colour name's position in TABELLA_COLORI, or -1 if absent.
 */
#include "giocatore.h"

int Indice_Colore(const std::string& colore)
{
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        if (colore == TABELLA_COLORI[i].nome) {
            return i;
        }
    }
    return -1;
}
