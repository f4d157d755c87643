// How fast a key at one terminal of a room reaches the screens of all the
// others, and what the host pays per turn. A host and five joiners (six
// players) and two watchers, each a process of the built game under a
// pseudo-terminal of its own, play seeded games one after the other from
// the host's menu; at each wait the ENTER is written at the terminal of
// the player the game waits for, once every other terminal shows the line
// naming whose key it is, and each of those terminals is timed until its
// first bytes after that ENTER: a terminal that waits writes nothing until
// the answer has come and its next screen is drawn, so those bytes are the
// key's consequence on its screen. The host's CPU time (its process's CPU
// clock) is read at every wait; a turn is a run of waits of one player.
//
// Usage: maronda_latenza [--seed=N] [--partite=N] [--fast|--slow] [MARONDA]
// Prints p50, p99 and the largest latency over every terminal's screen and
// over each key's last screen, and the host's CPU time per turn in the first
// and the last tenth of the turns. Ends with status 1 on a game that stalls.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef MARONDA_ESEGUIBILE
#define MARONDA_ESEGUIBILE "maronda"
#endif

namespace {

using Orologio = std::chrono::steady_clock;

// The text at every terminal but the player's own, at each wait.
const std::string RIGA_ATTESA = "Si attende il tasto di ";
const std::string MENU_OSPITE = "Inserire una risposta: ";

struct Terminale {
    std::string etichetta;
    std::vector<std::string> argomenti;
    unsigned short colonne = 110;
    unsigned short righe = 90;
    pid_t pid = -1;
    int fd = -1;
    std::string uscita;     // all it has written
    std::size_t segno = 0;  // where the next text looked for may start
    std::size_t letto_attese = 0;
    std::vector<std::string> attese;               // whose key, at each wait not its own
    bool armato = false;                           // timed from the last key
    std::optional<Orologio::time_point> risposta;  // its first bytes after the key
    Orologio::time_point ultima;                   // its last bytes so far
    std::size_t al_tasto = 0;                      // its bytes at the last key
    bool finito = false;
};

struct Errore : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Avvia(Terminale& t, const std::string& eseguibile, const std::vector<std::string>& ambiente)
{
    winsize dimensioni{};
    dimensioni.ws_col = t.colonne;
    dimensioni.ws_row = t.righe;
    const pid_t pid = forkpty(&t.fd, nullptr, nullptr, &dimensioni);
    if (pid < 0) {
        throw Errore("forkpty: " + std::string(std::strerror(errno)));
    }
    if (pid == 0) {
        std::vector<char*> argv;
        std::string nome = eseguibile;
        argv.push_back(nome.data());
        std::vector<std::string> copia = t.argomenti;
        for (std::string& a : copia) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> env = ambiente;
        std::vector<char*> envp;
        envp.reserve(env.size() + 1);
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        execve(eseguibile.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    t.pid = pid;
    fcntl(t.fd, F_SETFL, fcntl(t.fd, F_GETFL) | O_NONBLOCK);
}

// The names in the lines of whose key, as they come.
void Trova_Attese(Terminale& t)
{
    for (;;) {
        const std::size_t inizio = t.uscita.find(RIGA_ATTESA, t.letto_attese);
        if (inizio == std::string::npos) {
            return;
        }
        const std::size_t nome = inizio + RIGA_ATTESA.size();
        const std::size_t virgola = t.uscita.find(',', nome);
        if (virgola == std::string::npos) {
            return;  // the rest has yet to come
        }
        t.attese.push_back(t.uscita.substr(nome, virgola - nome));
        t.letto_attese = virgola;
    }
}

// Reads what every terminal has written, for at most `millisecondi`.
void Leggi(std::vector<Terminale>& terminali, int millisecondi)
{
    std::vector<pollfd> attese;
    attese.reserve(terminali.size());
    for (const Terminale& t : terminali) {
        attese.push_back({t.finito ? -1 : t.fd, POLLIN, 0});
    }
    if (poll(attese.data(), attese.size(), millisecondi) <= 0) {
        return;
    }
    const Orologio::time_point adesso = Orologio::now();
    char blocco[65536];
    for (std::size_t i = 0; i < terminali.size(); ++i) {
        Terminale& t = terminali[i];
        if ((attese[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            continue;
        }
        const ssize_t n = read(t.fd, blocco, sizeof blocco);
        if (n <= 0) {
            if (n == 0 || errno == EIO) {
                t.finito = true;
            }
            continue;
        }
        if (t.armato && !t.risposta) {
            t.risposta = adesso;
        }
        t.ultima = adesso;
        t.uscita.append(blocco, static_cast<std::size_t>(n));
        Trova_Attese(t);
    }
}

template <typename Condizione>
void Finche(std::vector<Terminale>& terminali, Condizione fatto, const std::string& cosa,
            int secondi = 20)
{
    const Orologio::time_point limite = Orologio::now() + std::chrono::seconds(secondi);
    while (!fatto()) {
        if (Orologio::now() > limite) {
            throw Errore("never came: " + cosa);
        }
        Leggi(terminali, 50);
    }
}

void Attendi_Testo(std::vector<Terminale>& terminali, std::size_t i, const std::string& testo)
{
    Terminale& t = terminali[i];
    Finche(
        terminali,
        [&] {
            const std::size_t dove = t.uscita.find(testo, t.segno);
            if (dove == std::string::npos) {
                return false;
            }
            t.segno = dove + testo.size();
            return true;
        },
        t.etichetta + ": \"" + testo + "\"");
}

void Scrivi(const Terminale& t, const std::string& tasti)
{
    if (write(t.fd, tasti.data(), tasti.size()) != static_cast<ssize_t>(tasti.size())) {
        throw Errore("cannot write to " + t.etichetta);
    }
}

std::int64_t Cpu_Ns(clockid_t orologio)
{
    timespec adesso{};
    clock_gettime(orologio, &adesso);
    return static_cast<std::int64_t>(adesso.tv_sec) * 1000000000 + adesso.tv_nsec;
}

double Percentile(std::vector<double> valori, double p)
{
    if (valori.empty()) {
        return 0;
    }
    std::sort(valori.begin(), valori.end());
    // The nearest rank.
    const auto rango = static_cast<std::size_t>(
        std::max(1.0, std::ceil(p / 100.0 * static_cast<double>(valori.size()))));
    return valori[std::min(rango, valori.size()) - 1];
}

double Media(const std::vector<double>& valori, std::size_t da, std::size_t a)
{
    double somma = 0;
    for (std::size_t i = da; i < a; ++i) {
        somma += valori[i];
    }
    return a > da ? somma / static_cast<double>(a - da) : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string eseguibile = MARONDA_ESEGUIBILE;
    std::string seme = "3";
    int partite = 3;
    std::string passo;  // the host's pace, if given
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--seed=", 0) == 0) {
            seme = a.substr(7);
        } else if (a == "--fast" || a == "--slow") {
            passo = a;
        } else if (a.rfind("--partite=", 0) == 0) {
            partite = std::max(1, std::atoi(a.c_str() + 10));
        } else {
            eseguibile = a;
        }
    }
    char modello[] = "/tmp/maronda-latenza-XXXXXX";
    if (mkdtemp(modello) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string cartella = modello;
    const std::string run = cartella + "/run";
    mkdir(run.c_str(), 0700);
    const char* path = std::getenv("PATH");
    const std::vector<std::string> ambiente = {
        "TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
        // A dark background, said: the game does not ask the terminal.
        "COLORFGBG=15;0", "HOME=" + cartella, "XDG_STATE_HOME=" + cartella,
        "XDG_RUNTIME_DIR=" + run,
        std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin")};

    const std::vector<std::string> nomi = {"Anna", "Bruno", "Carla", "Dario", "Elena", "Franco"};
    std::vector<Terminale> terminali(8);
    terminali[0].etichetta = "host";
    terminali[0].argomenti = {"--host=latenza", "--seed=" + seme};
    if (!passo.empty()) {
        terminali[0].argomenti.push_back(passo);
    }
    // The joiners in the views players have: full, compact, plain.
    const std::vector<std::vector<std::string>> viste = {
        {}, {"--compact"}, {"--plain"}, {}, {"--compact"}};
    for (std::size_t i = 1; i <= 5; ++i) {
        terminali[i].etichetta = "joiner " + std::to_string(i);
        terminali[i].argomenti = {"--join=latenza"};
        for (const std::string& v : viste[i - 1]) {
            terminali[i].argomenti.push_back(v);
        }
    }
    terminali[6].etichetta = "watcher 1";
    terminali[6].argomenti = {"--watch=latenza"};
    terminali[7].etichetta = "watcher 2";
    terminali[7].argomenti = {"--watch=latenza", "--plain"};
    for (Terminale& t : terminali) {
        if (std::find(t.argomenti.begin(), t.argomenti.end(), "--compact") != t.argomenti.end()) {
            t.colonne = 80;
            t.righe = 24;
        }
    }
    std::map<std::string, std::size_t> di_chi;
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        di_chi[nomi[i]] = i;
    }

    std::vector<double> per_schermo;   // ms, one a terminal and a key
    std::vector<double> per_tasto;     // ms, the last screen of each key
    std::vector<double> interi;        // ms, to a screen drawn whole
    std::vector<double> interi_tasto;  // ms, to the last screen drawn whole of each key
    std::vector<double> cpu_turni;     // µs of the host's CPU a turn
    std::vector<int> partita_turni;    // the game of each turn
    std::size_t waits = 0;
    int stato = 0;
    try {
        Avvia(terminali[0], eseguibile, ambiente);
        clockid_t cpu_ospite{};
        if (clock_getcpuclockid(terminali[0].pid, &cpu_ospite) != 0) {
            throw Errore("no CPU clock for the host");
        }
        Attendi_Testo(terminali, 0, "(da 0 a 6): ");
        Scrivi(terminali[0], "1\r");
        Attendi_Testo(terminali, 0, "Inserisci nome giocatore 1: ");
        Scrivi(terminali[0], nomi[0] + "\r");
        Attendi_Testo(terminali, 0, "1 " + nomi[0]);
        for (std::size_t i = 1; i < terminali.size(); ++i) {
            Avvia(terminali[i], eseguibile, ambiente);
            if (i <= 5) {
                Attendi_Testo(terminali, i, "(da 1 a 6): ");
                Scrivi(terminali[i], "1\r");
                Attendi_Testo(terminali, i, "Inserisci nome giocatore 1: ");
                Scrivi(terminali[i], nomi[i] + "\r");
                Attendi_Testo(terminali, 0, nomi[i] + " (terminale " + std::to_string(i) + ")");
            }
            Attendi_Testo(terminali, i, "ospite inizi la partita");
        }
        // The waits seen at each terminal so far: none is its player's.
        std::vector<std::size_t> attesi(terminali.size(), 0);
        Orologio::time_point tasto;
        bool timbrato = false;  // a key is timed, its screens not yet whole
        const auto Schermi_Interi = [&] {
            if (!timbrato) {
                return;
            }
            double ultimo = 0;
            for (Terminale& t : terminali) {
                if (t.armato) {
                    const double ms =
                        std::chrono::duration<double, std::milli>(t.ultima - tasto).count();
                    interi.push_back(ms);
                    ultimo = std::max(ultimo, ms);
                    t.armato = false;
                }
            }
            interi_tasto.push_back(ultimo);
            timbrato = false;
        };
        std::int64_t cpu_prima = 0;
        std::size_t giocatore_prima = SIZE_MAX;
        double cpu_turno = 0;
        for (int partita = 1; partita <= partite; ++partita) {
            Attendi_Testo(terminali, 0, "Premere INVIO per iniziare il gioco...");
            for (Terminale& t : terminali) {
                t.al_tasto = t.uscita.size();
            }
            Scrivi(terminali[0], "\r");
            const std::size_t inizio_menu = terminali[0].uscita.size();
            for (;;) {
                // The next wait as the first watcher shows it, or the host's menu.
                bool menu = false;
                Finche(
                    terminali,
                    [&] {
                        menu =
                            terminali[0].uscita.find(MENU_OSPITE, inizio_menu) != std::string::npos;
                        return menu || terminali[6].attese.size() > waits;
                    },
                    "wait " + std::to_string(waits));
                if (menu) {
                    break;
                }
                const auto chi = di_chi.find(terminali[6].attese[waits]);
                if (chi == di_chi.end()) {
                    throw Errore("a wait of nobody's: " + terminali[6].attese[waits]);
                }
                const std::size_t proprio = chi->second;
                for (std::size_t i = 0; i < terminali.size(); ++i) {
                    if (i != proprio) {
                        ++attesi[i];
                    }
                }
                Finche(
                    terminali,
                    [&] {
                        for (std::size_t i = 0; i < terminali.size(); ++i) {
                            if (i != proprio && terminali[i].attese.size() < attesi[i]) {
                                return false;
                            }
                        }
                        // The player's own terminal has drawn something
                        // since the last key: the screen of this wait, flushed
                        // as it waits, or the line end it echoes when the last
                        // wait was its player's too. Either way it has left
                        // the last wait, where a key not its own is dropped.
                        const Terminale& t = terminali[proprio];
                        return t.uscita.size() > t.al_tasto;
                    },
                    "every screen at wait " + std::to_string(waits));
                // Every screen is drawn whole: the last bytes of each came
                // with the last key's consequence.
                Schermi_Interi();
                const std::int64_t cpu = Cpu_Ns(cpu_ospite);
                if (giocatore_prima != SIZE_MAX) {
                    cpu_turno += static_cast<double>(cpu - cpu_prima) / 1000.0;
                    if (proprio != giocatore_prima) {
                        cpu_turni.push_back(cpu_turno);
                        partita_turni.push_back(partita);
                        cpu_turno = 0;
                    }
                }
                cpu_prima = cpu;
                giocatore_prima = proprio;
                for (std::size_t i = 0; i < terminali.size(); ++i) {
                    terminali[i].armato = i != proprio;
                    terminali[i].risposta.reset();
                    terminali[i].al_tasto = terminali[i].uscita.size();
                }
                tasto = Orologio::now();
                timbrato = true;
                Scrivi(terminali[proprio], "\r");
                Finche(
                    terminali,
                    [&] {
                        for (const Terminale& t : terminali) {
                            if (t.armato && !t.risposta) {
                                return false;
                            }
                        }
                        return true;
                    },
                    "every screen after the key of wait " + std::to_string(waits), 10);
                double ultimo = 0;
                for (Terminale& t : terminali) {
                    if (t.armato) {
                        const double ms =
                            std::chrono::duration<double, std::milli>(*t.risposta - tasto).count();
                        per_schermo.push_back(ms);
                        ultimo = std::max(ultimo, ms);
                    }
                }
                per_tasto.push_back(ultimo);
                ++waits;
            }
            for (std::size_t i = 1; i < terminali.size(); ++i) {
                Attendi_Testo(terminali, i, "L'ospite sceglie");
            }
            Attendi_Testo(terminali, 0, MENU_OSPITE);
            Schermi_Interi();
            Scrivi(terminali[0], partita < partite ? "1\r" : "2\r");
        }
        Finche(
            terminali,
            [&] {
                return std::all_of(terminali.begin(), terminali.end(),
                                   [](const Terminale& t) { return t.finito; });
            },
            "the end of every terminal");
    } catch (const Errore& errore) {
        std::fprintf(stderr, "maronda_latenza: %s\n", errore.what());
        for (const Terminale& t : terminali) {
            const std::size_t da = t.uscita.size() > 600 ? t.uscita.size() - 600 : 0;
            std::fprintf(stderr, "--- %s, last bytes ---\n%s\n", t.etichetta.c_str(),
                         t.uscita.substr(da).c_str());
        }
        stato = 1;
    }
    for (Terminale& t : terminali) {
        if (t.pid > 0) {
            if (stato != 0) {
                kill(t.pid, SIGKILL);
            }
            int s = 0;
            waitpid(t.pid, &s, 0);
            if (stato == 0 && (!WIFEXITED(s) || WEXITSTATUS(s) != 0)) {
                std::fprintf(stderr, "maronda_latenza: %s ended badly (%d)\n", t.etichetta.c_str(),
                             s);
                stato = 1;
            }
        }
        if (t.fd >= 0) {
            close(t.fd);
        }
    }
    std::string rimuovi = "rm -rf '" + cartella + "'";
    if (std::system(rimuovi.c_str()) != 0) {
        std::fprintf(stderr, "maronda_latenza: %s left behind\n", cartella.c_str());
    }
    if (stato != 0) {
        return stato;
    }
    std::printf(
        "%d games of six players (seed %s%s%s), a host, five joiners and two "
        "watchers, each under a pty: %zu keys\n",
        partite, seme.c_str(), passo.empty() ? "" : ", ", passo.c_str(), waits);
    std::printf(
        "key to a screen's first bytes (%zu screens): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
        per_schermo.size(), Percentile(per_schermo, 50), Percentile(per_schermo, 99),
        *std::max_element(per_schermo.begin(), per_schermo.end()));
    std::printf(
        "key to its last screen's first bytes (%zu keys): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
        per_tasto.size(), Percentile(per_tasto, 50), Percentile(per_tasto, 99),
        *std::max_element(per_tasto.begin(), per_tasto.end()));
    std::printf("key to a screen drawn whole: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                Percentile(interi, 50), Percentile(interi, 99),
                *std::max_element(interi.begin(), interi.end()));
    std::printf("key to its last screen drawn whole: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                Percentile(interi_tasto, 50), Percentile(interi_tasto, 99),
                *std::max_element(interi_tasto.begin(), interi_tasto.end()));
    const std::size_t decimo = std::max<std::size_t>(1, cpu_turni.size() / 10);
    std::printf(
        "host CPU per turn (%zu turns): first tenth %.0f us, last tenth %.0f us, "
        "all %.0f us\n",
        cpu_turni.size(), Media(cpu_turni, 0, decimo),
        Media(cpu_turni, cpu_turni.size() - decimo, cpu_turni.size()),
        Media(cpu_turni, 0, cpu_turni.size()));
    // The same within each game, averaged over the games.
    double primi = 0;
    double ultimi = 0;
    for (int partita = 1; partita <= partite; ++partita) {
        const auto da = static_cast<std::size_t>(
            std::find(partita_turni.begin(), partita_turni.end(), partita) - partita_turni.begin());
        const auto a = static_cast<std::size_t>(
            std::find(partita_turni.begin(), partita_turni.end(), partita + 1) -
            partita_turni.begin());
        const std::size_t d = std::max<std::size_t>(1, (a - da) / 10);
        primi += Media(cpu_turni, da, da + d) / partite;
        ultimi += Media(cpu_turni, a - d, a) / partite;
    }
    std::printf("host CPU per turn within a game: first tenth %.0f us, last tenth %.0f us\n", primi,
                ultimi);
    return 0;
}
