#include "schermo/schermata_veloce.h"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "colonne.h"
#include "nome.h"
#include "schermo/dado.h"
#include "terminale/terminale.h"

namespace {

// The two boxes end a column short of the board's width, with two blanks
// between them; they start where the widest legend line (a 64-column name
// after its mark) still leaves two blanks before them.
constexpr int SPAZIO_DADI = 2;
constexpr int FINE_DADI = LARGHEZZA_PERCORSO - 1;
constexpr int INIZIO_DADI = FINE_DADI - 2 * COLONNE_DADO - SPAZIO_DADI;
// A legend line: three blanks, the mark and a blank, the name.
static_assert(3 + 2 + NOME_MASSIMO + SPAZIO_DADI <= INIZIO_DADI,
              "the widest legend line reaches the dice");
// The total's line, then the boxes.
constexpr int RIGHE_DADI = 1 + RIGHE_DADO;

// Columns of a line: its escape sequences ("\033[", digits and ';', one
// final byte) take none.
int Colonne_Riga(std::string_view riga)
{
    if (riga.find('\033') == std::string_view::npos) {
        return Colonne(riga);
    }
    int colonne = 0;
    std::size_t inizio = 0;
    while (inizio < riga.size()) {
        const std::size_t fuga = riga.find('\033', inizio);
        if (fuga == std::string_view::npos) {
            colonne += Colonne(riga.substr(inizio));
            break;
        }
        colonne += Colonne(riga.substr(inizio, fuga - inizio));
        std::size_t fine = fuga + 1;
        if (fine < riga.size() && riga[fine] == '[') {
            ++fine;
            while (fine < riga.size() && ((riga[fine] >= '0' && riga[fine] <= '9') ||
                                          riga[fine] == ';' || riga[fine] == '?')) {
                ++fine;
            }
        }
        inizio = std::min(fine + 1, riga.size());
    }
    return colonne;
}

// Rows a line of `colonne` columns takes, its line end included.
int Righe_Di(int colonne)
{
    return colonne <= LARGHEZZA_PERCORSO ? 1
                                         : (colonne + LARGHEZZA_PERCORSO - 1) / LARGHEZZA_PERCORSO;
}

// Blanks from column `da` to column `a`, at least `almeno` of them.
void Spazi(std::string& riga, int da, int a, int almeno)
{
    riga.append(static_cast<std::size_t>(std::max(a - da, almeno)), ' ');
}

}  // namespace

Legenda_Veloce Prepara_Legenda_Veloce(const Percorso_Partita& percorso)
{
    Legenda_Veloce legenda;
    const std::string_view testo(percorso.testo);
    const std::string_view righe = testo.substr(0, percorso.inizio_bande);
    // The blank lines over the heading are left out: on a fast screen the
    // legend starts at the top, beside the dice, and the rows go to the
    // turn's messages.
    std::size_t inizio = std::min(righe.find_first_not_of('\n'), righe.size());
    while (inizio < righe.size()) {
        const std::size_t fine = std::min(righe.find('\n', inizio), righe.size());
        const std::string_view riga = righe.substr(inizio, fine - inizio);
        legenda.righe.emplace_back(riga);
        legenda.colonne.push_back(Colonne_Riga(riga));
        inizio = fine + 1;
    }
    legenda.righe_bande = Righe_Percorso(testo.substr(percorso.inizio_bande));
    return legenda;
}

int Disegna_Schermata_Veloce(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                             const Percorso_Partita& percorso, const Legenda_Veloce& legenda,
                             int primo, int secondo, std::string_view totale)
{
    const std::string somma = std::string(totale) + std::to_string(primo + secondo);
    const int colonne_somma = Colonne(somma);
    const int quante = static_cast<int>(legenda.righe.size());
    // A legend shorter than the dice (up to five players) gets blank lines
    // under it; the bands stay as they are.
    std::string testo;
    int righe = 0;
    for (int r = 0; r < std::max(quante, RIGHE_DADI); ++r) {
        int colonne = 0;
        if (r < quante) {
            testo += legenda.righe[static_cast<std::size_t>(r)];
            colonne = legenda.colonne[static_cast<std::size_t>(r)];
        }
        const int margine = colonne > 0 ? SPAZIO_DADI : 0;
        if (r == 0) {
            // The total over the two boxes, its last column theirs.
            Spazi(testo, colonne, FINE_DADI - colonne_somma, margine);
            testo += somma;
            colonne = std::max(colonne + margine, FINE_DADI - colonne_somma) + colonne_somma;
        } else if (r < RIGHE_DADI) {
            Spazi(testo, colonne, INIZIO_DADI, margine);
            colonne = std::max(colonne + margine, INIZIO_DADI);
            const std::string_view sinistro = Riga_Dado(primo, r - 1);
            testo += sinistro;
            // The top line leaves the blank over the right wall: it is
            // written, so that the second box stands where its walls are.
            const int colonne_sinistro = Colonne(sinistro);
            Spazi(testo, colonne_sinistro, COLONNE_DADO + SPAZIO_DADI, SPAZIO_DADI);
            testo += Riga_Dado(secondo, r - 1);
            colonne += COLONNE_DADO + SPAZIO_DADI + Colonne(Riga_Dado(secondo, r - 1));
        }
        testo += '\n';
        righe += Righe_Di(colonne);
    }
    uscita << testo;
    Disegna_Bande(uscita, giocatori, numero_giocatori, percorso);
    return righe + legenda.righe_bande;
}

int Righe_Percorso(std::string_view testo)
{
    int righe = 0;
    std::size_t inizio = 0;
    while (inizio < testo.size()) {
        const std::size_t fine = testo.find('\n', inizio);
        const int colonne = Colonne_Riga(testo.substr(
            inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio));
        if (fine == std::string_view::npos) {
            // The line the cursor is left on: only the rows it wraps onto.
            righe += Righe_Di(colonne) - 1;
            break;
        }
        righe += Righe_Di(colonne);
        inizio = fine + 1;
    }
    return righe;
}
