// Whole games driven by arbitrary bytes: the first byte says how many of the
// bytes after it are dice, the rest are what the players type. Every read of
// the game consumes at least one byte, so each input plays until its
// keystrokes run out, or until the end-of-game menu gets "2".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Maronda.h"
#include "schermo/console.h"
#include "supporto/schermo_scartato.h"
#include "turno/dadi.h"

namespace {

// Dice from the given bytes, over and over; alternately 3 and 4 when there
// are none.
class Dadi_Da_Byte {
public:
    Dadi_Da_Byte(const std::uint8_t* byte, std::size_t quanti) : byte_(byte), quanti_(quanti) {}

    int lancia()
    {
        const int valore =
            quanti_ == 0 ? 3 + static_cast<int>(prossimo_ % 2) : byte_[prossimo_ % quanti_] % 6 + 1;
        ++prossimo_;
        return valore;
    }

private:
    const std::uint8_t* byte_;
    std::size_t quanti_;
    std::size_t prossimo_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione)
{
    if (dimensione == 0) {
        return 0;
    }
    const std::size_t numero_dadi = std::min<std::size_t>(dati[0], dimensione - 1);
    const std::uint8_t* byte_dadi = dati + 1;
    const char* tasti = reinterpret_cast<const char*>(byte_dadi + numero_dadi);
    const std::size_t numero_tasti = dimensione - 1 - numero_dadi;

    std::istringstream ingresso(std::string(tasti, numero_tasti));
    finto::Schermo_Scartato schermo;
    std::ostream uscita(&schermo);
    Console console{ingresso, uscita, [&uscita] { uscita << "<CLEAR>"; }};

    Dadi_Da_Byte sorgente(byte_dadi, numero_dadi);
    Dadi dadi{[] {}, [&sorgente] { return sorgente.lancia(); }};

    if (Gioca(console, dadi) != 0) {
        std::abort();
    }
    // The only ways out: the keystrokes ran out (the closing line end is the
    // last thing written), or the players left at the menu.
    const bool finito = ingresso.eof() && schermo.termina_con("\n");
    const bool uscito = schermo.termina_con("Inserire una risposta: ");
    if (!finito && !uscito) {
        std::abort();
    }
    return 0;
}
