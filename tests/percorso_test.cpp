// The board: the screen around the bands, the fixed lines of every band and
// the square lines built from the pawns, square by square.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "giocatore.h"
#include "schermo/percorso.h"
#include "supporto/finto.h"
#include "supporto/stranezze.h"

namespace {

// The legend's white, which no square line may carry.
const std::string BIANCO = "\033[1;37m";

// Pawn marks: the bianco pawn is the bare dot.
const std::string P_VERDE = "\033[1;32m●\033[1;m";
// The escapes before and after the dot take no column on the screen, so a mark counts as one
// column however many bytes it holds. The helpers below rely on that when they lay out a square.
const std::string P_ROSSO = "\033[1;31m●\033[1;m";
const std::string P_GIALLO = "\033[1;33m●\033[1;m";
const std::string P_AZZURRO = "\033[1;36m●\033[1;m";
const std::string P_VIOLA = "\033[1;35m●\033[1;m";
const std::string P_BIANCO = "●";

// 98 blanks put the arrow in column 99, the middle of a band's tenth square: its wall stands in
// column 94 and its nine inner columns are 95 to 103. Odd bands end there.
const std::string FRECCIA_DESTRA = std::string(98, ' ') + "\033[1;33m↓\033[1;m";
// Eight blanks put the arrow in column 9, the middle of the leftmost square (wall in column 4,
// inside 5 to 13), where even bands end. A lone pawn's dot falls in the same column.
const std::string FRECCIA_SINISTRA = "        \033[1;33m↓\033[1;m";

// Repeats a piece of a line n times; zero or a negative n gives an empty string. It returns a
// std::string, so literals can be joined to it with +.
std::string Volte(const std::string& pezzo, int n)
{
    std::string testo;
    for (int i = 0; i < n; ++i) {
        testo += pezzo;
    }
    return testo;
}

// Segment of a square holding one pawn: three blanks, the wall, four blanks, the dot and one
// blank, 10 columns in all. The three leading blanks belong to the square on the left, whose
// inside is 6 + 3 = 9 columns wide. Square 10 needs one more blank, which the callers add.
std::string Singola(const std::string& pedina)
{
    return "   |    " + pedina + " ";
}
// Segment for two pawns, also 10 columns: 4 up to the wall, 2 blanks, a dot, 2 blanks, a dot. The
// caller must pass the marks in colour table order, because the helper doesn't sort them.
std::string Coppia(const std::string& sinistra, const std::string& destra)
{
    return "   |  " + sinistra + "  " + destra;
}

// Band 9's bottom border: the last line of every board.
const std::string BORDO_BASSO_9 =
    "   |_________|"
    "_________\033[1;32m|"
    "_________|\033[1;m" +
    Volte("_________|", 5) +
    "_________\033[1;36m|"
    "_________|\033[1;m";

// Squares of band b (1 to 9) from left to right: odd bands run forward, even
// bands backward, so each band starts under the last square of the one above.
std::vector<int> Caselle_Banda(int banda)
{
    // Band 1 gives 10 * 0 + k, so 1 to 10; band 2 gives 10 * 2 + 1 - k, so 20 down to 11; band 9
    // gives 81 to 90. The last element is the rightmost square on the screen, not the highest
    // number.
    std::vector<int> caselle;
    for (int k = 1; k <= 10; ++k) {
        caselle.push_back(banda % 2 == 1 ? 10 * (banda - 1) + k : 10 * banda + 1 - k);
    }
    return caselle;
}

// A pawn on the board: its colour and its square.
struct Pedina {
    std::string colore;
    // Squares are 1 to 90. The tests use 0 for a pawn still to start and 91 or 95 for one past the
    // end; neither stands on a square.
    int posizione;
};

// Six records with the given colours and squares for the first ones; the
// rest keep the colours of their table rows and stand on 0.
struct Tavolo {
    giocatore g[MAX_GIOCATORI];
    // The count handed to the drawing. It can be lower than the number of records filled in, which
    // lets a test leave named and placed records beyond the count.
    int n;

    // A negative numero means that all the given pawns count. The pawns are copied into g by
    // index, so the list must not hold more than MAX_GIOCATORI entries.
    Tavolo(const std::vector<Pedina>& pedine, int numero = -1)
        : n(numero < 0 ? static_cast<int>(pedine.size()) : numero)
    {
        // The table colours go in first, so that the next loop can overwrite the leading records.
        // A colour given below may therefore also appear on a later record that was left on its
        // table colour.
        for (int i = 0; i < MAX_GIOCATORI; ++i) {
            g[i].colore = TABELLA_COLORI[i].nome;
        }
        for (std::size_t i = 0; i < pedine.size(); ++i) {
            // Names follow the array index, G0, G1 and so on, which the legend checks can predict.
            // A test that needs another name assigns it after construction.
            g[i].nome = "G" + std::to_string(i);
            g[i].colore = pedine[i].colore;
            g[i].posizione = pedine[i].posizione;
        }
    }
};

// What one drawing of the board left on the fake terminal, cut into lines.
struct Schermo {
    // The raw text, clear marker and newlines included. It is kept beside righe because cutting
    // into lines loses whether the last line ended with a newline.
    std::string scritto;
    std::vector<std::string> righe;  // the lines after the clear marker
    // Must equal the count used for the drawing, because each player adds a legend line and moves
    // all the bands down by one.
    int giocatori = 0;

