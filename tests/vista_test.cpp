// The views behind the engine's seam: the compact board, the plain text, and
// the reshaping of the output that goes with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "Maronda.h"
#include "caselle.h"
#include "schermo/compatto.h"
#include "schermo/testo.h"
#include "schermo/vista.h"
#include "supporto/finto.h"
#include "supporto/righe.h"
#include "terminale/filtro.h"
#include "terminale/ingresso.h"
#include "turno/turno.h"

namespace {

std::string Senza_Colori(const std::string& testo)
{
    std::string pulito;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] == '\033') {
            i = testo.find('m', i);
            continue;
        }
        pulito += testo[i];
    }
    return pulito;
}

using supporto::Righe;

std::string Compatto(const finto::Giocatori& g, int corrente, bool colori)
{
    std::ostringstream uscita;
    Percorso_Compatto(uscita, g.g, g.n, corrente, colori);
    return uscita.str();
}

// ---------------------------------------------------------------------------
// The compact board.

// The file beside this source, typed by hand from the layout: ten squares a
// line, each text centred in seven columns with one blank between two.
TEST(Compatto, IlPercorsoVuotoComeNelFileScrittoAMano)
{
    std::string percorso = __FILE__;
    percorso.erase(percorso.find_last_of('/') + 1);
    std::ifstream file(percorso + "percorso_compatto_vuoto.txt", std::ios::binary);
    ASSERT_TRUE(file) << "cannot read percorso_compatto_vuoto.txt";
    const std::string atteso(std::istreambuf_iterator<char>(file), {});
    const finto::Giocatori g{{"Anna", 0}, {"Bruno", 0}};
    EXPECT_EQ(Compatto(g, 0, false), atteso);
    // In colour the same text, with the special squares and the numbers tinted.
    const std::string a_colori = Compatto(g, 0, true);
    EXPECT_EQ(Senza_Colori(a_colori), atteso);
    EXPECT_NE(a_colori.find("\033[1;31mPONTE\033[1;m"), std::string::npos);
    EXPECT_NE(a_colori.find("\033[1;32m5 x2\033[1;m"), std::string::npos);
    EXPECT_NE(a_colori.find("\033[1;36mARRIVO\033[1;m"), std::string::npos);
    EXPECT_NE(a_colori.find("  \033[1;31m2\033[1;m Bruno"), std::string::npos);
}

TEST(Compatto, OgniPedinaPortaIlNumeroDelSuoGiocatoreFinoACinquePerCasella)
{
    // Six players: five crowded on 38 (as the maze's fallback can make it),
    // one on the finish.
    const finto::Giocatori g{{"A", 38}, {"B", 38}, {"C", 38}, {"D", 38}, {"E", 38}, {"F", 90}};
    const std::vector<std::string> righe = Righe(Compatto(g, 5, false));
    ASSERT_EQ(righe.size(), 11u);
    EXPECT_EQ(righe[1], "Turno di 6 F");
    EXPECT_NE(righe[5].find("[12345]"), std::string::npos) << righe[5];
    EXPECT_EQ(righe[5].find(" 38 "), std::string::npos) << "the pawns stand in place of 38";
    EXPECT_EQ(righe[10].substr(righe[10].size() - 3), "[6]");
    // Fewer pawns stand a blank apart, not to be read as a square's number.
    const finto::Giocatori coppia{{"A", 23}, {"B", 7}, {"C", 23}};
    EXPECT_NE(Compatto(coppia, 0, false).find("   21    22 x2   [1 3]     24"), std::string::npos);
    // Each digit in its player's colour, the brackets in the square's.
    const std::string a_colori = Compatto(g, 5, true);
    EXPECT_NE(a_colori.find("[\033[1;32m1\033[1;m\033[1;31m2\033[1;m"), std::string::npos);
    EXPECT_NE(a_colori.find("\033[1;36m[\033[1;m\033[1;37m6\033[1;m\033[1;36m]\033[1;m"),
              std::string::npos);
}

