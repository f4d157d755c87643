// The shipped program, interrupted while a player types a name: the terminal
// gets the colour reset and a line end, and the program dies of the signal.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Orologio = std::chrono::steady_clock;

// Generous: a sanitized build starts slowly on a busy machine.
constexpr std::chrono::seconds ATTESA_MASSIMA{60};

bool Finisce_Con(const std::string& testo, const std::string& coda)
{
    return testo.size() >= coda.size() &&
           testo.compare(testo.size() - coda.size(), coda.size(), coda) == 0;
}

// A directory holding a stand-in "clear" that clears nothing, so the game
// never touches the real terminal.
class Cartella_Finta {
public:
    Cartella_Finta()
    {
        char modello[] = "/tmp/maronda_interruzione_XXXXXX";
        if (mkdtemp(modello) == nullptr) {
            throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
        }
        percorso_ = modello;
        const std::string clear = percorso_ + "/clear";
        const int fd = open(clear.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0755);
        if (fd < 0) {
            throw std::runtime_error(std::string("open: ") + std::strerror(errno));
        }
        const char script[] = "#!/bin/sh\nexit 0\n";
        const bool scritto = write(fd, script, sizeof script - 1) == ssize_t(sizeof script - 1);
        close(fd);
        if (!scritto) {
            throw std::runtime_error("cannot write the stand-in clear");
        }
    }
    ~Cartella_Finta()
    {
        unlink((percorso_ + "/clear").c_str());
        rmdir(percorso_.c_str());
    }
    Cartella_Finta(const Cartella_Finta&) = delete;
    Cartella_Finta& operator=(const Cartella_Finta&) = delete;

    const std::string& percorso() const { return percorso_; }

private:
    std::string percorso_;
};

