#include "schermo/interruzione.h"

#include <cerrno>
#include <cstddef>

#include <signal.h>
#include <unistd.h>

namespace {

constexpr int SEGNALI[] = {SIGINT, SIGTERM, SIGHUP};

// The reset and a line end: a name prompt may have left the terminal in the
// player's colour, and the shell prompt should start on a line of its own.
constexpr char CHIUSURA[] = "\033[1;m\n";

// Runs in signal context: only async-signal-safe calls, no streams.
extern "C" void Interrotto(int segnale)
{
    const char* resto = CHIUSURA;
    std::size_t da_scrivere = sizeof CHIUSURA - 1;
    while (da_scrivere > 0) {
        const ssize_t scritti = write(STDOUT_FILENO, resto, da_scrivere);
        if (scritti < 0 && errno == EINTR) {
            continue;
        }
        if (scritti <= 0) {
            break;  // nowhere to write to: end all the same
        }
        resto += scritti;
        da_scrivere -= static_cast<std::size_t>(scritti);
    }

    // End as the signal itself would: default action, then the signal again.
    // It is blocked while this handler runs, so unblock it for the default
    // action to take effect at once.
    struct sigaction predefinita {};
    predefinita.sa_handler = SIG_DFL;
    sigemptyset(&predefinita.sa_mask);
    sigaction(segnale, &predefinita, nullptr);
    sigset_t questo;
    sigemptyset(&questo);
    sigaddset(&questo, segnale);
    sigprocmask(SIG_UNBLOCK, &questo, nullptr);
    raise(segnale);
}

}  // namespace

void Prepara_Interruzioni()
{
    struct sigaction azione {};
    azione.sa_handler = Interrotto;
    // While one of them is handled the others wait, so the reset is written once.
    sigemptyset(&azione.sa_mask);
    for (int segnale : SEGNALI) {
        sigaddset(&azione.sa_mask, segnale);
    }
    azione.sa_flags = 0;

    for (int segnale : SEGNALI) {
        struct sigaction attuale {};
        sigaction(segnale, nullptr, &attuale);
        // A game started with the signal ignored (nohup, a background job)
        // keeps it ignored.
        if (attuale.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(segnale, &azione, nullptr);
    }
}