TEST(Compatto, UnNomeLungoEAccorciatoSoloNellaLegenda)
{
    const std::string lungo(64, 'x');
    const std::string accentato = "Èlia" + std::string(60, 'a');  // 64 characters, 65 bytes
    const finto::Giocatori g{{lungo.c_str(), 3}, {"Anna", 0},  {accentato.c_str(), 0},
                             {"Bruno", 0},       {"Carla", 0}, {"Dario", 0}};
    for (int corrente : {0, 2}) {
        const std::vector<std::string> righe = Righe(Compatto(g, corrente, false));
        ASSERT_EQ(righe.size(), 11u);
        for (const std::string& riga : righe) {
            EXPECT_LE(finto::Colonne(riga), 80) << riga;
        }
        // 79 columns: 34 for the heading, numbers and blanks, 19 for the short
        // names, 13 for each long one.
        EXPECT_EQ(
            righe[0],
            "GIOCATORI:  1 xxxxxxxxxxxx…  2 Anna  3 Èliaaaaaaaaa…  4 Bruno  5 Carla  6 Dario");
        EXPECT_EQ(righe[1], "Turno di " + std::to_string(corrente + 1) + " " + g.g[corrente].nome);
    }
    EXPECT_EQ(Nome_Breve("Èlia", 4), "Èlia");
    EXPECT_EQ(Nome_Breve("Èlia", 3), "Èl…");
}

// The compact board takes the same rows whatever it shows, as fast turns
// count it: two to six players, long and wide names, crowded squares.
TEST(Compatto, IlPercorsoPrendeSempreLeStesseRighe)
{
    const std::string lungo(64, 'x');
    const finto::Giocatori casi[] = {
        {{"Anna", 0}, {"Bruno", 90}},
        {{"Anna", 38}, {"Bruno", 38}, {"Carla", 38}, {"Dario", 38}, {"Elena", 38}, {"Fabio", 1}},
        {{lungo.c_str(), 5},
         {"李小龍李小龍李小龍李小龍李小龍李小龍李小龍李小龍李小龍李小龍", 6},
         {"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀", 7},
         {lungo.c_str(), 8}},
    };
    for (const finto::Giocatori& g : casi) {
        for (const bool colori : {true, false}) {
            const std::string tavola = Compatto(g, g.n - 1, colori);
            EXPECT_EQ(Righe_Compatte(tavola), RIGHE_PERCORSO_COMPATTO) << tavola;
        }
    }
}

TEST(Compatto, IDadiSuUnaRigaColTotale)
{
    std::ostringstream uscita;
    Dadi_Compatti(uscita, 6, 1);
    EXPECT_EQ(uscita.str(), "  [● ● ● ● ● ●]  [●]   Il risulato ottenuto dai dadi lanciati è: 7\n");
}

// ---------------------------------------------------------------------------
// The output's reshaping.

std::string Filtrato(const std::vector<std::string>& pezzi, Regole_Filtro regole,
                     bool chiudi = false)
{
    std::ostringstream destinazione;
    Uscita_Filtrata filtro(*destinazione.rdbuf(), regole);
    std::ostream uscita(&filtro);
    for (const std::string& pezzo : pezzi) {
        uscita << pezzo;
        uscita.flush();  // as before every read: the pieces meet split anywhere
    }
    if (chiudi) {
        filtro.chiudi_riga();
    }
    uscita.flush();
    return destinazione.str();
}

