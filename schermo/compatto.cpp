#include "schermo/compatto.h"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "caselle.h"
#include "lingua.h"
#include "schermo/dado.h"
#include "schermo/percorso.h"
#include "terminale/console.h"
#include "terminale/filtro.h"

namespace {

constexpr int CASELLE_PER_RIGA = 10;
constexpr int LARGHEZZA_CELLA = 7;  // and one blank between two cells
constexpr int PEDINE_MASSIME = 5;   // the most a square can hold
constexpr const char* TITOLO_LEGENDA = N_("GIOCATORI:");

struct Etichetta {
    int casella;
    const char* testo;
};

// The squares with a rule that show a word instead of their number; a bonus
// square shows its number and "x2". Their own labels, marked for translation.
constexpr Etichetta ETICHETTE[] = {
    // TRANSLATORS: the compact board's labels, at most 6 columns each.
    {caselle::PRIMA, N_("VIA")},        {caselle::PONTE, N_("PONTE")},
    {caselle::CASA, N_("CASA")},        {caselle::POZZO, N_("POZZO")},
    {caselle::LABIRINTO, N_("LABIR.")}, {caselle::PRIGIONE, N_("PRIG.")},
    {caselle::SCHELETRO, N_("SCHEL.")}, {caselle::ARRIVO, N_("ARRIVO")},
};

// Characters of a UTF-8 text: each takes one column.
int Caratteri(const std::string& testo)
{
    return static_cast<int>(std::count_if(testo.begin(), testo.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

struct Tinta {
    bool colori;
    std::string operator()(const char* colore, const std::string& testo) const
    {
        return colori && colore != nullptr ? colore + testo + RESET : testo;
    }
};

// The player's number in the player's colour.
std::string Numero(const Tinta& tinta, const giocatore* giocatori, int i)
{
    return tinta(Codice_Colore(giocatori[i].colore), std::to_string(i + 1));
}

void Legenda(std::ostream& uscita, const giocatore* giocatori, int n, const Tinta& tinta)
{
    // The longest names are cut, all to the same length, until the line fits.
    const std::string titolo = _(TITOLO_LEGENDA);
    int lunghezza = Caratteri(titolo);
    int piu_lungo = 0;
    for (int i = 0; i < n; ++i) {
        const int caratteri = Caratteri(giocatori[i].nome);
        lunghezza += 4 + caratteri;  // two blanks, the number, a blank
        piu_lungo = std::max(piu_lungo, caratteri);
    }
    int massimo = piu_lungo;
    while (lunghezza > LARGHEZZA_COMPATTA && massimo > 1) {
        --massimo;
        for (int i = 0; i < n; ++i) {
            if (Caratteri(giocatori[i].nome) > massimo) {
                --lunghezza;
            }
        }
    }
    uscita << titolo;
    for (int i = 0; i < n; ++i) {
        uscita << "  " << Numero(tinta, giocatori, i) << " "
               << Nome_Breve(giocatori[i].nome, massimo);
    }
    uscita << "\n";
}

// One square's cell, centred in its seven columns; the blanks after the text
// are left out at the end of a line.
void Cella(std::ostream& uscita, const giocatore* giocatori, int n, int casella, const Tinta& tinta,
           bool ultima)
{
    const char* colore = Colore_Casella(Effetto_Di(casella));
    std::string pedine;
    std::vector<int> numeri;
    for (int i = 0; i < n && static_cast<int>(numeri.size()) < PEDINE_MASSIME; ++i) {
        if (giocatori[i].posizione == casella) {
            numeri.push_back(i);
        }
    }
    // Up to three pawns a blank apart, so that "[2 4]" is not read as 24;
    // four or five fill the cell side by side.
    const int quante = static_cast<int>(numeri.size());
    const bool distanziate = quante <= 3;
    for (const int i : numeri) {
        if (distanziate && !pedine.empty()) {
            pedine += ' ';
        }
        pedine += Numero(tinta, giocatori, i);
    }
    // Pawns stand in brackets in place of the number or the label, so that a
    // player's number is never taken for a square's.
    std::string testo;
    int colonne = 0;
    if (quante > 0) {
        testo = tinta(colore, "[") + pedine + tinta(colore, "]");
        colonne = (distanziate ? 2 * quante - 1 : quante) + 2;
    } else {
        const std::string parole = Testo_Casella(casella);
        testo = tinta(colore, parole);
        colonne = Caratteri(parole);
    }
    const int prima = (LARGHEZZA_CELLA - colonne + 1) / 2;
    uscita << std::string(static_cast<std::size_t>(prima), ' ') << testo;
    if (!ultima) {
        uscita << std::string(static_cast<std::size_t>(LARGHEZZA_CELLA - colonne - prima + 1), ' ');
    }
}

}  // namespace

std::string Testo_Casella(int casella)
{
    for (const Etichetta& etichetta : ETICHETTE) {
        if (etichetta.casella == casella) {
            // A translation too wide for the cell leaves the label as it is.
            const std::string parola = _(etichetta.testo);
            return Caratteri(parola) <= LARGHEZZA_CELLA - 1 ? parola : etichetta.testo;
        }
    }
    const std::string numero = std::to_string(casella);
    return Effetto_Di(casella) == Effetto::bonus ? numero + " x2" : numero;
}

std::string Nome_Breve(const std::string& nome, int massimo)
{
    if (Caratteri(nome) <= massimo) {
        return nome;
    }
    std::string breve;
    int caratteri = 0;
    for (const char c : nome) {
        const bool inizio = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (inizio && ++caratteri == massimo) {
            break;
        }
        breve += c;
    }
    return breve + "…";
}

void Percorso_Compatto(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                       int corrente, bool colori)
{
    const int n = std::min(numero_giocatori, MAX_GIOCATORI);
    const Tinta tinta{colori};
    Legenda(uscita, giocatori, n, tinta);
    if (corrente >= 0 && corrente < n) {
        // TRANSLATORS: the player's number, then the name.
        uscita << Riempi(_("Turno di %s %s"), Numero(tinta, giocatori, corrente),
                         tinta(Codice_Colore(giocatori[corrente].colore), giocatori[corrente].nome))
               << "\n";
    }
    for (int prima = caselle::PRIMA; prima <= caselle::ARRIVO; prima += CASELLE_PER_RIGA) {
        for (int k = 0; k < CASELLE_PER_RIGA; ++k) {
            Cella(uscita, giocatori, n, prima + k, tinta, k == CASELLE_PER_RIGA - 1);
        }
        uscita << "\n";
    }
}

void Dadi_Compatti(std::ostream& uscita, int primo, int secondo)
{
    const auto faccia = [](int valore) {
        std::string punti = "[●";
        for (int i = 1; i < valore; ++i) {
            punti += " ●";
        }
        return punti + "]";
    };
    uscita << "  " << faccia(primo) << "  " << faccia(secondo) << "   " << _(TOTALE_DADI)
           << primo + secondo << "\n";
}

int Righe_Compatte(const std::string& testo)
{
    std::stringbuf righe;
    Regole_Filtro regole;
    regole.togli_colori = true;
    regole.larghezza = 80;
    regole.senza_righe_vuote = true;
    Uscita_Filtrata filtro(righe, regole);
    filtro.sputn(testo.data(), static_cast<std::streamsize>(testo.size()));
    filtro.pubsync();
    const std::string scritto = righe.str();
    int quante = 0;
    for (const char c : scritto) {
        quante += c == '\n' ? 1 : 0;
    }
    // A line left open (a prompt) takes its row too.
    return quante + (!scritto.empty() && scritto.back() != '\n' ? 1 : 0);
}
