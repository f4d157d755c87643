// The player's language: every text the game shows goes through gettext, in
// the text domain "maronda", with the Italian text as its own key. Without
// a catalogue for the player's language the Italian text comes back as it is.
#pragma once

#include <libintl.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// A text to translate where it is shown: a text of the program's own, which
// lives as long as the program, looked up in the catalogue once and then
// taken from a record of the look-ups (gettext reads the environment and
// searches the catalogue at every call, and a turn shows the same texts).
#define _(testo) Tradotto(testo)  // NOLINT(bugprone-reserved-identifier): the name gettext uses
// A text kept in a table and translated where it is shown: marked here so
// that xgettext finds it, looked up with _() at the point of use.
#define N_(testo) testo
// A singular and plural pair kept in a table, for ngettext where it is shown.
#define NN_(singolare, plurale) singolare, plurale

// The text domain of the game's catalogues.
constexpr const char* DOMINIO_TESTI = "maronda";

// Chooses the language once, first thing in main: the locale from the
// environment, as every program does, and the catalogues of the text domain
// from where this program finds them (installed, or beside the build that
// made it). Only the messages follow the locale: numbers and the reading of
// words never did depend on it and do not now.
void Scegli_Lingua();

// What _() gives: the translation of `testo`, whose bytes must stay where
// they are for the whole run (a literal, a table's text). Called only once
// the language is chosen.
const char* Tradotto(const char* testo);

// A text of a table marked with N_(), translated; the empty text stays empty
// (gettext would give the catalogue's header for it).
const char* Traduci(const char* testo);

// What an error number means, in the C library's own words: the same text in
// every language, as the game has always written it.
std::string Testo_Errore(int errore);

// Whether `parola` is one of the words of `elenco`, a translated list of
// words parted by blanks (the answers a question takes), in any case: both
// are compared composed (NFC) and case-folded, so that "S", "Sì" and "SÌ"
// answer as "sì". A word that is not UTF-8 is none of them.
bool Parola_In_Elenco(const std::string& parola, const std::string& elenco);

// The first word of such a list: the answer a question shows.
std::string Prima_Parola(const std::string& elenco);

// A translated pattern with its values put in. "%s" and "%d" take the next
// value, "%1$s" (and "%1$d") the value of that place, so that a translation
// may put them in another order; "%%" is a percent sign. The values go in as
// they are: a name with a '%' in it stays as typed.
std::string Riempi_Con(std::string_view modello, const std::string_view* valori,
                       std::size_t quanti);

// The same with the values as texts: Riempi(_("..."), {nome, luogo}).
inline std::string Riempi(std::string_view modello, std::initializer_list<std::string_view> valori)
{
    return Riempi_Con(modello, valori.begin(), valori.size());
}

namespace lingua_dettaglio {
inline std::string Testo(const std::string& testo)
{
    return testo;
}
inline std::string Testo(const char* testo)
{
    return testo;
}
inline std::string Testo(long long numero)
{
    return std::to_string(numero);
}
}  // namespace lingua_dettaglio

template <class Primo, class... Altri>
std::string Riempi(std::string_view modello, const Primo& primo, const Altri&... altri)
{
    constexpr std::size_t quanti = 1 + sizeof...(Altri);
    const std::string testi[quanti] = {lingua_dettaglio::Testo(primo),
                                       lingua_dettaglio::Testo(altri)...};
    std::string_view viste[quanti];
    for (std::size_t i = 0; i < quanti; ++i) {
        viste[i] = testi[i];
    }
    return Riempi_Con(modello, viste, quanti);
}
