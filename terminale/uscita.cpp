/*
 * Collects bytes in a fixed buffer and writes them to a descriptor when it fills or is flushed.
 * While recording is on, the buffer's new bytes are copied to the kept screen text before it is
 * emptied, and that text is cut after its last clear. A count of the bytes already copied keeps
 * any from being added twice.
 */
#include "terminale/uscita.h"

#include <cerrno>
#include <utility>

#include <unistd.h>

// The capacity must be at least 1: overflow stores a byte right after emptying the buffer.
Uscita_Descrittore::Uscita_Descrittore(int fd, std::size_t capienza) : fd_(fd), spazio_(capienza)
{
    setp(spazio_.data(), spazio_.data() + spazio_.size());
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
    // An empty sequence turns recording off; rfind would match it at the end and erase all the
    // text.
    registra_ = !pulizia.empty();
    pulizia_ = std::move(pulizia);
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
        schermata.append(pbase() + registrati_, pptr());
        // The bytes just appended may complete a clear, so the copy is cut again.
        const std::size_t pulita = schermata.rfind(pulizia_);
        if (pulita != std::string::npos) {
            schermata.erase(0, pulita + pulizia_.size());
        }
    }
    return schermata;
}

void Uscita_Descrittore::Registra_Buffer()
{
    schermata_.append(pbase() + registrati_, pptr());
    registrati_ = static_cast<std::size_t>(pptr() - pbase());
    // Only what follows the last clear shows; a clear may come in two pieces.
    const std::size_t pulita = schermata_.rfind(pulizia_);
    if (pulita != std::string::npos) {
        schermata_.erase(0, pulita + pulizia_.size());
    }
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
    setp(spazio_.data(), spazio_.data() + spazio_.size());
    while (resto > 0) {
        const ssize_t scritti = write(fd_, testo, resto);
        if (scritti < 0 && errno == EINTR) {
            continue;
        }
        if (scritti <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for the caller.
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
