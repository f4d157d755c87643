// What another process is doing, read from /proc: whether it sleeps in a
// given system call on a given descriptor.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>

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

}  // namespace processi
