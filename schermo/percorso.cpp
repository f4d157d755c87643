#include "schermo/percorso.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "caselle.h"
#include "giocatore.h"
#include "lingua.h"

// The writes of one pawn or of a pair, for every colour row, ready for the
// squares of one kind: squares alike in what follows their pawns.
struct Pedine_Pronte {
    bool spazio_dopo = false;  // square 10's blank
    std::string chiusura;      // a row closer that changes under the pawns (band 9's)
    std::string singola[MAX_GIOCATORI];
    std::string coppia[MAX_GIOCATORI][MAX_GIOCATORI];  // left row, then right row
};

namespace {

// A stretch of a band's line, written `volte` times. A piece of the label
// line may carry a square's label: the label, centred in the cell, goes
// before its text; with `chiudi`, the colour reset goes right after the word.
struct Pezzo {
    const char* testo;
    int volte;
    const char* etichetta = nullptr;
    bool chiudi = false;
};

// Columns inside a cell's walls.
constexpr int INTERNO = 9;

// The board's labels, marked for translation.
// TRANSLATORS: the labels of the full board's squares, at most 9 columns
// each; shorter ones are centred. PRIGIONE keeps a blank to keep its place.
const char* const BONUS = N_("BONUS  X2");
const char* const PONTE = N_("PONTE");
const char* const CASA = N_("CASA");
const char* const POZZO = N_("POZZO");
const char* const LABIRINTO = N_("LABIRINTO");
const char* const PRIGIONE = N_("PRIGIONE ");
const char* const SCHELETRO = N_("SCHELETRO");
// TRANSLATORS: the first and last squares' labels, shown on both boards: at
// most 6 columns each.
const char* const VIA = N_("VIA");
const char* const ARRIVO = N_("ARRIVO");
// The columns the first square's label may take (three blanks of its cell
// follow it, written by the next square).
constexpr int COLONNE_VIA = 6;

// Columns of a UTF-8 text: one a character.
int Colonne(std::string_view testo)
{
    return static_cast<int>(std::count_if(testo.begin(), testo.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The label translated, or as it is where its translation would not fit in
// `colonne`: the board keeps its shape in every language.
std::string Parola(const char* etichetta, int colonne)
{
    std::string parola = _(etichetta);
    return Colonne(parola) <= colonne ? parola : std::string(etichetta);
}

// A label centred in a cell's interior (a blank more before than after when
// the two differ), with the colour reset after the word when `chiudi`.
std::string Etichetta_Cella(const char* etichetta, bool chiudi)
{
    const std::string parola = Parola(etichetta, INTERNO);
    const int colonne = Colonne(parola);
    const int prima = (INTERNO - colonne + 1) / 2;
    std::string testo(static_cast<std::size_t>(prima), ' ');
    testo += parola;
    if (chiudi) {
        testo += RESET;
    }
    testo.append(static_cast<std::size_t>(INTERNO - colonne - prima), ' ');
    return testo;
}
using Riga = std::vector<Pezzo>;

// One band of ten squares. Five of its six lines never change; the square
// line between them is built from the pawns.
struct Banda {
    int prima;             // the square drawn leftmost
    int passo;             // +1 when the band runs left to right, -1 when right to left
    const char* chiusura;  // closes the square line after pawns on the last square
    const char* chiusura_senza_pedine;  // closes it after the last square's number or word
    Riga bordo_alto;
    Riga etichette;
    Riga vuota_sopra;
    Riga vuota_sotto;
    Riga bordo_basso;
};

const std::vector<Banda>& Bande()
{
    // clang-format off
    static const std::vector<Banda> bande = {
    // Band 1: squares 1 to 10
    {1, +1, "  |", "  |",
     {{"    \033[1;36m_________\033[1;m", 1}, {"__________", 3}, {"_\033[1;32m_________\033[1;m", 1}, {"_\033[1;31m_________\033[1;m", 1}, {"__________", 2}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 1}},
     {{"   \033[1;36m|         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"|\033[1;m", 1, BONUS}, {"\033[1;31m", 1}, {"|", 1, PONTE}, {"\033[1;m         \033[1;m|", 1}, {"         \033[1;32m|", 1}, {"|\033[1;m", 1, BONUS}, {"         |", 1}},
     {{"   \033[1;36m|         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"\033[1;31m         |", 1}, {"\033[1;m         |", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 1}},
     {{"   \033[1;36m|         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"\033[1;31m         |\033[1;m", 1}, {"         |", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 1}},
     {{"   \033[1;36m|_________|\033[1;m", 1}, {"_________|", 2}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"\033[1;31m_________|\033[1;m", 1}, {"_________|", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 1}},
    },
    // Band 2: squares 20 to 11
    {20, -1, "   |", "   |",
     {{"    _________", 1}, {"_\033[1;31m_________\033[1;m", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 7}},
     {{"   |         \033[1;31m|", 1}, {"\033[1;32m|", 1, CASA, true}, {"|\033[1;m", 1, BONUS}, {"         |", 7}},
     {{"   |         \033[1;31m|\033[1;m", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 7}},
     {{"   |         \033[1;31m|", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 7}},
     {{"   |_________\033[1;31m|", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 7}},
    },
    // Band 3: squares 21 to 30
    {21, +1, "   |", "   |",
     {{"    _________", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 7}, {"_\033[1;31m_________\033[1;m", 1}},
     {{"   |         \033[1;32m|", 1}, {"|\033[1;m", 1, BONUS}, {"         |", 6}, {"         \033[1;31m|", 1}, {"|\033[1;m", 1, POZZO}},
     {{"   |         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 6}, {"         \033[1;31m|", 1}, {"         |\033[1;m", 1}},
     {{"   |         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 6}, {"         \033[1;31m|", 1}, {"         |\033[1;m", 1}},
     {{"   |_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 6}, {"_________\033[1;31m|", 1}, {"_________|\033[1;m", 1}},
    },
    // Band 4: squares 40 to 31
    {40, -1, "   |", "   |",
     {{"    _________", 1}, {"__________", 4}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 3}, {"_\033[1;32m_________\033[1;m", 1}},
     {{"   |         |", 1}, {"         |", 3}, {"         \033[1;32m|", 1}, {"|\033[1;m", 1, BONUS}, {"         |", 2}, {"         \033[1;32m|", 1}, {"|\033[1;m", 1, BONUS}},
     {{"   |         |", 1}, {"         |", 3}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}},
     {{"   |         |", 1}, {"         |", 3}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}},
     {{"   |_________|", 1}, {"_________|", 3}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 2}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}},
    },
    // Band 5: squares 41 to 50
    {41, +1, "   |", "   |",
     {{"    _________", 1}, {"_\033[1;31m_________\033[1;m", 1}, {"__________", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 3}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 2}},
     {{"   |         \033[1;31m|", 1}, {"|\033[1;m", 1, LABIRINTO}, {"         \033[1;32m|", 1}, {"|\033[1;m", 1, BONUS}, {"         |", 2}, {"         \033[1;32m|", 1}, {"|\033[1;m", 1, BONUS}, {"         |", 2}},
     {{"   |         \033[1;31m|", 1}, {"         |\033[1;m", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}},
     {{"   |         \033[1;31m|", 1}, {"         |\033[1;m", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}},
     {{"   |_________\033[1;31m|", 1}, {"_________|\033[1;m", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 2}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 2}},
    },
    // Band 6: squares 60 to 51
    {60, -1, "   |", "   |",
     {{"    _________", 1}, {"__________", 1}, {"_\033[1;31m_________\033[1;m", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 4}, {"_\033[1;31m_________\033[1;m", 1}, {"__________", 1}},
     {{"   |         |", 1}, {"         \033[1;31m|", 1}, {"\033[1;32m|", 1, SCHELETRO}, {"|\033[1;m", 1, BONUS}, {"         |", 3}, {"         \033[1;31m|", 1}, {"|\033[1;m", 1, PRIGIONE}, {"         |", 1}},
     {{"   |         |", 1}, {"         \033[1;31m|\033[1;m", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 3}, {"         \033[1;31m|", 1}, {"         |\033[1;m", 1}, {"         |", 1}},
     {{"   |         |", 1}, {"         \033[1;31m|", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 3}, {"         \033[1;31m|", 1}, {"         |\033[1;m", 1}, {"         |", 1}},
     {{"   |_________|", 1}, {"_________\033[1;31m|", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 3}, {"_________\033[1;31m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 1}},
    },
    // Band 7: squares 61 to 70
    {61, +1, "   |", "   |",
     {{"    \033[1;32m_________\033[1;m", 1}, {"__________", 8}, {"_\033[1;32m_________\033[1;m", 1}},
     {{"   \033[1;32m|", 1}, {"|\033[1;m", 1, BONUS}, {"         |", 7}, {"         \033[1;32m|", 1}, {"|\033[1;m", 1, BONUS}},
     {{"   \033[1;32m|         |\033[1;m", 1}, {"         |", 7}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}},
     {{"   \033[1;32m|         |\033[1;m", 1}, {"         |", 7}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}},
     {{"   \033[1;32m|_________|\033[1;m", 1}, {"_________|", 7}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}},
    },
    // Band 8: squares 80 to 71
    {80, -1, "   |", "   |",
     {{"    _________", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 8}},
     {{"   |         \033[1;32m|", 1}, {"|\033[1;m", 1, BONUS}, {"         |", 8}},
     {{"   |         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 8}},
     {{"   |         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 8}},
     {{"   |_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 8}},
    },
    // Band 9: squares 81 to 90
    {81, +1, "   |", "|",
     {{"    _________", 1}, {"__________", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 6}, {"_\033[1;36m_________\033[1;m", 1}},
     {{"   |         |", 1}, {"         \033[1;32m|", 1}, {"|\033[1;m", 1, BONUS}, {"         |", 5}, {"         \033[1;36m|", 1}, {"         |\033[1;m", 1}},
     {{"   |         |", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 5}, {"         \033[1;36m|", 1}, {"         |\033[1;m", 1}},
     {{"   |         |", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 5}, {"         \033[1;36m|", 1}, {"         |\033[1;m", 1}},
     {{"   |_________|", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 5}, {"_________\033[1;36m|", 1}, {"_________|\033[1;m", 1}},
    },
    };
    // clang-format on
    return bande;
}

// The arrow between two bands stands over the middle of the square where the
// track turns: column 98 after a band run left to right, column 8 otherwise.
constexpr std::size_t COLONNA_FRECCIA_DESTRA = 98;
constexpr std::size_t COLONNA_FRECCIA_SINISTRA = 8;
const char* const FRECCIA = "\033[1;33m↓\033[1;m";

// A pawn's number in reverse video, where there is no colour.
constexpr const char* VIDEO_INVERSO = "\033[7m";
constexpr const char* FINE_VIDEO_INVERSO = "\033[27m";

// Pawn marks in colour-table order; the bianco pawn is drawn bare, and so is
// a colour the table does not have.
constexpr std::string_view PEDINE[MAX_GIOCATORI] = {
    "\033[1;32m●\033[1;m", "\033[1;31m●\033[1;m", "\033[1;33m●\033[1;m",
    "\033[1;36m●\033[1;m", "\033[1;35m●\033[1;m", "●",
};

// The mark of the pawn of a colour row: the dots of PEDINE, or `numeri`
// when they are given.
std::string_view Pedina(int riga_colore, const std::string* numeri = nullptr)
{
    const int riga =
        riga_colore >= 0 && riga_colore < MAX_GIOCATORI ? riga_colore : MAX_GIOCATORI - 1;
    return numeri != nullptr ? std::string_view(numeri[riga]) : PEDINE[riga];
}

}  // namespace

const char* Colore_Casella(Effetto effetto)
{
    switch (effetto) {
    case Effetto::nessuno:
        return nullptr;
    case Effetto::bonus:
        return "\033[1;32m";
    case Effetto::via:
    case Effetto::arrivo:
        return "\033[1;36m";
    case Effetto::sosta:
    case Effetto::trattenuta:
    case Effetto::rimando:
        break;
    }
    return "\033[1;31m";
}

namespace {

void Aggiungi_Riga(std::string& testo, const Riga& riga)
{
    for (const Pezzo& pezzo : riga) {
        for (int volta = 0; volta < pezzo.volte; ++volta) {
            if (pezzo.etichetta != nullptr) {
                testo += Etichetta_Cella(pezzo.etichetta, pezzo.chiudi);
            }
            testo += pezzo.testo;
        }
    }
    testo += '\n';
}

void Aggiungi_Numero(std::string& testo, int casella)
{
    const std::string numero = std::to_string(casella);
    const char* colore = Colore_Casella(Effetto_Di(casella));
    if (casella == caselle::PRIMA) {
        const std::string parola = Parola(VIA, COLONNE_VIA);
        testo.append("   |")
            .append(static_cast<std::size_t>(COLONNE_VIA - Colonne(parola)), ' ')
            .append(colore)
            .append(parola)
            .append(RESET);
    } else if (casella == caselle::ARRIVO) {
        const std::string parola = Parola(ARRIVO, INTERNO);
        const int colonne = Colonne(parola);
        const int prima = (INTERNO - colonne + 1) / 2;
        testo.append("   |")
            .append(static_cast<std::size_t>(prima), ' ')
            .append(colore)
            .append(parola)
            .append(RESET)
            .append(static_cast<std::size_t>(INTERNO - colonne - prima), ' ');
    } else if (casella <= 10) {
        // Band 1's one-digit numbers (and 10) keep a blank after them.
        if (colore) {
            testo.append("   |    ").append(colore).append(numero).append(RESET).append(" ");
        } else {
            testo.append("   |    ").append(numero).append(" ");
        }
    } else if (!colore) {
        testo.append("   |    ").append(numero);
    } else if (casella <= 20) {
        // On band 2 the colour of a special square takes in its left bar.
        testo.append("   ").append(colore).append("|    ").append(numero).append(RESET);
    } else {
        testo.append("   |").append(colore).append("    ").append(numero).append(RESET);
    }
}

// Square 10 keeps the seventh column of its interior with a blank after its
// pawns, as after its number.
bool Spazio_Dopo_Le_Pedine(int casella)
{
    return casella == 10;
}

// Adds the cell segment of a square with `quante` pawns (at least one), given their
// colour rows in colour-table order, which puts the colour earlier in the table
// on the left of a pair.
void Aggiungi_Pedine(std::string& segmento, const int* righe, int quante, bool spazio_dopo,
                     const std::string* numeri = nullptr)
{
    if (quante == 1) {
        segmento.append("   |    ").append(Pedina(righe[0], numeri)).append(" ");
    } else if (quante == 2) {
        segmento.append("   |  ")
            .append(Pedina(righe[0], numeri))
            .append("  ")
            .append(Pedina(righe[1], numeri));
    } else {
        // A crowded square keeps its six interior columns: the dots side by side.
        segmento.append("   | ");
        for (int i = 0; i < quante; ++i) {
            segmento.append(Pedina(righe[i], numeri));
        }
        segmento.append(static_cast<std::size_t>(std::max(0, 5 - quante)), ' ');
    }
    if (spazio_dopo) {
        segmento += ' ';
    }
}

std::string Segmento_Pedine(const int* righe, int quante, bool spazio_dopo,
                            const std::string* numeri = nullptr)
{
    std::string segmento;
    Aggiungi_Pedine(segmento, righe, quante, spazio_dopo, numeri);
    return segmento;
}

// The pawns on one square: their colour rows in colour-table order.
struct Casella_Occupata {
    int casella;
    int quante;
    int righe[MAX_GIOCATORI];

    void aggiungi(int riga)
    {
        int dove = quante++;
        for (; dove > 0 && righe[dove - 1] > riga; --dove) {
            righe[dove] = righe[dove - 1];
        }
        righe[dove] = riga;
    }
};

// The nine bands as they look with no pawn on the track, built once from the
// band table, and where in them each square's segment lies. A board with
// pawns is this text with the segments of the occupied squares replaced.
struct Percorso_Vuoto {
    std::string testo;
    std::size_t inizio[caselle::ARRIVO + 1] = {};
    std::size_t fine[caselle::ARRIVO + 1] = {};
    int tipo[caselle::ARRIVO + 1] = {};  // the square's kind in `pronte`
    std::vector<Pedine_Pronte> pronte;
};

// The pawns' writes for the squares whose pawns take `spazio_dopo` and then
// `chiusura`: dots, or the players' numbers `numeri`.
Pedine_Pronte Prepara_Tipo(bool spazio_dopo, std::string_view chiusura,
                           const std::string* numeri = nullptr)
{
    Pedine_Pronte tipo;
    tipo.spazio_dopo = spazio_dopo;
    tipo.chiusura = chiusura;
    for (int sinistra = 0; sinistra < MAX_GIOCATORI; ++sinistra) {
        tipo.singola[sinistra] = Segmento_Pedine(&sinistra, 1, spazio_dopo, numeri) + tipo.chiusura;
        for (int destra = sinistra; destra < MAX_GIOCATORI; ++destra) {
            const int coppia[] = {sinistra, destra};
            tipo.coppia[sinistra][destra] =
                Segmento_Pedine(coppia, 2, spazio_dopo, numeri) + tipo.chiusura;
        }
    }
    return tipo;
}

// The kind of a square whose pawns take `spazio_dopo` and then `chiusura`,
// added to the kinds already known if it is a new one.
int Tipo_Casella(std::vector<Pedine_Pronte>& pronte, bool spazio_dopo, std::string_view chiusura)
{
    for (std::size_t i = 0; i < pronte.size(); ++i) {
        if (pronte[i].spazio_dopo == spazio_dopo && pronte[i].chiusura == chiusura) {
            return static_cast<int>(i);
        }
    }
    pronte.push_back(Prepara_Tipo(spazio_dopo, chiusura));
    return static_cast<int>(pronte.size()) - 1;
}

const Percorso_Vuoto& Vuoto()
{
    static const Percorso_Vuoto vuoto = [] {
        Percorso_Vuoto v;
        const Banda* precedente = nullptr;
        for (const Banda& banda : Bande()) {
            if (precedente) {
                v.testo += '\n';
                v.testo.append(
                    precedente->passo > 0 ? COLONNA_FRECCIA_DESTRA : COLONNA_FRECCIA_SINISTRA, ' ');
                v.testo.append(FRECCIA).append("\n");
            }
            Aggiungi_Riga(v.testo, banda.bordo_alto);
            Aggiungi_Riga(v.testo, banda.etichette);
            Aggiungi_Riga(v.testo, banda.vuota_sopra);
            const int ultima = banda.prima + 9 * banda.passo;
            const bool chiusura_propria =
                std::string_view(banda.chiusura) != banda.chiusura_senza_pedine;
            for (int k = 0; k < 10; ++k) {
                const int casella = banda.prima + k * banda.passo;
                v.inizio[casella] = v.testo.size();
                Aggiungi_Numero(v.testo, casella);
                v.fine[casella] = v.testo.size();
                const bool chiude = casella == ultima && chiusura_propria;
                v.tipo[casella] = Tipo_Casella(v.pronte, Spazio_Dopo_Le_Pedine(casella),
                                               chiude ? banda.chiusura : "");
            }
            v.testo += banda.chiusura_senza_pedine;
            if (chiusura_propria) {
                // Pawns on the last square replace the closer too.
                v.fine[ultima] = v.testo.size();
            }
            v.testo += '\n';
            Aggiungi_Riga(v.testo, banda.vuota_sotto);
            Aggiungi_Riga(v.testo, banda.bordo_basso);
            precedente = &banda;
        }
        return v;
    }();
    return vuoto;
}

// `testo` with every colour sequence ("\033[...m") taken out, as a view
// without colour shows it; `mappa`, when given, gets for every offset of
// `testo` (and its end) the offset it has in the result.
std::string Senza_Colori(const std::string& testo, std::vector<std::size_t>* mappa = nullptr)
{
    std::string risultato;
    risultato.reserve(testo.size());
    if (mappa != nullptr) {
        mappa->assign(testo.size() + 1, 0);
    }
    std::size_t i = 0;
    while (i < testo.size()) {
        if (testo.compare(i, 2, "\033[") == 0) {
            const std::size_t fine = testo.find_first_not_of("0123456789;", i + 2);
            if (fine != std::string::npos && testo[fine] == 'm') {
                for (; i <= fine; ++i) {
                    if (mappa != nullptr) {
                        (*mappa)[i] = risultato.size();
                    }
                }
                continue;
            }
        }
        if (mappa != nullptr) {
            (*mappa)[i] = risultato.size();
        }
        risultato += testo[i++];
    }
    if (mappa != nullptr) {
        (*mappa)[testo.size()] = risultato.size();
    }
    return risultato;
}

// The empty board as a view without colour draws it, made once: the same
// text, its colours taken out, and each square where it lands then.
const Percorso_Vuoto& Vuoto_Senza_Colori()
{
    static const Percorso_Vuoto vuoto = [] {
        Percorso_Vuoto v = Vuoto();
        std::vector<std::size_t> mappa;
        v.testo = Senza_Colori(v.testo, &mappa);
        for (int casella = caselle::PRIMA; casella <= caselle::ARRIVO; ++casella) {
            v.inizio[casella] = mappa[v.inizio[casella]];
            v.fine[casella] = mappa[v.fine[casella]];
        }
        return v;
    }();
    return vuoto;
}

// The empty board on a light background, made once for each palette: the
// same text, its colours swapped, and each square where it lands then.
const Percorso_Vuoto& Vuoto_Ritinto(Tavolozza tavolozza)
{
    const auto fai = [](Tavolozza t) {
        Percorso_Vuoto v = Vuoto();
        // Where each offset lands: the colours swapped one stretch at a time.
        std::vector<std::size_t> mappa(v.testo.size() + 1);
        std::string testo;
        for (std::size_t i = 0; i < v.testo.size();) {
            const char* chiara = v.testo[i] == '\033'
                                     ? Tinta_Chiara(std::string_view(v.testo).substr(i, 7), t)
                                     : nullptr;
            mappa[i] = testo.size();
            if (chiara != nullptr) {
                for (std::size_t j = i; j < i + 7; ++j) {
                    mappa[j] = testo.size();
                }
                testo += chiara;
                i += 7;
            } else {
                testo += v.testo[i++];
            }
        }
        mappa[v.testo.size()] = testo.size();
        v.testo = std::move(testo);
        for (int casella = caselle::PRIMA; casella <= caselle::ARRIVO; ++casella) {
            v.inizio[casella] = mappa[v.inizio[casella]];
            v.fine[casella] = mappa[v.fine[casella]];
        }
        for (Pedine_Pronte& tipo : v.pronte) {
            tipo.chiusura = Ritinto(tipo.chiusura, t);
            for (int sinistra = 0; sinistra < MAX_GIOCATORI; ++sinistra) {
                tipo.singola[sinistra] = Ritinto(tipo.singola[sinistra], t);
                for (std::string& coppia : tipo.coppia[sinistra]) {
                    coppia = Ritinto(coppia, t);
                }
            }
        }
        return v;
    };
    static const Percorso_Vuoto a_256 = fai(Tavolozza::chiara_256);
    static const Percorso_Vuoto a_8 = fai(Tavolozza::chiara_8);
    return tavolozza == Tavolozza::chiara_256 ? a_256 : a_8;
}

// The empty board `percorso` is drawn on.
const Percorso_Vuoto& Vuoto_Di(const Percorso_Partita& percorso)
{
    if (percorso.segni != Segni::colori) {
        return Vuoto_Senza_Colori();
    }
    return percorso.tavolozza == Tavolozza::scura ? Vuoto() : Vuoto_Ritinto(percorso.tavolozza);
}

// The squares with pawns on them, in the order they stand in the text of the
// board. Returns how many.
int Caselle_Occupate(const Percorso_Vuoto& vuoto, const giocatore* giocatori, int numero_giocatori,
                     const int* riga_colore, Casella_Occupata (&occupate)[MAX_GIOCATORI])
{
    int quante = 0;
    for (int i = 0; i < numero_giocatori && i < MAX_GIOCATORI; ++i) {
        const int casella = giocatori[i].posizione;
        if (casella < caselle::PRIMA || casella > caselle::ARRIVO) {
            continue;
        }
        int dove = 0;
        while (dove < quante && vuoto.inizio[occupate[dove].casella] < vuoto.inizio[casella]) {
            ++dove;
        }
        if (dove == quante || occupate[dove].casella != casella) {
            for (int j = quante++; j > dove; --j) {
                occupate[j] = occupate[j - 1];
            }
            occupate[dove] = Casella_Occupata{casella, 0, {}};
        }
        occupate[dove].aggiungi(riga_colore[i]);
    }
    return quante;
}

bool Riga_Valida(int riga)
{
    return riga >= 0 && riga < MAX_GIOCATORI;
}

// What replaces the number of an occupied square, in one piece: ready-made for
// one pawn or a pair of dots, put together in `riserva` for a crowded square
// or for numbers.
std::string_view Pedine(const Percorso_Vuoto& vuoto, const std::vector<Pedine_Pronte>& tabella,
                        const Casella_Occupata& occupata, const std::string* numeri,
                        Tavolozza tavolozza, std::string& riserva)
{
    const Pedine_Pronte& pronte = tabella[static_cast<std::size_t>(vuoto.tipo[occupata.casella])];
    const int* righe = occupata.righe;
    if (occupata.quante == 1 && Riga_Valida(righe[0])) {
        return pronte.singola[righe[0]];
    }
    if (occupata.quante == 2 && Riga_Valida(righe[0]) && Riga_Valida(righe[1])) {
        return pronte.coppia[righe[0]][righe[1]];
    }
    // Written over the last square's, with no new allocation.
    riserva.clear();
    Aggiungi_Pedine(riserva, righe, occupata.quante, pronte.spazio_dopo, numeri);
    if (tavolozza != Tavolozza::scura) {
        riserva = Ritinto(riserva, tavolozza);
    }
    riserva += pronte.chiusura;
    return riserva;
}

// Straight into the stream's buffer, but a short write still marks the stream
// as failed, as an insertion would.
void Scrivi(std::ostream& uscita, std::streambuf& schermo, std::string_view testo)
{
    const auto lunghezza = static_cast<std::streamsize>(testo.size());
    if (schermo.sputn(testo.data(), lunghezza) != lunghezza) {
        uscita.setstate(std::ios::badbit);
    }
}

}  // namespace

Percorso_Partita Prepara_Percorso(const giocatore* giocatori, int numero_giocatori, Segni segni,
                                  Tavolozza tavolozza)
{
    Percorso_Partita percorso;
    percorso.segni = segni;
    percorso.tavolozza = segni == Segni::colori ? tavolozza : Tavolozza::scura;
    for (std::string& numero : percorso.numero_pedina) {
        numero = "●";  // a row no player has: never drawn
    }
    percorso.testo = "\n\n   \033[1;37m";
    percorso.testo.append(_("GIOCATORI:")).append("\033[1;m \n\n");
    for (int i = 0; i < numero_giocatori && i < MAX_GIOCATORI; ++i) {
        const std::string numero = std::to_string(i + 1);
        percorso.testo.append("   ")
            .append(Codice_Colore(giocatori[i].colore))
            .append(segni != Segni::colori ? numero : "•")
            .append(" ")
            .append(giocatori[i].nome)
            .append(RESET)
            .append("\n");
        percorso.riga_colore[i] = Indice_Colore(giocatori[i].colore);
        if (segni != Segni::colori) {
            // A pawn is drawn by its colour row; a colour the table lacks
            // counts as the last row, as its dot does.
            const int riga =
                Riga_Valida(percorso.riga_colore[i]) ? percorso.riga_colore[i] : MAX_GIOCATORI - 1;
            percorso.numero_pedina[riga] = segni == Segni::numeri_inversi
                                               ? VIDEO_INVERSO + numero + FINE_VIDEO_INVERSO
                                               : numero;
        }
    }
    percorso.testo += '\n';
    if (segni != Segni::colori) {
        // Drawn as the view shows it, so that nothing has to be taken out,
        // and the numbers' writes made once, as the dots' are.
        percorso.testo = Senza_Colori(percorso.testo);
        auto tabella = std::make_shared<std::vector<Pedine_Pronte>>();
        for (const Pedine_Pronte& tipo : Vuoto_Senza_Colori().pronte) {
            tabella->push_back(
                Prepara_Tipo(tipo.spazio_dopo, tipo.chiusura, percorso.numero_pedina));
        }
        percorso.pedine_numeri = std::move(tabella);
    }
    if (percorso.tavolozza != Tavolozza::scura) {
        percorso.testo = Ritinto(percorso.testo, percorso.tavolozza);
    }
    percorso.inizio_bande = percorso.testo.size();
    percorso.testo += Vuoto_Di(percorso).testo;
    return percorso;
}

bool Disegna_Casella(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                     int casella)
{
    Casella_Occupata occupata{casella, 0, {}};
    for (int i = 0; i < numero_giocatori && i < MAX_GIOCATORI; ++i) {
        if (giocatori[i].posizione == casella) {
            occupata.aggiungi(Indice_Colore(giocatori[i].colore));
        }
    }
    if (occupata.quante == 0) {
        std::string numero;
        Aggiungi_Numero(numero, casella);
        uscita << numero;
        return false;
    }
    uscita << Segmento_Pedine(occupata.righe, occupata.quante, Spazio_Dopo_Le_Pedine(casella));
    return true;
}

namespace {

// The board into `uscita`, whose own buffer or the one past its reshaping is
// `schermo`; with `dalle_bande`, the bands alone.
void Disegna(std::ostream& uscita, std::streambuf& schermo, const giocatore* giocatori,
             int numero_giocatori, const Percorso_Partita& percorso, bool dalle_bande = false)
{
    const Percorso_Vuoto& vuoto = Vuoto_Di(percorso);
    // Filled as far as the squares found; no need to clear all six first.
    Casella_Occupata occupate[MAX_GIOCATORI];
    const int quante =
        Caselle_Occupate(vuoto, giocatori, numero_giocatori, percorso.riga_colore, occupate);

    // Straight into the stream's buffer: the legend and the empty board in
    // stretches, with one write for the pawns of each occupied square between them.
    const std::string_view testo = percorso.testo;
    const std::string* numeri = percorso.segni != Segni::colori ? percorso.numero_pedina : nullptr;
    const std::vector<Pedine_Pronte>& tabella =
        numeri != nullptr && percorso.pedine_numeri ? *percorso.pedine_numeri : vuoto.pronte;
    std::size_t da = dalle_bande ? percorso.inizio_bande : 0;
    std::string riserva;
    for (int i = 0; i < quante; ++i) {
        const int casella = occupate[i].casella;
        const std::size_t inizio = percorso.inizio_bande + vuoto.inizio[casella];
        Scrivi(uscita, schermo, testo.substr(da, inizio - da));
        Scrivi(uscita, schermo,
               Pedine(vuoto, tabella, occupate[i], numeri, percorso.tavolozza, riserva));
        da = percorso.inizio_bande + vuoto.fine[casella];
    }
    Scrivi(uscita, schermo, testo.substr(da));
    // No flush of its own: a wait always follows a board, and sends it to
    // the terminal with whatever stands under it (or finds that it cannot).
}

}  // namespace

void Genera_Percorso(Console& console, const giocatore* giocatori, int numero_giocatori,
                     const Percorso_Partita& percorso)
{
    Pulisci_Schermo(console);
    // Without colour, or in a light background's, the board is already as
    // the view shows it, and goes past the reshaping.
    const bool come_mostrato =
        percorso.segni != Segni::colori || percorso.tavolozza != Tavolozza::scura;
    std::streambuf& schermo = come_mostrato ? Uscita_Diretta(console) : *console.uscita.rdbuf();
    Disegna(console.uscita, schermo, giocatori, numero_giocatori, percorso);
}

void Disegna_Percorso(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                      const Percorso_Partita& percorso)
{
    Disegna(uscita, *uscita.rdbuf(), giocatori, numero_giocatori, percorso);
}

void Disegna_Bande(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                   const Percorso_Partita& percorso)
{
    Disegna(uscita, *uscita.rdbuf(), giocatori, numero_giocatori, percorso, true);
}

void Genera_Percorso(Console& console, const giocatore* giocatori, int numero_giocatori)
{
    Genera_Percorso(console, giocatori, numero_giocatori,
                    Prepara_Percorso(giocatori, numero_giocatori));
}
