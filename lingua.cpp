#include "lingua.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include <locale.h>
#include <unistd.h>

namespace {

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
    char costruito[PATH_MAX] = {};
    if (realpath(MARONDA_ESEGUIBILE_COSTRUZIONE, costruito) != nullptr &&
        std::strcmp(eseguibile, costruito) == 0) {
        return MARONDA_CATALOGHI_COSTRUZIONE;
    }
    std::string cartella = eseguibile;
    cartella.erase(cartella.rfind('/') + 1);
    return cartella + MARONDA_CATALOGHI_DAL_PROGRAMMA;
}

}  // namespace

void Scegli_Lingua()
{
    std::setlocale(LC_ALL, "");
    // Numbers are written as in the C locale whatever the player's is; the
    // game writes none with a decimal point, but a later one must not change.
    std::setlocale(LC_NUMERIC, "C");
    bindtextdomain(DOMINIO_TESTI, Cartella_Cataloghi().c_str());
    // The game writes UTF-8 (its board, its names) in every locale.
    bind_textdomain_codeset(DOMINIO_TESTI, "UTF-8");
    textdomain(DOMINIO_TESTI);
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
