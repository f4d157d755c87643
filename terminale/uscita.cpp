#include "terminale/uscita.h"

#include <cerrno>

#include <unistd.h>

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

bool Uscita_Descrittore::Svuota()
{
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
