// Setting up a game, the starting order, the end-of-game menu and the run of
// games one after another.
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "Maronda.h"
#include "supporto/finto.h"

namespace {

const std::string CLEAR = finto::PULITO;
const std::string TITOLO =
    "\nMARONDA\n"
    "\n\nImpostazioni generali del gioco: "
    "\n\nQuanti giocatori vogliono giocare? (MIN: 2, MAX: 6): ";
const std::string RIFIUTO =
    "\n\nLa risposta inserita non è valida. Premere INVIO per reinserirla...";
const std::string NOTA =
    "\n\n\nNOTA: L'ordine di partenza nel gioco segue l'ordine alfabetico dei nomi inseriti."
    "\n\n\nPremere INVIO per iniziare il gioco...";
const std::string GIA_ESISTENTE =
    "\n\nNome già esistente. Premere INVIO per inserirne uno diverso...";
const std::string NON_VALIDO =
    "\n\nNome non valido: usare al massimo 64 caratteri stampabili. Premere INVIO per inserirne "
    "uno diverso...";
const std::string MENU =
    "1) Iniziare una nuova partita\n2) Uscire dal gioco\n\n\nInserire una risposta: ";
const std::string VITTORIA = "\n\nOPERAZIONI POSSIBILI:\n\n\n";
const std::string GAME_OVER =
    "\n\nGAME OVER, le pedine non possono più essere liberate!\n\n\nOPERAZIONI POSSIBILI:\n\n\n";

std::string Prompt_Nome(int k, const char* colore)
{
    return "\nInserisci nome giocatore " + std::to_string(k) + ": " + colore;
}

std::string Gioca_Con(const std::string& tasti)
{
    finto::Terminale t(tasti);
    finto::Dadi_Scritti dadi;
    EXPECT_EQ(Gioca(t.console, dadi.dadi), 0);
    return t.scritto();
}

TEST(Impostazione, UnaRigaRispondeAlNumeroEATuttiINomi)
{
    const std::string atteso =
        TITOLO + "\n" + Prompt_Nome(1, "\033[1;32m") + "\033[1;m" + Prompt_Nome(2, "\033[1;31m") +
        "\033[1;m" + Prompt_Nome(3, "\033[1;33m") + "\033[1;m" + NOTA + CLEAR +
        // Anna typed second is rosso and plays first.
        "\n\n\033[1;31mAnna:\033[1;m Premi INVIO per lanciare i dadi..." + finto::FINE_INPUT;
    EXPECT_EQ(Gioca_Con("3 bruno Anna carla\n\n"), atteso);
}

TEST(Impostazione, OgniRispostaTranneDueASeiERifiutata)
{
    for (const char* risposta : {"02", "1", "7", "2.0", "due", "+3", "3.0", "0", "22"}) {
        const std::string uscita = Gioca_Con(std::string(risposta) + "\n\n" + "6\n");
        EXPECT_EQ(uscita.substr(0, 2 * TITOLO.size() + RIFIUTO.size() + CLEAR.size()),
                  TITOLO + RIFIUTO + CLEAR + TITOLO)
            << risposta;
    }
}

TEST(Impostazione, DueESeiSonoAccettati)
{
    EXPECT_EQ(Gioca_Con("2\n"), TITOLO + "\n" + Prompt_Nome(1, "\033[1;32m") + finto::FINE_INPUT);
    const std::string sei = Gioca_Con("\n  \n6 a b c d e f\n\n");
    EXPECT_NE(sei.find(Prompt_Nome(6, "\033[1;37m") + "\033[1;m" + NOTA), std::string::npos);
    EXPECT_EQ(sei.find(RIFIUTO), std::string::npos);
}

TEST(Impostazione, UnNomeGiaPresoERifiutatoConLoStessoPrompt)
{
    const std::string uscita = Gioca_Con("3\nAnna\nAnna\n\nanna\nAnna\n\nBea\n\n");
    const std::string atteso = TITOLO + "\n" + Prompt_Nome(1, "\033[1;32m") + "\033[1;m" +
                               Prompt_Nome(2, "\033[1;31m") + "\033[1;m" + GIA_ESISTENTE + "\n" +
                               Prompt_Nome(2, "\033[1;31m") + "\033[1;m" +
                               Prompt_Nome(3, "\033[1;33m") + "\033[1;m" + GIA_ESISTENTE + "\n" +
                               Prompt_Nome(3, "\033[1;33m") + "\033[1;m" + NOTA + CLEAR;
    EXPECT_EQ(uscita.substr(0, atteso.size()), atteso);
}

// Names are compared as the players see them: "é" typed as one character and
// as "e" with a combining acute are one name; the capital is another.
TEST(Impostazione, UnNomeCheSembraUgualeAUnAltroERifiutato)
{
    const std::string uscita = Gioca_Con("3\nJos\xC3\xA9\nJose\xCC\x81\n\nJos\xC3\x89\nBea\n\n");
    const std::string atteso = TITOLO + "\n" + Prompt_Nome(1, "\033[1;32m") + "\033[1;m" +
                               Prompt_Nome(2, "\033[1;31m") + "\033[1;m" + GIA_ESISTENTE + "\n" +
                               Prompt_Nome(2, "\033[1;31m") + "\033[1;m" +
                               Prompt_Nome(3, "\033[1;33m") + "\033[1;m" + NOTA + CLEAR;
    EXPECT_EQ(uscita.substr(0, atteso.size()), atteso);
}

std::string Ripeti(const std::string& testo, int volte)
{
    std::string ripetuto;
    for (int i = 0; i < volte; ++i) {
        ripetuto += testo;
    }
    return ripetuto;
}

// The UTF-8 bytes of one code point, written as the name table needs them.
std::string U(char32_t punto)
{
    std::string byte;
    if (punto < 0x80) {
        byte += static_cast<char>(punto);
    } else if (punto < 0x800) {
        byte += static_cast<char>(0xC0 | (punto >> 6));
        byte += static_cast<char>(0x80 | (punto & 0x3F));
    } else if (punto < 0x10000) {
        byte += static_cast<char>(0xE0 | (punto >> 12));
        byte += static_cast<char>(0x80 | ((punto >> 6) & 0x3F));
        byte += static_cast<char>(0x80 | (punto & 0x3F));
    } else {
        byte += static_cast<char>(0xF0 | (punto >> 18));
        byte += static_cast<char>(0x80 | ((punto >> 12) & 0x3F));
        byte += static_cast<char>(0x80 | ((punto >> 6) & 0x3F));
        byte += static_cast<char>(0x80 | (punto & 0x3F));
    }
    return byte;
}

// Every name is shown raw on the board and the turn lines, so only text that
// every player can see and tell apart is taken, the first name too: valid
// UTF-8, 1 to 64 characters in at most 64 columns, something visible, and
// nothing that controls the terminal, shows nothing or is not a character.
// Each refused range is tried at both its ends.
TEST(Impostazione, SoloNomiStampabiliDaUnoASessantaquattroCaratteri)
{
    using namespace std::string_literals;
    const std::string accettati[] = {
        "Ñ",
        "Zoë",
        "Ñandú",
        "李小龙",
        "O'Neil",
        "😀😀",
        Ripeti("李", 32),  // 64 columns
        Ripeti("è", 64),
        Ripeti("\xF0\x9F\x8E\xB2", 32),  // 32 emoji, 64 columns
        "a\xC2\xA0"
        "b",             // a no-break space between letters
        "e" + U(0x301),  // a combining mark on a letter
        Ripeti("x", 64),
        U(0x10FFFD),  // the last character that is no noncharacter (private use)
        U(0xA0) + "x",
    };
    const std::string rifiutati[] = {
        Ripeti("\xF0\x9F\x8E\xB2", 33),  // 33 emoji, 66 columns
        Ripeti("李", 33),                // 66 columns
        Ripeti("x", 65),
        "\033]0;titolo\007",   // sets the window title
        "\033]52;c;YQ==\007",  // writes the clipboard
        "\033[6n",             // makes the terminal answer
        "An\033[Dna",          // an arrow key pressed while typing
        // Controls: C0 (its ends; the blanks among them end a word), DEL, C1.
        "a"s + U(0x0) + "b", "a" + U(0x1) + "b", "a" + U(0x1F) + "b", "a" + U(0x7F) + "b",
        "a" + U(0x80) + "b", "a" + U(0x9B) + "b", "a" + U(0x9F) + "b",
        // Format characters: soft hyphen, Arabic letter mark, zero widths,
        // bidi marks, embeddings and isolates, word joiner, byte order mark, tags.
        "An" + U(0xAD) + "na", "An" + U(0x61C) + "na", "Anna" + U(0x200B), "Anna" + U(0x200D),
        "Anna" + U(0x200F), "Anna" + U(0x202A), "Anna" + U(0x202E), "Anna" + U(0x2060),
        "Anna" + U(0x2066), "Anna" + U(0x2069), U(0xFEFF) + "Anna", "Anna" + U(0xE0001),
        "Anna" + U(0xE0020), "Anna" + U(0xE007F),
        "😀" + U(0x200D) + "😀",  // emoji joined
        // Line and paragraph separators.
        "An" + U(0x2028) + "na", "An" + U(0x2029) + "na",
        // Noncharacters, at the ends of each run.
        "a" + U(0xFDD0), "a" + U(0xFDEF), "a" + U(0xFFFE), "a" + U(0xFFFF), "a" + U(0x1FFFE),
        "a" + U(0x10FFFE), "a" + U(0x10FFFF),
        // Unassigned code points.
        "a" + U(0x378), "a" + U(0x2FFFD), "a" + U(0xE0080),
        // Nothing visible: spaces, blank letters, combining marks, or a mix.
        U(0xA0), U(0x3000), U(0x2800), U(0x115F), U(0x1160), U(0x3164), U(0xFFA0), U(0x301),
        U(0x300) + U(0x36F), U(0x20DD), U(0xA0) + U(0x301) + U(0x3164),
        // Not UTF-8: a byte of each kind that starts no character.
        "a\xFF"
        "b",
        "a\x80"
        "b",  // a continuation byte alone, at the bottom of the C1 range
        "a\xBF"
        "b",                           // and at the top of the continuation bytes
        "\xC3",                        // a character cut short
        "\xE2\x82",                    // a three-byte character cut short
        "\xC0\xAF",                    // overlong
        "\xC1\xBF",                    // overlong
        "\xE0\x80\xAF",                // overlong
        "\xF0\x8F\xBF\xBF",            // overlong
        "\xED\xA0\x80",                // the first surrogate
        "\xED\xBF\xBF",                // the last surrogate
        "\xF4\x90\x80\x80",            // beyond U+10FFFF
        "\xF5\x80\x80\x80",            // a lead byte that no character has
        "a\0b"s,                       // NUL
        std::string(100 * 1024, 'x'),  // 100 KB
    };
    const std::string inizio = TITOLO + "\n" + Prompt_Nome(1, "\033[1;32m") + "\033[1;m";
    const std::string secondo = Prompt_Nome(2, "\033[1;31m") + "\033[1;m";
    for (const std::string& nome : accettati) {
        // The first name read back exactly, in its colour, on the first turn line.
        const bool prima_anna = std::string("Anna") < nome;
        const std::string turno = prima_anna ? "\033[1;31mAnna" : "\033[1;32m" + nome;
        EXPECT_EQ(Gioca_Con("2\n" + nome + "\nAnna\n\n"),
                  inizio + secondo + NOTA + CLEAR + "\n\n" + turno +
                      ":\033[1;m Premi INVIO per lanciare i dadi..." + finto::FINE_INPUT)
            << nome.substr(0, 40);
    }
    for (const std::string& nome : rifiutati) {
        // Refused as a taken name is: double wait, line end, the same prompt.
        EXPECT_EQ(Gioca_Con("2\n" + nome + "\n\nAnna\nBea\n"),
                  inizio + NON_VALIDO + "\n" + inizio.substr(TITOLO.size() + 1) + secondo + NOTA +
                      finto::FINE_INPUT)
            << nome.substr(0, 40);
    }
    // The check comes before the duplicate check, for every player.
    EXPECT_EQ(Gioca_Con("3\nAnna\n\033[6n\n\nAnna\n\nBea\nCarla\n"),
              inizio + secondo + NON_VALIDO + "\n" + secondo + GIA_ESISTENTE + "\n" + secondo +
                  Prompt_Nome(3, "\033[1;33m") + "\033[1;m" + NOTA + finto::FINE_INPUT);
}

// One ENTER is one step: what is typed before it goes with that wait.
TEST(Impostazione, LaDoppiaAttesaPrendeLaRigaDellaRispostaEQuellaDellInvio)
{
    const std::string p1 = Prompt_Nome(1, "\033[1;32m") + "\033[1;m";
    const std::string p2 = Prompt_Nome(2, "\033[1;31m") + "\033[1;m";
    struct Caso {
        const char* tasti;
        std::string atteso;
    };
    const Caso casi[] = {
        {"ciao mondo\nrumore\n2 Anna Bea\n\n",
         TITOLO + RIFIUTO + CLEAR + TITOLO + "\n" + p1 + p2 + NOTA},
        {"2\nAnna\nAnna\nanna bob\nBea\n\n",
         TITOLO + "\n" + p1 + p2 + GIA_ESISTENTE + "\n" + p2 + NOTA},
        {"2\n\033[D\033[D pippo\n\033[A\nAnna Bea pluto\nBob\n",
         TITOLO + "\n" + p1 + NON_VALIDO + "\n" + p1 + p2 + NOTA},
    };
    for (const Caso& caso : casi) {
        const std::string uscita = Gioca_Con(caso.tasti);
        EXPECT_EQ(uscita.substr(0, caso.atteso.size() + CLEAR.size()), caso.atteso + CLEAR)
            << caso.tasti;
        // Anna and Bea play: the names after the waits' lines were taken.
        EXPECT_NE(uscita.find(CLEAR + "\n\n\033[1;3"), std::string::npos) << caso.tasti;
        EXPECT_EQ(uscita.find("anna"), std::string::npos) << caso.tasti;
    }
}

TEST(Impostazione, UnaParolaPrimaDellInvioNonFaAvanzareLaPartitaDiPiuPassi)
{
    finto::Terminale t("2 Anna Bea\n\nciao\n");
    finto::Dadi_Scritti dadi{1, 2};
    EXPECT_EQ(Gioca(t.console, dadi.dadi), 0);
    const std::string fine =
        "\n\nPremere INVIO per spostare la pedina sul percorso..." + finto::FINE_INPUT;
    const std::string uscita = t.scritto();
    ASSERT_GE(uscita.size(), fine.size());
    EXPECT_EQ(uscita.substr(uscita.size() - fine.size()), fine);
    EXPECT_EQ(uscita.find("GIOCATORI"), std::string::npos);  // no board yet
}

TEST(OrdineAlfabetico, OrdinaPerByteSenzaSegno)
{
    struct Caso {
        std::vector<const char*> nomi;
        std::vector<const char*> ordinati;
    };
    const Caso casi[] = {
        {{"bruno", "Anna", "carla"}, {"Anna", "bruno", "carla"}},
        {{"anna", "Zoe"}, {"Zoe", "anna"}},
        {{"Anna", "3D"}, {"3D", "Anna"}},
        {{"Èlia", "zeta", "~", "Anna"}, {"Anna", "zeta", "~", "Èlia"}},
        {{"Anna", "Ann"}, {"Ann", "Anna"}},
        {{"f", "e", "d", "c", "b", "a"}, {"a", "b", "c", "d", "e", "f"}},
    };
    for (const Caso& caso : casi) {
        finto::Giocatori g({});
        g.n = static_cast<int>(caso.nomi.size());
        for (int i = 0; i < g.n; ++i) {
            g.g[i].nome = caso.nomi[i];
        }
        Ordine_Alfabetico(g.g, g.n);
        for (int i = 0; i < g.n; ++i) {
            EXPECT_EQ(g.g[i].nome, caso.ordinati[i]) << caso.nomi[0] << " at " << i;
        }
    }
}

TEST(OrdineAlfabetico, SpostaIRecordInteriELasciaGliAltri)
{
    finto::Giocatori g({{"Zoe", 0}, {"Anna", 0}});
    g.g[0].attesa = 7;
    g.g[0].fermo = true;
    Ordine_Alfabetico(g.g, g.n);
    EXPECT_EQ(g.g[0].nome, "Anna");
    EXPECT_EQ(g.g[0].colore, "rosso");
    EXPECT_FALSE(g.g[0].fermo);
    EXPECT_EQ(g.g[1].nome, "Zoe");
    EXPECT_EQ(g.g[1].colore, "verde");
    EXPECT_EQ(g.g[1].attesa, 7);
    EXPECT_TRUE(g.g[1].fermo);
    for (int i = 2; i < MAX_GIOCATORI; ++i) {
        EXPECT_EQ(g.g[i].colore, TABELLA_COLORI[i].nome);
        EXPECT_EQ(g.g[i].nome, "");
    }
}

TEST(Giocatore, UnaCopiaEIndipendente)
{
    giocatore originale;
    originale.nome = "Anna";
    originale.colore = "rosso";
    giocatore copia = originale;
    copia.nome = "Bea";
    copia.colore = "verde";
    EXPECT_EQ(originale.nome, "Anna");
    EXPECT_EQ(originale.colore, "rosso");
}

struct Menu : testing::Test {
    Scelta Scegli(finto::Terminale& t, const std::string& testo = VITTORIA)
    {
        return Menu_Fine_Partita(t.console, testo);
    }
};

TEST_F(Menu, UnoPulisceEDaUnaNuovaPartita)
{
    finto::Terminale t("1\n");
    EXPECT_EQ(Scegli(t), Scelta::nuova_partita);
    EXPECT_EQ(t.scritto(), CLEAR + VITTORIA + MENU + CLEAR);
}

TEST_F(Menu, DueEsceSenzaScrivereAltro)
{
    for (const char* tasti : {"2\n", "   2\n", "\n\n\n2", "2 3\n"}) {
        finto::Terminale t(tasti);
        EXPECT_EQ(Scegli(t), Scelta::esci) << tasti;
        EXPECT_EQ(t.scritto(), CLEAR + VITTORIA + MENU) << tasti;
    }
}

TEST_F(Menu, UnaRispostaNonValidaRiportaIlMenuConIlSuoTesto)
{
    for (const char* risposta : {"01", "1.", "uno", "3", "Due"}) {
        finto::Terminale t(std::string(risposta) + "\n\n2\n");
        EXPECT_EQ(Scegli(t, GAME_OVER), Scelta::esci) << risposta;
        EXPECT_EQ(t.scritto(), CLEAR + GAME_OVER + MENU + RIFIUTO + CLEAR + GAME_OVER + MENU)
            << risposta;
    }
}

// Anna (rosso) reaches 90 in her sixth turn: 9 (9, 18, 27), 4 (31, 35, 39),
// 9 (48, 57, 66), 4 (70, 74), 5 (79, 84), 6. Bruno walks behind on free squares.
const std::vector<int> DADI_VITTORIA_ANNA = {4, 5, 1, 2, 1, 3, 2, 2, 4, 5, 2,
                                             2, 1, 3, 1, 2, 2, 3, 1, 2, 3, 3};
const std::string NOMI = "2\nBruno\nAnna\n\n";
const std::string INVIO_A_VOLONTA(200, '\n');  // the menu's word read skips the rest

TEST(Gioca, UnaPartitaFinoAlMenuEPoiUscita)
{
    finto::Terminale t(NOMI + INVIO_A_VOLONTA + "2\n");
    finto::Dadi_Scritti dadi;
    dadi.valori.assign(DADI_VITTORIA_ANNA.begin(), DADI_VITTORIA_ANNA.end());
    EXPECT_EQ(Gioca(t.console, dadi.dadi), 0);
    const std::string uscita = t.scritto();
    const std::string fine =
        "\n\n\033[1;37m   IL VINCITORE È: \033[1;31mAnna\033[1;m"
        "\n\n\n   Premere INVIO per continuare..." +
        CLEAR + VITTORIA + MENU;
    ASSERT_GE(uscita.size(), fine.size());
    EXPECT_EQ(uscita.substr(uscita.size() - fine.size()), fine);
    EXPECT_TRUE(dadi.valori.empty());
    EXPECT_EQ(dadi.semine, 1);
}

TEST(Gioca, UnoDalMenuLasciaLeParoleInAttesaAllaNuovaPartita)
{
    finto::Terminale t(NOMI + INVIO_A_VOLONTA + "1 3\nx y z\n\n");
    finto::Dadi_Scritti dadi;
    dadi.valori.assign(DADI_VITTORIA_ANNA.begin(), DADI_VITTORIA_ANNA.end());
    Gioca(t.console, dadi.dadi);
    const std::string uscita = t.scritto();
    const std::string dopo_il_menu = uscita.substr(uscita.rfind(MENU) + MENU.size());
    EXPECT_EQ(dopo_il_menu.substr(0, CLEAR.size() + TITOLO.size() + 1), CLEAR + TITOLO + "\n");
    EXPECT_NE(dopo_il_menu.find("\033[1;32mx:\033[1;m Premi INVIO"), std::string::npos);
    EXPECT_EQ(dadi.semine, 2);
}

TEST(Gioca, CentinaiaDiPartiteNonFannoCrescereLoStack)
{
    constexpr int PARTITE = 300;
    std::string tasti;
    for (int i = 0; i < PARTITE; ++i) {
        tasti += NOMI + INVIO_A_VOLONTA + (i + 1 < PARTITE ? "1\n" : "2\n");
    }
    finto::Terminale t(tasti);
    finto::Dadi_Scritti dadi;
    std::vector<const void*> profondita;
    dadi.dadi.semina = [&] {
        int segno = 0;
        profondita.push_back(&segno);
        dadi.valori.assign(DADI_VITTORIA_ANNA.begin(), DADI_VITTORIA_ANNA.end());
    };
    EXPECT_EQ(Gioca(t.console, dadi.dadi), 0);
    ASSERT_EQ(profondita.size(), static_cast<std::size_t>(PARTITE));
    for (const void* p : profondita) {
        EXPECT_EQ(p, profondita.front());
    }
}

// An output with room for `spazio` bytes that then fails as a full disk does.
struct Uscita_Limitata : std::streambuf {
    std::size_t spazio;
    std::string arrivato;
    explicit Uscita_Limitata(std::size_t n) : spazio(n) {}
    int_type overflow(int_type c) override
    {
        if (arrivato.size() >= spazio) {
            errno = ENOSPC;
            return traits_type::eof();
        }
        arrivato += traits_type::to_char_type(c);
        return c;
    }
};

TEST(Gioca, UnaScritturaFallitaFermaIlGiocoConIlSuoErrore)
{
    // Nothing written, the title but not the reset at the end of input, part
    // of the reset, and a failure in the middle of a game.
    const std::size_t spazi[] = {0, TITOLO.size(), TITOLO.size() + 3, 2000};
    for (const std::size_t spazio : spazi) {
        Uscita_Limitata schermo(spazio);
        std::ostream uscita(&schermo);
        std::istringstream ingresso(spazio < 2000 ? "" : NOMI + INVIO_A_VOLONTA);
        bool pulito_dopo_il_guasto = false;
        Console console{ingresso, uscita,
                        [&] { pulito_dopo_il_guasto = pulito_dopo_il_guasto || !uscita; }};
        finto::Dadi_Scritti dadi;
        dadi.valori.assign(DADI_VITTORIA_ANNA.begin(), DADI_VITTORIA_ANNA.end());
        try {
            Gioca(console, dadi.dadi);
            ADD_FAILURE() << spazio << ": the game went on";
        } catch (const Uscita_Fallita& fallita) {
            EXPECT_EQ(fallita.errore, ENOSPC) << spazio;
        }
        EXPECT_EQ(schermo.arrivato.size(), spazio);
        // The game stopped at the first flush after the failure: no clear ran
        // on a screen it could not write.
        EXPECT_FALSE(pulito_dopo_il_guasto) << spazio;
    }
}

}  // namespace
