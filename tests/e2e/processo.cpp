/*
 * Builds an environment, forks and executes the game with its three standard streams on pipes,
 * then drives those pipes from one poll loop until both outputs close or the time limit passes.
 * Keys go in either all at once or line by line, and in the second case /proc and the pipe's fill
 * level tell when the next line may go. A temporary log file named in the environment brings back
 * the seeds and dice values, and is read only after the child has been waited for.
 */
#include "processo.h"

#include "supporto/processi.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace e2e {

namespace {

// Puts `prima` ahead of the variable's current value. An unset or empty variable gives `prima`
// alone, with no trailing separator; with ASAN_OPTIONS=a=1 the call below gives
// "verify_asan_link_order=0:a=1".
std::string Con_Prefisso(const char* nome, const std::string& prima, char separatore)
{
    const char* attuale = std::getenv(nome);
    if (attuale == nullptr || *attuale == '\0') {
        return prima;
    }
    return prima + separatore + attuale;
}

// The test's own environment, with the stand-ins put in front and the
// entries of `opzioni` over it.
std::vector<std::string> Ambiente(const Opzioni& opzioni, const std::string& registro)
{
    // Keyed by name, with the whole NAME=value text as the value, so a later entry replaces an
    // earlier one and no name appears twice. The order of the `metti` calls is therefore the order
    // of precedence.
    std::map<std::string, std::string> voci;
    const auto metti = [&voci](const std::string& testo) {
        const std::size_t uguale = testo.find('=');
        if (uguale == std::string::npos) {
            voci.erase(testo);
        } else {
            voci[testo.substr(0, uguale)] = testo;
        }
    };
    for (char** voce = environ; *voce != nullptr; ++voce) {
        const std::string testo = *voce;
        const std::string nome = testo.substr(0, testo.find('='));
        // HOME and XDG_STATE_HOME stay out: the game keeps no save of its own;
        // and COLORFGBG, the background of whoever runs the tests.
        if (nome != "LD_PRELOAD" && nome != "ASAN_OPTIONS" && nome != "HOME" &&
            nome != "COLORFGBG" && nome != "XDG_STATE_HOME" && nome.rfind("MARONDA_", 0) != 0 &&
            nome.rfind("TERMINFO", 0) != 0) {
            metti(testo);
        }
    }
    for (const std::string& voce : Ambiente_Segno()) {
        metti(voce);
    }
    // The game speaks Italian unless a test asks for another language,
    // whatever the language of whoever runs the tests.
    for (const char* lingua : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE"}) {
        // A bare name erases the entry. These have to go because they take precedence over the
        // LANG set below.
        metti(lingua);
    }
    metti("LANG=C.UTF-8");
    metti(std::string("LD_PRELOAD=") + MARONDA_DADI_FINTI);
    // The dice library comes before the sanitizer runtime in an instrumented game.
    metti("ASAN_OPTIONS=" + Con_Prefisso("ASAN_OPTIONS", "verify_asan_link_order=0", ':'));
    metti("MARONDA_TEMPO=" + std::to_string(opzioni.tempo));
    metti("MARONDA_REGISTRO=" + registro);
    if (!opzioni.rand.empty()) {
        metti("MARONDA_RAND=" + opzioni.rand);
    }
    // Applied last, so a test can replace or unset anything above, the dice library and the log
    // path included.
    for (const std::string& voce : opzioni.ambiente) {
        metti(voce);
    }
    std::vector<std::string> ambiente;
    for (const auto& voce : voci) {
        ambiente.push_back(voce.second);
    }
    return ambiente;
}

// The game's process: `figlio` itself, or the one it started when the game
// runs under another program; -1 while there is none yet.
pid_t Processo_Del_Gioco(pid_t figlio, bool davanti)
{
    if (!davanti) {
        return figlio;
    }
    const std::string radice = "/proc/" + std::to_string(figlio);
    // The kernel lists the child's own children here. If there is none yet, nothing is extracted
    // and the result stays -1, which the caller takes as "not ready".
    std::ifstream figli(radice + "/task/" + std::to_string(figlio) + "/children");
    pid_t gioco = -1;
    figli >> gioco;
    return gioco;
}

// True while `processo` sleeps in a read of its standard input: it has
// taken every key sent and waits for more.
bool Attende_Tasti(pid_t processo)
{
    return processi::Dorme_In(processo, SYS_read, STDIN_FILENO);
}

// Counts without overlaps, since each search resumes after the previous match: "aa" occurs twice
// in "aaaa". An empty `cercato` counts as 0; the loop would otherwise never advance.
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

// The log is a series of word and number pairs. "srand" goes to the seeds and any other word to
// the rand() values; reading stops at the first pair that does not parse.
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

std::vector<std::string> Ambiente_Segno()
{
    return {"TERM=" + TERM_SEGNO, std::string("TERMINFO=") + MARONDA_TERMINFO};
}

Esito Esegui(const std::string& tasti, const Opzioni& opzioni)
{
    // A game that stops reading early must not take the test down with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    char modello[] = "/tmp/maronda_e2e_XXXXXX";
    // Creates the file and writes its unique name into `modello`. Only the name is needed here, so
    // the descriptor is closed at once.
    const int fd_registro = mkstemp(modello);
    if (fd_registro < 0) {
        std::perror("mkstemp");
        std::abort();
    }
    close(fd_registro);
    const std::string registro = modello;

    // `envp` points into these strings, so the vector must stay alive and unchanged until the
    // fork.
    const std::vector<std::string> ambiente = Ambiente(opzioni, registro);
    std::vector<char*> envp;
    for (const std::string& voce : ambiente) {
        envp.push_back(const_cast<char*>(voce.c_str()));
    }
    envp.push_back(nullptr);
    std::vector<char*> argv;
    // With a program in front, its path becomes argv[0] and is what execve starts. execve does not
    // search PATH, so it must be a usable path.
    for (const std::string& parola : opzioni.davanti) {
        argv.push_back(const_cast<char*>(parola.c_str()));
    }
    argv.push_back(const_cast<char*>(MARONDA_BINARIO));
    for (const std::string& argomento : opzioni.argomenti) {
        argv.push_back(const_cast<char*>(argomento.c_str()));
    }
    argv.push_back(nullptr);

    int ingresso[2];
    int uscita[2];
    int errori[2];
    // Close-on-exec drops the child's spare copies of the pipe ends. Without it the game would
    // hold the write end of its own input and never see end of file. The copies made by dup2 do
    // not carry the flag.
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
        // An ignored signal stays ignored across execve, so the default is put back for the game.
        std::signal(SIGPIPE, SIG_DFL);
        if (opzioni.nel_figlio) {
            opzioni.nel_figlio();
        }
        dup2(ingresso[0], 0);
        dup2(uscita[1], 1);
        dup2(errori[1], 2);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // While the parent held these write ends, its reads would never report end of file and the
    // loop would run to the time limit.
    close(ingresso[0]);
    close(uscita[1]);
    close(errori[1]);
    // A blocking write of many keys could stall while the game is itself blocked on a full output
    // pipe that nobody is draining.
    fcntl(ingresso[1], F_SETFL, O_NONBLOCK);

    Esito esito;
    bool segnale_inviato = opzioni.segnale == 0;
    std::size_t inviati = 0;
    // How far the keys may go now: a line at a time, each once the game
    // has taken the one before and waits.
    std::size_t consentiti = opzioni.a_righe ? 0 : tasti.size();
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
        int attesa = static_cast<int>(resto.count());
        if (fd_ingresso >= 0 && inviati == consentiti) {
            int nel_tubo = 0;
            const pid_t gioco = Processo_Del_Gioco(figlio, !opzioni.davanti.empty());
            // Both conditions count: an empty pipe alone may mean the game is still working on the
            // last line. FIONREAD gives the bytes not yet read.
            if (ioctl(fd_ingresso, FIONREAD, &nel_tubo) == 0 && nel_tubo == 0 && gioco > 0 &&
                Attende_Tasti(gioco)) {
                // Allows one more line, newline included: for "ab\ncd" the limit goes 0, 3, 5.
                const std::size_t fine = tasti.find('\n', inviati);
                consentiti = fine == std::string::npos ? tasti.size() : fine + 1;
            } else {
                attesa = std::min(attesa, 2);  // look again soon
            }
        }
        // poll skips negative descriptors and leaves their revents at 0, so closed or idle streams
        // need no separate case.
        pollfd attesi[3] = {{uscita_aperta ? uscita[0] : -1, POLLIN, 0},
                            {errori_aperti ? errori[0] : -1, POLLIN, 0},
                            {inviati < consentiti ? fd_ingresso : -1, POLLOUT, 0}};
        const int pronti = poll(attesi, 3, attesa);
        if (pronti < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::perror("poll");
            std::abort();
        }
        char blocco[65536];
        // Any event leads to a read, not just POLLIN: a hang-up must reach the read that returns 0
        // and ends this stream.
        if (attesi[0].revents != 0) {
            const ssize_t letti = read(uscita[0], blocco, sizeof blocco);
            if (letti > 0) {
                esito.uscita.append(blocco, static_cast<std::size_t>(letti));
                // Counts over all the output so far, because the marker may be split between two
                // reads.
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
                    write(fd_ingresso, tasti.data() + inviati, consentiti - inviati);
                if (scritti > 0) {
                    inviati += static_cast<std::size_t>(scritti);
                }
                // A partial write or a full pipe keeps the descriptor open, and the rest goes out
                // on a later pass.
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
    // Also collects a child killed at the time limit, whose status below becomes 128 + 9 = 137.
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
