// Sentences of the turn engine written in more than one place, marked for
// translation here and translated where they are written.
#pragma once

#include "lingua.h"

constexpr const char* ATTENZIONE = N_("ATTENZIONE:");
constexpr const char* POSIZIONE_OCCUPATA =
    N_("La posizione %d in cui dovrebbe spostarsi la pedina è già occupata da altre due pedine.");
constexpr const char* SPOSTATA_ALLA_CASELLA =
    N_("Non è possibile posizionare una terza pedina sulla stessa casella, pertanto verrà "
       "spostata alla casella %d.");
constexpr const char* SPOSTA_PEDINA = N_("Premere INVIO per spostare la pedina...");
