// The patterns of the translated texts: their values put in, in the order a
// translation asks for.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "lingua.h"

namespace {

TEST(Lingua, RiempiMetteIValoriDoveIlModelloLiChiede)
{
    struct Caso {
        const char* modello;
        std::vector<std::string_view> valori;
        const char* atteso;
    };
    const Caso casi[] = {
        {"I dadi: %d e %d.", {"3", "5"}, "I dadi: 3 e 5."},
        {"%2$s, %1$s", {"primo", "secondo"}, "secondo, primo"},
        {"%1$d e ancora %1$d", {"7"}, "7 e ancora 7"},
        {"%2$s %s", {"a", "b", "c"}, "b c"},  // after a numbered one, the next in order
        {"100%% di %s", {"Anna"}, "100% di Anna"},
        {"nome: %s", {"50%d%s"}, "nome: 50%d%s"},  // a value is never read as a pattern
        {"%s e %s", {"solo"}, "solo e "},          // a value missing gives nothing
        {"resto %", {}, "resto %"},
        {"%x %5 %$s", {"v"}, "%x %5 %$s"},  // not placeholders: kept as written
        {"àè %s ù", {"é"}, "àè é ù"},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(Riempi_Con(caso.modello, caso.valori.data(), caso.valori.size()), caso.atteso)
            << caso.modello;
    }
    EXPECT_EQ(Riempi("%s: casella %d", std::string("Anna"), 12), "Anna: casella 12");
    EXPECT_EQ(Riempi("%d", -2147483647 - 1), "-2147483648");
    EXPECT_EQ(Riempi("%2$s in %1$s", {"casa", "Anna"}), "Anna in casa");
}

TEST(Lingua, UnaRispostaEUnaParolaDellElencoInOgniMaiuscola)
{
    const char* const si = "s si sì";  // the Italian answers
    const char* const yes = "y yes";   // the English ones
    struct Caso {
        const char* parola;
        const char* elenco;
        bool presa;
    };
    const Caso casi[] = {
        {"s", si, true},
        {"S", si, true},
        {"si", si, true},
        {"SI", si, true},
        {"sI", si, true},
        {"sì", si, true},
        {"Sì", si, true},
        {"SÌ", si, true},
        {"si\xCC\x80", si, true},  // "sì" with the grave as a combining mark
        {"S\xCC\x80", si, false},  // a mark makes another word
        {"sí", si, false},         // the acute is not the grave
        {"y", si, false},
        {"s", yes, false},
        {"sì", yes, false},
        {"y", yes, true},
        {"Y", yes, true},
        {"yes", yes, true},
        {"YeS", yes, true},
        {"ye", yes, false},
        {"yess", yes, false},
        {"", yes, false},
        {"\xFF", "\xFF y", false},  // not UTF-8:
                                    // never an answer
        {"y", "", false},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(Parola_In_Elenco(caso.parola, caso.elenco), caso.presa)
            << caso.parola << " in " << caso.elenco;
    }
    EXPECT_EQ(Prima_Parola(si), "s");
    EXPECT_EQ(Prima_Parola("  y yes"), "y");
    EXPECT_EQ(Prima_Parola(""), "");
}

TEST(Lingua, SenzaCatalogoITestiRestanoQuelliItaliani)
{
    // The tests never choose a language: gettext gives the text itself.
    EXPECT_STREQ(_("Premere INVIO per continuare..."), "Premere INVIO per continuare...");
    EXPECT_STREQ(Traduci(""), "");
    EXPECT_STREQ(Traduci(nullptr), "");
    EXPECT_EQ(Testo_Errore(ENOENT), "No such file or directory");
}

}  // namespace
