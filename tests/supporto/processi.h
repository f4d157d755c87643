// What another process is doing, read from /proc: whether it sleeps in a
// given system call on a given descriptor; and waiting for a child's end.
#pragma once

#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>

namespace processi {

// True while `processo` sleeps in the system call `numero` (SYS_read,
// SYS_write) on descriptor `fd`.
inline bool Dorme_In(pid_t processo, long numero, int fd)
{
    const std::string radice = "/proc/" + std::to_string(processo);
    std::ifstream chiamata(radice + "/syscall");
    long in_corso = -1;
    std::string primo;
    chiamata >> in_corso >> primo;
    std::ifstream stat(radice + "/stat");
    std::string riga;
    std::getline(stat, riga);
    // The state follows the name, which stands in parentheses and may hold any byte.
    const std::size_t nome_chiuso = riga.rfind(')');
    const bool dorme = nome_chiuso != std::string::npos && nome_chiuso + 2 < riga.size() &&
                       riga[nome_chiuso + 2] == 'S';
    return dorme && in_corso == numero && primo == "0x" + std::to_string(fd);
}

// Waits for the child `processo` to end, however loaded the machine is: the
// end of its output comes before it is reaped, so a test that asks once may
// find it still running. Its wait status, or -1 when it is still running at
// `limite`, in which case it is killed and reaped.
inline int Attendi_Uscita(pid_t processo,
                          std::chrono::steady_clock::duration limite = std::chrono::seconds(60))
{
    const auto scadenza = std::chrono::steady_clock::now() + limite;
    int stato = 0;
    for (;;) {
        const pid_t finito = waitpid(processo, &stato, WNOHANG);
        if (finito == processo) {
            return stato;
        }
        if (finito < 0 && errno != EINTR) {
            return -1;
        }
        if (std::chrono::steady_clock::now() >= scadenza) {
            kill(processo, SIGKILL);
            waitpid(processo, &stato, 0);
            return -1;
        }
        usleep(5000);  // a poll, not a guess: the deadline is what bounds it
    }
}

}  // namespace processi
