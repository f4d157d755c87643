// The built game's views: without colour, compact and plain, each against
// the default output of the same game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <utf8proc.h>

#include "partita_sei.h"
#include "processo.h"
#include "testi.h"

namespace e2e {
namespace {

void Sostituisci(std::string& testo, const std::string& da, const std::string& a)
{
    for (std::size_t i = 0; (i = testo.find(da, i)) != std::string::npos; i += a.size()) {
        testo.replace(i, da.size(), a);
    }
}

// The default output as it should look without colour: the board's pawns and
// the legend's dots become the players' numbers, in the legend's order, and
// then every colour sequence goes. Only the board's lines start with three
// blanks and a mark; the dice start with eleven.
std::string Senza_Colori_Da(const std::string& predefinita, bool inverse = false)
{
    // Marks that no colour sequence contains, for the reverse video around a
    // pawn, put in once the colours are gone.
    const std::string inizio = inverse ? "\x01" : "";
    const std::string fine_inversa = inverse ? "\x02" : "";
    // The legend of the first board tells whose each colour is.
    std::map<std::string, std::string> numeri;  // colour sequence -> number
    std::size_t voce = predefinita.find(INTESTAZIONE);
    for (int k = 1; k <= 6; ++k) {
        voce = predefinita.find("\n   \033[", voce);
        const std::size_t fine = predefinita.find('m', voce);
        numeri[predefinita.substr(voce + 4, fine + 1 - voce - 4)] = std::to_string(k);
        voce = fine;
    }
    std::istringstream righe(predefinita);
    std::string risultato;
    for (std::string riga; std::getline(righe, riga);) {
        if (riga.size() > 3 && riga.compare(0, 3, "   ") == 0 && riga[3] != ' ') {
            for (const auto& [colore, numero] : numeri) {
                Sostituisci(riga, colore + "• ", colore + numero + " ");
                Sostituisci(riga, colore + "●" + RESET, inizio + numero + fine_inversa);
            }
            // bianco's pawn is bare
            Sostituisci(riga, "●", inizio + numeri["\033[1;37m"] + fine_inversa);
        }
        risultato += riga + "\n";
    }
    if (!predefinita.empty() && predefinita.back() != '\n') {
        risultato.pop_back();
    }
    risultato = Senza_Colori(risultato);
    if (inverse) {
        Sostituisci(risultato, "\x01", "\033[7m");
        Sostituisci(risultato, "\x02", "\033[27m");
    }
    return risultato;
}

TEST(SenzaColori, LUscitaPredefinitaSenzaColoriEConINumeriAlPostoDellePedine)
{
    const Esito predefinita = Partita_Sei({});
    ASSERT_NE(predefinita.uscita.find("IL VINCITORE"), std::string::npos);
    const std::string attesa = Senza_Colori_Da(predefinita.uscita);
    // Some pawns of every colour were drawn, bianco's too, so the check bites.
    ASSERT_NE(attesa, Senza_Colori(predefinita.uscita));
    EXPECT_EQ(Partita_Sei({"--no-color"}).uscita, attesa);
    EXPECT_EQ(Partita_Sei({}, {"NO_COLOR=1"}).uscita, attesa);
    // An empty NO_COLOR asks for nothing.
    EXPECT_EQ(Partita_Sei({}, {"NO_COLOR="}).uscita, predefinita.uscita);
}

// Where the terminal's description has reverse video, each pawn on the board
// stands in it; nothing else changes, and no other sequence is written.
TEST(SenzaColori, LePedineInVideoInversoDoveIlTerminaleLoHa)
{
    const Esito predefinita = Partita_Sei({});
    const std::string attesa = Senza_Colori_Da(predefinita.uscita, true);
    ASSERT_NE(attesa.find("\033[7m6\033[27m"), std::string::npos);
    EXPECT_EQ(Partita_Sei({"--no-color"}, {"TERM=maronda-inverso"}).uscita, attesa);
    EXPECT_EQ(Partita_Sei({}, {"TERM=maronda-inverso", "NO_COLOR=1"}).uscita, attesa);
    // In colour the same terminal changes nothing.
    EXPECT_EQ(Partita_Sei({}, {"TERM=maronda-inverso"}).uscita, predefinita.uscita);
}

// A terminal that shows no colour (TERM unset, empty or "dumb") gets none, as
// with --no-color; one the game has no description of keeps it.
TEST(SenzaColori, UnTerminaleSenzaColoriNonNeRiceve)
{
    const std::string tasti = "2\nAnna\nBruno\n\n\n\n\n";
    struct Caso {
        std::vector<std::string> ambiente;
        bool colori;
    };
    const Caso casi[] = {
        {{"TERM", "TERMINFO"}, false},
        {{"TERM=", "TERMINFO"}, false},
        {{"TERM=dumb", "TERMINFO"}, false},
        {{"TERM=xterm", "TERMINFO"}, true},
        {{"TERM=maronda-sconosciuto", "TERMINFO"}, true},
    };
    for (const Caso& caso : casi) {
        Opzioni opzioni;
        opzioni.ambiente = caso.ambiente;
        const Esito esito = Esegui(tasti, opzioni);
        EXPECT_EQ(esito.stato, 0) << caso.ambiente[0];
        EXPECT_NE(esito.uscita.find("Anna"), std::string::npos) << caso.ambiente[0];
        if (caso.colori) {
            EXPECT_NE(esito.uscita.find("\033[1;32m"), std::string::npos) << caso.ambiente[0];
        } else {
            EXPECT_EQ(esito.uscita.find('\033'), std::string::npos) << caso.ambiente[0];
        }
    }
}

// Columns of a line as utf8proc counts them, escape sequences left out.
int Colonne_Utf8proc(const std::string& riga)
{
    int colonne = 0;
    const auto* byte = reinterpret_cast<const utf8proc_uint8_t*>(riga.data());
    auto resto = static_cast<utf8proc_ssize_t>(riga.size());
    while (resto > 0) {
        if (*byte == 033) {
            const auto* fine = static_cast<const utf8proc_uint8_t*>(
                std::memchr(byte, 'm', static_cast<std::size_t>(resto)));
            const utf8proc_ssize_t salto = fine != nullptr ? fine - byte + 1 : resto;
            byte += salto;
            resto -= salto;
            continue;
        }
        utf8proc_int32_t carattere = 0;
        const utf8proc_ssize_t lunghezza = utf8proc_iterate(byte, resto, &carattere);
        if (lunghezza <= 0) {
            ADD_FAILURE() << "not UTF-8: " << riga;
            return 1000;
        }
        colonne += utf8proc_charwidth(carattere);
        byte += lunghezza;
        resto -= lunghezza;
    }
    return colonne;
}

// Wide names in the compact view: no line the game writes passes 80 columns.
TEST(Compatto, NomiLarghiOgniRigaIn80Colonne)
{
    const std::vector<std::vector<std::string>> insiemi = {
        {"Zoë", "Ñandú", "李小龙", "さくら", "😀😀", std::string(30, 'q')},
        {"李小龙", "さくら", "山田太郎", "王", "龙龙龙龙龙龙龙龙龙龙", "李李李李李李李李"},
        {std::string(64, 'W'), "李李李李李李李李李李李李李李李李李李李李李李李李李李李李李李李李",
         "😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀", std::string(64, 'x'), std::string(60, 'a') + "李小",
         std::string(64, 'y')},
    };
    for (const std::vector<std::string>& nomi : insiemi) {
        std::string tasti = "6\n";
        for (const std::string& nome : nomi) {
            tasti += nome + "\n";
        }
        tasti += std::string(400, '\n') + "2\n";
        for (const char* colore : {"", "--no-color"}) {
            Opzioni opzioni;
            opzioni.tempo = TEMPO_SEI;
            opzioni.argomenti = {"--compact"};
            if (*colore != '\0') {
                opzioni.argomenti.push_back(colore);
            }
            const Esito esito = Esegui(tasti, opzioni);
            EXPECT_EQ(esito.stato, 0);
            ASSERT_NE(esito.uscita.find("Turno di "), std::string::npos) << nomi[0];
            // Every board: the eleven lines after its clear. (On a pipe nothing
            // echoes the keys, so the prompts run on in one line.)
            int tavole = 0;
            for (std::size_t da = esito.uscita.find(CLEAR); da != std::string::npos;
                 da = esito.uscita.find(CLEAR, da + 1)) {
                if (esito.uscita.compare(da + CLEAR.size(), 10, "GIOCATORI:") != 0) {
                    continue;
                }
                std::istringstream righe(esito.uscita.substr(da + CLEAR.size()));
                std::string riga;
                for (int k = 0; k < 11 && std::getline(righe, riga); ++k) {
                    ASSERT_LE(Colonne_Utf8proc(riga), 80) << riga;
                }
                tavole += riga.empty() ? 0 : 1;
            }
            EXPECT_GT(tavole, 10);
        }
    }
}

TEST(Testo, NessunaSequenzaNessunDisegnoEOgniRigaChiusa)
{
    const Esito esito = Partita_Sei({"--plain"});
    const std::string& testo = esito.uscita;
    ASSERT_NE(testo.find("IL VINCITORE"), std::string::npos);
    for (const char c : testo) {
        ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n')
            << "byte " << static_cast<int>(c);
    }
    EXPECT_EQ(testo.find(CLEAR), std::string::npos) << "the text form never clears";
    EXPECT_EQ(testo.find("●"), std::string::npos);
    EXPECT_EQ(testo.find("GIOCATORI"), std::string::npos);
    EXPECT_EQ(testo.back(), '\n');
    // Each roll said in one sentence on a line of its own, its total the sum
    // of its dice; no blank line.
    int lanci = 0;
    std::istringstream righe(testo);
    for (std::string riga; std::getline(righe, riga);) {
        int primo = 0;
        int secondo = 0;
        int totale = 0;
        if (std::sscanf(riga.c_str(), "%d e %d fa %d da", &primo, &secondo, &totale) == 3) {
            EXPECT_EQ(totale, primo + secondo) << riga;
            ++lanci;
        }
    }
    EXPECT_EQ(testo.find("\n\n"), std::string::npos);
    EXPECT_GT(lanci, 50);
}

}  // namespace
}  // namespace e2e
