// The view of a run from its command line, its environment, its window and
// the save it resumes: what it shows, and what its save keeps.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "riga_di_comando.h"
#include "salvataggio/formato.h"
#include "scelta_vista.h"

namespace {

// Each case of one table sends a command line through Leggi_Opzioni, then the options, the
// environment and any resumed view through Scegli_Vista. The two halves of the result, what is
// shown now and what goes into the save, are flattened to short strings and compared separately,
// because a small window or the environment may change the first without touching the second.
const char* Nome_Forma(Aspetto::Forma forma)
{
    switch (forma) {
    case Aspetto::Forma::completo:
        return "completo";
    case Aspetto::Forma::compatto:
        return "compatto";
    case Aspetto::Forma::testo:
        return "testo";
    }
    // Reached only by a value outside the three forms. No expected text contains a question mark,
    // so such a value fails its case. Without a default label, compilers can still warn when a new
    // form has no case here.
    return "?";
}

// "compatto senza_colori veloce per_dimensioni", say.
std::string Mostrata(const Vista_Scelta& scelta)
{
    // The suffix is added only when the flag is set, so an expected text without it also checks
    // that the size did not decide: full_compact ends at "lento", 80x24 ends at "per_dimensioni".
    return std::string(Nome_Forma(scelta.mostrato.forma)) +
           (scelta.mostrato.colori ? " colori" : " senza_colori") +
           (scelta.veloce ? " veloce" : " lento") +
           (scelta.compatto_per_dimensioni ? " per_dimensioni" : "");
}

// As the save's view line writes it.
std::string Salvata(const Vista_Salvata& vista)
{
    // The field says "without colours" and the text says "colours", hence the swapped digits:
    // senza_colori true gives colori=0.
    return std::string("forma=") + Nome_Forma(vista.forma) +
           " colori=" + (vista.senza_colori ? "0" : "1") + " veloce=" + (vista.veloce ? "1" : "0");
}

// Columns, then rows. It has to clear both limits of the full board: 103x88 and 104x87 already
// fall back to the compact one.
constexpr Dimensioni GRANDE{110, 90};
// The smallest size here that still gets the compact board. With one column or one row less, 79x24
// or 80x23, the expected view is the full one again.
constexpr Dimensioni PICCOLO{80, 24};

Ambiente_Vista In(Dimensioni terminale, bool no_color = false, bool term_senza_colori = false)
{
    // Filled by position, with the size last although In takes it first. The two flags have the
    // same type, so swapping them would still compile.
    return {no_color, term_senza_colori, terminale};
}

const Vista_Salvata COMPLETA{};
// The second value is senza_colori, so the first true means no colours and the other means fast.
const Vista_Salvata COMPATTA_GRIGIA_VELOCE{Aspetto::Forma::compatto, true, true};
const Vista_Salvata TESTO{Aspetto::Forma::testo, false, false};

// The rows of the table fill these fields by position, so a new field in the middle shifts every
// row.
struct Caso {
    const char* nome;
    // Only what follows the program's name; the loop puts the name in front.
    std::vector<const char*> argomenti;
    Ambiente_Vista ambiente;
    std::optional<Vista_Salvata> ripresa;  // none for a new game
    const char* mostrata;
    const char* salvata;
};

TEST(SceltaVista, OpzioniAmbienteFinestraESalvataggio)
{
    // ripresa_full_color_slow combines the most rules: --color beats both NO_COLOR and the grey
    // save, --full keeps the small window from choosing compact, --slow undoes the saved speed,
    // and all three choices are saved.
    const Caso casi[] = {
        {"nulla", {}, In(GRANDE), {}, "completo colori lento", "forma=completo colori=1 veloce=0"},
        {"finestra_ignota",
         {},
         In({0, 0}),
         {},
         "completo colori lento",
         "forma=completo colori=1 veloce=0"},
        // A window too small for the full board but not for the compact one.
        {"80x24",
         {},
         In(PICCOLO),
         {},
         "compatto colori lento per_dimensioni",
         "forma=completo colori=1 veloce=0"},
        {"103x88",
         {},
         In({103, 88}),
         {},
         "compatto colori lento per_dimensioni",
         "forma=completo colori=1 veloce=0"},
        {"104x87",
         {},
         In({104, 87}),
         {},
         "compatto colori lento per_dimensioni",
         "forma=completo colori=1 veloce=0"},
        {"79x24",
         {},
         In({79, 24}),
         {},
         "completo colori lento",
         "forma=completo colori=1 veloce=0"},
        {"80x23",
         {},
         In({80, 23}),
         {},
         "completo colori lento",
         "forma=completo colori=1 veloce=0"},
        {"full_80x24",
         {"--full"},
         In(PICCOLO),
         {},
         "completo colori lento",
         "forma=completo colori=1 veloce=0"},
        // Of two options that contradict each other, the last one.
        {"compact_full",
         {"-c", "--full"},
         In(PICCOLO),
         {},
         "completo colori lento",
         "forma=completo colori=1 veloce=0"},
        {"full_compact",
         {"--full", "--compact"},
         In(GRANDE),
         {},
         "compatto colori lento",
         "forma=compatto colori=1 veloce=0"},
        {"plain_full_compact",
         {"--plain", "--full", "--compact"},
         In(GRANDE),
         {},
         "compatto colori lento",
         "forma=compatto colori=1 veloce=0"},
        {"compact_plain",
         {"--compact", "--plain"},
         In(PICCOLO),
         {},
         "testo colori lento",
         "forma=testo colori=1 veloce=0"},
        {"color_no_color",
         {"--color", "--no-color"},
         In(GRANDE),
         {},
         "completo senza_colori lento",
         "forma=completo colori=0 veloce=0"},
        {"no_color_color",
         {"--no-color", "--color"},
         In(GRANDE),
         {},
         "completo colori lento",
         "forma=completo colori=1 veloce=0"},
        {"fast_slow",
         {"-f", "--slow"},
         In(GRANDE),
         {},
         "completo colori lento",
         "forma=completo colori=1 veloce=0"},
        {"slow_fast",
         {"--slow", "--fast"},
         In(GRANDE),
         {},
         "completo colori veloce",
         "forma=completo colori=1 veloce=1"},
        // The environment changes what is shown, never what is saved; an
        // option wins over NO_COLOR, not over a terminal without colour.
        {"NO_COLOR",
         {},
         In(GRANDE, true),
         {},
         "completo senza_colori lento",
         "forma=completo colori=1 veloce=0"},
        {"NO_COLOR_color",
         {"--color"},
         In(GRANDE, true),
         {},
         "completo colori lento",
         "forma=completo colori=1 veloce=0"},
        {"TERM_dumb_color",
         {"--color"},
         In(GRANDE, false, true),
         {},
         "completo senza_colori lento",
         "forma=completo colori=1 veloce=0"},
        {"TERM_dumb_no_color",
         {"--no-color"},
         In(GRANDE, false, true),
         {},
         "completo senza_colori lento",
         "forma=completo colori=0 veloce=0"},
        // A resumed game: as it was saved, the options over it and saved.
        {"ripresa",
         {},
         In(GRANDE),
         COMPATTA_GRIGIA_VELOCE,
         "compatto senza_colori veloce",
         "forma=compatto colori=0 veloce=1"},
        {"ripresa_NO_COLOR",
         {},
         In(GRANDE, true),
         COMPLETA,
         "completo senza_colori lento",
         "forma=completo colori=1 veloce=0"},
        {"ripresa_full_color_slow",
         {"--full", "--color", "--slow"},
         In(PICCOLO, true),
         COMPATTA_GRIGIA_VELOCE,
         "completo colori lento",
         "forma=completo colori=1 veloce=0"},
        {"ripresa_plain",
         {"--plain"},
         In(GRANDE),
         COMPATTA_GRIGIA_VELOCE,
         "testo senza_colori veloce",
         "forma=testo colori=0 veloce=1"},
        {"ripresa_completa_80x24",
         {},
         In(PICCOLO),
         COMPLETA,
         "compatto colori lento per_dimensioni",
         "forma=completo colori=1 veloce=0"},
        {"ripresa_completa_80x24_full",
         {"--full"},
         In(PICCOLO),
         COMPLETA,
         "completo colori lento",
         "forma=completo colori=1 veloce=0"},
        {"ripresa_compatta_grande",
         {},
         In(GRANDE),
         Vista_Salvata{Aspetto::Forma::compatto},
         "compatto colori lento",
         "forma=compatto colori=1 veloce=0"},
        {"ripresa_testo_80x24",
         {},
         In(PICCOLO),
         TESTO,
         "testo colori lento",
         "forma=testo colori=1 veloce=0"},
    };
    for (const Caso& caso : casi) {
        // Names the case in any failure below, since every case fails on the same lines.
        SCOPED_TRACE(caso.nome);
        // The casts only satisfy the type of main's argv. These are string literals, so the parser
        // must not write through the pointers.
        std::vector<char*> argv = {const_cast<char*>("maronda")};
        for (const char* argomento : caso.argomenti) {
            argv.push_back(const_cast<char*>(argomento));
        }
        // As in main, a null follows the last argument.
        argv.push_back(nullptr);
        // The null is not counted: "-c --full" makes four entries and a count of 3.
        const Riga_Di_Comando riga = Leggi_Opzioni(static_cast<int>(argv.size()) - 1, argv.data());
        // A rejected command line ends the whole test here, and the cases after it do not run.
        ASSERT_EQ(riga.errore, "");
        // A null pointer stands for a new game; otherwise it points into the table, which outlives
        // the call.
        const Vista_Scelta scelta =
            Scegli_Vista(riga.opzioni, caso.ambiente, caso.ripresa ? &*caso.ripresa : nullptr);
        EXPECT_EQ(Mostrata(scelta), caso.mostrata);
        EXPECT_EQ(Salvata(scelta.salvata), caso.salvata);
    }
}

}  // namespace
