#include "terminale/descrizione.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

// The folders the system's terminfo library searches last, and the one an
// empty folder of TERMINFO_DIRS stands for (CMakeLists.txt asks the library's
// own configuration for both).
#ifndef MARONDA_TERMINFO_DIRS
#define MARONDA_TERMINFO_DIRS "/etc/terminfo:/lib/terminfo:/usr/share/terminfo"
#endif
#ifndef MARONDA_TERMINFO_SISTEMA
#define MARONDA_TERMINFO_SISTEMA "/etc/terminfo"
#endif

namespace {

constexpr long MAGIA_16_BIT = 0432;   // numbers of 16 bits
constexpr long MAGIA_32_BIT = 01036;  // numbers of 32 bits
// The most the terminfo library reads of a description, and of a name.
constexpr std::size_t MASSIMO_DESCRIZIONE = 32768;
constexpr std::size_t MASSIMO_NOME = 512;

// A little-endian signed number of `byte` bytes (2 or 4) at `posto`.
long Numero_In(std::string_view dati, std::size_t posto, std::size_t byte)
{
    std::uint32_t valore = 0;
    for (std::size_t i = byte; i-- > 0;) {
        valore = (valore << 8U) | static_cast<unsigned char>(dati[posto + i]);
    }
    if (byte == 2) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(valore));
    }
    return static_cast<std::int32_t>(valore);
}

// Goes through the parts of a description in order; once a part runs past
// the end nothing more is taken, and the description is no description.
class Lettore {
public:
    explicit Lettore(std::string_view dati) : dati_(dati) {}

    bool integro() const { return integro_; }
    bool finito() const { return !integro_ || posizione_ == dati_.size(); }

    // Where a part of `quanti` bytes begins, and past it.
    std::size_t Parte(std::size_t quanti)
    {
        const std::size_t inizio = posizione_;
        if (!integro_ || quanti > dati_.size() - posizione_) {
            integro_ = false;
            return 0;
        }
        posizione_ += quanti;
        return inizio;
    }

    // A count of the header: never negative.
    std::size_t Conto()
    {
        const std::size_t posto = Parte(2);
        const long valore = integro_ ? Numero_In(dati_, posto, 2) : -1;
        integro_ = integro_ && valore >= 0;
        return integro_ ? static_cast<std::size_t>(valore) : 0;
    }

    // Each part after the bytes of the names and of the booleans starts at
    // an even byte.
    void Allinea()
    {
        if (integro_ && posizione_ % 2 == 1 && posizione_ < dati_.size()) {
            ++posizione_;
        }
    }

private:
    std::string_view dati_;
    std::size_t posizione_ = 0;
    bool integro_ = true;
};

// The string at offset `posto` (read at `dove`) of the table at `tabella`,
// `dimensione` bytes: nullptr where the offset is negative (absent,
// cancelled), past the table, or its text runs off the table's end.
const char* Stringa_In(const std::string& dati, std::size_t dove, std::size_t tabella,
                       std::size_t dimensione)
{
    const long posto = Numero_In(dati, dove, 2);
    if (posto < 0 || static_cast<std::size_t>(posto) >= dimensione) {
        return nullptr;
    }
    const char* inizio = dati.data() + tabella + posto;
    const std::size_t resto = dimensione - static_cast<std::size_t>(posto);
    return std::memchr(inizio, '\0', resto) != nullptr ? inizio : nullptr;
}

