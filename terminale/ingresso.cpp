#include "terminale/ingresso.h"

#include <cerrno>

#include <unistd.h>

Ingresso_Fd::int_type Ingresso_Fd::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    while (!finito_) {
        const ssize_t letti = read(fd_, blocco_, BLOCCO);
        if (letti > 0) {
            setg(blocco_, blocco_, blocco_ + letti);
            return traits_type::to_int_type(*gptr());
        }
        if (letti < 0 && errno == EINTR) {
            continue;
        }
        // A closed descriptor, a directory, a terminal gone or one that
        // would block: the input is over as surely as at its end.
        errore_ = letti < 0 ? errno : 0;
        finito_ = true;
    }
    return traits_type::eof();
}
