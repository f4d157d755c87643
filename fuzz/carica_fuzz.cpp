// The save's loader on arbitrary bytes: it must never crash, hang or leak,
// and what it takes must be a state a game reaches, written back to the very
// same bytes (a save of an earlier version, as today's).
//
// The seeds in corpus_salvataggio/: saves of two, four and six players, one
// with the dice of a seeded game, with holds in the well and the prison, stops
// on the bridge and the house, and three pawns on 38, all of the first
// version; and one of today's, shown compact without colour; and a room's
// save, which its own reader takes (the lone game's refuses it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "salvataggio/formato.h"
#include "salvataggio/stanza_salvata.h"

namespace {

// A room's save: taken or refused with a reason, and what it takes is a
// room's game that is written back as it reads.
void Stanza(std::string_view testo)
{
    const Lettura_Stanza lettura = Leggi_Stanza(testo);
    if (lettura.stanza.has_value() == !lettura.errore.empty()) {
        std::abort();
    }
    if (!lettura.stanza) {
        return;
    }
    if (!Errore_Stanza(*lettura.stanza).empty()) {
        std::abort();
    }
    const std::string scritto = Scrivi_Stanza(*lettura.stanza);
    const Lettura_Stanza riletta = Leggi_Stanza(scritto);
    if (!riletta.stanza || Scrivi_Stanza(*riletta.stanza) != scritto) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t quanti)
{
    const std::string_view testo(reinterpret_cast<const char*>(dati), quanti);
    Stanza(testo);
    const Lettura lettura = Leggi_Partita(testo);
    if (lettura.partita.has_value() == !lettura.errore.empty()) {
        std::abort();  // a save is either taken or refused with a reason
    }
    if (!lettura.partita) {
        return 0;
    }
    if (!Errore_Stato(lettura.partita->stato).empty()) {
        std::abort();
    }
    // A save of today's version comes back byte for byte; one of an earlier
    // version comes back as today's, which reads back the same.
    const std::string scritto = Scrivi_Partita(*lettura.partita);
    const std::string intestazione =
        std::string(INTESTAZIONE) + " " + std::to_string(VERSIONE_FORMATO) + "\n";
    if (testo.substr(0, intestazione.size()) == intestazione) {
        if (scritto != testo) {
            std::abort();
        }
    } else {
        const Lettura riletta = Leggi_Partita(scritto);
        if (!riletta.partita || Scrivi_Partita(*riletta.partita) != scritto) {
            std::abort();
        }
    }
    return 0;
}
