#include "stanza/salvata.h"

#include <algorithm>
#include <cstddef>

#include "stanza/postazioni.h"
#include "stanza/ritorno.h"

std::vector<Voce_Salvata> Voci_Salvate(const std::vector<Voce_Stanza>& voci)
{
    std::vector<Voce_Salvata> salvate;
    salvate.reserve(voci.size());
    for (const Voce_Stanza& voce : voci) {
        salvate.push_back({voce.nome, voce.terminale == TERMINALE_COMPUTER
                                          ? TERMINALE_SALVATO_COMPUTER
                                          : voce.terminale});
    }
    return salvate;
}

void Riprendi_Stanza(Stanza& stanza, const Stanza_Salvata& salvata)
{
    stanza.voci.clear();
    int ultimo = 0;
    for (const Voce_Salvata& voce : salvata.voci) {
        stanza.voci.push_back({voce.nome, voce.terminale == TERMINALE_SALVATO_COMPUTER
                                              ? TERMINALE_COMPUTER
                                              : voce.terminale});
        ultimo = std::max(ultimo, voce.terminale);
    }
    // A terminal that comes now never takes the number of one in the save.
    stanza.prossimo_numero = ultimo + 1;
    stanza.seme = salvata.partita.generatore->seme.value_or(0);
    stanza.seminata = true;
    stanza.veloce = salvata.partita.vista.veloce;
    stanza.in_corso = true;
    Prepara_Postazioni(stanza);
    stanza.attese = salvata.attese;
    for (std::size_t i = 0; i < stanza.voci.size(); ++i) {
        if (stanza.voci[i].terminale > 0) {
            Segna_Andato(stanza, i);
        }
    }
    // A terminal that comes back starts where the host does: the saved turn,
    // with the dice and the count of waits of the save.
    Parti_Da(stanza, salvata.partita, stanza.attese);
}