    std::size_t Inizio_Banda(int banda) const
    {
        // Five fixed lines (two empty, the heading, two more empty ones around the legend) plus
        // one per player come before band 1. Each band then takes eight: its six lines, an empty
        // one and the arrow. With 2 players band 1 starts at index 7 and band 9 at 5 + 2 + 64 =
        // 71.
        return static_cast<std::size_t>(5 + giocatori + (banda - 1) * 8);
    }
    // Line 1 to 6 of band 1 to 9.
    std::string Banda(int banda, int riga) const
    {
        const std::size_t i = Inizio_Banda(banda) + static_cast<std::size_t>(riga - 1);
        // A drawing that is too short yields a marker text instead of an out-of-range read, so a
        // comparison fails with a readable message and the test program goes on.
        return i < righe.size() ? righe[i] : "<missing line>";
    }
    std::string Caselle(int banda) const { return Banda(banda, 4); }
    // The arrow line under band 1 to 8.
    std::string Freccia(int banda) const
    {
        // Offset 7 from the band's first line: offsets 0 to 5 are its own lines and 6 is the empty
        // line. Band 9 has no arrow, so the argument must stay within 1 to 8.
        const std::size_t i = Inizio_Banda(banda) + 7;
        return i < righe.size() ? righe[i] : "<missing line>";
    }
};

// Draws on a fresh fake terminal and keeps the text both whole and cut into lines. The array must
// hold at least numero_giocatori records. The result owns its strings, so it outlives the
// terminal, which ends with this function.
Schermo Disegna(const giocatore* giocatori, int numero_giocatori)
{
    finto::Terminale terminale;
    Genera_Percorso(terminale.console, giocatori, numero_giocatori);
    Schermo schermo;
    schermo.scritto = terminale.scritto();
    schermo.giocatori = numero_giocatori;
    std::string resto = schermo.scritto;
    // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
    // test. Without the marker the text is left as it is, and Verifica_Struttura reports the
    // absence from scritto.
    if (resto.rfind(finto::PULITO, 0) == 0) {
        resto.erase(0, finto::PULITO.size());
    }
    std::size_t inizio = 0;
    // Each newline closes one line, so two newlines in a row give an empty line. A text ending
    // with a newline adds no empty piece at the end, unlike Righe further down.
    for (std::size_t fine; (fine = resto.find('\n', inizio)) != std::string::npos;
         inizio = fine + 1) {
        schermo.righe.push_back(resto.substr(inizio, fine - inizio));
    }
    if (inizio < resto.size()) {
        schermo.righe.push_back(resto.substr(inizio));  // an unfinished last line
    }
    return schermo;
}

// Passes the table's own count, not the array size, so records beyond n stay out of the drawing.
Schermo Disegna(const Tavolo& tavolo)
{
    return Disegna(tavolo.g, tavolo.n);
}

// The words on a square line once colours and bars are gone.
std::vector<std::string> Parole(const std::string& riga)
{
    std::string visibile;
    for (std::size_t i = 0; i < riga.size(); ++i) {
        // Jumps to the 'm' that ends the escape, and the loop's increment then steps past it. The
        // break matters when no 'm' follows: incrementing npos would wrap to 0 and scan the line
        // again without end.
        if (riga[i] == '\033') {
            i = riga.find('m', i);
            if (i == std::string::npos) {
                break;
            }
        } else {
            // Bars become blanks so that they separate words instead of sticking to them. The
            // bytes of a dot are copied unchanged, so \"   |    ● \" yields the single word \"●\".
            visibile += riga[i] == '|' ? ' ' : riga[i];
        }
    }
    std::istringstream flusso(visibile);
    std::vector<std::string> parole;
    for (std::string parola; flusso >> parola;) {
        parole.push_back(parola);
    }
    return parole;
}

// The words Parole should find in a band with no pawns, in screen order. Band 9 gives 81 to 89 and
// then ARRIVO; band 2 gives 20 down to 11.
std::vector<std::string> Parole_Tavolo_Vuoto(int banda)
{
    std::vector<std::string> parole;
    for (int casella : Caselle_Banda(banda)) {
        parole.push_back(casella == 1 ? "VIA" : casella == 90 ? "ARRIVO" : std::to_string(casella));
    }
    return parole;
}

// The escapes are spelt out here instead of being read from TABELLA_COLORI, so a wrong code in the
// table shows up as a difference. The legend uses the smaller \"•\", and bianco has a colour here
// although its pawn has none.
std::string Prefisso_Legenda(const std::string& colore)
{
    if (colore == "verde")
        return "   \033[1;32m• ";
    if (colore == "rosso")
        return "   \033[1;31m• ";
    if (colore == "giallo")
        return "   \033[1;33m• ";
    if (colore == "azzurro")
        return "   \033[1;36m• ";
    if (colore == "viola")
        return "   \033[1;35m• ";
    if (colore == "bianco")
        return "   \033[1;37m• ";
    // Matches no legend line, so a misspelt colour in a test table makes the comparison fail
    // instead of passing unnoticed.
    return "<no such colour>";
}

// ---------------------------------------------------------------------------
// The screen around the bands.

void Verifica_Struttura(const Schermo& s, const giocatore* g, int n)
{
    // The ASSERT checks guard what follows: text must exist before back() is called, and the line
    // count must be right before righe is indexed. A failed ASSERT leaves this function but not
    // the calling test, which carries on.
    ASSERT_EQ(s.scritto.rfind(finto::PULITO, 0), 0u) << "the screen is cleared first";
    EXPECT_EQ(s.scritto.find(finto::PULITO, 1), std::string::npos) << "and only once";
    ASSERT_FALSE(s.scritto.empty());
    EXPECT_EQ(s.scritto.back(), '\n');
    // 5 + n lines before band 1, 9 * 8 for the bands, minus the empty line and arrow that band 9
    // lacks: 75 + n. Two players give 77 lines, six give 81.
    ASSERT_EQ(s.righe.size(), static_cast<std::size_t>(75 + n));

    EXPECT_EQ(s.righe[0], "");
    EXPECT_EQ(s.righe[1], "");
    EXPECT_EQ(s.righe[2], "   \033[1;37mGIOCATORI:\033[1;m ");
    EXPECT_EQ(s.righe[3], "");
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(s.righe[static_cast<std::size_t>(4 + i)],
                  Prefisso_Legenda(g[i].colore) + g[i].nome + "\033[1;m")
            << "legend line of record " << i;
    }
    EXPECT_EQ(s.righe[static_cast<std::size_t>(4 + n)], "");
    for (int banda = 1; banda <= 8; ++banda) {
        // Looks at the empty line between a band's bottom border and its arrow. The loop stops at
        // 8 because band 9 has nothing after its border.
        EXPECT_EQ(s.righe[s.Inizio_Banda(banda) + 6], "") << "after band " << banda;
        EXPECT_EQ(s.Freccia(banda), banda % 2 == 1 ? FRECCIA_DESTRA : FRECCIA_SINISTRA)
            << "after band " << banda;
    }
    EXPECT_EQ(s.righe.back(), BORDO_BASSO_9);
    const std::string fine = BORDO_BASSO_9 + "\n";
    // righe.back() is the same with or without a final newline, since Disegna also keeps an
    // unfinished last line. Comparing the tail of the raw text settles that the newline is there
    // and that nothing comes after it.
    EXPECT_EQ(s.scritto.compare(s.scritto.size() - fine.size(), fine.size(), fine), 0)
        << "band 9's bottom border and its newline end the drawing";
}