// The extended capabilities after the standard ones; of them only the
// strings are looked up, by name.
bool Leggi_Estese(Lettore& lettore, Descrizione_Terminale& descrizione)
{
    const std::size_t booleani = lettore.Conto();
    const std::size_t numeri = lettore.Conto();
    const std::size_t stringhe = lettore.Conto();
    lettore.Conto();  // the table's items: strings and names
    const std::size_t dimensione = lettore.Conto();
    lettore.Parte(booleani);
    lettore.Allinea();
    lettore.Parte(numeri * descrizione.byte_numero);
    descrizione.quante_estese = stringhe;
    descrizione.posti_estese = lettore.Parte(2 * stringhe);
    // The names of the booleans and numbers come first, then the strings'.
    descrizione.posti_nomi_estese =
        lettore.Parte(2 * (booleani + numeri + stringhe)) + 2 * (booleani + numeri);
    descrizione.dimensione_estesa = dimensione;
    descrizione.tabella_estesa = lettore.Parte(dimensione);
    if (!lettore.integro()) {
        return false;
    }
    // The names follow the values that are there, each with its NUL.
    std::size_t base = 0;
    for (std::size_t i = 0; i < stringhe; ++i) {
        const char* valore = Stringa_In(descrizione.dati, descrizione.posti_estese + 2 * i,
                                        descrizione.tabella_estesa, dimensione);
        base += valore != nullptr ? std::strlen(valore) + 1 : 0;
    }
    descrizione.base_nomi = base;
    return base <= dimensione;
}

std::vector<std::string> Parti(const char* elenco)
{
    std::vector<std::string> parti;
    const char* inizio = elenco;
    while (true) {
        const char* fine = std::strchr(inizio, ':');
        if (fine == nullptr) {
            parti.emplace_back(inizio);
            return parti;
        }
        parti.emplace_back(inizio, static_cast<std::size_t>(fine - inizio));
        inizio = fine + 1;
    }
}

// The file at `percorso`, its first MASSIMO_DESCRIZIONE bytes; none where it
// cannot be opened or read (a folder). Read a few KB at a time: a
// description is seldom longer, and a block of the largest size on the stack
// would cost the start more pages than the file has.
std::optional<std::string> Leggi_File(const std::string& percorso)
{
    const int fd = open(percorso.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string dati;
    char blocco[4096];
    bool letto = true;
    while (dati.size() < MASSIMO_DESCRIZIONE) {
        const ssize_t questi =
            read(fd, blocco, std::min(sizeof blocco, MASSIMO_DESCRIZIONE - dati.size()));
        if (questi < 0 && errno == EINTR) {
            continue;
        }
        if (questi <= 0) {
            letto = questi == 0;
            break;
        }
        dati.append(blocco, static_cast<std::size_t>(questi));
    }
    close(fd);
    return letto ? std::optional<std::string>(std::move(dati)) : std::nullopt;
}

}  // namespace

std::optional<Descrizione_Terminale> Leggi_Descrizione(std::string_view dati)
{
    Descrizione_Terminale descrizione;
    descrizione.dati = dati;
    Lettore lettore(descrizione.dati);
    const long magia = Numero_In(dati, lettore.Parte(2), 2);
    if (!lettore.integro() || (magia != MAGIA_16_BIT && magia != MAGIA_32_BIT)) {
        return std::nullopt;
    }
    descrizione.byte_numero = magia == MAGIA_32_BIT ? 4 : 2;
    const std::size_t nomi = lettore.Conto();
    descrizione.quanti_booleani = lettore.Conto();
    descrizione.quanti_numeri = lettore.Conto();
    descrizione.quante_stringhe = lettore.Conto();
    descrizione.dimensione = lettore.Conto();
    lettore.Parte(nomi);
    descrizione.booleani = lettore.Parte(descrizione.quanti_booleani);
    lettore.Allinea();
    descrizione.numeri = lettore.Parte(descrizione.quanti_numeri * descrizione.byte_numero);
    descrizione.posti = lettore.Parte(2 * descrizione.quante_stringhe);
    descrizione.tabella = lettore.Parte(descrizione.dimensione);
    lettore.Allinea();
    if (!lettore.integro() || (!lettore.finito() && !Leggi_Estese(lettore, descrizione))) {
        return std::nullopt;
    }
    return descrizione;
}

