// Whole games driven by arbitrary bytes: the first byte says how many of the
// bytes after it are dice, the rest are what the players type. Every read of
// the game consumes at least one byte, so each input plays until its
// keystrokes run out, or until the end-of-game menu gets "2".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>

#include "Maronda.h"
#include "schermo/console.h"
#include "turno/dadi.h"

namespace {

// Throws away everything written but the last few bytes, which tell what
// the screen showed when the game stopped.
class Scarico : public std::streambuf {
public:
    static constexpr std::size_t CODA = 64;

    bool termina_con(const char* testo) const
    {
        const std::size_t n = std::strlen(testo);
        return n <= lunghezza_ && std::equal(testo, testo + n, coda_ + lunghezza_ - n);
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char carattere = traits_type::to_char_type(c);
            xsputn(&carattere, 1);
        }
        return traits_type::not_eof(c);
    }

    // Appends to a buffer that keeps its last CODA bytes when it fills up.
    std::streamsize xsputn(const char* testo, std::streamsize n) override
    {
        const std::size_t nuovi = static_cast<std::size_t>(n);
        if (nuovi >= CODA) {
            std::memcpy(coda_, testo + nuovi - CODA, CODA);
            lunghezza_ = CODA;
            return n;
        }
        if (lunghezza_ + nuovi > sizeof coda_) {
            std::memmove(coda_, coda_ + lunghezza_ - CODA, CODA);
            lunghezza_ = CODA;
        }
        std::memcpy(coda_ + lunghezza_, testo, nuovi);
        lunghezza_ += nuovi;
        return n;
    }

private:
    char coda_[64 * CODA] = {};
    std::size_t lunghezza_ = 0;
};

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
    Scarico scarico;
    std::ostream uscita(&scarico);
    Console console{ingresso, uscita, [&uscita] { uscita << "<CLEAR>"; }};

    Dadi_Da_Byte sorgente(byte_dadi, numero_dadi);
    Dadi dadi{[] {}, [&sorgente] { return sorgente.lancia(); }};

    if (Gioca(console, dadi) != 0) {
        std::abort();
    }
    // The only ways out: the keystrokes ran out (the closing line end is the
    // last thing written), or the players left at the menu.
    const bool finito = ingresso.eof() && scarico.termina_con("\n");
    const bool uscito = scarico.termina_con("Inserire una risposta: ");
    if (!finito && !uscito) {
        std::abort();
    }
    return 0;
}
