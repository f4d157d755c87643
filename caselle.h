// The track: which squares carry a rule, what the rule does and what it says.
// The rules of the turn and the board's colours both read this one table.
#pragma once

#include "lingua.h"

namespace caselle {

constexpr int PARTENZA = 0;  // a pawn not yet on the track
constexpr int PRIMA = 1;
constexpr int ARRIVO = 90;

constexpr int PONTE = 6;
constexpr int CASA = 19;
constexpr int POZZO = 30;
constexpr int LABIRINTO = 42;
constexpr int PRIGIONE = 52;
constexpr int SCHELETRO = 58;

}  // namespace caselle

enum class Effetto {
    nessuno,
    via,         // square 1: only the board marks it
    bonus,       // the pawn advances again by the same total
    sosta,       // stopped for `valore` of the player's own turns
    trattenuta,  // held until another pawn arrives
    rimando,     // sent back to `valore`, or to `riserva` when that is full
    arrivo,      // the finish
};

struct Casella_Speciale {
    int numero;
    Effetto effetto;
    int valore;
    int riserva;
    // The landing message, written under a redrawn board after its line ends
    // and indent; marked for translation, translated where it is written.
    const char* messaggio;
    // The name the full board writes on the square, its own label marked
    // for translation (PRIGIONE with the blank that keeps its place there);
    // empty for a bonus square, which the board marks "BONUS  X2" and the
    // rules name all together.
    const char* nome;
};

constexpr Casella_Speciale CASELLE_SPECIALI[] = {
    {1, Effetto::via, 0, 0, "", N_("VIA")},
    {5, Effetto::bonus, 0, 0, "", ""},
    {caselle::PONTE, Effetto::sosta, 1, 0,
     // TRANSLATORS: the messages of the squares are all in capitals, as
     // the board's labels are.
     N_("SEI FINITO/A SULLA CASELLA PONTE, RIMANI FERMO/A PER 1 TURNO! "), N_("PONTE")},
    {9, Effetto::bonus, 0, 0, "", ""},
    {18, Effetto::bonus, 0, 0, "", ""},
    {caselle::CASA, Effetto::sosta, 3, 0,
     N_("SEI FINITO/A SULLA CASELLA CASA, RIMANI FERMO/A PER 3 TURNI! "), N_("CASA")},
    {22, Effetto::bonus, 0, 0, "", ""},
    {caselle::POZZO, Effetto::trattenuta, 0, 0,
     N_("SEI FINITO/A SULLA CASELLA POZZO, RIMANI FERMO FINCHÈ NON ARRIVA NELLA CASELLA "
        "UN'ALTRA PEDINA! "),
     N_("POZZO")},
    {31, Effetto::bonus, 0, 0, "", ""},
    {35, Effetto::bonus, 0, 0, "", ""},
    {caselle::LABIRINTO, Effetto::rimando, 39, 38,
     N_("SEI FINITO SULLA CASELLA LABIRINTO, DEVI TORNARE ALLA CASELLA 39!"), N_("LABIRINTO")},
    {44, Effetto::bonus, 0, 0, "", ""},
    {48, Effetto::bonus, 0, 0, "", ""},
    {caselle::PRIGIONE, Effetto::trattenuta, 0, 0,
     N_("SEI FINITO/A SULLA CASELLA PRIGIONE, RIMANI FERMO FINCHÈ NON ARRIVA NELLA CASELLA "
        "UN'ALTRA PEDINA! "),
     N_("PRIGIONE ")},
    {57, Effetto::bonus, 0, 0, "", ""},
    {caselle::SCHELETRO, Effetto::rimando, 1, 2,
     N_("SEI FINITO SULLA CASELLA SCHELETRO, DEVI TORNARE ALLA CASELLA 1!"), N_("SCHELETRO")},
    {61, Effetto::bonus, 0, 0, "", ""},
    {70, Effetto::bonus, 0, 0, "", ""},
    {79, Effetto::bonus, 0, 0, "", ""},
    {83, Effetto::bonus, 0, 0, "", ""},
    {caselle::ARRIVO, Effetto::arrivo, 0, 0, "", N_("ARRIVO")},
};

// The entry of square `numero`, or nullptr for a square without a rule
// (0 and anything beyond the finish included).
constexpr const Casella_Speciale* Casella(int numero)
{
    for (const Casella_Speciale& casella : CASELLE_SPECIALI) {
        if (casella.numero == numero) {
            return &casella;
        }
    }
    return nullptr;
}

constexpr Effetto Effetto_Di(int numero)
{
    const Casella_Speciale* casella = Casella(numero);
    return casella ? casella->effetto : Effetto::nessuno;
}
