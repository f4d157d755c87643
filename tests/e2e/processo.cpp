#include "processo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace e2e {

namespace {

std::string Con_Prefisso(const char* nome, const std::string& prima, char separatore)
{
    const char* attuale = std::getenv(nome);
    if (attuale == nullptr || *attuale == '\0') {
        return prima;
    }
    return prima + separatore + attuale;
}

// The test's own environment, with the stand-ins put in front.
std::vector<std::string> Ambiente(const Opzioni& opzioni, const std::string& registro)
{
    std::vector<std::string> ambiente;
    for (char** voce = environ; *voce != nullptr; ++voce) {
        const std::string testo = *voce;
        const std::string nome = testo.substr(0, testo.find('='));
        if (nome != "PATH" && nome != "LD_PRELOAD" && nome != "ASAN_OPTIONS" && nome != "HOME" &&
            nome != "XDG_STATE_HOME" && nome.rfind("MARONDA_", 0) != 0) {
            ambiente.push_back(testo);
        }
    }
    ambiente.push_back("PATH=" + Con_Prefisso("PATH", MARONDA_CLEAR_FINTO, ':'));
    ambiente.push_back(std::string("LD_PRELOAD=") + MARONDA_DADI_FINTI);
    // The dice library comes before the sanitizer runtime in an instrumented game.
    ambiente.push_back("ASAN_OPTIONS=" +
                       Con_Prefisso("ASAN_OPTIONS", "verify_asan_link_order=0", ':'));
    ambiente.push_back("MARONDA_TEMPO=" + std::to_string(opzioni.tempo));
    ambiente.push_back("MARONDA_REGISTRO=" + registro);
    if (!opzioni.rand.empty()) {
        ambiente.push_back("MARONDA_RAND=" + opzioni.rand);
    }
    ambiente.insert(ambiente.end(), opzioni.ambiente.begin(), opzioni.ambiente.end());
    return ambiente;
}

int Occorrenze(const std::string& testo, const std::string& cercato)
{
    int volte = 0;
    if (cercato.empty()) {
        return 0;
    }
    for (std::size_t da = testo.find(cercato); da != std::string::npos;
         da = testo.find(cercato, da + cercato.size())) {
        ++volte;
    }
    return volte;
}

void Leggi_Registro(const std::string& percorso, Esito& esito)
{
    std::ifstream file(percorso);
    std::string voce;
    long valore = 0;
    while (file >> voce >> valore) {
        (voce == "srand" ? esito.semi : esito.valori_rand).push_back(valore);
    }
}

}  // namespace

Esito Esegui(const std::string& tasti, const Opzioni& opzioni)
{
    // A game that stops reading early must not take the test down with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    char modello[] = "/tmp/maronda_e2e_XXXXXX";
    const int fd_registro = mkstemp(modello);
    if (fd_registro < 0) {
        std::perror("mkstemp");
        std::abort();
    }
    close(fd_registro);
    const std::string registro = modello;

    const std::vector<std::string> ambiente = Ambiente(opzioni, registro);
    std::vector<char*> envp;
    for (const std::string& voce : ambiente) {
        envp.push_back(const_cast<char*>(voce.c_str()));
    }
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(MARONDA_BINARIO)};
    for (const std::string& argomento : opzioni.argomenti) {
        argv.push_back(const_cast<char*>(argomento.c_str()));
    }
    argv.push_back(nullptr);

    int ingresso[2];
    int uscita[2];
    int errori[2];
    if (pipe2(ingresso, O_CLOEXEC) != 0 || pipe2(uscita, O_CLOEXEC) != 0 ||
        pipe2(errori, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        std::abort();
    }

    const pid_t figlio = fork();
    if (figlio < 0) {
        std::perror("fork");
        std::abort();
    }
    if (figlio == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        if (opzioni.nel_figlio) {
            opzioni.nel_figlio();
        }
        dup2(ingresso[0], 0);
        dup2(uscita[1], 1);
        dup2(errori[1], 2);
        execve(MARONDA_BINARIO, argv.data(), envp.data());
        _exit(127);
    }
    close(ingresso[0]);
    close(uscita[1]);
    close(errori[1]);
    fcntl(ingresso[1], F_SETFL, O_NONBLOCK);

    Esito esito;
    bool segnale_inviato = opzioni.segnale == 0;
    std::size_t inviati = 0;
    int fd_ingresso = ingresso[1];
    if (tasti.empty()) {
        close(fd_ingresso);
        fd_ingresso = -1;
    }
    bool uscita_aperta = true;
    bool errori_aperti = true;
    const auto scadenza = std::chrono::steady_clock::now() + opzioni.limite;

    while (uscita_aperta || errori_aperti) {
        const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
            scadenza - std::chrono::steady_clock::now());
        if (resto.count() <= 0) {
            esito.scaduto = true;
            kill(figlio, SIGKILL);
            break;
        }
        pollfd attesi[3] = {{uscita_aperta ? uscita[0] : -1, POLLIN, 0},
                            {errori_aperti ? errori[0] : -1, POLLIN, 0},
                            {fd_ingresso, POLLOUT, 0}};
        const int pronti = poll(attesi, 3, static_cast<int>(resto.count()));
        if (pronti < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::perror("poll");
            std::abort();
        }
        char blocco[65536];
        if (attesi[0].revents != 0) {
            const ssize_t letti = read(uscita[0], blocco, sizeof blocco);
            if (letti > 0) {
                esito.uscita.append(blocco, static_cast<std::size_t>(letti));
                if (!segnale_inviato &&
                    Occorrenze(esito.uscita, opzioni.segnale_dopo) >= opzioni.segnale_volte) {
                    kill(figlio, opzioni.segnale);
                    segnale_inviato = true;
                }
            } else if (letti == 0 || errno != EINTR) {
                uscita_aperta = false;
            }
        }
        if (attesi[1].revents != 0) {
            const ssize_t letti = read(errori[0], blocco, sizeof blocco);
            if (letti > 0) {
                esito.errori.append(blocco, static_cast<std::size_t>(letti));
            } else if (letti == 0 || errno != EINTR) {
                errori_aperti = false;
            }
        }
        if (fd_ingresso >= 0 && attesi[2].revents != 0) {
            bool chiudi = true;  // the game is no longer reading
            if ((attesi[2].revents & POLLOUT) != 0) {
                const ssize_t scritti =
                    write(fd_ingresso, tasti.data() + inviati, tasti.size() - inviati);
                if (scritti > 0) {
                    inviati += static_cast<std::size_t>(scritti);
                }
                chiudi =
                    inviati == tasti.size() || (scritti < 0 && errno != EAGAIN && errno != EINTR);
            }
            if (chiudi) {  // end of input
                close(fd_ingresso);
                fd_ingresso = -1;
            }
        }
    }
    if (fd_ingresso >= 0) {
        close(fd_ingresso);
    }
    close(uscita[0]);
    close(errori[0]);

    int stato = 0;
    while (waitpid(figlio, &stato, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(stato)) {
        esito.stato = WEXITSTATUS(stato);
    } else if (WIFSIGNALED(stato)) {
        esito.stato = 128 + WTERMSIG(stato);
    }
    Leggi_Registro(registro, esito);
    std::remove(registro.c_str());
    return esito;
}

}  // namespace e2e
