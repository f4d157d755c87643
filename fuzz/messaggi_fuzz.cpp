// libFuzzer target: the room's message decoder on arbitrary bytes, fed in
// pieces as a socket brings them. Every message it gives back must be one
// that encodes to a line it reads back the same, within the size bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "stanza/messaggio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n)
{
    Decodificatore decodificatore;
    std::size_t i = 0;
    while (i < n) {
        // The first byte of each piece says how long it is.
        const std::size_t pezzo = std::min<std::size_t>(n - i, 1 + dati[i] % 64);
        const char* inizio = reinterpret_cast<const char*>(dati + i);
        const bool buono = decodificatore.aggiungi(inizio, pezzo);
        i += pezzo;
        while (std::optional<Messaggio> messaggio = decodificatore.prossimo()) {
            std::string riga = Codifica(*messaggio);
            if (riga.size() > MESSAGGIO_MASSIMO || riga.back() != '\n') {
                std::abort();
            }
            riga.pop_back();
            if (!(Decodifica(riga) == *messaggio)) {
                std::abort();
            }
        }
        if (!buono) {
            break;
        }
    }
    return 0;
}
