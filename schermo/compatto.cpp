#include "schermo/compatto.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "caselle.h"
#include "colonne.h"
#include "lingua.h"
#include "schermo/dado.h"
#include "schermo/percorso.h"
#include "terminale/console.h"
#include "terminale/filtro.h"
#include "terminale/sfondo.h"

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

// The colours of the board: none, or the game's in the background's palette.
struct Tinta {
    bool colori;
    Tavolozza tavolozza = Tavolozza::scura;
    const char* colore(const char* sequenza) const
    {
        return colori ? Tinta_Mostrata(sequenza, tavolozza) : nullptr;
    }
    std::string operator()(const char* sequenza, const std::string& testo) const
    {
        const char* scelto = colore(sequenza);
        return scelto != nullptr ? scelto + testo + RESET : testo;
    }
};

// The player's number in the player's colour.
std::string Numero(const Tinta& tinta, const giocatore* giocatori, int i)
{
    return tinta(Codice_Colore(giocatori[i].colore), std::to_string(i + 1));
}

// Columns of the legend with every name cut to at most `massimo` columns.
int Larghezza_Legenda(const giocatore* giocatori, int n, int massimo)
{
    int colonne = Colonne(_(TITOLO_LEGENDA));
    for (int i = 0; i < n; ++i) {
        colonne += 4 + Colonne(Nome_Breve(giocatori[i].nome, massimo));  // "  N " and the name
    }
    return colonne;
}

void Legenda(std::string& uscita, const giocatore* giocatori, int n, const Tinta& tinta)
{
    // The longest names are cut, all to the same columns, until the line fits.
    int massimo = 0;
    for (int i = 0; i < n; ++i) {
        massimo = std::max(massimo, Colonne(giocatori[i].nome));
    }
    while (massimo > 1 && Larghezza_Legenda(giocatori, n, massimo) > LARGHEZZA_COMPATTA) {
        --massimo;
    }
    uscita += _(TITOLO_LEGENDA);
    for (int i = 0; i < n; ++i) {
        uscita.append("  ")
            .append(Numero(tinta, giocatori, i))
            .append(" ")
            .append(Nome_Breve(giocatori[i].nome, massimo));
    }
    uscita += '\n';
}

// A cell put together in a small buffer of its own, then appended to the
// board at once: the board is drawn again and again, and a cell is made of
// many short pieces.
class Pezzi {
public:
    explicit Pezzi(std::string& uscita) : uscita_(uscita) {}
    Pezzi(const Pezzi&) = delete;
    Pezzi& operator=(const Pezzi&) = delete;
    ~Pezzi() { uscita_.append(byte_, quanti_); }

    void metti(std::string_view testo)
    {
        if (quanti_ + testo.size() > sizeof byte_) {
            uscita_.append(byte_, quanti_).append(testo);
            quanti_ = 0;
            return;
        }
        std::memcpy(byte_ + quanti_, testo.data(), testo.size());
        quanti_ += testo.size();
    }
    void bianchi(int quanti)
    {
        static constexpr std::string_view BIANCHI = "        ";
        for (; quanti > 0; quanti -= static_cast<int>(BIANCHI.size())) {
            metti(BIANCHI.substr(0, static_cast<std::size_t>(quanti)));
        }
    }

private:
    std::string& uscita_;
    char byte_[160];
    std::size_t quanti_ = 0;
};