// The game running as a child process, its standard input and output pipes.
class Partita {
public:
    // `ignorato`: a signal the game starts with ignored, as under nohup
    // (0 for none).
    explicit Partita(const std::string& cartella_clear, int ignorato = 0)
    {
        // Everything the child needs is built before fork: after it the child
        // only makes async-signal-safe calls.
        const char* path = std::getenv("PATH");
        std::vector<std::string> ambiente{"PATH=" + cartella_clear + ":" +
                                          (path ? path : "/usr/bin:/bin")};
        for (char** voce = environ; *voce != nullptr; ++voce) {
            if (std::strncmp(*voce, "PATH=", 5) != 0) {
                ambiente.emplace_back(*voce);
            }
        }
        std::vector<char*> envp;
        for (std::string& voce : ambiente) {
            envp.push_back(voce.data());
        }
        envp.push_back(nullptr);
        const char* programma = MARONDA_ESEGUIBILE;
        char* const argv[] = {const_cast<char*>(programma), nullptr};

        int ingresso[2];
        int uscita[2];
        if (pipe(ingresso) != 0 || pipe(uscita) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
        pid_ = fork();
        if (pid_ < 0) {
            throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
        }
        if (pid_ == 0) {
            dup2(ingresso[0], STDIN_FILENO);
            dup2(uscita[1], STDOUT_FILENO);
            close(ingresso[0]);
            close(ingresso[1]);
            close(uscita[0]);
            close(uscita[1]);
            // Start as from an interactive shell: the signals in their
            // default state and not blocked, whatever the test runner set.
            struct sigaction predefinita {};
            predefinita.sa_handler = SIG_DFL;
            sigemptyset(&predefinita.sa_mask);
            sigset_t segnali;
            sigemptyset(&segnali);
            for (int segnale : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
                sigaction(segnale, &predefinita, nullptr);
                sigaddset(&segnali, segnale);
            }
            sigprocmask(SIG_UNBLOCK, &segnali, nullptr);
            if (ignorato != 0) {
                signal(ignorato, SIG_IGN);
            }
            execve(programma, argv, envp.data());
            _exit(127);
        }
        close(ingresso[0]);
        close(uscita[1]);
        scrivi_ = ingresso[1];
        leggi_ = uscita[0];
    }

    ~Partita()
    {
        if (scrivi_ >= 0) {
            close(scrivi_);
        }
        close(leggi_);
        if (pid_ > 0 && !terminata_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Partita(const Partita&) = delete;
    Partita& operator=(const Partita&) = delete;

    void Scrivi(const std::string& tasti)
    {
        ASSERT_EQ(write(scrivi_, tasti.data(), tasti.size()), ssize_t(tasti.size()));
    }

    // Reads until the output ends with `coda`; false if the output closes or
    // time runs out first.
    bool Leggi_Fino_A(const std::string& coda)
    {
        while (!Finisce_Con(uscita_, coda)) {
            if (!Leggi_Ancora()) {
                return false;
            }
        }
        return true;
    }

    // Reads until the child closes its output; false if time runs out.
    bool Leggi_Fino_Alla_Fine()
    {
        while (!chiusa_) {
            if (!Leggi_Ancora() && !chiusa_) {
                return false;
            }
        }
        return true;
    }

    void Segnala(int segnale) { ASSERT_EQ(kill(pid_, segnale), 0); }

    int Attendi_Fine()
    {
        int stato = 0;
        EXPECT_EQ(waitpid(pid_, &stato, 0), pid_);
        terminata_ = true;
        return stato;
    }

    const std::string& uscita() const { return uscita_; }

private:
    bool Leggi_Ancora()
    {
        const auto restante = scadenza_ - Orologio::now();
        if (restante <= Orologio::duration::zero()) {
            return false;
        }
        pollfd attesa{leggi_, POLLIN, 0};
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(restante).count();
        const int pronti = poll(&attesa, 1, static_cast<int>(ms) + 1);
        if (pronti < 0 && errno == EINTR) {
            return true;
        }
        if (pronti <= 0) {
            return false;
        }
        char blocco[4096];
        const ssize_t letti = read(leggi_, blocco, sizeof blocco);
        if (letti < 0 && errno == EINTR) {
            return true;
        }
        if (letti <= 0) {
            chiusa_ = true;
            return false;
        }
        uscita_.append(blocco, static_cast<std::size_t>(letti));
        return true;
    }

    pid_t pid_ = -1;
    int scrivi_ = -1;
    int leggi_ = -1;
    bool chiusa_ = false;
    bool terminata_ = false;
    std::string uscita_;
    Orologio::time_point scadenza_ = Orologio::now() + ATTESA_MASSIMA;
};

struct Caso {
    int segnale;
    const char* tasti;   // what the players type before the signal
    const char* prompt;  // the output the signal interrupts
};

void PrintTo(const Caso& caso, std::ostream* os)
{
    *os << strsignal(caso.segnale) << " after "
        << ::testing::PrintToString(std::string(caso.tasti));
}

class Interruzione : public ::testing::TestWithParam<Caso> {
protected:
    static void SetUpTestSuite()
    {
        // A child that dies early must fail the test, not kill it with SIGPIPE.
        signal(SIGPIPE, SIG_IGN);
    }
};

TEST_P(Interruzione, RipristinaIlColoreEMuoreDelSegnale)
{
    const Caso caso = GetParam();
    Cartella_Finta cartella;
    Partita partita(cartella.percorso());

    partita.Scrivi(caso.tasti);
    ASSERT_TRUE(partita.Leggi_Fino_A(caso.prompt)) << "the prompt never came; output so far:\n"
                                                   << ::testing::PrintToString(partita.uscita());
    const std::string prima = partita.uscita();
    ASSERT_EQ(prima.rfind("\nMARONDA\n", 0), 0u) << ::testing::PrintToString(prima);

    partita.Segnala(caso.segnale);
    ASSERT_TRUE(partita.Leggi_Fino_Alla_Fine()) << "the game kept its output open; output so far:\n"
                                                << ::testing::PrintToString(partita.uscita());
    const int stato = partita.Attendi_Fine();

    // Only the reset and a line end follow the prompt, whose colour is still on.
    EXPECT_EQ(partita.uscita(), prima + "\033[1;m\n");
    const std::string colore_prompt = std::string(caso.prompt).substr(std::strlen(caso.prompt) - 7);
    EXPECT_TRUE(Finisce_Con(partita.uscita(), colore_prompt + "\033[1;m\n"))
        << ::testing::PrintToString(partita.uscita());

    ASSERT_TRUE(WIFSIGNALED(stato)) << "status " << stato;
    EXPECT_EQ(WTERMSIG(stato), caso.segnale);
}

std::string Nome_Caso(const ::testing::TestParamInfo<Caso>& info)
{
    static const char* const nomi[] = {"Sigint", "Sigterm", "Sighup", "SigintSecondoNome"};
    return nomi[info.index];
}

INSTANTIATE_TEST_SUITE_P(
    Segnali, Interruzione,
    ::testing::Values(Caso{SIGINT, "2\n", "\nInserisci nome giocatore 1: \033[1;32m"},
                      Caso{SIGTERM, "2\n", "\nInserisci nome giocatore 1: \033[1;32m"},
                      Caso{SIGHUP, "2\n", "\nInserisci nome giocatore 1: \033[1;32m"},
                      Caso{SIGINT, "3 Zoe\n", "\nInserisci nome giocatore 2: \033[1;31m"}),
    Nome_Caso);

// A game started with SIGHUP ignored (nohup) keeps ignoring it: the hang-up
// leaves it running, and the next signal is the one it dies of.
TEST(Interruzione_Ignorata, UnSegnaleIgnoratoAllAvvioRestaIgnorato)
{
    Cartella_Finta cartella;
    Partita partita(cartella.percorso(), SIGHUP);
    const std::string prompt = "\nInserisci nome giocatore 1: \033[1;32m";
    partita.Scrivi("2\n");
    ASSERT_TRUE(partita.Leggi_Fino_A(prompt)) << ::testing::PrintToString(partita.uscita());
    const std::string prima = partita.uscita();

    partita.Segnala(SIGHUP);
    partita.Segnala(SIGTERM);
    ASSERT_TRUE(partita.Leggi_Fino_Alla_Fine()) << ::testing::PrintToString(partita.uscita());
    const int stato = partita.Attendi_Fine();

    EXPECT_EQ(partita.uscita(), prima + "\033[1;m\n");
    ASSERT_TRUE(WIFSIGNALED(stato)) << "status " << stato;
    EXPECT_EQ(WTERMSIG(stato), SIGTERM);
}

}  // namespace