TEST(Filtro, ColoriTolti_RigheAndateACapo_RigheVuoteTolte)
{
    Regole_Filtro senza_colori;
    senza_colori.togli_colori = true;
    Regole_Filtro compatto;
    compatto.larghezza = 20;
    compatto.senza_righe_vuote = true;
    struct Caso {
        const char* nome;
        std::vector<std::string> pezzi;
        Regole_Filtro regole;
        std::string atteso;
    };
    const Caso casi[] = {
        {"colours out, other sequences kept",
         {"\033[1;32mAn", "na\033[", "1;m: \033[H\033[2J ok"},
         senza_colori,
         "Anna: \033[H\033[2J ok"},
        {"nothing else changes", {"\n\n   a  b \n"}, senza_colori, "\n\n   a  b \n"},
        {"wrapped at the last blank that fits",
         {"uno due tre quattro cinque sei"},
         compatto,
         "uno due tre quattro\ncinque sei"},
        {"a prompt's last blank is written before the read",
         {"risposta: ", "2"},
         compatto,
         "risposta: 2"},
        {"a colour takes no column",
         {"\033[1;32m1234567890\033[1;m 123456789"},
         compatto,
         "\033[1;32m1234567890\033[1;m 123456789"},
        {"every character one column", {"èèèèèèèèèè èèèèèèèèè"}, compatto, "èèèèèèèèèè èèèèèèèèè"},
        {"blank lines and line-end blanks dropped",
         {"\n\nuno   \n\n\n  due\n"},
         compatto,
         "uno\n  due\n"},
        {"the blanks before a colour at the line's end dropped, not those before",
         {"uno  \033[0m\ndue \033[0m \n"},
         compatto,
         "uno\033[0m\ndue \033[0m\n"},
        {"a whole line of 20 columns stays whole, one of 21 wraps",
         {"uno due tre quattro1\nuno due tre quattro12\n"},
         compatto,
         "uno due tre quattro1\nuno due tre\nquattro12\n"},
        {"a word wider than a line has one of its own, but at the line's start",
         {"uno abcdefghijklmnopqrstuvwxyz due\n   abcdefghijklmnopqrstuvwxyz\n"},
         compatto,
         "uno\nabcdefghijklmnopqrstuvwxyz\ndue\n   abcdefghijklmnopqrstuvwxyz\n"},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(Filtrato(caso.pezzi, caso.regole), caso.atteso) << caso.nome;
    }
    // The text form ends an open line, and only that.
    EXPECT_EQ(Filtrato({"risposta: "}, senza_colori, true), "risposta: \n");
    EXPECT_EQ(Filtrato({"fine\n"}, senza_colori, true), "fine\n");
}

// Whatever way the text arrives (in one write, in pieces cut anywhere, or a
// byte at a time; collected, or each reshaped as it comes), the reshaped
// output is the same.
TEST(Filtro, UnaScritturaSolaOUnByteAllaVoltaDannoLoStessoSchermo)
{
    const char* const pezzi[] = {
        "uno",        "due",
        " ",          "  ",
        "\n",         "\n\n",
        "è",          "李小",
        "😀",          "e\xCC\x81",
        "\033[1;32m", "\033[0m",
        "\033[1;37m", "\033[7m",
        "\033[27m",   "\033[H\033[2J",
        "\033[?25l",  "\033",
        "\033[",      "\xff",
        "\t",         "abcdefghijklmnopqrstuvwxyz",
    };
    Regole_Filtro stretto;
    stretto.larghezza = 12;
    stretto.senza_righe_vuote = true;
    Regole_Filtro stretto_senza_colori = stretto;
    stretto_senza_colori.togli_colori = true;
    Regole_Filtro largo_senza_colori;
    largo_senza_colori.larghezza = 80;
    largo_senza_colori.togli_colori = true;
    Regole_Filtro largo = largo_senza_colori;
    largo.togli_colori = false;
    Regole_Filtro largo_con_righe_vuote = largo;
    largo.senza_righe_vuote = true;
    Regole_Filtro senza_colori;
    senza_colori.togli_colori = true;
    Regole_Filtro stretto_chiaro = stretto;
    stretto_chiaro.tavolozza = Tavolozza::chiara_256;
    Regole_Filtro chiaro;
    chiaro.tavolozza = Tavolozza::chiara_8;
    const Regole_Filtro tutte[] = {stretto,
                                   stretto_senza_colori,
                                   largo_senza_colori,
                                   largo,
                                   largo_con_righe_vuote,
                                   senza_colori,
                                   stretto_chiaro,
                                   chiaro};
    // The text through a filter, in writes that end at `tagli` (each
    // followed by a flush when `svuota`), collected or a byte at a time.
    const auto scritto = [](const std::string& testo, const Regole_Filtro& regole,
                            const std::vector<std::size_t>& tagli, bool svuota, bool raccolto) {
        std::ostringstream destinazione;
        Uscita_Filtrata filtro(*destinazione.rdbuf(), regole, raccolto ? 4096 : 0);
        std::ostream uscita(&filtro);
        std::size_t da = 0;
        for (const std::size_t fino : tagli) {
            if (raccolto) {
                uscita << testo.substr(da, fino - da);
            } else {
                for (std::size_t i = da; i < fino; ++i) {
                    uscita.put(testo[i]);
                }
            }
            if (svuota) {
                uscita.flush();
            }
            da = fino;
        }
        uscita.flush();
        return destinazione.str();
    };
    std::mt19937 generatore(7);
    for (int prova = 0; prova < 400; ++prova) {
        std::string testo;
        const auto quanti = generatore() % 40;
        for (std::uint32_t i = 0; i < quanti; ++i) {
            testo += pezzi[generatore() % (sizeof pezzi / sizeof pezzi[0])];
        }
        std::vector<std::size_t> tagli;
        for (std::size_t da = 0; da < testo.size();) {
            da = std::min(testo.size(), da + 1 + generatore() % 30);
            tagli.push_back(da);
        }
        const std::vector<std::size_t> intera{testo.size()};
        for (const Regole_Filtro& regole : tutte) {
            const std::string a_byte = scritto(testo, regole, intera, false, false);
            EXPECT_EQ(scritto(testo, regole, intera, true, true), a_byte)
                << "in one write, width " << regole.larghezza << ": " << testo;
            EXPECT_EQ(scritto(testo, regole, tagli, false, true), a_byte)
                << "in pieces, width " << regole.larghezza << ": " << testo;
            // A flush writes the word held back: the same flushes, the same screen.
            EXPECT_EQ(scritto(testo, regole, tagli, true, true),
                      scritto(testo, regole, tagli, true, false))
                << "flushed in pieces, width " << regole.larghezza << ": " << testo;
        }
    }
}

