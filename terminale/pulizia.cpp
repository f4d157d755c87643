#include "terminale/pulizia.h"

#include <cstring>

#include "esterno.h"
#include "lingua.h"
#include "terminale/descrizione.h"

namespace {

// The bytes of a capability with its padding ("$<5>", "$<100*/>": a delay
// for old terminals to catch up) left out. The padding is never slept off nor
// sent as pad bytes: no terminal the game runs on needs it, and a large one
// would hold the game before its first screen.
void Aggiungi_Senza_Ritardi(std::string& byte, const char* capacita)
{
    for (const char* c = capacita; *c != '\0'; ++c) {
        if (c[0] == '$' && c[1] == '<') {
            const char* fine = c + 2;
            while ((*fine >= '0' && *fine <= '9') || *fine == '.' || *fine == '*' || *fine == '/') {
                ++fine;
            }
            if (*fine == '>' && fine > c + 2) {
                c = fine;
                continue;
            }
        }
        byte.push_back(*c);
    }
}

}  // namespace

std::optional<std::string> Sequenza_Pulizia(int /*fd*/)
{
    const std::optional<Descrizione_Terminale> descrizione = Descrizione_Dall_Ambiente();
    if (!descrizione) {
        return std::nullopt;
    }
    const char* pulisci = Stringa(*descrizione, STRINGA_PULISCI);
    if (pulisci == nullptr) {
        return std::nullopt;
    }
    // The bytes "clear" writes to a pipe: the capability's, less padding.
    std::string byte;
    Aggiungi_Senza_Ritardi(byte, pulisci);
    if (const char* storico = Stringa_Estesa(*descrizione, "E3")) {
        Aggiungi_Senza_Ritardi(byte, storico);
    }
    return byte;
}

bool Ha_Video_Inverso(int /*fd*/)
{
    const std::optional<Descrizione_Terminale> descrizione = Descrizione_Dall_Ambiente();
    const char* inverso = descrizione ? Stringa(*descrizione, STRINGA_INVERSO) : nullptr;
    return inverso != nullptr && *inverso != '\0';
}

int Colori_Terminale(int /*fd*/)
{
    const std::optional<Descrizione_Terminale> descrizione = Descrizione_Dall_Ambiente();
    const std::optional<int> colori =
        descrizione ? Numero(*descrizione, NUMERO_COLORI) : std::nullopt;
    return colori && *colori > 0 ? *colori : 0;
}

bool Terminale_Senza_Colori(const char* term)
{
    return term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
}

std::string Avviso_Pulizia(const char* term)
{
    const std::string valore = term != nullptr ? Testo_Esterno(term) : _("non impostato");
    return "maronda: " +
           Riempi(_("il terminale non sa cancellare lo schermo (TERM=%s): le schermate si "
                    "accoderanno."),
                  valore) +
           "\n";
}
