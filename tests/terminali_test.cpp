// Every terminal served: widths in columns, values from outside shown safe,
// the name's limits on both sides, pawns in reverse video without colour.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <utf8proc.h>

#include "colonne.h"
#include "esterno.h"
#include "nome.h"
#include "schermo/compatto.h"
#include "schermo/percorso.h"
#include "supporto/finto.h"
#include "supporto/righe.h"
#include "terminale/filtro.h"

namespace {

// Columns of a line as utf8proc measures them, escape sequences left out:
// the test's own count, not the game's.
int Colonne_Utf8proc(const std::string& riga)
{
    int colonne = 0;
    const auto* byte = reinterpret_cast<const utf8proc_uint8_t*>(riga.data());
    utf8proc_ssize_t resto = static_cast<utf8proc_ssize_t>(riga.size());
    while (resto > 0) {
        if (*byte == 033) {
            while (resto > 0 && *byte != 'm') {
                ++byte;
                --resto;
            }
            ++byte;
            --resto;
            continue;
        }
        utf8proc_int32_t carattere = 0;
        const utf8proc_ssize_t lunghezza = utf8proc_iterate(byte, resto, &carattere);
        EXPECT_GT(lunghezza, 0) << "not UTF-8: " << riga;
        if (lunghezza <= 0) {
            return 1000;
        }
        colonne += utf8proc_charwidth(carattere);
        byte += lunghezza;
        resto -= lunghezza;
    }
    return colonne;
}

using supporto::Righe;

std::string Ripeti(const std::string& pezzo, int volte)
{
    std::string testo;
    for (int i = 0; i < volte; ++i) {
        testo += pezzo;
    }
    return testo;
}

// Name sets the name rule accepts, from plain to six names of 64 columns.
struct Nomi {
    const char* che_cosa;
    std::vector<std::string> nomi;
};

std::vector<Nomi> Insiemi_Di_Nomi()
{
    const std::string decomposto = "e\xCC\x81";  // "e" and a combining acute
    return {
        {"ASCII", {"Anna", "Bruno", "Carla", "Dario", "Elia", "Franco"}},
        {"accented", {"Zoë", "Ñandú", "Èlia", "Göran", "Ærø", "Łucja"}},
        {"decomposed", {Ripeti(decomposto, 32), "Anna", Ripeti("o\xCC\x88", 30), "B", "C", "D"}},
        {"CJK", {"李小龙", "さくら", Ripeti("龙", 20), Ripeti("李", 32), "王", "山田太郎"}},
        {"emoji", {"😀😀", Ripeti("😀", 32), "🎲", "Zoë", "李小龙", std::string(30, 'x')}},
        {"the issue's six", {"Zoë", "Ñandú", "李小龙", "さくら", "😀😀", std::string(30, 'q')}},
        {"six of 64 columns",
         {std::string(64, 'W'), Ripeti("李", 32), Ripeti("😀", 32), Ripeti("é", 64),
          std::string(60, 'a') + "李小", Ripeti("さ", 31) + "xy"}},
    };
}

TEST(Colonne, OgniRigaCompattaStaIn80ColonneConQualsiasiNome)
{
    for (const Nomi& insieme : Insiemi_Di_Nomi()) {
        finto::Giocatori g{{"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}};
        for (std::size_t i = 0; i < insieme.nomi.size(); ++i) {
            ASSERT_TRUE(Nome_Valido(insieme.nomi[i])) << insieme.che_cosa << " " << i;
            g.g[i].nome = insieme.nomi[i];
            g.g[i].posizione = static_cast<int>(i) * 7 + 1;
        }
        for (int corrente = 0; corrente < g.n; ++corrente) {
            for (bool colori : {true, false}) {
                std::ostringstream uscita;
                Percorso_Compatto(uscita, g.g, g.n, corrente, colori);
                const std::vector<std::string> righe = Righe(uscita.str());
                ASSERT_EQ(righe.size(), 11u) << insieme.che_cosa;
                for (const std::string& riga : righe) {
                    EXPECT_LE(Colonne_Utf8proc(riga), 80) << insieme.che_cosa << ": " << riga;
                }
            }
        }
    }
}

TEST(Colonne, IlNomeAccorciatoStaNelleSueColonneConLaSuaEllissi)
{
    struct Caso {
        std::string nome;
        int massimo;
        std::string atteso;
    };
    const Caso casi[] = {
        {"Anna", 4, "Anna"},
        {"Annalisa", 4, "Ann…"},
        {"李小龙王", 8, "李小龙王"},  // 8 columns: whole
        {"李小龙王", 6, "李小…"},     // 5 columns: the third would pass the sixth
        {"李小龙王", 7, "李小龙…"},   // exactly 7
        {"e\xCC\x81"
         "abc",
         2, "e\xCC\x81…"},  // the mark stays with its letter
        {"😀😀😀", 4, "😀…"},
    };
    for (const Caso& caso : casi) {
        const std::string breve = Nome_Breve(caso.nome, caso.massimo);
        EXPECT_EQ(breve, caso.atteso) << caso.nome << " in " << caso.massimo;
        EXPECT_LE(Colonne_Utf8proc(breve), caso.massimo) << caso.nome;
    }
}

// The filter wraps at the columns a character takes on the terminal.
// The rows a text takes on a compact screen are the rows the compact view's
// reshaping gives it, whether they are counted on the text as it stands or
// on the text reshaped: plain lines, colours, blank lines, lines of 80 and 81
// columns, blanks at a line's end, wide and accented characters, a prompt.
TEST(Colonne, LeRigheCompatteSonoQuelleDelFiltro)
{
    const auto rimodellate = [](const std::string& testo) {
        std::stringbuf uscita;
        Regole_Filtro regole;
        regole.togli_colori = true;
        regole.larghezza = 80;
        regole.senza_righe_vuote = true;
        Uscita_Filtrata filtro(uscita, regole);
        filtro.sputn(testo.data(), static_cast<std::streamsize>(testo.size()));
        filtro.pubsync();
        const std::string scritto = uscita.str();
        int righe = 0;
        for (const char c : scritto) {
            righe += c == '\n' ? 1 : 0;
        }
        return righe + (!scritto.empty() && scritto.back() != '\n' ? 1 : 0);
    };
    const std::string ottanta(80, 'x');
    const std::string parole =
        "una parola dopo l'altra, finché la riga non passa le ottanta colonne "
        "e deve andare a capo";
    const std::vector<std::string> testi = {
        "",
        "\n",
        "\n\n\n",
        "\n\n   Premere INVIO per passare al turno successivo...",
        "\n\n\033[1;32mAnna\033[1;m: Premi INVIO per lanciare i dadi...",
        "\n\033[1;38;5;28mAnna\033[1;m\n\033[1;m\n",
        "\n" + ottanta + "\n" + ottanta,
        "\n" + ottanta + "x",
        "\n" + ottanta.substr(1) + " \n",
        "\n" + parole + "\n" + parole,
        "\n   \n   x\n",
        "\nè la casella 38\n",
        "\n\n" + std::string(30, 'x') + "李小龍李小龍李小龍李小龍李小龍李小龍李小龍李小龍李小龍",
        "\n\033[7m1\033[27m  Anna",
        "\n\033[1;31mATTENZIONE:\033[1;m " + parole,
    };
    for (const std::string& testo : testi) {
        EXPECT_EQ(Righe_Compatte(testo), rimodellate(testo)) << testo;
    }
}

TEST(Colonne, IlFiltroVaACapoSecondoLeColonne)
{
    Regole_Filtro regole;
    regole.larghezza = 10;
    regole.senza_righe_vuote = true;
    struct Caso {
        std::string testo;
        std::string atteso;
    };
    const Caso casi[] = {
        {"李小龙 王", "李小龙 王"},       // 8 columns
        {"李小龙 王山", "李小龙\n王山"},  // 11 columns: the second word wraps
        {"e\xCC\x81"
         "e\xCC\x81"
         "eeeeeeee x",
         "e\xCC\x81"
         "e\xCC\x81"
         "eeeeeeee\nx"},
        {"😀😀 😀😀 a", "😀😀 😀😀\na"},  // 11 columns: "a" wraps
        {"😀😀 😀 a", "😀😀 😀 a"},     // 9
    };
    for (const Caso& caso : casi) {
        // In pieces that split the characters, each reshaped as it comes:
        // the columns come out the same.
        for (std::size_t taglio = 0; taglio <= caso.testo.size(); ++taglio) {
            std::ostringstream destinazione;
            Uscita_Filtrata filtro(*destinazione.rdbuf(), regole, 0);
            std::ostream uscita(&filtro);
            uscita << caso.testo.substr(0, taglio);
            uscita << caso.testo.substr(taglio);
            uscita.flush();
            EXPECT_EQ(destinazione.str(), caso.atteso) << caso.testo << " cut at " << taglio;
        }
    }
}

// ---------------------------------------------------------------------------
// The compact form after a screen painted again (the help's ENTER): the
// reshaping goes on from where that screen leaves the cursor, not from the
// start of the line the ENTER echoed.

TEST(Ridipinta, SiRiprendeDoveLaSchermataLasciaIlCursore)
{
    Regole_Filtro regole;
    regole.larghezza = 80;
    regole.senza_righe_vuote = true;
    struct Caso {
        std::string schermata;
        std::string poi;
        std::string atteso;
    };
    const std::string prompt = "\033[1;32mAnna\033[1;m: Premi INVIO per lanciare i dadi...";
    const Caso casi[] = {
        // The end of the input: its line end closes the prompt's line.
        {"GIOCATORI:\n\n" + prompt, "\033[1;m\n", "\033[1;m\n"},
        // 75 columns, the escapes left out: a word of 6 passes the 80th.
        {"\033[1;31m" + std::string(75, 'x') + "\033[1;m", " parola", "\nparola"},
        {std::string(70, 'x'), " parola", " parola"},
        // A screen whose last line is ended: a blank line is still dropped.
        {"GIOCATORI:\n", "\nA", "A"},
    };
    for (const Caso& caso : casi) {
        std::ostringstream destinazione;
        Uscita_Filtrata filtro(*destinazione.rdbuf(), regole);
        std::ostream uscita(&filtro);
        filtro.inizio_riga();  // the ENTER after the help, echoed
        filtro.ridipinta(caso.schermata);
        uscita << caso.poi;
        uscita.flush();
        EXPECT_EQ(destinazione.str(), caso.atteso) << caso.schermata;
    }
}

// ---------------------------------------------------------------------------
// The name's limits, on both sides.

TEST(Nome, ILimitiInColonneEInCaratteri)
{
    const std::string acuto = "\xCC\x81";  // a combining acute: no column
    struct Caso {
        const char* che_cosa;
        std::string nome;
        bool valido;
    };
    const Caso casi[] = {
        {"64 columns of ASCII", std::string(64, 'a'), true},
        {"65 columns of ASCII", std::string(65, 'a'), false},
        {"32 wide characters: 64 columns", Ripeti("李", 32), true},
        {"33 wide characters: 66 columns", Ripeti("李", 33), false},
        {"65 columns, 64 characters", Ripeti("李", 1) + std::string(63, 'a'), false},
        {"64 characters within 64 columns, a mark the 64th", std::string(63, 'a') + acuto, true},
        {"65 characters within 64 columns, a mark the 65th", std::string(64, 'a') + acuto, false},
        {"a lone mark", acuto, false},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(Nome_Valido(caso.nome), caso.valido) << caso.che_cosa;
    }
}

// ---------------------------------------------------------------------------
// Values from outside, shown safe.

TEST(Esterno, OgniByteDiControlloComeEsadecimale)
{
    struct Caso {
        std::string valore;
        std::string atteso;
    };
    const Caso casi[] = {
        {"xterm-256color", "xterm-256color"},
        {"/home/zoë/李", "/home/zoë/李"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"foo\033]0;PWNED\a\033[2J", "foo\\x1b]0;PWNED\\x07\\x1b[2J"},
        {"a\nb\tc\rd", "a\\x0ab\\x09c\\x0dd"},
        {"del\x7f", "del\\x7f"},
        {"c1\xC2\x9B"
         "2J",
         "c1\\xc2\\x9b2J"},                   // CSI as a C1 character
        {"\xC2\xA0", "\xC2\xA0"},             // U+00A0 is no control
        {"bad\xFF\xC3", "bad\\xff\\xc3"},     // not UTF-8; cut short
        {"\xC0\xAF", "\\xc0\\xaf"},           // overlong
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {"a\\b", "a\\\\b"},
        {"\\x1b", "\\\\x1b"},  // no look-alike of an escape
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(Testo_Esterno(caso.valore), caso.atteso) << caso.valore;
    }
}

TEST(Esterno, OltreDuecentoByteTagliatoAUnConfineDiCarattere)
{
    EXPECT_EQ(Testo_Esterno(std::string(200, 'a')), std::string(200, 'a'));
    EXPECT_EQ(Testo_Esterno(std::string(201, 'a')), std::string(200, 'a') + "…");
    EXPECT_EQ(Testo_Esterno(std::string(100000, '\033')), Ripeti("\\x1b", 200) + "…");
    // "è" is two bytes: the one at bytes 199 and 200 does not fit and goes whole.
    EXPECT_EQ(Testo_Esterno(std::string(199, 'a') + "èèè"), std::string(199, 'a') + "…");
    EXPECT_EQ(Testo_Esterno(std::string(198, 'a') + "èèè"), std::string(198, 'a') + "è…");
    // A stray byte at the limit is a character of its own.
    EXPECT_EQ(Testo_Esterno(std::string(199, 'a') + "\xFF" + "zz"),
              std::string(199, 'a') + "\\xff…");
}

// ---------------------------------------------------------------------------
// Reverse video for the pawns where there is no colour.

TEST(VideoInverso, OgniPedinaInversaNessunAltraSequenza)
{
    const finto::Giocatori g{{"Anna", 1},  {"Bruno", 19}, {"Carla", 19},
                             {"Dario", 0}, {"Elia", 90},  {"Franco", 10}};
    finto::Terminale terminale;
    Genera_Percorso(terminale.console, g.g, g.n, Prepara_Percorso(g.g, g.n, Segni::numeri_inversi));
    // Through the filter of a view without colour, as the game shows it.
    Regole_Filtro regole;
    regole.togli_colori = true;
    std::ostringstream destinazione;
    Uscita_Filtrata filtro(*destinazione.rdbuf(), regole);
    std::ostream uscita(&filtro);
    uscita << terminale.scritto();
    uscita.flush();
    const std::string schermo = destinazione.str();
    for (int numero : {1, 2, 3, 5, 6}) {
        const std::string pedina = "\033[7m" + std::to_string(numero) + "\033[27m";
        EXPECT_EQ(schermo.find(pedina), schermo.rfind(pedina)) << numero;
        EXPECT_NE(schermo.find(pedina), std::string::npos) << numero;
    }
    EXPECT_EQ(schermo.find("\033[7m4"), std::string::npos);  // not on the track
    // Exactly five pawns, each its two sequences, and no other.
    std::size_t sequenze = 0;
    for (std::size_t da = schermo.find('\033'); da != std::string::npos;
         da = schermo.find('\033', da + 1)) {
        ++sequenze;
        const bool inversa =
            schermo.compare(da, 4, "\033[7m") == 0 || schermo.compare(da, 5, "\033[27m") == 0;
        EXPECT_TRUE(inversa) << schermo.substr(da, 8);
    }
    EXPECT_EQ(sequenze, 10u);
    // The legend keeps the bare numbers; the lines keep their 104 columns.
    EXPECT_NE(schermo.find("   1 Anna\n"), std::string::npos);
    for (const std::string& riga : Righe(schermo)) {
        EXPECT_LE(Colonne_Utf8proc(riga), 104) << riga;
    }
}

}  // namespace
