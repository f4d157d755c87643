#include "terminale/uscita.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <string.h>  // memrchr, a GNU extension
#include <unistd.h>

namespace {

// Where the last `pulizia` in `testo` starts at or after `da`; npos for none.
// Looks from the end for its last byte (a clear's "J" or "H", which the
// game's text seldom holds, where its first, the escape, starts every
// colour), so that it costs about one step a byte searched.
std::size_t Ultima_Pulizia(const std::string& testo, const std::string& pulizia, std::size_t da)
{
    const std::size_t n = pulizia.size();
    if (n == 0 || testo.size() < n || testo.size() - n < da) {
        return std::string::npos;
    }
    const char* inizio = testo.data();
    // The last byte of a clear that starts at `da` or after stands at da + n - 1 or after.
    const std::size_t primo = da + n - 1;
    std::size_t fine = testo.size();  // the last byte is searched before it
    while (fine > primo) {
        const void* trovato = memrchr(inizio + primo, pulizia.back(), fine - primo);
        if (trovato == nullptr) {
            break;
        }
        const auto ultimo = static_cast<std::size_t>(static_cast<const char*>(trovato) - inizio);
        if (std::memcmp(inizio + ultimo + 1 - n, pulizia.data(), n) == 0) {
            return ultimo + 1 - n;
        }
        fine = ultimo;
    }
    return std::string::npos;
}

// Keeps of `schermata` only what follows the last clear found at or after
// `da`, and at most SCHERMATA_MASSIMA bytes, cut at the start of a line.
void Taglia(std::string& schermata, const std::string& pulizia, std::size_t da)
{
    const std::size_t pulita = Ultima_Pulizia(schermata, pulizia, da);
    if (pulita != std::string::npos) {
        schermata.erase(0, pulita + pulizia.size());
    }
    if (schermata.size() > SCHERMATA_MASSIMA) {
        std::size_t taglio = schermata.find('\n', schermata.size() - SCHERMATA_MASSIMA);
        taglio = taglio == std::string::npos ? schermata.size() - SCHERMATA_MASSIMA : taglio + 1;
        schermata.erase(0, taglio);
    }
}

}  // namespace

Uscita_Descrittore::Uscita_Descrittore(int fd, std::size_t capienza)
    : fd_(fd), spazio_(new char[capienza]), capienza_(capienza)
{
    setp(spazio_.get(), spazio_.get() + capienza_);
}

Uscita_Descrittore::int_type Uscita_Descrittore::overflow(int_type c)
{
    if (!Svuota()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int Uscita_Descrittore::sync()
{
    return Svuota() ? 0 : -1;
}

void Uscita_Descrittore::registra(std::string pulizia)
{
    registra_ = !pulizia.empty();
    pulizia_ = std::move(pulizia);
}

void Uscita_Descrittore::invio_eco()
{
    if (registra_) {
        Registra_Buffer();
        schermata_ += '\n';
    }
}

std::string Uscita_Descrittore::schermata() const
{
    std::string schermata = schermata_;
    if (registra_) {
        const std::size_t prima = schermata.size();
        schermata.append(pbase() + registrati_, pptr());
        Taglia(schermata, pulizia_, prima < pulizia_.size() ? 0 : prima - pulizia_.size() + 1);
    }
    return schermata;
}

void Uscita_Descrittore::Registra_Buffer()
{
    const std::size_t prima = schermata_.size();
    schermata_.append(pbase() + registrati_, pptr());
    registrati_ = static_cast<std::size_t>(pptr() - pbase());
    // Only what follows the last clear shows. What was kept before holds no
    // whole clear, but its last bytes may begin one that these bytes end.
    Taglia(schermata_, pulizia_, prima < pulizia_.size() ? 0 : prima - pulizia_.size() + 1);
}

bool Uscita_Descrittore::Svuota()
{
    if (registra_) {
        Registra_Buffer();
    }
    registrati_ = 0;
    const char* testo = pbase();
    auto resto = static_cast<std::size_t>(pptr() - pbase());
    // Emptied whatever happens: after a failure the game ends, and nothing
    // it wrote before is tried again.
    setp(spazio_.get(), spazio_.get() + capienza_);
    while (resto > 0) {
        const ssize_t scritti = write(fd_, testo, resto);
        if (scritti < 0 && errno == EINTR) {
            continue;
        }
        if (scritti <= 0) {
            if (scritti == 0) {
                errno = EIO;
            }
            return false;
        }
        testo += scritti;
        resto -= static_cast<std::size_t>(scritti);
    }
    return true;
}
