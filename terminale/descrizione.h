// The terminal's description, read by the game itself from the terminfo
// database where the terminfo library would find it: the few capabilities the
// game asks for (how to clear, reverse video, the colours) do not pay for
// loading a whole library at every start.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A compiled description, kept as read, with where its parts begin; its
// capabilities are looked up in it as they are asked for.
struct Descrizione_Terminale {
    std::string dati;
    std::size_t byte_numero = 2;  // 2, or 4 in the format with 32-bit numbers
    std::size_t booleani = 0, quanti_booleani = 0;
    std::size_t numeri = 0, quanti_numeri = 0;
    std::size_t posti = 0, quante_stringhe = 0;  // the strings' offsets
    std::size_t tabella = 0, dimensione = 0;     // the strings' table
    // The extended strings: their offsets and their names' offsets, into a
    // table where the names follow the values from `base_nomi` on.
    std::size_t posti_estese = 0, quante_estese = 0;
    std::size_t posti_nomi_estese = 0;
    std::size_t tabella_estesa = 0, dimensione_estesa = 0, base_nomi = 0;
};

// The places in the fixed order of the capabilities the game asks for.
constexpr std::size_t BOOLEANO_GENERICO = 6;  // gn: a type, no terminal
constexpr std::size_t BOOLEANO_CARTA = 7;     // hc: prints on paper
constexpr std::size_t NUMERO_COLORI = 13;     // colors
constexpr std::size_t STRINGA_PULISCI = 5;    // clear
constexpr std::size_t STRINGA_INVERSO = 34;   // rev

// A compiled description (term(5): the legacy format or the one with 32-bit
// numbers, with or without extended capabilities); none where `dati` is no
// such description or is cut short.
std::optional<Descrizione_Terminale> Leggi_Descrizione(std::string_view dati);

// Where the environment says the descriptions are, in the order they are
// searched: TERMINFO, then ~/.terminfo, then each folder of TERMINFO_DIRS (an
// empty one is the system's own), then the system's folders. Each argument is
// the variable's value, nullptr when unset.
std::vector<std::string> Cartelle_Descrizioni(const char* terminfo, const char* home,
                                              const char* terminfo_dirs);

// The description of the terminal named `term` (TERM, nullptr when unset),
// looked for in `cartelle`: none where TERM is unset, empty or no safe name
// of a file, where no folder has it, or where it names a type and not a
// terminal (gn) or a terminal that prints on paper (hc), which the terminfo
// library refuses too.
std::optional<Descrizione_Terminale> Trova_Descrizione(const char* term,
                                                       const std::vector<std::string>& cartelle);

// The description of the terminal that TERM names, searched for as the
// environment says.
std::optional<Descrizione_Terminale> Descrizione_Dall_Ambiente();

// A capability by its place in the fixed order: a boolean (false where it is
// not set), a number and a string (none or nullptr where absent or
// cancelled).
bool Booleano(const Descrizione_Terminale& descrizione, std::size_t posto);
std::optional<int> Numero(const Descrizione_Terminale& descrizione, std::size_t posto);
const char* Stringa(const Descrizione_Terminale& descrizione, std::size_t posto);

// An extended string capability by its name; nullptr where it is absent.
const char* Stringa_Estesa(const Descrizione_Terminale& descrizione, std::string_view nome);