// ---------------------------------------------------------------------------
// The plain text: where each pawn stands and why it waits, and each roll.

TEST(Testo, LePosizioniInUnaRigaColPercheAspetta)
{
    finto::Giocatori g{{"Anna", 0}, {"Bruno", 19}, {"Carla", 30}, {"Dario", 6}, {"Elio", 93}};
    g.g[1].fermo = true;
    g.g[1].attesa = 2;  // counted down once since landing on the house
    g.g[2].fermo = true;
    g.g[2].imprigionato = true;
    g.g[2].attesa = 7;  // the turn it arrived
    g.g[3].fermo = true;
    g.g[3].attesa = 0;  // its one stop is this turn
    EXPECT_EQ(Posizioni(g.g, g.n, -1),
              "Posizioni Anna alla partenza Bruno 19 ferma per 3 turni, Carla 30 trattenuta, "
              "Dario 6 ferma per 1 turno, Elio oltre l'arrivo.");
    // On its own turn the stop has not been counted down yet: after his
    // skipped turn Dario is free to play next time.
    EXPECT_NE(Posizioni(g.g, g.n, 3).find(" Dario 6 Elio "), std::string::npos);
    EXPECT_NE(Posizioni(g.g, g.n, 1).find(" Bruno 19 ferma per 2 turni, "), std::string::npos);
}

TEST(Testo, UnLancioInUnaFraseDaUnaCasellaAUnAltra)
{
    struct Caso {
        int da, primo, secondo;
        const char* frase;
    };
    for (const Caso& caso :
         {Caso{0, 4, 1, "4 e 1 fa 5 dalla partenza a 5."},
          Caso{10, 6, 6, "6 e 6 fa 12 da 10 a 22."}, Caso{84, 3, 3, "3 e 3 fa 6 da 84 a 90."},
          Caso{85, 5, 3, "5 e 3 fa 8 da 85 oltre l'arrivo."}}) {
        finto::Giocatori g{{"Anna", caso.da}};
        EXPECT_EQ(Frase_Lancio(g.g[0], caso.primo, caso.secondo), caso.frase);
    }
}