TEST(Percorso, LoSchermoEIntestazioneLegendaENoveBandeUniteDaFrecce)
{
    {
        // The trace names the table in any failure, because the checks are shared and their line
        // numbers alone would not tell which of the two drawings went wrong.
        SCOPED_TRACE("two players");
        finto::Giocatori due{{"Zoe", 0}, {"Anna", 14}};
        Verifica_Struttura(Disegna(due.g, due.n), due.g, due.n);
    }
    {
        // Legend lines follow the array and each record's own colour, whatever
        // its row; a name is written whole, byte for byte.
        SCOPED_TRACE("six players");
        Tavolo sei({{"bianco", 3},
                    {"rosso", 0},
                    {"giallo", 90},
                    {"azzurro", 45},
                    {"viola", 45},
                    {"verde", 95}});
        sei.g[0].nome = "Niccolò";
        sei.g[5].nome = "Bartolomeo_Massimiliano_della_Gherardesca_e_Montefeltro";
        const Schermo s = Disegna(sei);
        Verifica_Struttura(s, sei.g, sei.n);
        // Needed although Verifica_Struttura has already counted the lines: a fatal failure in
        // there returns here, and righe[4] must still exist before it is read.
        ASSERT_GT(s.righe.size(), 4u);
        EXPECT_EQ(s.righe[4], "   \033[1;37m• Niccolò\033[1;m");
    }
}

// Names and records beyond the player count never reach the board.
TEST(Percorso, LePedineFuoriDalPercorsoStannoInLegendaMaNonSulTabellone)
{
    // The reference has the same three colours, all on 0. In the second table rosso on 95 and
    // giallo on 91 are past the end, and azzurro on 33 is a fourth record with a count of 3, so
    // all nine square lines must come out the same.
    Schermo vuoto = Disegna(Tavolo({{"verde", 0}, {"rosso", 0}, {"giallo", 0}}));
    Tavolo fuori({{"verde", 0}, {"rosso", 95}, {"giallo", 91}, {"azzurro", 33}}, 3);
    fuori.g[3].nome = "Fantasma";
    const Schermo s = Disegna(fuori);
    // 75 + 3 lines: the fourth record must not add a legend line. The check also guards the fixed
    // indexes read next.
    ASSERT_EQ(s.righe.size(), 78u);
    EXPECT_EQ(s.righe[4], "   \033[1;32m• G0\033[1;m");
    EXPECT_EQ(s.righe[5], "   \033[1;31m• G1\033[1;m");
    EXPECT_EQ(s.righe[6], "   \033[1;33m• G2\033[1;m");
    EXPECT_EQ(s.righe[7], "");
    EXPECT_EQ(s.scritto.find("Fantasma"), std::string::npos);
    for (int banda = 1; banda <= 9; ++banda) {
        EXPECT_EQ(s.Caselle(banda), vuoto.Caselle(banda)) << "band " << banda;
    }
}

TEST(Percorso, IlPercorsoVuotoMostraViaINumeriEArrivo)
{
    const Schermo s = Disegna(Tavolo(
        {{"verde", 0}, {"rosso", 0}, {"giallo", 0}, {"azzurro", 0}, {"viola", 0}, {"bianco", 0}}));
    for (int banda = 1; banda <= 9; ++banda) {
        // Compares words alone, so a failure here means wrong content or order, while colours and
        // spacing are left to the exact comparisons further down.
        EXPECT_EQ(Parole(s.Caselle(banda)), Parole_Tavolo_Vuoto(banda)) << "band " << banda;
    }
}

TEST(Percorso, UnaPedinaSullaPrimaOSullUltimaCasellaNeCopreLaParola)
{
    const Schermo s = Disegna(Tavolo({{"rosso", 1}, {"azzurro", 90}}));
    std::vector<std::string> prima = Parole_Tavolo_Vuoto(1);
    // Square 1 is the first word of band 1 and square 90 the tenth of band 9, since both bands run
    // forward. The dot takes the word's place, so the number of words doesn't change.
    prima[0] = "●";
    EXPECT_EQ(Parole(s.Caselle(1)), prima);
    std::vector<std::string> ultima = Parole_Tavolo_Vuoto(9);
    ultima[9] = "●";
    EXPECT_EQ(Parole(s.Caselle(9)), ultima);
}

