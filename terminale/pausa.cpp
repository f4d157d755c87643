#include "terminale/pausa.h"

#include <chrono>

#include <poll.h>

#include "terminale/interruzione.h"

bool Pausa_Terminale(Ingresso_Fd& tasti, int fd, int millisecondi,
                     const std::function<void()>& ridisegna)
{
    using Orologio = std::chrono::steady_clock;
    const Orologio::time_point fine = Orologio::now() + std::chrono::milliseconds(millisecondi);
    // Keys already read belong to the next wait, and so does an end after them.
    bool guarda = tasti.in_avail() == 0;
    for (;;) {
        const auto resto =
            std::chrono::duration_cast<std::chrono::milliseconds>(fine - Orologio::now()).count();
        if (resto <= 0) {
            return false;
        }
        pollfd ingresso{fd, POLLIN, 0};
        // Open to a resize and to Ctrl-Z as the wait for a key is: either
        // cuts the pause short, and it goes on once the screen is back.
        Attesa_Tasti(true);
        const bool prima = Ridimensionato();
        const int pronti = prima ? 0 : poll(&ingresso, guarda ? 1 : 0, static_cast<int>(resto));
        Attesa_Tasti(false);
        if ((prima || Ridimensionato()) && ridisegna) {
            ridisegna();
        }
        if (pronti > 0 && guarda) {
            guarda = false;
            // Something to read, so the read does not block: keys, kept for
            // the next wait, or the end of the input.
            if (Ingresso_Fd::traits_type::eq_int_type(tasti.sgetc(),
                                                      Ingresso_Fd::traits_type::eof())) {
                return true;
            }
        }
    }
}
