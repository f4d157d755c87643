#include "lingua.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include <memory>
#include <sstream>
#include <vector>

#include <locale.h>
#include <unistd.h>
#include <utf8proc.h>

namespace {

struct Libera {
    void operator()(utf8proc_uint8_t* testo) const { std::free(testo); }
};

// `parola` composed and case-folded; empty for a word that is not UTF-8.
std::string Piegata(const std::string& parola)
{
    utf8proc_uint8_t* piegata = nullptr;
    const utf8proc_ssize_t lunghezza = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(parola.data()),
        static_cast<utf8proc_ssize_t>(parola.size()), &piegata,
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
    const std::unique_ptr<utf8proc_uint8_t, Libera> tenuta(piegata);
    if (lunghezza < 0 || piegata == nullptr) {
        return "";
    }
    return std::string(reinterpret_cast<const char*>(piegata), static_cast<std::size_t>(lunghezza));
}

// Where the catalogues are. The program this build made (the README's Play
// command runs it from there) reads the ones built beside it; an installed
// one, those installed with it: share/locale under the prefix it runs from,
// wherever the installation or the package put that prefix. Nothing in the
// environment but gettext's own variables moves them.
std::string Cartella_Cataloghi()
{
    char eseguibile[PATH_MAX] = {};
    const ssize_t lunghezza = readlink("/proc/self/exe", eseguibile, sizeof eseguibile - 1);
    if (lunghezza <= 0) {
        return MARONDA_CATALOGHI;  // no /proc: where a plain installation puts them
    }
    // The build's own path, as the kernel names the program, needs no
    // resolving: realpath would look at each of its folders in turn.
    char costruito[PATH_MAX] = {};
    if (std::strcmp(eseguibile, MARONDA_ESEGUIBILE_COSTRUZIONE) == 0 ||
        (realpath(MARONDA_ESEGUIBILE_COSTRUZIONE, costruito) != nullptr &&
         std::strcmp(eseguibile, costruito) == 0)) {
        return MARONDA_CATALOGHI_COSTRUZIONE;
    }
    std::string cartella = eseguibile;
    cartella.erase(cartella.rfind('/') + 1);
    return cartella + MARONDA_CATALOGHI_DAL_PROGRAMMA;
}

}  // namespace

void Scegli_Lingua()
{
    // Only what the game uses of the player's locale, each looked up once:
    // its messages' language and its characters. Numbers, dates and the
    // order of names stay those of the C locale, whatever the player's is.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(DOMINIO_TESTI, Cartella_Cataloghi().c_str());
    // The game writes UTF-8 (its board, its names) in every locale.
    bind_textdomain_codeset(DOMINIO_TESTI, "UTF-8");
    textdomain(DOMINIO_TESTI);
}

const char* Tradotto(const char* testo)
{
    // A few dozen texts in all: a small table searched by the text's
    // address, the last one found first.
    struct Voce {
        const char* chiave;
        const char* tradotto;
    };
    static std::vector<Voce> voci;
    static std::size_t ultima = 0;
    if (ultima < voci.size() && voci[ultima].chiave == testo) {
        return voci[ultima].tradotto;
    }
    for (std::size_t i = 0; i < voci.size(); ++i) {
        if (voci[i].chiave == testo) {
            ultima = i;
            return voci[i].tradotto;
        }
    }
    voci.push_back({testo, gettext(testo)});
    ultima = voci.size() - 1;
    return voci.back().tradotto;
}

const char* Traduci(const char* testo)
{
    return testo == nullptr || *testo == '\0' ? "" : gettext(testo);
}

std::string Testo_Errore(int errore)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c == static_cast<locale_t>(nullptr)) {
        return std::strerror(errore);
    }
    return strerror_l(errore, c);
}

std::string Riempi_Con(std::string_view modello, const std::string_view* valori, std::size_t quanti)
{
    std::string testo;
    std::size_t prossimo = 0;
    for (std::size_t i = 0; i < modello.size(); ++i) {
        if (modello[i] != '%' || i + 1 == modello.size()) {
            testo += modello[i];
            continue;
        }
        if (modello[i + 1] == '%') {
            testo += '%';
            ++i;
            continue;
        }
        // "%N$s": the value in place N, counted from 1.
        std::size_t j = i + 1;
        std::size_t posto = 0;
        while (j < modello.size() && modello[j] >= '0' && modello[j] <= '9') {
            posto = posto * 10 + static_cast<std::size_t>(modello[j] - '0');
            ++j;
        }
        std::size_t quale = prossimo;
        if (j > i + 1 && j < modello.size() && modello[j] == '$' && posto >= 1) {
            quale = posto - 1;
            ++j;
        } else {
            j = i + 1;
        }
        if (j < modello.size() && (modello[j] == 's' || modello[j] == 'd')) {
            if (quale < quanti) {
                testo += valori[quale];
            }
            prossimo = quale + 1;
            i = j;
            continue;
        }
        testo += modello[i];  // not a placeholder: the sign as it stands
    }
    return testo;
}

bool Parola_In_Elenco(const std::string& parola, const std::string& elenco)
{
    const std::string cercata = Piegata(parola);
    if (cercata.empty()) {
        return false;
    }
    std::istringstream parole(elenco);
    for (std::string voce; parole >> voce;) {
        if (Piegata(voce) == cercata) {
            return true;
        }
    }
    return false;
}

std::string Prima_Parola(const std::string& elenco)
{
    std::istringstream parole(elenco);
    std::string prima;
    parole >> prima;
    return prima;
}