bool Booleano(const Descrizione_Terminale& descrizione, std::size_t posto)
{
    return posto < descrizione.quanti_booleani &&
           descrizione.dati[descrizione.booleani + posto] == 1;
}

std::optional<int> Numero(const Descrizione_Terminale& descrizione, std::size_t posto)
{
    if (posto >= descrizione.quanti_numeri) {
        return std::nullopt;
    }
    const long numero =
        Numero_In(descrizione.dati, descrizione.numeri + posto * descrizione.byte_numero,
                  descrizione.byte_numero);
    return numero >= 0 ? std::optional<int>(static_cast<int>(numero)) : std::nullopt;
}

const char* Stringa(const Descrizione_Terminale& descrizione, std::size_t posto)
{
    return posto < descrizione.quante_stringhe
               ? Stringa_In(descrizione.dati, descrizione.posti + 2 * posto, descrizione.tabella,
                            descrizione.dimensione)
               : nullptr;
}

const char* Stringa_Estesa(const Descrizione_Terminale& descrizione, std::string_view nome)
{
    const std::size_t tabella_nomi = descrizione.tabella_estesa + descrizione.base_nomi;
    const std::size_t dimensione_nomi = descrizione.dimensione_estesa - descrizione.base_nomi;
    for (std::size_t i = 0; i < descrizione.quante_estese; ++i) {
        const char* questo = Stringa_In(descrizione.dati, descrizione.posti_nomi_estese + 2 * i,
                                        tabella_nomi, dimensione_nomi);
        if (questo != nullptr && questo == nome) {
            return Stringa_In(descrizione.dati, descrizione.posti_estese + 2 * i,
                              descrizione.tabella_estesa, descrizione.dimensione_estesa);
        }
    }
    return nullptr;
}

std::vector<std::string> Cartelle_Descrizioni(const char* terminfo, const char* home,
                                              const char* terminfo_dirs)
{
    std::vector<std::string> cartelle;
    if (terminfo != nullptr && *terminfo != '\0') {
        cartelle.emplace_back(terminfo);
    }
    if (home != nullptr) {
        cartelle.push_back(std::string(home) + "/.terminfo");
    }
    if (terminfo_dirs != nullptr) {
        for (std::string& cartella : Parti(terminfo_dirs)) {
            cartelle.push_back(cartella.empty() ? std::string(MARONDA_TERMINFO_SISTEMA)
                                                : std::move(cartella));
        }
    }
    for (std::string& cartella : Parti(MARONDA_TERMINFO_DIRS)) {
        if (!cartella.empty()) {
            cartelle.push_back(std::move(cartella));
        }
    }
    return cartelle;
}

std::optional<Descrizione_Terminale> Trova_Descrizione(const char* term,
                                                       const std::vector<std::string>& cartelle)
{
    if (term == nullptr || *term == '\0' || std::strlen(term) > MASSIMO_NOME ||
        std::strcmp(term, ".") == 0 || std::strcmp(term, "..") == 0 ||
        std::strpbrk(term, "/:") != nullptr) {
        return std::nullopt;
    }
    for (const std::string& cartella : cartelle) {
        const std::optional<std::string> dati = Leggi_File(cartella + "/" + term[0] + "/" + term);
        std::optional<Descrizione_Terminale> descrizione =
            dati ? Leggi_Descrizione(*dati) : std::nullopt;
        if (!descrizione) {
            continue;
        }
        if (Booleano(*descrizione, BOOLEANO_GENERICO) || Booleano(*descrizione, BOOLEANO_CARTA)) {
            return std::nullopt;
        }
        return descrizione;
    }
    return std::nullopt;
}

std::optional<Descrizione_Terminale> Descrizione_Dall_Ambiente()
{
    return Trova_Descrizione(std::getenv("TERM"),
                             Cartelle_Descrizioni(std::getenv("TERMINFO"), std::getenv("HOME"),
                                                  std::getenv("TERMINFO_DIRS")));
}