// Plain games in-process: a pawn said to stop N turns on landing is said to
// stop N, N-1, ... 1 more on its skipped turns, and then rolls.
TEST(Testo, UnaSostaDettaSiAvvera)
{
    constexpr int PARTITE = 40;
    int soste_viste = 0;
    for (int seme = 1; seme <= PARTITE; ++seme) {
        std::mt19937 generatore(static_cast<std::uint32_t>(seme));
        const int n = 2 + seme % 5;
        std::string tasti = std::to_string(n) + "\n";
        for (int i = 0; i < n; ++i) {
            tasti += "G" + std::to_string(i) + "\n";
        }
        tasti += std::string(4000, '\n') + "2\n";
        finto::Terminale t(tasti);
        Memoria memoria;
        memoria.vista = Vista_Testo();
        Dadi casuali{[] {}, [&generatore] { return static_cast<int>(generatore() % 6) + 1; }};
        Gioca(t.console, casuali, memoria);
        const std::string testo = Senza_Colori(t.scritto());
        ASSERT_NE(testo.find("OPERAZIONI POSSIBILI"), std::string::npos);
        std::map<std::string, int> ancora;  // the skipped turns each player has left
        std::string corrente;
        for (const std::string& riga : Righe(testo)) {
            const std::string chi = riga.substr(0, riga.find(' '));
            const std::string resto = chi.size() < riga.size() ? riga.substr(chi.size()) : "";
            if (resto == " tira") {
                corrente = chi;
                EXPECT_EQ(ancora[corrente], 0) << "seed " << seme << ": " << corrente;
            } else if (resto.rfind(" ferma per ", 0) == 0 && (chi == "PONTE:" || chi == "CASA:")) {
                ancora[corrente] = std::stoi(resto.substr(11));
                ++soste_viste;
            } else if (resto.rfind(" ferma ancora ", 0) == 0) {
                EXPECT_EQ(std::stoi(resto.substr(14)), ancora[chi])
                    << "seed " << seme << ": " << riga;
                --ancora[chi];
            }
        }
    }
    EXPECT_GT(soste_viste, 10) << "the games should meet the bridge and the house";
}

// ---------------------------------------------------------------------------
// Compact games on a simulated terminal of 80 columns and 24 rows that echoes
// every key: nothing may scroll.

class Terminale_Piccolo : public std::streambuf {
public:
    static constexpr int COLONNE = 80;
    static constexpr int RIGHE = 24;

    void pulisci()
    {
        // The longest text under a board: a bounce onto a full square.
        if (schermo_.find("La casella arrivo") != std::string::npos &&
            schermo_.find("ATTENZIONE") != std::string::npos) {
            ++rimbalzi_pieni_;
        }
        schermo_.clear();
        riga_ = 1;
        colonna_ = 0;
    }
    // What the players type wraps as the terminal wraps it; only the game's
    // own lines must fit.
    void eco(char c)
    {
        eco_ = true;
        carattere(c);
        eco_ = false;
    }
    const std::string& schermo() const { return schermo_; }
    const std::string& difetto() const { return difetto_; }
    int righe_massime() const { return righe_massime_; }
    int rimbalzi_pieni() const { return rimbalzi_pieni_; }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            carattere(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }

private:
    void carattere(char c)
    {
        schermo_ += c;
        if (sequenza_) {
            sequenza_ = !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
            return;
        }
        if (c == '\033') {
            sequenza_ = true;
        } else if (c == '\n') {
            ++riga_;
            colonna_ = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            if (colonna_ == COLONNE) {
                if (!eco_) {
                    Difetto("a line wider than 80 columns");
                }
                ++riga_;
                colonna_ = 0;
            }
            ++colonna_;
        }
        righe_massime_ = std::max(righe_massime_, riga_);
        if (riga_ > RIGHE) {
            Difetto("the screen scrolled");
        }
    }
    void Difetto(const char* che_cosa)
    {
        if (difetto_.empty()) {
            difetto_ = std::string(che_cosa) + ":\n" + schermo_;
        }
    }

