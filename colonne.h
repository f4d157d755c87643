// How many columns a text takes on the terminal: the one measure the name
// rule, the drawings and the reshaping of the output all use.
#pragma once

#include <cstddef>
#include <string_view>

// Columns of a UTF-8 text as a terminal shows it: most characters one, wide
// ones (CJK, emoji) two, combining marks and controls none. A byte that is
// not UTF-8 counts as one column, as the terminal's replacement mark does.
int Colonne(std::string_view testo);

// Bytes of the longest start of `testo`, in whole characters, that takes at
// most `colonne` columns (marks that take none after it included).
std::size_t Byte_Entro(std::string_view testo, int colonne);

// Bytes of the UTF-8 character that begins with `primo`: 1 to 4, and 1 for
// a byte that cannot begin one.
constexpr std::size_t Lunghezza_Carattere(unsigned char primo)
{
    if (primo >= 0xF0 && primo <= 0xF4) {
        return 4;
    }
    if (primo >= 0xE0 && primo <= 0xEF) {
        return 3;
    }
    if (primo >= 0xC2 && primo <= 0xDF) {
        return 2;
    }
    return 1;
}
