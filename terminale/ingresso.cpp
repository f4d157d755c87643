#include "terminale/ingresso.h"

#include <cerrno>
#include <utility>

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

Tasti_Osservati::Tasti_Osservati(std::streambuf& sorgente, std::function<void()> a_capo)
    : sorgente_(sorgente), a_capo_(std::move(a_capo))
{
}

std::streamsize Tasti_Osservati::showmanyc()
{
    // The keys still waiting beyond this one: the game flushes its screen
    // only when none are.
    return sorgente_.in_avail();
}

Tasti_Osservati::int_type Tasti_Osservati::underflow()
{
    const int_type c = sorgente_.sbumpc();
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return c;
    }
    tasto_ = traits_type::to_char_type(c);
    if (tasto_ == '\n') {
        a_capo_();
    }
    setg(&tasto_, &tasto_, &tasto_ + 1);
    return c;
}
