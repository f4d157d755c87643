#include "esterno.h"

#include <cstddef>

#include <utf8proc.h>

namespace {

void Esadecimale(std::string& testo, unsigned char byte)
{
    constexpr char CIFRE[] = "0123456789abcdef";
    testo += "\\x";
    testo += CIFRE[byte >> 4];
    testo += CIFRE[byte & 0x0F];
}

// Control characters a terminal acts on: C0, DEL and C1.
bool Controllo(utf8proc_int32_t carattere)
{
    return carattere < 0x20 || (carattere >= 0x7F && carattere <= 0x9F);
}

}  // namespace

std::string Testo_Esterno(std::string_view valore)
{
    std::string testo;
    testo.reserve(valore.size() < ESTERNO_MASSIMO ? valore.size() : ESTERNO_MASSIMO);
    const bool tagliato = valore.size() > ESTERNO_MASSIMO;
    const auto* byte = reinterpret_cast<const utf8proc_uint8_t*>(valore.data());
    const auto* fine = byte + (tagliato ? ESTERNO_MASSIMO : valore.size());
    while (byte < fine) {
        utf8proc_int32_t carattere = 0;
        // Only the bytes within the limit: a character cut by it is dropped.
        const utf8proc_ssize_t lunghezza = utf8proc_iterate(byte, fine - byte, &carattere);
        const bool intero_oltre =
            lunghezza <= 0 && tagliato &&
            utf8proc_iterate(
                byte,
                reinterpret_cast<const utf8proc_uint8_t*>(valore.data()) + valore.size() - byte,
                &carattere) > 0;
        if (intero_oltre) {
            break;  // a whole character that crosses the limit
        }
        if (lunghezza <= 0) {
            Esadecimale(testo, *byte);  // not UTF-8: the byte alone
            ++byte;
            continue;
        }
        if (carattere == '\\') {
            testo += "\\\\";
        } else if (Controllo(carattere)) {
            for (utf8proc_ssize_t i = 0; i < lunghezza; ++i) {
                Esadecimale(testo, byte[i]);
            }
        } else {
            testo.append(reinterpret_cast<const char*>(byte), static_cast<std::size_t>(lunghezza));
        }
        byte += lunghezza;
    }
    if (tagliato) {
        testo += "…";
    }
    return testo;
}
