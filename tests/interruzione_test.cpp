// The shipped program, interrupted or suspended: the terminal gets the colour
// reset, a line end when the program dies of the signal, and the player's
// colour back when a suspended name prompt is resumed.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "supporto/processi.h"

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

// The game running as a child process, its standard input and output pipes.
class Partita {
public:
    // `ignorato`: a signal the game starts with ignored, as under nohup
    // (0 for none); `argomento`: one for the game, if any; `variabile`: a
    // NAME=value for its environment, if any (a TERM in place of the test's).
    explicit Partita(int ignorato = 0, const char* argomento = nullptr,
                     const char* variabile = nullptr)
    {
        // Everything the child needs is built before fork: after it the child
        // only makes async-signal-safe calls. A terminal with no description,
        // so that the screens follow one another with nothing between them,
        // in colour.
        std::vector<std::string> ambiente{"TERM=maronda-sconosciuto"};
        for (char** voce = environ; *voce != nullptr; ++voce) {
            if (std::strncmp(*voce, "TERM", 4) != 0) {
                ambiente.emplace_back(*voce);
            }
        }
        if (variabile != nullptr) {
            if (std::strncmp(variabile, "TERM=", 5) == 0) {
                ambiente[0] = variabile;
            } else {
                ambiente.emplace_back(variabile);
            }
        }
        std::vector<char*> envp;
        for (std::string& voce : ambiente) {
            envp.push_back(voce.data());
        }
        envp.push_back(nullptr);
        const char* programma = MARONDA_ESEGUIBILE;
        char* const argv[] = {const_cast<char*>(programma), const_cast<char*>(argomento), nullptr};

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
            // Start as a job of an interactive shell: a process group of its
            // own, so that signals sent to the group spare the test, and the
            // signals in their default state and not blocked, whatever the
            // test runner set. No core file from SIGQUIT.
            setpgid(0, 0);
            const rlimit senza_core{0, 0};
            setrlimit(RLIMIT_CORE, &senza_core);
            struct sigaction predefinita {};
            predefinita.sa_handler = SIG_DFL;
            sigemptyset(&predefinita.sa_mask);
            sigset_t segnali;
            sigemptyset(&segnali);
            for (int segnale : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGPIPE}) {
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
        // Also in the parent, so that no signal to the group can come first.
        setpgid(pid_, pid_);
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
            kill(-pid_, SIGKILL);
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

    // Ends the input, as Ctrl-D at the start of a line would.
    void Chiudi_Ingresso()
    {
        close(scrivi_);
        scrivi_ = -1;
    }

    void Segnala(int segnale) { ASSERT_EQ(kill(pid_, segnale), 0); }

    // Waits until the game sleeps in a write to its standard output, which
    // nobody reads; false if time runs out first.
    bool Attendi_Scrittura_Bloccata()
    {
        while (Orologio::now() < scadenza_) {
            if (processi::Dorme_In(pid_, SYS_write, STDOUT_FILENO)) {
                return true;
            }
            usleep(10000);
        }
        return false;
    }

    int Attendi_Fine()
    {
        int stato = 0;
        EXPECT_EQ(waitpid(pid_, &stato, 0), pid_);
        terminata_ = true;
        return stato;
    }

    // Waits until the game stops (Ctrl-Z) and gives its status.
    int Attendi_Arresto()
    {
        int stato = 0;
        EXPECT_EQ(waitpid(pid_, &stato, WUNTRACED), pid_);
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

// The signal's name, to tell the cases apart in the test list.
const char* Nome_Segnale(int segnale)
{
    switch (segnale) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    case SIGQUIT:
        return "SIGQUIT";
    default:
        return "?";
    }
}

void PrintTo(const Caso& caso, std::ostream* os)
{
    *os << Nome_Segnale(caso.segnale) << " dopo "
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

constexpr char PROMPT_NOME_1[] = "\nInserisci nome giocatore 1: \033[1;32m";
constexpr char PROMPT_NOME_2[] = "\nInserisci nome giocatore 2: \033[1;31m";

TEST_P(Interruzione, RipristinaIlColoreEMuoreDelSegnale)
{
    const Caso caso = GetParam();
    Partita partita;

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
    static const char* const nomi[] = {"Sigint", "Sigterm", "Sighup", "Sigquit",
                                       "SigintSecondoNome"};
    return nomi[info.index];
}

INSTANTIATE_TEST_SUITE_P(Segnali, Interruzione,
                         ::testing::Values(Caso{SIGINT, "2\n", PROMPT_NOME_1},
                                           Caso{SIGTERM, "2\n", PROMPT_NOME_1},
                                           Caso{SIGHUP, "2\n", PROMPT_NOME_1},
                                           Caso{SIGQUIT, "2\n", PROMPT_NOME_1},
                                           Caso{SIGINT, "3 Zoe\n", PROMPT_NOME_2}),
                         Nome_Caso);

// A signal that comes while the game is stuck sending a screen to a pipe
// nobody reads: what had reached the pipe comes before the reset, and the
// rest of the game's buffer is never written, neither before nor after it.
TEST(Interruzione_Con_Testo_In_Sospeso, IlTestoNonInviatoVaPerso)
{
    signal(SIGPIPE, SIG_IGN);
    const std::string tasti =
        "6\nAnna\nbruno\ncarla\nZoe\n3D\nAnn\n" + std::string(180, '\n') + "2\n";
    Partita intera(0, "--seed=3");
    intera.Scrivi(tasti);
    ASSERT_TRUE(intera.Leggi_Fino_Alla_Fine());
    intera.Attendi_Fine();
    const std::string completa = intera.uscita();
    ASSERT_GT(completa.size(), 200000u);

    Partita partita(0, "--seed=3");
    partita.Scrivi(tasti);
    ASSERT_TRUE(partita.Attendi_Scrittura_Bloccata());
    partita.Segnala(SIGTERM);
    ASSERT_TRUE(partita.Leggi_Fino_Alla_Fine());
    const int stato = partita.Attendi_Fine();
    ASSERT_TRUE(WIFSIGNALED(stato)) << "status " << stato;
    EXPECT_EQ(WTERMSIG(stato), SIGTERM);

    const std::string chiusura = "\033[1;m\n";
    const std::string& uscita = partita.uscita();
    ASSERT_TRUE(Finisce_Con(uscita, chiusura)) << uscita.size();
    const std::string prima = uscita.substr(0, uscita.size() - chiusura.size());
    EXPECT_LT(prima.size(), completa.size());
    EXPECT_EQ(completa.compare(0, prima.size(), prima), 0) << "not the game's own screens";
}

// A game started with a signal ignored (nohup, a job of a shell without job
// control) keeps ignoring it: the signal leaves it running, without a byte
// written, and the next signal is the one it dies of. A stop instead would
// leave SIGTERM pending and the output open.
class Interruzione_Ignorata : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { signal(SIGPIPE, SIG_IGN); }
};

TEST_P(Interruzione_Ignorata, UnSegnaleIgnoratoAllAvvioRestaIgnorato)
{
    const int ignorato = GetParam();
    Partita partita(ignorato);
    partita.Scrivi("2\n");
    ASSERT_TRUE(partita.Leggi_Fino_A(PROMPT_NOME_1)) << ::testing::PrintToString(partita.uscita());
    const std::string prima = partita.uscita();

    partita.Segnala(ignorato);
    partita.Segnala(SIGTERM);
    ASSERT_TRUE(partita.Leggi_Fino_Alla_Fine()) << ::testing::PrintToString(partita.uscita());
    const int stato = partita.Attendi_Fine();

    EXPECT_EQ(partita.uscita(), prima + "\033[1;m\n");
    ASSERT_TRUE(WIFSIGNALED(stato)) << "status " << stato;
    EXPECT_EQ(WTERMSIG(stato), SIGTERM);
}

std::string Nome_Ignorato(const ::testing::TestParamInfo<int>& info)
{
    static const char* const nomi[] = {"Sighup", "Sigquit", "Sigtstp"};
    return nomi[info.index];
}

INSTANTIATE_TEST_SUITE_P(Segnali, Interruzione_Ignorata,
                         ::testing::Values(SIGHUP, SIGQUIT, SIGTSTP), Nome_Ignorato);

// Ctrl-Z: the reset, then a stop; SIGCONT (fg) gives a name prompt its colour
// back and nothing else, and the read goes on where it was.
struct Sospensione_Caso {
    const char* nome;
    const char* tasti;    // what the players type before Ctrl-Z
    const char* prompt;   // the output Ctrl-Z interrupts
    const char* ripresa;  // written on SIGCONT
    const char* poi;      // typed after SIGCONT
    const char* seguito;  // the output that answers it
};

void PrintTo(const Sospensione_Caso& caso, std::ostream* os)
{
    *os << caso.nome;
}

class Sospensione : public ::testing::TestWithParam<Sospensione_Caso> {
protected:
    static void SetUpTestSuite() { signal(SIGPIPE, SIG_IGN); }
};

TEST_P(Sospensione, RipristinaIlColoreSiFermaERiprende)
{
    const Sospensione_Caso caso = GetParam();
    Partita partita;
    partita.Scrivi(caso.tasti);
    ASSERT_TRUE(partita.Leggi_Fino_A(caso.prompt)) << ::testing::PrintToString(partita.uscita());
    const std::string prima = partita.uscita();

    partita.Segnala(SIGTSTP);
    const int stato = partita.Attendi_Arresto();
    ASSERT_TRUE(WIFSTOPPED(stato)) << "status " << stato;
    EXPECT_EQ(WSTOPSIG(stato), SIGTSTP);
    ASSERT_TRUE(partita.Leggi_Fino_A("\033[1;m")) << ::testing::PrintToString(partita.uscita());
    EXPECT_EQ(partita.uscita(), prima + "\033[1;m");

    partita.Segnala(SIGCONT);
    partita.Scrivi(caso.poi);
    ASSERT_TRUE(partita.Leggi_Fino_A(caso.seguito)) << ::testing::PrintToString(partita.uscita());
    EXPECT_EQ(partita.uscita(), prima + "\033[1;m" + caso.ripresa + caso.seguito);

    // Still a game that ends at the end of its input, and a second Ctrl-Z works too.
    partita.Segnala(SIGTSTP);
    ASSERT_TRUE(WIFSTOPPED(partita.Attendi_Arresto()));
    partita.Segnala(SIGCONT);
    partita.Chiudi_Ingresso();
    ASSERT_TRUE(partita.Leggi_Fino_Alla_Fine()) << ::testing::PrintToString(partita.uscita());
    const int fine = partita.Attendi_Fine();
    ASSERT_TRUE(WIFEXITED(fine)) << "status " << fine;
    EXPECT_EQ(WEXITSTATUS(fine), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Segnali, Sospensione,
    ::testing::Values(Sospensione_Caso{"NumeroGiocatori", "", "(MIN: 2, MAX: 6): ", "", "2\n",
                                       "\n\nInserisci nome giocatore 1: \033[1;32m"},
                      Sospensione_Caso{"SecondoNome", "3 Zoe\n", PROMPT_NOME_2, "\033[1;31m",
                                       "Ugo\n", "\033[1;m\nInserisci nome giocatore 3: \033[1;33m"},
                      Sospensione_Caso{
                          "DopoINomi", "2\nAnna\nBruno\n", "Premere INVIO per iniziare il gioco...",
                          "", "\n",
                          "\n\n\033[1;32mAnna:\033[1;m Premi INVIO per lanciare i dadi..."}),
    [](const ::testing::TestParamInfo<Sospensione_Caso>& info) {
        return std::string(info.param.nome);
    });

// On a terminal the game can clear, fg paints the screen again at once, as a
// resize does: after the colour back, the clear and every byte written since
// the last clear (the first screen has none before it), before a key is
// typed; the key then goes to the same wait.
class Sospensione_Ridipinta : public ::testing::TestWithParam<Sospensione_Caso> {
protected:
    static void SetUpTestSuite() { signal(SIGPIPE, SIG_IGN); }
};

TEST_P(Sospensione_Ridipinta, FgRiscriveLoSchermoComEra)
{
    const std::string pulizia = "\033[H\033[2J\033[3J";  // xterm's clear, scrollback included
    const Sospensione_Caso caso = GetParam();
    Partita partita(0, nullptr, "TERM=xterm-256color");
    partita.Scrivi(caso.tasti);
    ASSERT_TRUE(partita.Leggi_Fino_A(caso.prompt)) << ::testing::PrintToString(partita.uscita());
    const std::string prima = partita.uscita();
    const std::size_t ultima = prima.rfind(pulizia);
    const std::string schermata =
        ultima == std::string::npos ? prima : prima.substr(ultima + pulizia.size());

    partita.Segnala(SIGTSTP);
    ASSERT_TRUE(WIFSTOPPED(partita.Attendi_Arresto()));
    ASSERT_TRUE(partita.Leggi_Fino_A("\033[1;m")) << ::testing::PrintToString(partita.uscita());
    partita.Segnala(SIGCONT);
    const std::string ridipinta = prima + "\033[1;m" + caso.ripresa + pulizia + schermata;
    ASSERT_TRUE(partita.Leggi_Fino_A(pulizia + schermata))
        << ::testing::PrintToString(partita.uscita());
    EXPECT_EQ(partita.uscita(), ridipinta);

    partita.Scrivi(caso.poi);
    ASSERT_TRUE(partita.Leggi_Fino_A(caso.seguito)) << ::testing::PrintToString(partita.uscita());
    EXPECT_EQ(partita.uscita().compare(0, ridipinta.size(), ridipinta), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Segnali, Sospensione_Ridipinta,
    ::testing::Values(Sospensione_Caso{"NumeroGiocatori", "", "(MIN: 2, MAX: 6): ", "", "2\n",
                                       "\n\nInserisci nome giocatore 1: \033[1;32m"},
                      Sospensione_Caso{"SecondoNome", "3 Zoe\n", PROMPT_NOME_2, "\033[1;31m",
                                       "Ugo\n", "\033[1;m\nInserisci nome giocatore 3: \033[1;33m"},
                      Sospensione_Caso{"Lancio", "2\nAnna\nBruno\n\n",
                                       "Premi INVIO per lanciare i dadi...", "", "\n",
                                       "\n\nPremere INVIO per spostare la pedina sul percorso..."}),
    [](const ::testing::TestParamInfo<Sospensione_Caso>& info) {
        return std::string(info.param.nome);
    });

// Without colour, by option, by NO_COLOR or by a terminal that shows none,
// Ctrl-Z, fg and Ctrl-C write no escape byte at all: the interrupt its line
// end alone.
struct Senza_Colore_Caso {
    const char* nome;
    const char* argomento;
    const char* variabile;
};

void PrintTo(const Senza_Colore_Caso& caso, std::ostream* os)
{
    *os << caso.nome;
}

class Senza_Colore : public ::testing::TestWithParam<Senza_Colore_Caso> {
protected:
    static void SetUpTestSuite() { signal(SIGPIPE, SIG_IGN); }
};

TEST_P(Senza_Colore, CtrlZECtrlCNonScrivonoSequenze)
{
    const Senza_Colore_Caso caso = GetParam();
    Partita partita(0, caso.argomento, caso.variabile);
    partita.Scrivi("3 Zoe\n");
    ASSERT_TRUE(partita.Leggi_Fino_A("Inserisci nome giocatore 2: "))
        << ::testing::PrintToString(partita.uscita());

    partita.Segnala(SIGTSTP);
    const int fermo = partita.Attendi_Arresto();
    ASSERT_TRUE(WIFSTOPPED(fermo)) << "status " << fermo;
    partita.Segnala(SIGCONT);
    partita.Scrivi("Ugo\n");
    ASSERT_TRUE(partita.Leggi_Fino_A("Inserisci nome giocatore 3: "))
        << ::testing::PrintToString(partita.uscita());

    partita.Segnala(SIGINT);
    ASSERT_TRUE(partita.Leggi_Fino_Alla_Fine()) << ::testing::PrintToString(partita.uscita());
    const int stato = partita.Attendi_Fine();
    ASSERT_TRUE(WIFSIGNALED(stato)) << "status " << stato;
    EXPECT_EQ(WTERMSIG(stato), SIGINT);
    EXPECT_TRUE(Finisce_Con(partita.uscita(), "Inserisci nome giocatore 3: \n"))
        << ::testing::PrintToString(partita.uscita());
    EXPECT_EQ(partita.uscita().find('\033'), std::string::npos)
        << ::testing::PrintToString(partita.uscita());
}

INSTANTIATE_TEST_SUITE_P(Segnali, Senza_Colore,
                         ::testing::Values(Senza_Colore_Caso{"Opzione", "--no-color", nullptr},
                                           Senza_Colore_Caso{"NoColor", nullptr, "NO_COLOR=1"},
                                           Senza_Colore_Caso{"Compatto", "--compact",
                                                             "NO_COLOR=sì"},
                                           Senza_Colore_Caso{"TermDumb", nullptr, "TERM=dumb"}),
                         [](const ::testing::TestParamInfo<Senza_Colore_Caso>& info) {
                             return std::string(info.param.nome);
                         });

}  // namespace
