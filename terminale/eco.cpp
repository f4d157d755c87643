#include "terminale/eco.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The settings the terminal had when the game took charge, and the game's
// (the same but for the echo). Written before any handler reads them.
termios prima{};
termios spento{};
volatile std::sig_atomic_t preso = 0;  // Prepara_Eco found a terminal
volatile std::sig_atomic_t muto = 0;   // the game echoes: the terminal does not

// tcsetattr from a process in the background (an end after bg) would stop
// it with SIGTTOU: held back meanwhile, the change is made all the same.
void Imposta(const termios& modi)
{
    sigset_t ttou;
    sigset_t vecchia;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &vecchia);
    // TCSANOW: no key typed ahead is dropped.
    while (tcsetattr(STDIN_FILENO, TCSANOW, &modi) != 0 && errno == EINTR) {
    }
    sigprocmask(SIG_SETMASK, &vecchia, nullptr);
}

extern "C" void Alla_Fine()
{
    Eco_Come_Prima();
}

}  // namespace

std::string Eco_Della_Riga(const std::string& riga, bool presa)
{
    int domande = 0;
    bool altro = false;
    for (const char c : riga) {
        if (c == '?') {
            ++domande;
        } else if (c != ' ' && c != '\t') {
            altro = true;
        }
    }
    if (domande == 1 && !altro) {
        return riga + "\n";
    }
    return presa ? "\n" : "";
}

void Prepara_Eco()
{
    if (preso != 0 || isatty(STDIN_FILENO) == 0 || tcgetattr(STDIN_FILENO, &prima) != 0) {
        return;
    }
    spento = prima;
    // ECHONL too: the line end of a line the game does not take leaves none either.
    spento.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    preso = 1;
    std::atexit(Alla_Fine);
}

void Eco_Terminale(bool acceso)
{
    if (preso == 0 || (muto == 0) == acceso) {
        return;
    }
    muto = acceso ? 0 : 1;
    Imposta(acceso ? prima : spento);
}

bool Eco_Del_Gioco()
{
    return preso != 0 && muto != 0;
}

void Eco_Come_Prima()
{
    if (preso != 0 && muto != 0) {
        Imposta(prima);
    }
}

void Eco_Di_Nuovo()
{
    if (preso != 0 && muto != 0) {
        Imposta(spento);
    }
}