// One square's cell, centred in its seven columns; the blanks after the text
// are left out at the end of a line. `numeri` holds each player's number as
// the legend shows it.
void Cella(std::string& uscita, const giocatore* giocatori, int n, int casella, const Tinta& tinta,
           bool ultima, const std::string* numeri)
{
    const char* colore = tinta.colore(Colore_Casella(Effetto_Di(casella)));
    const std::string_view apri = colore != nullptr ? colore : "";
    const std::string_view chiudi = colore != nullptr ? RESET : "";
    int chi[PEDINE_MASSIME];
    int quante = 0;
    for (int i = 0; i < n && quante < PEDINE_MASSIME; ++i) {
        if (giocatori[i].posizione == casella) {
            chi[quante++] = i;
        }
    }
    // Up to three pawns a blank apart, so that "[2 4]" is not read as 24;
    // four or five fill the cell side by side.
    const bool distanziate = quante <= 3;
    const std::string parole = quante > 0 ? std::string() : Testo_Casella(casella);
    const int colonne = quante > 0 ? (distanziate ? 2 * quante - 1 : quante) + 2 : Colonne(parole);
    const int prima = (LARGHEZZA_CELLA - colonne + 1) / 2;
    Pezzi cella(uscita);
    cella.bianchi(prima);
    if (quante > 0) {
        // Pawns stand in brackets in place of the number or the label, so
        // that a player's number is never taken for a square's.
        cella.metti(apri);
        cella.metti("[");
        cella.metti(chiudi);
        for (int k = 0; k < quante; ++k) {
            if (distanziate && k > 0) {
                cella.metti(" ");
            }
            cella.metti(numeri[chi[k]]);
        }
        cella.metti(apri);
        cella.metti("]");
        cella.metti(chiudi);
    } else {
        cella.metti(apri);
        cella.metti(parole);
        cella.metti(chiudi);
    }
    if (!ultima) {
        cella.bianchi(LARGHEZZA_CELLA - colonne - prima + 1);
    }
}

}  // namespace

std::string Testo_Casella(int casella)
{
    for (const Etichetta& etichetta : ETICHETTE) {
        if (etichetta.casella == casella) {
            // A translation too wide for the cell leaves the label as it is.
            const std::string parola = _(etichetta.testo);
            return Colonne(parola) <= LARGHEZZA_CELLA - 1 ? parola : etichetta.testo;
        }
    }
    const std::string numero = std::to_string(casella);
    return Effetto_Di(casella) == Effetto::bonus ? numero + " x2" : numero;
}

std::string Nome_Breve(const std::string& nome, int massimo)
{
    if (Colonne(nome) <= massimo) {
        return nome;
    }
    // "…" takes the last column; a wide character that would pass it is left out.
    return nome.substr(0, Byte_Entro(nome, massimo - 1)) + "…";
}

Caselle_Vuote Prepara_Caselle_Vuote(bool colori, Tavolozza tavolozza)
{
    Caselle_Vuote vuote;
    vuote.colori = colori;
    vuote.tavolozza = tavolozza;
    const Tinta tinta{colori, tavolozza};
    for (int prima = caselle::PRIMA; prima <= caselle::ARRIVO; prima += CASELLE_PER_RIGA) {
        for (int k = 0; k < CASELLE_PER_RIGA; ++k) {
            vuote.inizio[prima + k] = vuote.righe.size();
            Cella(vuote.righe, nullptr, 0, prima + k, tinta, k == CASELLE_PER_RIGA - 1, nullptr);
            vuote.fine[prima + k] = vuote.righe.size();
        }
        vuote.righe += '\n';
    }
    return vuote;
}

Compatto_Partita Prepara_Compatto(const giocatore* giocatori, int numero_giocatori,
                                  std::shared_ptr<const Caselle_Vuote> vuote)
{
    Compatto_Partita compatto;
    const int n = std::min(numero_giocatori, MAX_GIOCATORI);
    const Tinta tinta{vuote->colori, vuote->tavolozza};
    compatto.vuote = std::move(vuote);
    Legenda(compatto.legenda, giocatori, n, tinta);
    for (int i = 0; i < n; ++i) {
        compatto.numero[i] = Numero(tinta, giocatori, i);
        // TRANSLATORS: the player's number, then the name.
        compatto.turno[i] = Riempi(_("Turno di %s %s"), Numero(tinta, giocatori, i),
                                   tinta(Codice_Colore(giocatori[i].colore), giocatori[i].nome)) +
                            "\n";
    }
    return compatto;
}

