// The save's loader on arbitrary bytes: it must never crash, hang or leak,
// and what it takes must be a state a game reaches, written back to the very
// same bytes.
//
// The seeds in corpus_salvataggio/: saves of two, four and six players, one
// with the dice of a seeded game, with holds in the well and the prison, stops
// on the bridge and the house, and three pawns on 38.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "salvataggio/formato.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t quanti)
{
    const std::string_view testo(reinterpret_cast<const char*>(dati), quanti);
    const Lettura lettura = Leggi_Partita(testo);
    if (lettura.partita.has_value() == !lettura.errore.empty()) {
        std::abort();  // a save is either taken or refused with a reason
    }
    if (lettura.partita && (!Errore_Stato(lettura.partita->stato).empty() ||
                            Scrivi_Partita(*lettura.partita) != testo)) {
        std::abort();
    }
    return 0;
}
