// A room's game and its save, at the host: the entries as the save keeps
// them, and a room taken up from its save.
#pragma once

#include <vector>

#include "salvataggio/stanza_salvata.h"
#include "stanza/stanza.h"

// The room's entries as its save keeps them.
std::vector<Voce_Salvata> Voci_Salvate(const std::vector<Voce_Stanza>& voci);

// A room taken up from its save at the host: its entries, seed, pace and
// count of waits, the game under way; the joiners' players are gone until
// their terminals come back.
void Riprendi_Stanza(Stanza& stanza, const Stanza_Salvata& salvata);
