#include "schermo/percorso.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "caselle.h"

namespace {

struct Pezzo {
    const char* testo;
    int volte;
};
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
     {{"   \033[1;36m|         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"\033[1;31m  PONTE  |", 1}, {"\033[1;m         \033[1;m|", 1}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 1}},
     {{"   \033[1;36m|         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"\033[1;31m         |", 1}, {"\033[1;m         |", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 1}},
     {{"   \033[1;36m|         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"\033[1;31m         |\033[1;m", 1}, {"         |", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 1}},
     {{"   \033[1;36m|_________|\033[1;m", 1}, {"_________|", 2}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"\033[1;31m_________|\033[1;m", 1}, {"_________|", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 1}},
    },
    // Band 2: squares 20 to 11
    {20, -1, "   |", "   |",
     {{"    _________", 1}, {"_\033[1;31m_________\033[1;m", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 7}},
     {{"   |         \033[1;31m|", 1}, {"   CASA\033[1;m  \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 7}},
     {{"   |         \033[1;31m|\033[1;m", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 7}},
     {{"   |         \033[1;31m|", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 7}},
     {{"   |_________\033[1;31m|", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 7}},
    },
    // Band 3: squares 21 to 30
    {21, +1, "   |", "   |",
     {{"    _________", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 7}, {"_\033[1;31m_________\033[1;m", 1}},
     {{"   |         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 6}, {"         \033[1;31m|", 1}, {"  POZZO  |\033[1;m", 1}},
     {{"   |         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 6}, {"         \033[1;31m|", 1}, {"         |\033[1;m", 1}},
     {{"   |         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 6}, {"         \033[1;31m|", 1}, {"         |\033[1;m", 1}},
     {{"   |_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 6}, {"_________\033[1;31m|", 1}, {"_________|\033[1;m", 1}},
    },
    // Band 4: squares 40 to 31
    {40, -1, "   |", "   |",
     {{"    _________", 1}, {"__________", 4}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 3}, {"_\033[1;32m_________\033[1;m", 1}},
     {{"   |         |", 1}, {"         |", 3}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}},
     {{"   |         |", 1}, {"         |", 3}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}},
     {{"   |         |", 1}, {"         |", 3}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}},
     {{"   |_________|", 1}, {"_________|", 3}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 2}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}},
    },
    // Band 5: squares 41 to 50
    {41, +1, "   |", "   |",
     {{"    _________", 1}, {"_\033[1;31m_________\033[1;m", 1}, {"__________", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 3}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 2}},
     {{"   |         \033[1;31m|", 1}, {"LABIRINTO|\033[1;m", 1}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 2}},
     {{"   |         \033[1;31m|", 1}, {"         |\033[1;m", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}},
     {{"   |         \033[1;31m|", 1}, {"         |\033[1;m", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}},
     {{"   |_________\033[1;31m|", 1}, {"_________|\033[1;m", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 2}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 2}},
    },
    // Band 6: squares 60 to 51
    {60, -1, "   |", "   |",
     {{"    _________", 1}, {"__________", 1}, {"_\033[1;31m_________\033[1;m", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 4}, {"_\033[1;31m_________\033[1;m", 1}, {"__________", 1}},
     {{"   |         |", 1}, {"         \033[1;31m|", 1}, {"SCHELETRO\033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 3}, {"         \033[1;31m|", 1}, {"PRIGIONE |\033[1;m", 1}, {"         |", 1}},
     {{"   |         |", 1}, {"         \033[1;31m|\033[1;m", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 3}, {"         \033[1;31m|", 1}, {"         |\033[1;m", 1}, {"         |", 1}},
     {{"   |         |", 1}, {"         \033[1;31m|", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 3}, {"         \033[1;31m|", 1}, {"         |\033[1;m", 1}, {"         |", 1}},
     {{"   |_________|", 1}, {"_________\033[1;31m|", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 3}, {"_________\033[1;31m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 1}},
    },
    // Band 7: squares 61 to 70
    {61, +1, "   |", "   |",
     {{"    \033[1;32m_________\033[1;m", 1}, {"__________", 8}, {"_\033[1;32m_________\033[1;m", 1}},
     {{"   \033[1;32m|BONUS  X2|\033[1;m", 1}, {"         |", 7}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}},
     {{"   \033[1;32m|         |\033[1;m", 1}, {"         |", 7}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}},
     {{"   \033[1;32m|         |\033[1;m", 1}, {"         |", 7}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}},
     {{"   \033[1;32m|_________|\033[1;m", 1}, {"_________|", 7}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}},
    },
    // Band 8: squares 80 to 71
    {80, -1, "   |", "   |",
     {{"    _________", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 8}},
     {{"   |         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 8}},
     {{"   |         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 8}},
     {{"   |         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 8}},
     {{"   |_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 8}},
    },
    // Band 9: squares 81 to 90
    {81, +1, "   |", "|",
     {{"    _________", 1}, {"__________", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 6}, {"_\033[1;36m_________\033[1;m", 1}},
     {{"   |         |", 1}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 5}, {"         \033[1;36m|", 1}, {"         |\033[1;m", 1}},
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

// Pawn marks in colour-table order; the bianco pawn is drawn bare.
const char* const PEDINE[MAX_GIOCATORI] = {
    "\033[1;32m●\033[1;m", "\033[1;31m●\033[1;m", "\033[1;33m●\033[1;m",
    "\033[1;36m●\033[1;m", "\033[1;35m●\033[1;m", "●",
};

const char* Pedina(int riga_colore)
{
    return riga_colore >= 0 && riga_colore < MAX_GIOCATORI ? PEDINE[riga_colore] : "●";
}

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

void Aggiungi_Riga(std::string& testo, const Riga& riga)
{
    for (const Pezzo& pezzo : riga) {
        for (int volta = 0; volta < pezzo.volte; ++volta) {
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
        testo.append("   |   ").append(colore).append("VIA").append(RESET);
    } else if (casella == caselle::ARRIVO) {
        testo.append("   |  ").append(colore).append("ARRIVO").append(RESET).append(" ");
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

// The segment of a square with pawns on it, handed piece by piece to
// `scrivi`; false, with nothing written, when no pawn stands there.
template <typename Scrivi>
bool Scrivi_Pedine(Scrivi&& scrivi, const giocatore* giocatori, int numero_giocatori, int casella)
{
    int colori[MAX_GIOCATORI];
    int quante = 0;
    for (int i = 0; i < numero_giocatori && quante < MAX_GIOCATORI; ++i) {
        if (giocatori[i].posizione == casella) {
            colori[quante++] = Indice_Colore(giocatori[i].colore);
        }
    }
    if (quante == 0) {
        return false;
    }
    std::sort(colori, colori + quante);
    if (quante == 1) {
        scrivi("   |    ");
        scrivi(Pedina(colori[0]));
        scrivi(" ");
    } else if (quante == 2) {
        scrivi("   |  ");
        scrivi(Pedina(colori[0]));
        scrivi("  ");
        scrivi(Pedina(colori[1]));
    } else {
        // A crowded square keeps its six interior columns: the dots side by side.
        scrivi("   | ");
        for (int i = 0; i < quante; ++i) {
            scrivi(Pedina(colori[i]));
        }
        scrivi(
            std::string_view("     ").substr(0, static_cast<std::size_t>(std::max(0, 5 - quante))));
    }
    if (casella == 10) {
        scrivi(" ");
    }
    return true;
}

// The nine bands as they look with no pawn on the track, built once from the
// band table, and where in them each square's segment lies. A board with
// pawns is this text with the segments of the occupied squares replaced.
struct Percorso_Vuoto {
    std::string testo;
    std::size_t inizio[caselle::ARRIVO + 1] = {};
    std::size_t fine[caselle::ARRIVO + 1] = {};
    // What follows the pawns where the row closer depends on them (band 9's).
    const char* chiusura[caselle::ARRIVO + 1] = {};
};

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
            for (int k = 0; k < 10; ++k) {
                const int casella = banda.prima + k * banda.passo;
                v.inizio[casella] = v.testo.size();
                Aggiungi_Numero(v.testo, casella);
                v.fine[casella] = v.testo.size();
            }
            v.testo += banda.chiusura_senza_pedine;
            const int ultima = banda.prima + 9 * banda.passo;
            if (std::string_view(banda.chiusura) != banda.chiusura_senza_pedine) {
                v.fine[ultima] = v.testo.size();
                v.chiusura[ultima] = banda.chiusura;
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

}  // namespace

bool Disegna_Casella(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                     int casella)
{
    const bool pedine = Scrivi_Pedine([&uscita](std::string_view testo) { uscita << testo; },
                                      giocatori, numero_giocatori, casella);
    if (!pedine) {
        std::string numero;
        Aggiungi_Numero(numero, casella);
        uscita << numero;
    }
    return pedine;
}

void Genera_Percorso(Console& console, const giocatore* giocatori, int numero_giocatori)
{
    Pulisci_Schermo(console);
    const Percorso_Vuoto& vuoto = Vuoto();

    // The occupied squares, in the order they stand in the text.
    int occupate[MAX_GIOCATORI];
    int quante = 0;
    for (int i = 0; i < numero_giocatori && i < MAX_GIOCATORI; ++i) {
        const int casella = giocatori[i].posizione;
        if (casella < caselle::PRIMA || casella > caselle::ARRIVO ||
            std::find(occupate, occupate + quante, casella) != occupate + quante) {
            continue;
        }
        int dove = quante++;
        for (; dove > 0 && vuoto.inizio[occupate[dove - 1]] > vuoto.inizio[casella]; --dove) {
            occupate[dove] = occupate[dove - 1];
        }
        occupate[dove] = casella;
    }

    // Straight into the stream's buffer: a board is some 8 KB in a few dozen pieces.
    std::streambuf& schermo = *console.uscita.rdbuf();
    const auto scrivi = [&schermo](std::string_view testo) {
        schermo.sputn(testo.data(), static_cast<std::streamsize>(testo.size()));
    };
    scrivi("\n\n   \033[1;37mGIOCATORI:\033[1;m \n\n");
    for (int i = 0; i < numero_giocatori; ++i) {
        scrivi("   ");
        scrivi(Codice_Colore(giocatori[i].colore));
        scrivi("• ");
        scrivi(giocatori[i].nome);
        scrivi(RESET);
        scrivi("\n");
    }
    scrivi("\n");

    // The empty board, with the segments of the occupied squares put in.
    const std::string_view testo = vuoto.testo;
    std::size_t da = 0;
    for (int i = 0; i < quante; ++i) {
        const int casella = occupate[i];
        scrivi(testo.substr(da, vuoto.inizio[casella] - da));
        Scrivi_Pedine(scrivi, giocatori, numero_giocatori, casella);
        if (vuoto.chiusura[casella]) {
            scrivi(vuoto.chiusura[casella]);
        }
        da = vuoto.fine[casella];
    }
    scrivi(testo.substr(da));
    console.uscita.flush();
}
