#include "terminale/interruzione.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include "terminale/eco.h"

namespace {

// The signals that end the game.
constexpr int TERMINALI[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Every signal the game handles. All of them wait while one is handled, so
// the reset is written once and no colour can follow it.
constexpr int GESTITI[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};

// The reset and a line end: a name prompt may have left the terminal in the
// player's colour, and the shell prompt should start on a line of its own.
constexpr char CHIUSURA[] = "\033[1;m\n";
// Ctrl-Z writes the reset alone: after fg the game goes on on the same line.
constexpr std::size_t LUNGHEZZA_RESET = sizeof CHIUSURA - 2;

// The colour a name is being typed in; handlers read it.
std::atomic<const char*> colore_in_attesa{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "read in signal context");

// Set once Ctrl-Z has written the reset, cleared when the colour is back.
volatile std::sig_atomic_t colore_spento = 0;

// Set for an output with no colour: no reset, no colour again after fg.
volatile std::sig_atomic_t senza_colore = 0;

// Set by a resize, and by fg after Ctrl-Z; taken by the wait for a key,
// which paints the screen again.
volatile std::sig_atomic_t ridimensionato = 0;

// Set by Ctrl-Z, cleared when the game is back in the foreground.
volatile std::sig_atomic_t fermato = 0;

// Set while the game waits for a key: Ctrl-Z and fg then cut the read
// short, as a resize does, so that the screen is painted again at once.
// Anything else they interrupt goes on.
volatile std::sig_atomic_t tasti_attesi = 0;

// Whether Ctrl-Z and fg have the game's handlers, which the wait for a key
// sets to cut it short. Never read in signal context.
bool sospensione_gestita = false;

// The room's sockets told at Ctrl-C (see Avviso_Di_Chiusura): each slot a
// descriptor, -1 when free, and whether what it was sent is whole.
constexpr std::size_t PRESE_MASSIME = 32;
std::atomic<int> prese[PRESE_MASSIME];
std::atomic<bool> prese_intere[PRESE_MASSIME];
std::atomic<const char*> avviso_di_chiusura{nullptr};
std::atomic<bool> prese_pronte{false};
static_assert(std::atomic<int>::is_always_lock_free, "read in signal context");

void Prepara_Prese()
{
    if (!prese_pronte.exchange(true)) {
        for (std::atomic<int>& presa : prese) {
            presa.store(-1);
        }
    }
}

// The functions below run in signal context: only async-signal-safe calls.

void Avvisa_Le_Prese()
{
    const char* avviso = avviso_di_chiusura.load();
    if (avviso == nullptr || !prese_pronte.load()) {
        return;
    }
    const std::size_t lunghezza = std::strlen(avviso);
    for (std::size_t i = 0; i < PRESE_MASSIME; ++i) {
        const int fd = prese[i].load();
        if (fd >= 0 && prese_intere[i].load()) {
            send(fd, avviso, lunghezza, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }
}

void Scrivi(const char* testo, std::size_t lunghezza)
{
    while (lunghezza > 0) {
        const ssize_t scritti = write(STDOUT_FILENO, testo, lunghezza);
        if (scritti < 0 && errno == EINTR) {
            continue;
        }
        if (scritti <= 0) {
            return;  // nowhere to write to: go on all the same
        }
        testo += scritti;
        lunghezza -= static_cast<std::size_t>(scritti);
    }
}

sigset_t Gestiti()
{
    sigset_t insieme;
    sigemptyset(&insieme);
    for (int segnale : GESTITI) {
        sigaddset(&insieme, segnale);
    }
    return insieme;
}

void Maschera_Uno(int come, int segnale)
{
    sigset_t questo;
    sigemptyset(&questo);
    sigaddset(&questo, segnale);
    sigprocmask(come, &questo, nullptr);
}

void Azione(int segnale, void (*gestore)(int))
{
    struct sigaction azione {};
    azione.sa_handler = gestore;
    azione.sa_mask = Gestiti();
    // A read interrupted by a handler that returns (Ctrl-Z, fg) goes on
    // instead of failing like the end of input; the wait for a key is cut
    // short, and goes on itself.
    const bool interrompe = tasti_attesi != 0 && (segnale == SIGTSTP || segnale == SIGCONT);
    azione.sa_flags = interrompe ? 0 : SA_RESTART;
    sigaction(segnale, &azione, nullptr);
}

// The signal's own action again, for it to take effect when raised.
void Azione_Predefinita(int segnale)
{
    struct sigaction predefinita {};
    predefinita.sa_handler = SIG_DFL;
    sigemptyset(&predefinita.sa_mask);
    sigaction(segnale, &predefinita, nullptr);
}

// The reset and a line end, then the default action of `segnale`, so the
// shell sees the usual status.
[[noreturn]] void Termina_Per(int segnale)
{
    const sigset_t gestiti = Gestiti();
    sigprocmask(SIG_BLOCK, &gestiti, nullptr);
    Eco_Come_Prima();  // in a room, the terminal's echo back as the game found it
    if (segnale == SIGINT) {
        Avvisa_Le_Prese();
    }
    const std::size_t da = senza_colore != 0 ? LUNGHEZZA_RESET : 0;
    Scrivi(CHIUSURA + da, sizeof CHIUSURA - 1 - da);
    Azione_Predefinita(segnale);
    raise(segnale);
    // Pending while blocked: the unblock delivers it at once.
    Maschera_Uno(SIG_UNBLOCK, segnale);
    _exit(128 + segnale);  // not reached: each of these signals ends the program
}

extern "C" void Interrotto(int segnale)
{
    Termina_Per(segnale);
}

extern "C" void Sospeso(int segnale)
{
    const int errno_salvato = errno;
    if (senza_colore == 0) {
        Scrivi(CHIUSURA, LUNGHEZZA_RESET);
        colore_spento = 1;
    }
    fermato = 1;
    Eco_Come_Prima();  // the shell gets the terminal as it gave it

    // Stop as the default action would. SIGCONT, blocked here, wakes the
    // program all the same, and Ripreso runs once this handler returns.
    Azione_Predefinita(segnale);
    Maschera_Uno(SIG_UNBLOCK, segnale);
    raise(segnale);

    // Resumed: ready for the next Ctrl-Z.
    Maschera_Uno(SIG_BLOCK, segnale);
    Azione(segnale, Sospeso);
    errno = errno_salvato;
}

extern "C" void Ripreso(int /*segnale*/)
{
    if (fermato == 0) {
        return;  // stopped by some other means (SIGSTOP): nothing was changed
    }
    const int errno_salvato = errno;
    // Resumed in the background (bg), the colour would tint the shell's
    // lines; it waits for fg, which sends SIGCONT again.
    const pid_t primo_piano = tcgetpgrp(STDOUT_FILENO);
    if (primo_piano < 0 || primo_piano == getpgrp()) {
        fermato = 0;
        Eco_Di_Nuovo();
        // The shell wrote on the game's screen: painted again, as after a resize.
        ridimensionato = 1;
        const char* colore = colore_in_attesa.load();
        if (colore_spento != 0 && colore != nullptr) {
            Scrivi(colore, std::strlen(colore));
        }
        colore_spento = 0;
    }
    errno = errno_salvato;
}

extern "C" void Ridimensionamento(int /*segnale*/)
{
    ridimensionato = 1;
}

// Whether the game started with `segnale` ignored (nohup, a background job),
// which keeps it ignored.
bool Ignorato(int segnale)
{
    struct sigaction attuale {};
    sigaction(segnale, nullptr, &attuale);
    return attuale.sa_handler == SIG_IGN;
}

// Installs `gestore` unless the signal is ignored. True if installed.
bool Installa(int segnale, void (*gestore)(int))
{
    if (Ignorato(segnale)) {
        return false;
    }
    Azione(segnale, gestore);
    return true;
}

}  // namespace

void Prepara_Interruzioni(bool colori)
{
    // Set before any handler can run: an output without colour never gets one.
    senza_colore = colori ? 0 : 1;
    for (int segnale : TERMINALI) {
        Installa(segnale, Interrotto);
    }
    if (Installa(SIGTSTP, Sospeso)) {
        sospensione_gestita = Installa(SIGCONT, Ripreso);
    }
}

void Colore_In_Attesa(const char* sequenza)
{
    colore_in_attesa.store(sequenza);
}

void Prepara_Ridimensionamenti()
{
    if (Ignorato(SIGWINCH)) {
        return;
    }
    // Held back but in the wait for a key, which it cuts short: no
    // SA_RESTART, and no other call of the game ever sees it.
    Maschera_Uno(SIG_BLOCK, SIGWINCH);
    struct sigaction azione {};
    azione.sa_handler = Ridimensionamento;
    azione.sa_mask = Gestiti();
    sigaction(SIGWINCH, &azione, nullptr);
}

void Attesa_Tasti(bool aperta)
{
    tasti_attesi = aperta ? 1 : 0;
    if (sospensione_gestita) {
        Azione(SIGTSTP, Sospeso);
        Azione(SIGCONT, Ripreso);
    }
    Maschera_Uno(aperta ? SIG_UNBLOCK : SIG_BLOCK, SIGWINCH);
}

bool Ridimensionato()
{
    const bool stato = ridimensionato != 0;
    ridimensionato = 0;
    return stato;
}

void Avviso_Di_Chiusura(const char* avviso)
{
    Prepara_Prese();
    avviso_di_chiusura.store(avviso);
}

void Nota_Presa(int fd, bool intera)
{
    Prepara_Prese();
    std::size_t libera = PRESE_MASSIME;
    for (std::size_t i = 0; i < PRESE_MASSIME; ++i) {
        if (prese[i].load() == fd) {
            prese_intere[i].store(intera);
            return;
        }
        if (libera == PRESE_MASSIME && prese[i].load() < 0) {
            libera = i;
        }
    }
    if (libera < PRESE_MASSIME) {
        // Whole or not before the descriptor is there to be read.
        prese_intere[libera].store(intera);
        prese[libera].store(fd);
    }
}

void Dimentica_Presa(int fd)
{
    if (!prese_pronte.load() || fd < 0) {
        return;
    }
    for (std::atomic<int>& presa : prese) {
        if (presa.load() == fd) {
            presa.store(-1);
        }
    }
}