    std::string schermo_;
    std::string difetto_;
    int riga_ = 1;
    int colonna_ = 0;
    int righe_massime_ = 1;
    int rimbalzi_pieni_ = 0;
    bool sequenza_ = false;
    bool eco_ = false;
};

// The players at that terminal: the set-up's answers, then ENTER at every
// wait and "2" at the menu, each key echoed as it is typed.
class Giocatori_Alla_Tastiera : public std::streambuf {
public:
    Giocatori_Alla_Tastiera(Terminale_Piccolo& terminale, std::string impostazione)
        : terminale_(terminale), da_scrivere_(std::move(impostazione))
    {
    }

protected:
    int_type underflow() override
    {
        if (da_scrivere_.empty()) {
            if (++invii_ > 20000) {
                return traits_type::eof();
            }
            const std::string& schermo = terminale_.schermo();
            const std::string menu = "Inserire una risposta: ";
            const bool al_menu =
                schermo.size() >= menu.size() &&
                schermo.compare(schermo.size() - menu.size(), menu.size(), menu) == 0;
            da_scrivere_ = al_menu ? "2\n" : "\n";
        }
        tasto_ = da_scrivere_[0];
        da_scrivere_.erase(0, 1);
        terminale_.eco(tasto_);
        setg(&tasto_, &tasto_, &tasto_ + 1);
        return traits_type::to_int_type(tasto_);
    }

private:
    Terminale_Piccolo& terminale_;
    std::string da_scrivere_;
    char tasto_ = 0;
    int invii_ = 0;
};

TEST(Compatto, PartiteInteraA80Per24SenzaCheNienteScorra)
{
    constexpr int PARTITE_PER_NUMERO = 60;
    int rimbalzi_con_attenzione = 0;
    int righe_massime = 0;
    for (int numero = 2; numero <= MAX_GIOCATORI; ++numero) {
        for (int partita = 0; partita < PARTITE_PER_NUMERO; ++partita) {
            const auto seme = static_cast<std::uint32_t>(100 * numero + partita);
            std::mt19937 generatore(seme);
            // Names of 1 to 64 characters: long ones are cut in the legend
            // and wrap in the turn's lines.
            std::string impostazione = std::to_string(numero) + "\n";
            for (int i = 0; i < numero; ++i) {
                const auto lunghezza = 1 + generatore() % 64;
                impostazione += std::string(lunghezza, static_cast<char>('a' + i)) + "\n";
            }
            impostazione += "\n";
            Terminale_Piccolo terminale;
            Giocatori_Alla_Tastiera tastiera(terminale, impostazione);
            Regole_Filtro regole;
            regole.larghezza = 80;
            regole.senza_righe_vuote = true;
            Uscita_Filtrata filtro(terminale, regole);
            Tasti_Osservati tasti(tastiera, [&filtro] { filtro.inizio_riga(); });
            std::istream ingresso(&tasti);
            std::ostream uscita(&filtro);
            // The clear as the game makes it: after what the reshaping holds.
            Console console{ingresso, uscita, [&terminale, &filtro] {
                                filtro.libera();
                                terminale.pulisci();
                            }};
            Memoria compatta;
            compatta.vista = Vista_Compatta(true);
            Dadi dadi{[] {}, [&generatore] { return static_cast<int>(generatore() % 6) + 1; }};
            EXPECT_EQ(Gioca(console, dadi, compatta), 0);
            ASSERT_EQ(terminale.difetto(), "") << "seed " << seme;
            ASSERT_NE(terminale.schermo().find("OPERAZIONI POSSIBILI"), std::string::npos)
                << "seed " << seme << ": the game did not end";
            righe_massime = std::max(righe_massime, terminale.righe_massime());
            rimbalzi_con_attenzione += terminale.rimbalzi_pieni();
        }
    }
    std::cout << "most rows on one screen: " << righe_massime << "\n";
    EXPECT_GT(rimbalzi_con_attenzione, 0) << "no game met the longest screen";
}

}  // namespace