// A bianco pawn alone, or paired, or on 90, never brings the legend's white.
TEST(Percorso, LaPedinaBiancaNonPortaMaiIlBiancoDellaLegenda)
{
    // The four tables put bianco alone on a middle square, in a pair on 10, in a pair on 90, and
    // alone on 1, where the pawn replaces a coloured word.
    const std::vector<std::vector<Pedina>> tavoli = {
        {{"verde", 0}, {"rosso", 0}, {"giallo", 0}, {"azzurro", 0}, {"viola", 0}, {"bianco", 47}},
        {{"verde", 0}, {"rosso", 0}, {"giallo", 0}, {"azzurro", 0}, {"viola", 10}, {"bianco", 10}},
        {{"verde", 90}, {"rosso", 0}, {"giallo", 0}, {"azzurro", 0}, {"viola", 0}, {"bianco", 90}},
        {{"verde", 0}, {"rosso", 0}, {"giallo", 0}, {"azzurro", 0}, {"viola", 0}, {"bianco", 1}},
    };
    for (const auto& pedine : tavoli) {
        const Schermo s = Disegna(Tavolo(pedine));
        EXPECT_NE(s.scritto.find(BIANCO), std::string::npos) << "the legend has it";
        for (int banda = 1; banda <= 9; ++banda) {
            for (int riga = 1; riga <= 6; ++riga) {
                // The search goes line by line through the bands because the heading above them
                // uses the same white, so a search of the whole text would always find it.
                EXPECT_EQ(s.Banda(banda, riga).find(BIANCO), std::string::npos)
                    << "band " << banda << " line " << riga;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Widths: every band keeps its walls in place whatever stands on the squares.

class Larghezze : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(Larghezze, OgniRigaDelTabelloneTieneLaSuaLarghezza)
{
    // With quante at 2 the last two table rows stand on the square and the other four on 0. With
    // quante at 0 all six are off the track, which tests the numbers and words.
    const auto [casella, quante] = GetParam();
    // The last `quante` records share the square (so bianco is among them).
    std::vector<Pedina> pedine;
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        // The colour string is built from a plain character pointer, so the table's name has to
        // end with a null character.
        pedine.push_back(
            {TABELLA_COLORI[i].nome.data(), i >= MAX_GIOCATORI - quante ? casella : 0});
    }
    const Schermo s = Disegna(Tavolo(pedine));
    ASSERT_EQ(s.righe.size(), 81u);
    for (int banda = 1; banda <= 9; ++banda) {
        // The top border is one column shorter than the other lines: 4 blanks, 9 underscores and
        // nine more groups of 10 make 103, with no wall at the right end. The lines below it close
        // with a wall in column 104.
        EXPECT_EQ(finto::Colonne(s.Banda(banda, 1)), 103) << "band " << banda << " top border";
        for (int riga = 2; riga <= 6; ++riga) {
            EXPECT_EQ(finto::Colonne(s.Banda(banda, riga)), 104)
                << "band " << banda << " line " << riga;
        }
        if (banda < 9) {
            // 98 blanks and the arrow make 99 columns after an odd band, 8 blanks and the arrow
            // make 9 after an even one. The arrow's colour escapes count for nothing.
            EXPECT_EQ(finto::Colonne(s.Freccia(banda)), banda % 2 == 1 ? 99 : 9)
                << "arrow after band " << banda;
        }
    }
}

// One square per band, the band ends, the coloured squares, 10 and 90.
INSTANTIATE_TEST_SUITE_P(Caselle, Larghezze,
                         ::testing::Combine(::testing::Values(1, 5, 10, 11, 18, 19, 20, 22, 30, 31,
                                                              38, 42, 52, 58, 61, 70, 77, 81, 83,
                                                              89, 90),
                                            ::testing::Range(0, 6)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             // Gives names such as casella_10_pedine_3. GoogleTest accepts
                             // letters, digits and underscores here and needs each name to be
                             // unique, which the pair of values ensures.
                             return "casella_" + std::to_string(std::get<0>(info.param)) +
                                    "_pedine_" + std::to_string(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// The fixed lines of the bands.

TEST(Percorso, LeRigheFisseDelleBandeNonDipendonoDallePedine)
{
    // The two drawings have 2 and 6 players, so the same band starts four lines lower in the
    // second. Banda takes that into account, so the lines can be compared directly.
    const Schermo vuoto = Disegna(Tavolo({{"verde", 0}, {"rosso", 0}}));
    const Schermo pieno = Disegna(Tavolo({{"verde", 1},
                                          {"rosso", 19},
                                          {"giallo", 18},
                                          {"azzurro", 58},
                                          {"viola", 90},
                                          {"bianco", 10}}));
    for (int banda = 1; banda <= 9; ++banda) {
        for (int riga : {1, 2, 3, 5, 6}) {
            EXPECT_EQ(pieno.Banda(banda, riga), vuoto.Banda(banda, riga))
                << "band " << banda << " line " << riga;
        }
    }
}

// One expected line: the band from 1 to 9, the line within it from 1 to 6, and the exact bytes,
// escapes included.
struct Riga_Fissa {
    int banda;
    int riga;
    std::string attesa;
};

TEST(Percorso, LeRigheFissePortanoIColoriDelleCaselleSpeciali)
{
    const std::vector<Riga_Fissa> casi = {
        // The bridge: green left wall, red label, uncoloured right wall.
        {1, 2,
         "   \033[1;36m|         |\033[1;m" + Volte("         |", 2) + "         \033[1;32m|" +
             "BONUS  X2|\033[1;m" + "\033[1;31m  PONTE  |" + stranezze::RESET_DOPPIO +
             "         \033[1;32m|" + "BONUS  X2|\033[1;m" + "         |"},
        {1, 5,
         "   \033[1;36m|         |\033[1;m" + Volte("         |", 2) + "         \033[1;32m|" +
             "         |\033[1;m" + "\033[1;31m         |\033[1;m" + "         |" +
             "         \033[1;32m|" + "         |\033[1;m" + "         |"},
        // The house: red left wall, two uncoloured blanks after its label.
        {2, 2,
         "   |         \033[1;31m|" + stranezze::ETICHETTA_CASA + "\033[1;32m|" +
             "BONUS  X2|\033[1;m" + Volte("         |", 7)},
        {6, 1,
         "    _________" + std::string("__________") + "_\033[1;31m_________\033[1;m" +
             "_\033[1;32m_________\033[1;m" + Volte("__________", 4) +
             "_\033[1;31m_________\033[1;m" + "__________"},
        {6, 2,
         "   |         |" + std::string("         \033[1;31m|") + "SCHELETRO\033[1;32m|" +
             "BONUS  X2|\033[1;m" + Volte("         |", 3) + "         \033[1;31m|" +
             "PRIGIONE |\033[1;m" + "         |"},
        {7, 2,
         "   \033[1;32m|BONUS  X2|\033[1;m" + Volte("         |", 7) + "         \033[1;32m|" +
             "BONUS  X2|\033[1;m"},
        {9, 1,
         "    _________" + std::string("__________") + "_\033[1;32m_________\033[1;m" +
             Volte("__________", 6) + "_\033[1;36m_________\033[1;m"},
        {9, 6, BORDO_BASSO_9},
    };
    const Schermo s = Disegna(Tavolo({{"verde", 33}, {"rosso", 0}}));
    for (const Riga_Fissa& caso : casi) {
        EXPECT_EQ(s.Banda(caso.banda, caso.riga), caso.attesa)
            << "band " << caso.banda << " line " << caso.riga;
    }
}

// ---------------------------------------------------------------------------
// The whole empty board against a file typed by hand, not written by the
// drawing: a colour slip on any line shows, though it takes no column.

// The file percorso_vuoto.txt beside this source: the nine bands with every
// pawn off the track, the arrows between them, each line ended by a newline.
// Typed byte for byte, the board's oddities (supporto/stranezze.h) included:
// a file the game's code did not write, and the second place such a fix is
// made on the tests' side.
std::string Percorso_Vuoto_Di_Riferimento()
{
    std::string percorso = __FILE__;
    // Keeps the directory of this source, slash included. If the path has no slash, npos + 1 wraps
    // to 0 and the whole string is erased, leaving a bare file name that is looked up in the
    // working directory.
    percorso.erase(percorso.find_last_of('/') + 1);
    percorso += "percorso_vuoto.txt";
    // Binary mode keeps each byte as stored, with no newline translation, since the comparison is
    // byte for byte.
    std::ifstream file(percorso, std::ios::binary);
    if (!file) {
        ADD_FAILURE() << "cannot read " << percorso;
        // ADD_FAILURE doesn't stop the test. The empty text becomes a single line in Righe, and
        // the caller's check for 71 lines then ends the test.
        return "";
    }
    // Reads through the stream buffer, which skips no whitespace; the empty braces stand for the
    // end iterator.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Cuts at newlines and also keeps the piece after the last one, so n newlines give n + 1 elements
// and an empty text gives one. A final newline thus shows in the count.
std::vector<std::string> Righe(const std::string& testo)
{
    std::vector<std::string> righe;
    std::size_t inizio = 0;
    for (std::size_t fine; (fine = testo.find('\n', inizio)) != std::string::npos;
         inizio = fine + 1) {
        righe.push_back(testo.substr(inizio, fine - inizio));
    }
    righe.push_back(testo.substr(inizio));  // empty when the text ends with its newline
    return righe;
}

TEST(Percorso, PercorsoVuotoUgualeAlFileDiRiferimento)
{
    const std::vector<std::string> attese = Righe(Percorso_Vuoto_Di_Riferimento());
    // 9 * 6 band lines and 8 * 2 lines between bands make 70, plus the empty piece after the last
    // newline: 71.
    ASSERT_EQ(attese.size(), 71u) << "nine bands of six lines, eight arrows with their empty lines";
    // Pawns before the start or past the finish stand on no square.
    const std::vector<Tavolo> tavoli = {
        Tavolo({{"verde", 0}, {"rosso", 0}}),
        Tavolo({{"verde", 0}, {"rosso", 95}, {"giallo", 0}, {"azzurro", 91}}),
        Tavolo({{"verde", 0},
                {"rosso", 0},
                {"giallo", 0},
                {"azzurro", 0},
                {"viola", 0},
                {"bianco", 0}}),
    };
    for (const Tavolo& tavolo : tavoli) {
        const Schermo s = Disegna(tavolo);
        // Skips the heading and the legend, whose length varies with the players, so that drawings
        // for 2, 4 and 6 players can all be held against one file.
        const std::vector<std::string> disegnate(
            s.righe.begin() + static_cast<std::ptrdiff_t>(s.Inizio_Banda(1)), s.righe.end());
        // The drawing's lines lack the empty piece after the last newline.
        ASSERT_EQ(disegnate.size() + 1, attese.size()) << tavolo.n << " players";
        for (std::size_t i = 0; i < disegnate.size(); ++i) {
            EXPECT_EQ(disegnate[i], attese[i])
                << "line " << i + 1 << " of the file, " << tavolo.n << " players";
        }
        EXPECT_EQ(s.scritto.back(), '\n');
    }
}

// ---------------------------------------------------------------------------
// Whole square lines, closers included.

struct Riga_Caselle {
    // Also serves as the test's name through the generator below, so it must be unique and made of
    // letters, digits and underscores.
    const char* nome;
    std::vector<Pedina> pedine;
    int banda;
    std::string attesa;
};

// GoogleTest finds this overload by the argument's type and prints the short name in failure
// messages instead of a dump of the object's bytes.
void PrintTo(const Riga_Caselle& caso, std::ostream* os)
{
    *os << caso.nome;
}

class RigheCaselle : public ::testing::TestWithParam<Riga_Caselle> {};

TEST_P(RigheCaselle, DieciSegmentiPoiLaChiusuraDellaBanda)
{
    const Riga_Caselle& caso = GetParam();
    const Schermo s = Disegna(Tavolo(caso.pedine));
    EXPECT_EQ(s.Caselle(caso.banda), caso.attesa);
    // The right text implies the right width, so this also checks the hand-written expectation: a
    // blank lost in both places would still fail here.
    EXPECT_EQ(finto::Colonne(s.Caselle(caso.banda)), 104);
}

// Plain segments shared by the band 9 rows: none of these squares has a colour, and the closing
// wall is left to each row. Pawns in those rows must stay off 84 to 89.
const std::string NUMERI_84_89 =
    "   |    84"
    "   |    85"
    "   |    86"
    "   |    87"
    "   |    88"
    "   |    89";
// Runs downwards because band 2 is drawn backward, with 20, 19 and 18 to its left.
const std::string NUMERI_17_11 =
    "   |    17"
    "   |    16"
    "   |    15"
    "   |    14"
    "   |    13"
    "   |    12"
    "   |    11";

// In banda1_pedina_su_1_coppia_su_10 bianco comes first in the array, yet giallo is drawn on the
// left, because the pair follows the colour table. The extra \" \" after a pawn segment on 10
// makes up that square's eleventh column. For band 9 the closing text depends on whether 90 shows
// ARRIVO or pawns.
INSTANTIATE_TEST_SUITE_P(
    Bande, RigheCaselle,
    ::testing::Values(
        Riga_Caselle{"banda1_vuota",
                     {{"verde", 0}, {"rosso", 0}},
                     1,
                     "   |   \033[1;36mVIA\033[1;m" + std::string("   |    2 ") + "   |    3 " +
                         "   |    4 " + "   |    \033[1;32m5\033[1;m " +
                         "   |    \033[1;31m6\033[1;m " + "   |    7 " + "   |    8 " +
                         "   |    \033[1;32m9\033[1;m " + "   |    10 " + "  |"},
        Riga_Caselle{"banda1_pedine_su_5_6_10",
                     {{"verde", 5}, {"rosso", 6}, {"giallo", 6}, {"azzurro", 10}},
                     1,
                     "   |   \033[1;36mVIA\033[1;m" + std::string("   |    2 ") + "   |    3 " +
                         "   |    4 " + Singola(P_VERDE) + Coppia(P_ROSSO, P_GIALLO) +
                         "   |    7 " + "   |    8 " + "   |    \033[1;32m9\033[1;m " +
                         Singola(P_AZZURRO) + " " + "  |"},
        Riga_Caselle{"banda1_pedina_su_1_coppia_su_10",
                     {{"bianco", 10}, {"viola", 1}, {"giallo", 10}},
                     1,
                     Singola(P_VIOLA) + "   |    2 " + "   |    3 " + "   |    4 " +
                         "   |    \033[1;32m5\033[1;m " + "   |    \033[1;31m6\033[1;m " +
                         "   |    7 " + "   |    8 " + "   |    \033[1;32m9\033[1;m " +
                         Coppia(P_GIALLO, P_BIANCO) + " " + "  |"},
        // While 19 and 18 show their numbers their left bars take their colours.
        Riga_Caselle{
            "banda2_numeri",
            {{"verde", 0}, {"rosso", 25}},
            2,
            "   |    20" + stranezze::NUMERO_19 + stranezze::NUMERO_18 + NUMERI_17_11 + "   |"},
        Riga_Caselle{
            "banda2_pedine_su_19_18_20",
            {{"verde", 18}, {"rosso", 19}, {"bianco", 20}},
            2,
            Singola(P_BIANCO) + Singola(P_ROSSO) + Singola(P_VERDE) + NUMERI_17_11 + "   |"},
        Riga_Caselle{"banda3_numeri_verdi_e_rossi",
                     {{"verde", 0}, {"rosso", 0}},
                     3,
                     "   |    21" + std::string("   |\033[1;32m    22\033[1;m") + "   |    23" +
                         "   |    24" + "   |    25" + "   |    26" + "   |    27" + "   |    28" +
                         "   |    29" + "   |\033[1;31m    30\033[1;m" + "   |"},
        Riga_Caselle{"banda9_arrivo",
                     {{"verde", 0}, {"rosso", 0}},
                     9,
                     "   |    81" + std::string("   |    82") + "   |\033[1;32m    83\033[1;m" +
                         NUMERI_84_89 + "   |  \033[1;36mARRIVO\033[1;m " + "|"},
        Riga_Caselle{"banda9_pedina_su_90",
                     {{"verde", 0}, {"viola", 90}},
                     9,
                     "   |    81" + std::string("   |    82") + "   |\033[1;32m    83\033[1;m" +
                         NUMERI_84_89 + Singola(P_VIOLA) + "   |"},
        Riga_Caselle{"banda9_coppia_su_90_pedina_su_83",
                     {{"azzurro", 90}, {"verde", 83}, {"rosso", 90}},
                     9,
                     "   |    81" + std::string("   |    82") + Singola(P_VERDE) + NUMERI_84_89 +
                         Coppia(P_ROSSO, P_AZZURRO) + "   |"}),
    [](const ::testing::TestParamInfo<Riga_Caselle>& info) {
        return std::string(info.param.nome);
    });

// Every square line is the ten segments Disegna_Casella writes for the band's
// squares, then the band's closer: crowded squares, pairs and single pawns on
// 10 and 90 included.
TEST(Percorso, LaRigaDelleCaselleEFattaDeiSegmentiDiOgniCasella)
{
    const std::vector<std::vector<Pedina>> tavoli = {
        {{"verde", 10},
         {"rosso", 10},
         {"giallo", 10},
         {"azzurro", 90},
         {"viola", 90},
         {"bianco", 90}},
        {{"bianco", 2}, {"viola", 2}, {"azzurro", 2}, {"giallo", 38}, {"rosso", 38}, {"verde", 38}},
        {{"viola", 1},
         {"bianco", 19},
         {"verde", 18},
         {"rosso", 90},
         {"giallo", 58},
         {"azzurro", 58}},
        {{"verde", 2}, {"rosso", 2}, {"giallo", 2}, {"azzurro", 2}, {"viola", 2}, {"bianco", 10}},
        {{"bianco", 10}, {"viola", 90}, {"rosso", 0}, {"verde", 95}},
    };
    for (const auto& pedine : tavoli) {
        const Tavolo tavolo(pedine);
        const Schermo s = Disegna(tavolo);
        for (int banda = 1; banda <= 9; ++banda) {
            std::ostringstream attesa;
            // Overwritten at each square, so after the loop it holds the answer for the band's
            // last square alone. That matters in band 9, where the last square is 90.
            bool pedine_sull_ultima = false;
            for (const int casella : Caselle_Banda(banda)) {
                pedine_sull_ultima = Disegna_Casella(attesa, tavolo.g, tavolo.n, casella);
            }
            // The closer brings each line to 104 columns. Band 1 has nine segments of 10 and one
            // of 11, so 3 remain; bands 2 to 8 have 100, so 4 remain. In band 9 ARRIVO makes the
            // last segment 13 wide and leaves 1, while pawns on 90 make it 10 and leave 4.
            attesa << (banda == 1 ? "  |" : banda < 9 || pedine_sull_ultima ? "   |" : "|");
            EXPECT_EQ(s.Caselle(banda), attesa.str())
                << "band " << banda << ", first pawn on " << pedine[0].posizione;
        }
    }
}

// A stream that only counts the writes it is given.
class Conta_Scritture : public std::streambuf {
public:
    int scritture = 0;

protected:
    // The class sets up no buffer, so each block handed to the stream arrives here at once and
    // counts as one write. Returning n reports it as fully taken; a smaller number would put the
    // stream in a failed state and end the counting early.
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        ++scritture;
        return n;
    }
    // Single characters arrive here, one call each, so drawing character by character would raise
    // the count. not_eof makes the result differ from end of file, which would signal a failure.
    int_type overflow(int_type c) override
    {
        ++scritture;
        return traits_type::not_eof(c);
    }
};

// The board reaches the screen in few pieces: the stretches of the empty board
// and one write for the pawns of each occupied square.
TEST(Percorso, UnaScritturaPerOgniCasellaOccupataEUnaPerOgniTrattoFraLoro)
{
    struct Caso {
        std::vector<Pedina> pedine;
        // Distinct squares from 1 to 90 holding at least one pawn, not the number of pawns: giallo
        // and azzurro together on 39 count once, and bianco on 95 not at all.
        int occupate;
    };
    const std::vector<Caso> casi = {
        {{{"verde", 0}, {"rosso", 0}}, 0},
        {{{"verde", 1}, {"rosso", 90}}, 2},
        {{{"verde", 6},
          {"rosso", 19},
          {"giallo", 39},
          {"azzurro", 39},
          {"viola", 64},
          {"bianco", 90}},
         5},
        {{{"verde", 2},
          {"rosso", 2},
          {"giallo", 2},
          {"azzurro", 10},
          {"viola", 10},
          {"bianco", 95}},
         2},
    };
    for (const Caso& caso : casi) {
        const Tavolo tavolo(caso.pedine);
        Conta_Scritture conta;
        std::ostream uscita(&conta);
        std::istringstream nessun_tasto;
        // The input is empty and the callable does nothing, so the counted writes are those the
        // drawing sends to uscita.
        Console console{nessun_tasto, uscita, [] {}};
        Genera_Percorso(console, tavolo.g, tavolo.n);
        // k occupied squares split the text into k + 1 stretches, plus k writes for the pawns: 2k
        // + 1. Five squares give 11. With none occupied, heading, legend and board must go out in
        // a single write.
        EXPECT_EQ(conta.scritture, 2 * caso.occupate + 1) << caso.occupate << " squares occupied";
    }
}

// ---------------------------------------------------------------------------
// One cell segment at a time.

struct Segmento {
    const char* nome;
    std::vector<Pedina> pedine;
    // Handed to Tavolo as its count; a value below the number of records tests that the later ones
    // are ignored.
    int numero_giocatori;  // -1: all the records given
    int casella;
    std::string atteso;
    // The expected return value of Disegna_Casella: true when pawns were written, false when the
    // number or word was. The row test above uses that value to choose band 9's closer.
    bool pedine_disegnate;
};

void PrintTo(const Segmento& caso, std::ostream* os)
{
    *os << caso.nome;
}

class SegmentiCasella : public ::testing::TestWithParam<Segmento> {};

TEST_P(SegmentiCasella, ScriveIlSegmentoEDiceSeHaDisegnatoPedine)
{
    const Segmento& caso = GetParam();
    const Tavolo tavolo(caso.pedine, caso.numero_giocatori);
    std::ostringstream uscita;
    // The call is made inside the check, so it writes to uscita before the next line reads the
    // text.
    EXPECT_EQ(Disegna_Casella(uscita, tavolo.g, tavolo.n, caso.casella), caso.pedine_disegnate);
    EXPECT_EQ(uscita.str(), caso.atteso);
    // Four columns up to the wall's right, then six of the square (seven on 10;
    // "ARRIVO" alone fills all nine).
    const int colonne = caso.casella == 10                               ? 11
                        : (caso.casella == 90 && !caso.pedine_disegnate) ? 13
                                                                         : 10;
    EXPECT_EQ(finto::Colonne(uscita.str()), colonne);
}

// Three pawns that must not touch the squares tested with them: before the start, past the end,
// and on 44. A case for square 44 would need another list.
const std::vector<Pedina> LONTANI = {{"verde", 0}, {"rosso", 95}, {"giallo", 44}};

// Array order and table order differ on purpose in several cases. In tre_su_38 the records come as
// viola, verde, azzurro, but the dots are verde, azzurro, viola: 4 columns to the wall, 1 blank, 3
// dots and 2 blanks make 10. In una_contata_su_due the second pawn on 70 lies beyond the count of
// 2, so the square is drawn for a single pawn.
INSTANTIATE_TEST_SUITE_P(
    Segmenti, SegmentiCasella,
    ::testing::Values(
        // Single pawns: the dot in the middle of the square.
        Segmento{"singola_verde", {{"verde", 33}, {"rosso", 34}}, -1, 33, Singola(P_VERDE), true},
        Segmento{"singola_rosso_su_1", {{"verde", 0}, {"rosso", 1}}, -1, 1, Singola(P_ROSSO), true},
        Segmento{"singola_giallo_su_bonus",
                 {{"verde", 0}, {"rosso", 0}, {"giallo", 18}},
                 -1,
                 18,
                 Singola(P_GIALLO),
                 true},
        Segmento{"singola_bianco",
                 {{"verde", 46},
                  {"rosso", 0},
                  {"giallo", 0},
                  {"azzurro", 0},
                  {"viola", 0},
                  {"bianco", 47}},
                 -1,
                 47,
                 Singola(P_BIANCO),
                 true},
        Segmento{"singola_viola_su_10",
                 {{"verde", 9}, {"viola", 10}},
                 -1,
                 10,
                 Singola(P_VIOLA) + " ",
                 true},
        Segmento{
            "singola_su_90", {{"azzurro", 90}, {"verde", 89}}, -1, 90, Singola(P_AZZURRO), true},
        // Pairs: the colour earlier in the table stands on the left, whatever
        // the array order.
        Segmento{"coppia_verde_rosso",
                 {{"verde", 20}, {"rosso", 20}},
                 -1,
                 20,
                 Coppia(P_VERDE, P_ROSSO),
                 true},
        Segmento{"coppia_rosso_verde",
                 {{"rosso", 20}, {"verde", 20}},
                 -1,
                 20,
                 Coppia(P_VERDE, P_ROSSO),
                 true},
        Segmento{"coppia_bianco_giallo",
                 {{"bianco", 63}, {"verde", 62}, {"giallo", 63}},
                 -1,
                 63,
                 Coppia(P_GIALLO, P_BIANCO),
                 true},
        Segmento{"coppia_viola_azzurro",
                 {{"viola", 52}, {"azzurro", 52}},
                 -1,
                 52,
                 Coppia(P_AZZURRO, P_VIOLA),
                 true},
        Segmento{"coppia_su_10",
                 {{"azzurro", 10}, {"rosso", 10}},
                 -1,
                 10,
                 Coppia(P_ROSSO, P_AZZURRO) + " ",
                 true},
        Segmento{"coppia_su_90",
                 {{"bianco", 90}, {"viola", 90}},
                 -1,
                 90,
                 Coppia(P_VIOLA, P_BIANCO),
                 true},
        // Three or more: the dots side by side after one blank, in table order,
        // padded to six columns.
        Segmento{"tre_su_38",
                 {{"viola", 38}, {"verde", 38}, {"azzurro", 38}},
                 -1,
                 38,
                 "   | " + P_VERDE + P_AZZURRO + P_VIOLA + "  ",
                 true},
        Segmento{"quattro_su_2",
                 {{"bianco", 2}, {"giallo", 2}, {"rosso", 2}, {"verde", 2}},
                 -1,
                 2,
                 "   | " + P_VERDE + P_ROSSO + P_GIALLO + P_BIANCO + " ",
                 true},
        Segmento{"cinque_su_10",
                 {{"viola", 10},
                  {"azzurro", 10},
                  {"giallo", 10},
                  {"rosso", 10},
                  {"verde", 10},
                  {"bianco", 11}},
                 -1,
                 10,
                 "   | " + P_VERDE + P_ROSSO + P_GIALLO + P_AZZURRO + P_VIOLA + " ",
                 true},
        // Records beyond the player count are not on the board.
        Segmento{"oltre_il_numero_di_giocatori",
                 {{"verde", 0}, {"rosso", 0}, {"giallo", 33}},
                 2,
                 33,
                 "   |    33",
                 false},
        Segmento{"una_contata_su_due",
                 {{"verde", 70}, {"rosso", 0}, {"giallo", 70}},
                 2,
                 70,
                 Singola(P_VERDE),
                 true},
        // Numbers and words; pawns elsewhere, on 0 or beyond 90 change nothing.
        Segmento{"numero_1", LONTANI, -1, 1, "   |   \033[1;36mVIA\033[1;m", false},
        Segmento{"numero_3", LONTANI, -1, 3, "   |    3 ", false},
        Segmento{"numero_5", LONTANI, -1, 5, "   |    \033[1;32m5\033[1;m ", false},
        Segmento{"numero_6", LONTANI, -1, 6, "   |    \033[1;31m6\033[1;m ", false},
        Segmento{"numero_9", LONTANI, -1, 9, "   |    \033[1;32m9\033[1;m ", false},
        Segmento{"numero_10", LONTANI, -1, 10, "   |    10 ", false},
        Segmento{"numero_18", LONTANI, -1, 18, stranezze::NUMERO_18, false},
        Segmento{"numero_19", LONTANI, -1, 19, stranezze::NUMERO_19, false},
        Segmento{"numero_20", LONTANI, -1, 20, "   |    20", false},
        Segmento{"numero_22", LONTANI, -1, 22, "   |\033[1;32m    22\033[1;m", false},
        Segmento{"numero_30", LONTANI, -1, 30, "   |\033[1;31m    30\033[1;m", false},
        Segmento{"numero_42", LONTANI, -1, 42, "   |\033[1;31m    42\033[1;m", false},
        Segmento{"numero_58", LONTANI, -1, 58, "   |\033[1;31m    58\033[1;m", false},
        Segmento{"numero_83", LONTANI, -1, 83, "   |\033[1;32m    83\033[1;m", false},
        Segmento{"numero_89", LONTANI, -1, 89, "   |    89", false},
        Segmento{"numero_90", LONTANI, -1, 90, "   |  \033[1;36mARRIVO\033[1;m ", false}),
    [](const ::testing::TestParamInfo<Segmento>& info) { return std::string(info.param.nome); });

}  // namespace
