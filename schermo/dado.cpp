/*
 * Draws a die face from shared line strings: a table gives the three pip rows for a value, and the
 * borders and blank rows around them are the same for all faces. The box is either written whole
 * to a stream or handed out one trimmed line at a time, so a change to the layout must be made in
 * both.
 */
#include "schermo/dado.h"

#include <cstddef>
#include <ostream>
#include <string_view>

namespace {

const char* const BORDO_ALTO = "            _____________\n";
const char* const RIGA_VUOTA = "           |             |\n";
const char* const PUNTO_SINISTRO = "           |  ●          |\n";
const char* const PUNTO_CENTRALE = "           |      ●      |\n";
const char* const PUNTO_DESTRO = "           |          ●  |\n";
const char* const DUE_PUNTI = "           |  ●       ●  |\n";
const char* const BORDO_BASSO = "           |_____________|\n";

// The blanks before a face's left wall.
constexpr std::size_t RIENTRO = 11;

struct Faccia {
    const char* riga_a;
    const char* riga_b;
    const char* riga_c;
};

// Pip rows A, B and C of the faces 1 to 6.
const Faccia FACCE[6] = {
    {RIGA_VUOTA, PUNTO_CENTRALE, RIGA_VUOTA},       {PUNTO_SINISTRO, RIGA_VUOTA, PUNTO_DESTRO},
    {PUNTO_SINISTRO, PUNTO_CENTRALE, PUNTO_DESTRO}, {DUE_PUNTI, RIGA_VUOTA, DUE_PUNTI},
    {DUE_PUNTI, PUNTO_CENTRALE, DUE_PUNTI},         {DUE_PUNTI, DUE_PUNTI, DUE_PUNTI},
};

const Faccia& Faccia_Di(int valore)
{
    // A 3 takes index 2; 0, 7 or a negative value takes index 5, so the index stays inside the
    // table.
    return FACCE[(valore >= 1 && valore <= 5) ? valore - 1 : 5];
}

}  // namespace

void Genera_Dado(std::ostream& uscita, int valore)
{
    const Faccia& faccia = Faccia_Di(valore);
    uscita << BORDO_ALTO << RIGA_VUOTA << faccia.riga_a << RIGA_VUOTA << faccia.riga_b << RIGA_VUOTA
           << faccia.riga_c << BORDO_BASSO;
}

// The view points into a string literal, so it stays valid after the call.
std::string_view Riga_Dado(int valore, int riga)
{
    const Faccia& faccia = Faccia_Di(valore);
    const char* const righe[RIGHE_DADO] = {BORDO_ALTO,    RIGA_VUOTA, faccia.riga_a, RIGA_VUOTA,
                                           faccia.riga_b, RIGA_VUOTA, faccia.riga_c, BORDO_BASSO};
    std::string_view testo = riga >= 0 && riga < RIGHE_DADO ? righe[riga] : RIGA_VUOTA;
    testo.remove_prefix(RIENTRO);
    // Drops the line end. A pip takes several bytes, so the view's size is not its width in
    // columns.
    testo.remove_suffix(1);
    return testo;
}