void Disegna_Compatto(std::string& schermo, Compatto_Partita& compatto, const giocatore* giocatori,
                      int numero_giocatori, int corrente)
{
    const int n = std::min(numero_giocatori, MAX_GIOCATORI);
    const Caselle_Vuote& vuote = *compatto.vuote;
    const Tinta tinta{vuote.colori, vuote.tavolozza};
    const std::string& turno =
        corrente >= 0 && corrente < n ? compatto.turno[corrente] : compatto.turno[MAX_GIOCATORI];
    // The squares with pawns, in the order they stand on the board.
    int occupate[MAX_GIOCATORI] = {};
    int quante = 0;
    for (int i = 0; i < n; ++i) {
        const int casella = giocatori[i].posizione;
        if (casella < caselle::PRIMA || casella > caselle::ARRIVO ||
            std::find(occupate, occupate + quante, casella) != occupate + quante) {
            continue;
        }
        int dove = quante++;
        for (; dove > 0 && occupate[dove - 1] > casella; --dove) {
            occupate[dove] = occupate[dove - 1];
        }
        occupate[dove] = casella;
    }
    std::size_t lunghezza = compatto.legenda.size() + turno.size() + vuote.righe.size();
    for (int i = 0; i < quante; ++i) {
        const int casella = occupate[i];
        // Who stands there, one bit a player: the cell is made again only
        // when that changes, which between two boards is seldom.
        unsigned chi = 0;
        for (int g = 0; g < n; ++g) {
            chi |= giocatori[g].posizione == casella ? 1U << g : 0U;
        }
        Compatto_Partita::Cella_Fatta& fatta = compatto.celle[casella];
        if (fatta.chi != chi) {
            fatta.testo.clear();
            Cella(fatta.testo, giocatori, n, casella, tinta, casella % CASELLE_PER_RIGA == 0,
                  compatto.numero);
            fatta.chi = chi;
        }
        lunghezza += fatta.testo.size() - (vuote.fine[casella] - vuote.inizio[casella]);
    }
    // The board is put together in place, its pieces copied where they go:
    // it is drawn again and again.
    const std::size_t prima = schermo.size();
    schermo.resize(prima + lunghezza);
    char* qui = &schermo[prima];
    const auto metti = [&qui](const char* testo, std::size_t quanti) {
        std::memcpy(qui, testo, quanti);
        qui += quanti;
    };
    metti(compatto.legenda.data(), compatto.legenda.size());
    metti(turno.data(), turno.size());
    std::size_t da = 0;
    for (int i = 0; i < quante; ++i) {
        const int casella = occupate[i];
        metti(vuote.righe.data() + da, vuote.inizio[casella] - da);
        const std::string& cella = compatto.celle[casella].testo;
        metti(cella.data(), cella.size());
        da = vuote.fine[casella];
    }
    metti(vuote.righe.data() + da, vuote.righe.size() - da);
}

void Percorso_Compatto(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                       int corrente, bool colori)
{
    std::string schermo;
    Compatto_Partita compatto =
        Prepara_Compatto(giocatori, numero_giocatori,
                         std::make_shared<const Caselle_Vuote>(Prepara_Caselle_Vuote(colori)));
    Disegna_Compatto(schermo, compatto, giocatori, numero_giocatori, corrente);
    uscita << schermo;
}

void Dadi_Compatti(std::ostream& uscita, int primo, int secondo)
{
    Dadi_Compatti(uscita, primo, secondo, _(TOTALE_DADI));
}

