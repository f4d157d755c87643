#include "terminale/pulizia.h"

#include <cstdint>
#include <cstring>

#include "lingua.h"

#include <curses.h>
#include <term.h>

#include "esterno.h"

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

// A string capability of the description in use; nullptr when it has none.
const char* Capacita(const char* nome)
{
    // tigetstr takes a char* but only reads it; (char*)-1 says that `nome`
    // is no string capability at all.
    const char* valore = tigetstr(const_cast<char*>(nome));
    return reinterpret_cast<std::intptr_t>(valore) == -1 ? nullptr : valore;
}

}  // namespace

std::optional<std::string> Sequenza_Pulizia(int fd)
{
    int esito = 0;
    if (setupterm(nullptr, fd, &esito) != OK) {
        return std::nullopt;
    }
    std::optional<std::string> sequenza;
    if (const char* pulisci = Capacita("clear")) {
        // The bytes "clear" writes to a pipe: the capability's, less padding.
        std::string byte;
        Aggiungi_Senza_Ritardi(byte, pulisci);
        if (const char* storico = Capacita("E3")) {
            Aggiungi_Senza_Ritardi(byte, storico);
        }
        sequenza = std::move(byte);
    }
    del_curterm(cur_term);
    return sequenza;
}

bool Ha_Video_Inverso(int fd)
{
    int esito = 0;
    if (setupterm(nullptr, fd, &esito) != OK) {
        return false;
    }
    const char* inverso = Capacita("rev");
    const bool ha = inverso != nullptr && *inverso != '\0';
    del_curterm(cur_term);
    return ha;
}

int Colori_Terminale(int fd)
{
    int esito = 0;
    if (setupterm(nullptr, fd, &esito) != OK) {
        return 0;
    }
    // tigetnum takes a char* but only reads it; -1 or -2 for no such number.
    const int colori = tigetnum(const_cast<char*>("colors"));
    del_curterm(cur_term);
    return colori > 0 ? colori : 0;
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
