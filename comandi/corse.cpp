// Runs commands in turn, round after round, and prints each one's median CPU
// time (user and system, as wait4 reports it for that child alone), so that
// two programs are timed over the same stretch of the machine's load:
//
//     maronda_corse ROUNDS INPUT COMMAND [ARG]... [';;' INPUT COMMAND [ARG]...]...
//
// Each command reads INPUT and writes to a pipe that is read and thrown away;
// it runs with this program's environment. One line a command: the median in
// milliseconds, the mean of its page faults, and the command.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Corsa {
    std::string ingresso;
    std::vector<std::string> comando;
    std::vector<double> millisecondi;
    double errori_di_pagina = 0;
};

// One run of `corsa`; false where it could not start or did not end with 0.
bool Esegui(Corsa& corsa)
{
    int tubo[2] = {-1, -1};
    if (pipe2(tubo, O_CLOEXEC) != 0) {
        return false;
    }
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, STDIN_FILENO, corsa.ingresso.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&azioni, tubo[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& parola : corsa.comando) {
        argv.push_back(parola.data());
    }
    argv.push_back(nullptr);
    pid_t figlio = -1;
    const int avvio = posix_spawn(&figlio, argv[0], &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    close(tubo[1]);
    char blocco[1 << 16];
    while (read(tubo[0], blocco, sizeof blocco) > 0) {
    }
    close(tubo[0]);
    if (avvio != 0) {
        std::fprintf(stderr, "maronda_corse: %s: %s\n", argv[0], std::strerror(avvio));
        return false;
    }
    int esito = 0;
    rusage uso{};
    while (wait4(figlio, &esito, 0, &uso) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    corsa.millisecondi.push_back(
        static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3 +
        static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3);
    corsa.errori_di_pagina += static_cast<double>(uso.ru_minflt + uso.ru_majflt);
    return WIFEXITED(esito) && WEXITSTATUS(esito) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int giri = argc > 1 ? std::atoi(argv[1]) : 0;
    std::vector<Corsa> corse;
    for (int i = 2; i < argc;) {
        Corsa corsa;
        corsa.ingresso = argv[i++];
        while (i < argc && std::strcmp(argv[i], ";;") != 0) {
            corsa.comando.emplace_back(argv[i++]);
        }
        ++i;
        if (corsa.comando.empty()) {
            corse.clear();
            break;
        }
        corse.push_back(std::move(corsa));
    }
    if (giri < 1 || corse.empty()) {
        std::fprintf(stderr,
                     "usage: maronda_corse ROUNDS INPUT COMMAND [ARG]... "
                     "[';;' INPUT COMMAND [ARG]...]...\n");
        return 2;
    }
    for (int giro = 0; giro < giri; ++giro) {
        for (Corsa& corsa : corse) {
            if (!Esegui(corsa)) {
                std::fprintf(stderr, "maronda_corse: %s did not end well\n",
                             corsa.comando[0].c_str());
                return 1;
            }
        }
    }
    for (Corsa& corsa : corse) {
        std::vector<double>& tempi = corsa.millisecondi;
        std::sort(tempi.begin(), tempi.end());
        const std::size_t meta = tempi.size() / 2;
        const double mediana =
            tempi.size() % 2 == 1 ? tempi[meta] : (tempi[meta - 1] + tempi[meta]) / 2;
        std::printf("%.3f %.1f %s\n", mediana, corsa.errori_di_pagina / giri,
                    corsa.comando[0].c_str());
    }
    return 0;
}
