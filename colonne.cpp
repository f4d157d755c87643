/*
 * Measures text in terminal columns, one UTF-8 character at a time. Both loops take their steps
 * from Primo, which must be given non-empty text. It returns at least one byte, so the loops end.
 */
#include "colonne.h"

#include <utf8proc.h>

namespace {

// The next character of `testo`: its bytes and its columns.
struct Carattere {
    std::size_t byte;
    int colonne;
};

Carattere Primo(std::string_view testo)
{
    const auto primo = static_cast<unsigned char>(testo[0]);
    if (primo < 0x80) {
        // ASCII: the printable characters take one column, the controls none.
        return {1, primo >= 0x20 && primo != 0x7F ? 1 : 0};
    }
    utf8proc_int32_t carattere = 0;
    const utf8proc_ssize_t lunghezza =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(testo.data()),
                         static_cast<utf8proc_ssize_t>(testo.size()), &carattere);
    // Stepping over a single byte lets decoding resume at the next one: a lone E2 97 gives two
    // steps and two columns.
    if (lunghezza <= 0) {
        return {1, 1};
    }
    return {static_cast<std::size_t>(lunghezza), utf8proc_charwidth(carattere)};
}

}  // namespace

int Colonne(std::string_view testo)
{
    int colonne = 0;
    while (!testo.empty()) {
        const Carattere carattere = Primo(testo);
        colonne += carattere.colonne;
        testo.remove_prefix(carattere.byte);
    }
    return colonne;
}

std::size_t Byte_Entro(std::string_view testo, int colonne)
{
    std::size_t byte = 0;
    while (byte < testo.size()) {
        const Carattere carattere = Primo(testo.substr(byte));
        // With 3 columns left, one wide character leaves 1 and a second stops the loop; a mark of
        // no columns still passes at 0.
        if (carattere.colonne > colonne) {
            break;
        }
        colonne -= carattere.colonne;
        byte += carattere.byte;
    }
    return byte;
}
