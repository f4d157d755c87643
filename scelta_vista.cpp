/*
 * Settles two views at once: the one to save, from the options and the resumed game alone, and the
 * one to show, which the environment and the window may alter.
 */
#include "scelta_vista.h"

Vista_Scelta Scegli_Vista(const Opzioni& opzioni, const Ambiente_Vista& ambiente,
                          const Vista_Salvata* ripresa)
{
    const Vista_Salvata prima = ripresa != nullptr ? *ripresa : Vista_Salvata{};
    Vista_Scelta scelta;
    scelta.salvata.forma = opzioni.forma.value_or(prima.forma);
    scelta.salvata.senza_colori = !opzioni.colori.value_or(!prima.senza_colori);
    scelta.salvata.veloce = opzioni.veloce.value_or(prima.veloce);

    scelta.mostrato.forma = scelta.salvata.forma;
    // Only a full board that no option asked for gives way to the window; salvata.forma stays
    // full.
    scelta.compatto_per_dimensioni = !opzioni.forma &&
                                     scelta.salvata.forma == Aspetto::Forma::completo &&
                                     Terminale_Da_Compatto(ambiente.terminale);
    if (scelta.compatto_per_dimensioni) {
        scelta.mostrato.forma = Aspetto::Forma::compatto;
    }
    // With --color, NO_COLOR is never consulted; without it, either the save or NO_COLOR is enough
    // to turn colours off.
    const bool colori_chiesti = opzioni.colori.value_or(!prima.senza_colori && !ambiente.no_color);
    scelta.mostrato.colori = colori_chiesti && !ambiente.term_senza_colori;
    scelta.veloce = scelta.salvata.veloce;
    return scelta;
}
