// The saves a seeded game writes, worked out in-process: the set-up from the
// keys given, then the game on ENTER alone, with the generator that --seed
// gives and the save's own text for every turn that does not end the game,
// and with `dopo_ogni_lancio` for every roll too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Maronda.h"
#include "salvataggio/formato.h"
#include "supporto/finto.h"
#include "turno/dadi.h"
#include "turno/turno.h"

namespace finto {

inline std::vector<std::string> Salvataggi_Di(std::uint64_t seme, const std::string& impostazione,
                                              bool dopo_ogni_lancio = false)
{
    Terminale t(impostazione + std::string(100000, '\n'));
    Stato_Partita stato;
    stato.numero_giocatori = Imposta_Partita(t.console, stato.giocatori.data());
    Generatore_Seminato generatore(seme);
    Dadi dadi = Dadi_Con_Seme(generatore);
    std::vector<std::string> salvataggi;
    const Fine_Del_Turno salva = [&](const Stato_Partita& dopo) {
        salvataggi.push_back(Scrivi_Partita(Partita_Salvata{dopo, generatore}));
    };
    Lancia_Dadi(t.console, dadi, stato, salva, Vista_Completa(), false, false, nullptr,
                dopo_ogni_lancio ? salva : nullptr);
    return salvataggi;
}

}  // namespace finto
