#include "terminale/ingresso.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <utility>

#include <unistd.h>

#include "terminale/interruzione.h"

ssize_t Ingresso_Fd::leggi()
{
    if (!ridisegna_) {
        return read(fd_, blocco_, BLOCCO);
    }
    // A resize held back since the last wait is taken before the read; one
    // that comes while it blocks cuts it short. Only a resize in the few
    // instructions between the two waits until the next key.
    Attesa_Tasti(true);
    const bool prima = Ridimensionato();
    const ssize_t letti = prima ? 0 : read(fd_, blocco_, BLOCCO);
    const int errore = errno;
    Attesa_Tasti(false);
    const bool durante = Ridimensionato();
    if (prima || durante) {
        ridisegna_();
    }
    if (prima) {
        errno = EINTR;
        return -1;  // now the read, with the screen painted again
    }
    errno = errore;
    return letti;
}

void Ingresso_Fd::anticipa(std::string_view tasti)
{
    std::string tutti(tasti);
    tutti.append(gptr(), static_cast<std::size_t>(egptr() - gptr()));
    const std::size_t quanti = std::min(tutti.size(), static_cast<std::size_t>(BLOCCO));
    std::copy_n(tutti.data(), quanti, blocco_);
    setg(blocco_, blocco_, blocco_ + quanti);
}

Ingresso_Fd::int_type Ingresso_Fd::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    while (!finito_) {
        const ssize_t letti = leggi();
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
