#include "terminale/uscita.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include <string.h>  // memrchr, a GNU extension
#include <unistd.h>

namespace {

// Whether the bytes of `prima` then `dopo` end with `pulizia`.
bool Finisce_Con(std::string_view prima, std::string_view dopo, const std::string& pulizia)
{
    const std::size_t n = pulizia.size();
    const std::size_t qui = std::min(n, dopo.size());
    if (std::memcmp(dopo.data() + dopo.size() - qui, pulizia.data() + n - qui, qui) != 0) {
        return false;
    }
    const std::size_t prima_qui = n - qui;  // the bytes of the clear before `dopo`
    return prima_qui <= prima.size() &&
           std::memcmp(prima.data() + prima.size() - prima_qui, pulizia.data(), prima_qui) == 0;
}

// Where, in `nuovi`, the last `pulizia` that ends among them ends (just past
// its last byte); npos for none. Its first bytes may be the last of `prima`,
// the bytes the record already keeps, which hold no whole clear. Looks from
// the end for the clear's last byte (a "J" or "H", which the game's text
// seldom holds, where its first, the escape, starts every colour), so that it
// costs about one step a byte searched.
std::size_t Dopo_L_Ultima_Pulizia(std::string_view prima, std::string_view nuovi,
                                  const std::string& pulizia)
{
    std::size_t fine = nuovi.size();  // the last byte is searched before it
    while (!pulizia.empty() && fine > 0) {
        const void* trovato = memrchr(nuovi.data(), pulizia.back(), fine);
        if (trovato == nullptr) {
            break;
        }
        const auto ultimo =
            static_cast<std::size_t>(static_cast<const char*>(trovato) - nuovi.data());
        if (Finisce_Con(prima, nuovi.substr(0, ultimo + 1), pulizia)) {
            return ultimo + 1;
        }
        fine = ultimo;
    }
    return std::string::npos;
}

// Adds `nuovi` to what the screen shows, `schermata`: only what follows the
// last clear among them, if there is one (copied alone, not the bytes before
// it that the clear wiped), and at most SCHERMATA_MASSIMA bytes, cut at the
// start of a line.
void Aggiungi(std::string& schermata, std::string_view nuovi, const std::string& pulizia)
{
    const std::size_t pulita = Dopo_L_Ultima_Pulizia(schermata, nuovi, pulizia);
    if (pulita != std::string::npos) {
        schermata.assign(nuovi.substr(pulita));
    } else {
        schermata.append(nuovi);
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
    in_attesa_ = false;
    pulizia_ = std::move(pulizia);
}

void Uscita_Descrittore::registra_in_attesa()
{
    // With no clear to look for, every byte is added as it comes.
    registra_ = true;
    in_attesa_ = true;
    pulizia_.clear();
}

void Uscita_Descrittore::pulizia_trovata(std::string pulizia)
{
    if (!in_attesa_) {
        return;
    }
    if (pulizia.empty()) {
        schermata_.clear();
    }
    registra(std::move(pulizia));
}

void Uscita_Descrittore::invio_eco()
{
    if (registra_) {
        // The buffered bytes precede the echo, so they are kept before its line end.
        Registra_Buffer();
        schermata_ += '\n';
    }
}

std::string Uscita_Descrittore::schermata() const
{
    std::string schermata = schermata_;
    if (registra_) {
        Aggiungi(schermata, Non_Registrati(), pulizia_);
    }
    return schermata;
}

std::string_view Uscita_Descrittore::Non_Registrati() const
{
    return {pbase() + registrati_, static_cast<std::size_t>(pptr() - pbase()) - registrati_};
}

void Uscita_Descrittore::Registra_Buffer()
{
    // Only what follows the last clear shows. What was kept before holds no
    // whole clear, but its last bytes may begin one that these bytes end.
    Aggiungi(schermata_, Non_Registrati(), pulizia_);
    registrati_ = static_cast<std::size_t>(pptr() - pbase());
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
    if (resto > 0) {
        ultimo_ = testo[resto - 1];
    }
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