void Dadi_Compatti(std::ostream& uscita, int primo, int secondo, std::string_view totale)
{
    // A face of each value, its pips a blank apart; a value no die shows is
    // made pip by pip in `altra`.
    static constexpr std::string_view FACCE[] = {
        "[●]", "[● ●]", "[● ● ●]", "[● ● ● ●]", "[● ● ● ● ●]", "[● ● ● ● ● ●]",
    };
    const auto faccia = [](int valore, std::string& altra) -> std::string_view {
        if (valore >= 1 && valore <= 6) {
            return FACCE[valore - 1];
        }
        altra = "[●";
        for (int i = 1; i < valore; ++i) {
            altra += " ●";
        }
        return altra += "]";
    };
    std::string altre[2];
    char somma[12];  // any int
    const auto fine_somma = std::to_chars(somma, somma + sizeof somma, primo + secondo).ptr;
    const std::string_view pezzi[] = {
        "  ",
        faccia(primo, altre[0]),
        "  ",
        faccia(secondo, altre[1]),
        "   ",
        totale,
        std::string_view(somma, static_cast<std::size_t>(fine_somma - somma)),
        "\n",
    };
    // The whole line in one write: it comes at every roll.
    char riga[256];
    std::size_t quanti = 0;
    for (const std::string_view pezzo : pezzi) {
        if (quanti + pezzo.size() > sizeof riga) {
            // A piece too long for the line's room goes on its own.
            uscita.write(riga, static_cast<std::streamsize>(quanti));
            uscita.write(pezzo.data(), static_cast<std::streamsize>(pezzo.size()));
            quanti = 0;
            continue;
        }
        std::memcpy(riga + quanti, pezzo.data(), pezzo.size());
        quanti += pezzo.size();
    }
    uscita.write(riga, static_cast<std::streamsize>(quanti));
}

namespace {

// The rows of `testo` where the reshaping would change nothing but take out
// its colours and drop its blank lines: every other byte a whole UTF-8
// character that shows (no other escape, no control), every line within 80
// columns and with something on it but blanks. Its rows are then its lines
// that are not empty; -1 for any other text, which is reshaped to be counted.
int Righe_Semplici(const std::string& testo)
{
    int righe = 0;
    int colonne = 0;
    bool visibile = false;
    bool colorata = false;  // the line holds a colour
    // A line that ends: counted where it has something on it, refused where
    // the reshaping might do more than write it as it stands.
    const auto chiudi = [&]() {
        if (!visibile) {
            return colonne == 0 && !colorata;
        }
        righe += 1;
        return colonne <= 80;
    };
    for (std::size_t i = 0; i < testo.size();) {
        const auto byte = static_cast<unsigned char>(testo[i]);
        if (byte == '\033') {
            // A colour, "\033[...m", takes no column.
            const std::size_t fine = testo.find_first_not_of("0123456789;", i + 2);
            if (i + 1 >= testo.size() || testo[i + 1] != '[' || fine == std::string::npos ||
                testo[fine] != 'm') {
                return -1;
            }
            i = fine + 1;
            colorata = true;
        } else if (byte == '\n') {
            if (!chiudi()) {
                return -1;
            }
            colonne = 0;
            visibile = false;
            colorata = false;
            ++i;
        } else if (byte < 0x80) {
            if (byte < ' ' || byte == 0x7F) {
                return -1;
            }
            ++colonne;
            visibile = visibile || byte != ' ';
            ++i;
        } else {
            // A character of more bytes: whole, and one that takes columns.
            const std::size_t lunghezza = Lunghezza_Carattere(byte);
            if (lunghezza == 1 || i + lunghezza > testo.size()) {
                return -1;
            }
            for (std::size_t k = 1; k < lunghezza; ++k) {
                if ((static_cast<unsigned char>(testo[i + k]) & 0xC0U) != 0x80U) {
                    return -1;
                }
            }
            const int larghezza = Colonne(std::string_view(testo).substr(i, lunghezza));
            if (larghezza <= 0) {
                return -1;
            }
            colonne += larghezza;
            visibile = true;
            i += lunghezza;
        }
        if (colonne > 80) {
            return -1;
        }
    }
    // A line left open (a prompt) takes its row too.
    return chiudi() ? righe : -1;
}

}  // namespace

int Righe_Compatte(const std::string& testo)
{
    if (const int righe = Righe_Semplici(testo); righe >= 0) {
        return righe;
    }
    std::stringbuf righe;
    Regole_Filtro regole;
    regole.togli_colori = true;
    regole.larghezza = 80;
    regole.senza_righe_vuote = true;
    // Reshaped as it comes: a text counted once needs no room to collect in.
    Uscita_Filtrata filtro(righe, regole, 0);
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
