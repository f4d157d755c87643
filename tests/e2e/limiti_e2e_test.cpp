// What the built game does at the edges of the player's world: memory that
// stays small whatever the input, and a word when the terminal is too narrow
// for the board.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "processo.h"
#include "testi.h"

namespace e2e {
namespace {

// What an uninstrumented game may hold, whatever it reads.
constexpr long MEMORIA_MASSIMA_KB = 8 * 1024;

// A long input made on the fly, so that the test does not hold it either.
struct Ingresso_Lungo {
    std::string prima;
    char byte;
    std::size_t quanti;
    std::string dopo;

    std::size_t lunghezza() const { return prima.size() + quanti + dopo.size(); }
    char operator[](std::size_t i) const
    {
        if (i < prima.size()) {
            return prima[i];
        }
        i -= prima.size();
        return i < quanti ? byte : dopo[i - quanti];
    }
};

long Picco_Kb(pid_t processo)
{
    std::ifstream stato("/proc/" + std::to_string(processo) + "/status");
    std::string voce;
    while (stato >> voce) {
        if (voce == "VmHWM:") {
            long kb = -1;
            stato >> kb;
            return kb;
        }
    }
    return -1;
}

// The game's peak resident memory once it has read the whole input and
// written `segno`, which it writes only after the last byte. Its input stays
// open until then, so the game is still there to be measured.
long Memoria_Dopo(const Ingresso_Lungo& ingresso, const std::string& segno)
{
    int tasti[2];
    int schermo[2];
    if (pipe2(tasti, O_CLOEXEC) != 0 || pipe2(schermo, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe2: " << errno;
        return -1;
    }
    const std::vector<std::string> ambiente = Ambiente_Segno();
    const pid_t figlio = fork();
    if (figlio == 0) {
        dup2(tasti[0], STDIN_FILENO);
        dup2(schermo[1], STDOUT_FILENO);
        char* argv[] = {const_cast<char*>(MARONDA_BINARIO), nullptr};
        char* envp[] = {const_cast<char*>(ambiente[0].c_str()),
                        const_cast<char*>(ambiente[1].c_str()), nullptr};
        execve(MARONDA_BINARIO, argv, envp);
        _exit(127);
    }
    close(tasti[0]);
    close(schermo[1]);
    fcntl(tasti[1], F_SETFL, O_NONBLOCK);

    std::size_t inviati = 0;
    std::string uscita;
    long picco = -1;
    char blocco[1 << 16];
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (picco < 0 && std::chrono::steady_clock::now() < scadenza) {
        const bool da_inviare = inviati < ingresso.lunghezza();
        pollfd attesi[2] = {{schermo[0], POLLIN, 0}, {da_inviare ? tasti[1] : -1, POLLOUT, 0}};
        if (poll(attesi, 2, 1000) < 0) {
            continue;
        }
        if (attesi[1].revents != 0) {
            std::size_t n = 0;
            for (; n < sizeof blocco && inviati + n < ingresso.lunghezza(); ++n) {
                blocco[n] = ingresso[inviati + n];
            }
            const ssize_t scritti = write(tasti[1], blocco, n);
            if (scritti > 0) {
                inviati += static_cast<std::size_t>(scritti);
            }
        }
        if (attesi[0].revents != 0) {
            const ssize_t letti = read(schermo[0], blocco, sizeof blocco);
            if (letti <= 0) {
                break;
            }
            uscita.append(blocco, static_cast<std::size_t>(letti));
            if (inviati == ingresso.lunghezza() && uscita.find(segno) != std::string::npos) {
                picco = Picco_Kb(figlio);
            }
        }
    }
    close(tasti[1]);
    while (read(schermo[0], blocco, sizeof blocco) > 0) {
    }
    close(schermo[0]);
    int stato = 0;
    waitpid(figlio, &stato, 0);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << uscita.substr(0, 200);
    EXPECT_GT(picco, 0) << "never saw: " << segno;
    return picco;
}

TEST(Memoria, NonSegueLaLunghezzaDellInput)
{
    constexpr std::size_t MB = 1 << 20;
    const long base = Memoria_Dopo({"", 0, 0, ""}, "(MIN: 2, MAX: 6): ");
    struct Caso {
        const char* nome;
        Ingresso_Lungo ingresso;
        std::string segno;
    };
    const Caso casi[] = {
        {"100 MB word as the count", {"", 'x', 100 * MB, "\n"}, RISPOSTA_NON_VALIDA},
        {"100 MB word as a name", {"2\n", 'x', 100 * MB, "\n"}, "Nome non valido"},
        {"200 MB of NUL bytes", {"", '\0', 200 * MB, "\n"}, RISPOSTA_NON_VALIDA},
        {"100 MB line at a wait", {"9\n", 'x', 100 * MB, "\n"}, CLEAR + TITOLO},
    };
    for (const Caso& caso : casi) {
        const long picco = Memoria_Dopo(caso.ingresso, caso.segno);
        // An instrumented build starts far bigger; there it may only not grow.
        EXPECT_LE(picco, MARONDA_SANITIZZATO ? base + MEMORIA_MASSIMA_KB : MEMORIA_MASSIMA_KB)
            << caso.nome << " (with no input: " << base << " KB)";
    }
}

struct Terminale {
    std::string schermo;  // what the game wrote to its terminal
    std::string errori;   // its standard error
    int stato = -1;
};

// The game on a pseudo-terminal of `colonne` by `righe` described by `term`
// (TERM unset for nullptr), with `argomenti`, its standard error on a pipe;
// Ctrl-D at the first question ends it, or at the first roll of a game
// resumed by answering `ripresa` to the question about an interrupted one
// (kept in `cartella_stato`, an XDG_STATE_HOME; none for an empty text).
Terminale Su_Terminale(unsigned short colonne, unsigned short righe,
                       const std::vector<std::string>& argomenti = {}, const char* term = "xterm",
                       const std::string& cartella_stato = "", const std::string& ripresa = "")
{
    int errori[2];
    if (pipe(errori) != 0) {
        ADD_FAILURE() << "pipe: " << errno;
        return {};
    }
    winsize dimensioni{};
    dimensioni.ws_row = righe;
    dimensioni.ws_col = colonne;
    std::vector<char*> argv = {const_cast<char*>(MARONDA_BINARIO)};
    for (const std::string& argomento : argomenti) {
        argv.push_back(const_cast<char*>(argomento.c_str()));
    }
    argv.push_back(nullptr);
    int master = -1;
    const pid_t figlio = forkpty(&master, nullptr, nullptr, &dimensioni);
    if (figlio == 0) {
        dup2(errori[1], STDERR_FILENO);
        close(errori[0]);
        close(errori[1]);
        unsetenv("TERMINFO");
        unsetenv("TERMINFO_DIRS");
        if (!cartella_stato.empty()) {
            setenv("XDG_STATE_HOME", cartella_stato.c_str(), 1);
        }
        if (term != nullptr) {
            setenv("TERM", term, 1);
        } else {
            unsetenv("TERM");
        }
        execv(MARONDA_BINARIO, argv.data());
        _exit(127);
    }
    close(errori[1]);
    Terminale terminale;
    if (figlio < 0) {
        ADD_FAILURE() << "forkpty: " << errno;
        close(errori[0]);
        return terminale;
    }
    char blocco[4096];
    bool fine_mandata = false;
    bool risposto = false;
    for (;;) {
        const ssize_t letti = read(master, blocco, sizeof blocco);
        if (letti <= 0) {
            if (letti < 0 && errno == EINTR) {
                continue;
            }
            break;  // EIO: the game has gone and the terminal closed
        }
        terminale.schermo.append(blocco, static_cast<std::size_t>(letti));
        if (!risposto && terminale.schermo.find("(s/n): ") != std::string::npos) {
            const std::string riga = ripresa + "\n";
            EXPECT_EQ(write(master, riga.data(), riga.size()), static_cast<ssize_t>(riga.size()));
            risposto = true;
        }
        if (!fine_mandata && (terminale.schermo.find("(MIN: 2, MAX: 6): ") != std::string::npos ||
                              terminale.schermo.find("lanciare i dadi...") != std::string::npos)) {
            const char ctrl_d = 4;
            EXPECT_EQ(write(master, &ctrl_d, 1), 1);
            fine_mandata = true;
        }
    }
    ssize_t letti = 0;
    while ((letti = read(errori[0], blocco, sizeof blocco)) > 0) {
        terminale.errori.append(blocco, static_cast<std::size_t>(letti));
    }
    close(errori[0]);
    close(master);
    int stato = 0;
    waitpid(figlio, &stato, 0);
    terminale.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
    return terminale;
}

std::string Avviso(int colonne, int righe, int ha_colonne, int ha_righe, const char* rimedio)
{
    return "maronda: il percorso richiede " + std::to_string(colonne) + " colonne e " +
           std::to_string(righe) + " righe, ma il terminale ne ha " + std::to_string(ha_colonne) +
           " e " + std::to_string(ha_righe) + ": allargare la finestra o usare " + rimedio + ".\n";
}

// Each limit one column and one row on either side, for the full board, the
// compact one and the plain text, which has no size. With no view option a
// window too small for the full board but not for the compact one gets the
// compact board, and no warning.
TEST(TerminalePiccolo, UnaRigaSuglErroriSoloSeMancanoColonneORighe)
{
    enum class Avviso_Per { nessuno, completo, compatto };
    struct Caso {
        unsigned short colonne;
        unsigned short righe;
        std::vector<std::string> argomenti;
        Avviso_Per avviso;
    };
    const std::vector<std::string> pieno;
    const std::vector<std::string> intero = {"--full"};
    const std::vector<std::string> compatto = {"--compact"};
    const std::vector<std::string> testo = {"--plain"};
    const Caso casi[] = {
        {104, 88, pieno, Avviso_Per::nessuno},
        {105, 89, pieno, Avviso_Per::nessuno},
        {103, 88, pieno, Avviso_Per::nessuno},
        {104, 87, pieno, Avviso_Per::nessuno},
        {80, 24, pieno, Avviso_Per::nessuno},
        {79, 24, pieno, Avviso_Per::completo},
        {80, 23, pieno, Avviso_Per::completo},
        {104, 88, intero, Avviso_Per::nessuno},
        {103, 88, intero, Avviso_Per::completo},
        {104, 87, intero, Avviso_Per::completo},
        {103, 87, intero, Avviso_Per::completo},
        {80, 24, intero, Avviso_Per::completo},
        {80, 24, compatto, Avviso_Per::nessuno},
        {81, 25, compatto, Avviso_Per::nessuno},
        {79, 24, compatto, Avviso_Per::compatto},
        {80, 23, compatto, Avviso_Per::compatto},
        {79, 23, compatto, Avviso_Per::compatto},
        {40, 10, testo, Avviso_Per::nessuno},
        {80, 24, {"-c", "--no-color"}, Avviso_Per::nessuno},
        {79, 24, {"-c", "--no-color"}, Avviso_Per::compatto},
        {103, 88, {"--no-color"}, Avviso_Per::nessuno},
        {103, 88, {"--full", "--no-color"}, Avviso_Per::completo},
        {80, 24, {"--compact", "--full"}, Avviso_Per::completo},
        {79, 23, {"--compact", "--plain"}, Avviso_Per::nessuno},
    };
    const std::string largo = Su_Terminale(110, 90).schermo;
    EXPECT_NE(largo.find("MARONDA"), std::string::npos);
    const std::string stretto = Su_Terminale(110, 90, compatto).schermo;
    EXPECT_NE(stretto, largo);
    for (const Caso& caso : casi) {
        const Terminale terminale = Su_Terminale(caso.colonne, caso.righe, caso.argomenti);
        std::string nome = std::to_string(caso.colonne) + "x" + std::to_string(caso.righe);
        for (const std::string& argomento : caso.argomenti) {
            nome += " " + argomento;
        }
        const std::string atteso = caso.avviso == Avviso_Per::compatto
                                       ? Avviso(80, 24, caso.colonne, caso.righe, "--plain")
                                   : caso.avviso == Avviso_Per::completo
                                       ? Avviso(104, 88, caso.colonne, caso.righe, "--compact")
                                       : "";
        EXPECT_EQ(terminale.errori, atteso) << nome;
        EXPECT_EQ(terminale.stato, 0) << nome;
        if (caso.argomenti.empty()) {
            // The full board's title where it fits or where nothing fits, the
            // compact board's in between; the line about it follows the first
            // clear, which this title never reaches.
            const bool da_compatto =
                caso.colonne >= 80 && caso.righe >= 24 && (caso.colonne < 104 || caso.righe < 88);
            EXPECT_EQ(terminale.schermo, da_compatto ? stretto : largo) << nome;
        }
    }
    // A terminal that does not tell its size, and standard output on a pipe:
    // nothing to say.
    EXPECT_EQ(Su_Terminale(0, 0).errori, "");
    EXPECT_EQ(Su_Terminale(80, 0).errori, "");
    EXPECT_EQ(Esegui("").errori, "");
}

// The size warning names the view in use. Where an interrupted game is asked
// about, it waits for the answer: a game resumed compact on a terminal too
// small for it is warned about 80x24 alone, a new one about 104x88; a resumed
// full board in a window made for the compact one gets it, and its line.
TEST(TerminalePiccolo, LAvvisoDopoLaDomandaNominaLaVistaScelta)
{
    const auto salvataggio = [](const char* forma) {
        return std::string("maronda-partita 3\nvista forma=") + forma +
               " colori=1 veloce=0\ngiocatori 2\nturno 2\nprossimo 1\n"
               "giocatore verde 8 0 0 0 0 anna\ngiocatore rosso 0 0 0 0 0 bruno\ndadi "
               "nessuno\nfine\n";
    };
    const struct {
        const char* forma;
        unsigned short colonne;
        unsigned short righe;
        const char* risposta;
        std::string errori;
    } casi[] = {
        {"compatto", 70, 20, "s", Avviso(80, 24, 70, 20, "--plain")},
        {"compatto", 70, 20, "n", Avviso(104, 88, 70, 20, "--compact")},
        {"completo", 70, 20, "s", Avviso(104, 88, 70, 20, "--compact")},
        {"completo", 90, 30, "s",
         "maronda: terminale di 90x30: percorso compatto (--full per quello intero).\n"},
        {"completo", 90, 30, "n", ""},  // said at the first clear, after the set-up
    };
    for (const auto& caso : casi) {
        const std::string nome =
            std::string(caso.forma) + " " + std::to_string(caso.colonne) + " " + caso.risposta;
        char modello[] = "/tmp/maronda_stato_XXXXXX";
        const std::filesystem::path cartella = mkdtemp(modello);
        std::filesystem::create_directory(cartella / "maronda");
        std::ofstream(cartella / "maronda" / "partita") << salvataggio(caso.forma);
        const Terminale terminale =
            Su_Terminale(caso.colonne, caso.righe, {}, "xterm", cartella.string(), caso.risposta);
        EXPECT_EQ(terminale.errori, caso.errori) << nome;
        EXPECT_EQ(terminale.stato, 0) << nome;
        EXPECT_NE(terminale.schermo.find("anna, bruno, turno 2"), std::string::npos) << nome;
        std::filesystem::remove_all(cartella);
    }
}

// A terminal without a description that clears the screen: one line on
// standard error, after the size line when there is one, and the screens
// follow one another with nothing between them.
TEST(TerminaleSenzaPulizia, UnaRigaSuglErrori)
{
    const std::string riga_dimensioni =
        "maronda: il percorso richiede 104 colonne e 88 righe, ma il terminale ne ha 80 e 90: "
        "allargare la finestra o usare --compact.\n";
    const auto riga = [](const std::string& valore) {
        return "maronda: il terminale non sa cancellare lo schermo (TERM=" + valore +
               "): le schermate si accoderanno.\n";
    };
    struct Caso {
        const char* term;
        unsigned short colonne;
        std::vector<std::string> argomenti;
        std::string errori;
    };
    const Caso casi[] = {
        {"dumb", 110, {}, riga("dumb")},
        {nullptr, 110, {}, riga("non impostato")},
        {"maronda-sconosciuto", 110, {}, riga("maronda-sconosciuto")},
        {"dumb", 80, {"--full"}, riga_dimensioni + riga("dumb")},
        {"dumb", 80, {}, riga("dumb")},  // the compact board, which fits
    };
    const Terminale riferimento = Su_Terminale(110, 90);
    for (const Caso& caso : casi) {
        const Terminale terminale = Su_Terminale(caso.colonne, 90, caso.argomenti, caso.term);
        const std::string nome = caso.term != nullptr ? caso.term : "(unset)";
        EXPECT_EQ(terminale.errori, caso.errori) << nome;
        EXPECT_EQ(terminale.stato, 0) << nome;
        EXPECT_NE(terminale.schermo.find("MARONDA"), std::string::npos) << nome;
    }
    EXPECT_EQ(riferimento.errori, "");
    // On a pipe the same terminals say nothing.
    for (const char* term : {"TERM=dumb", "TERM", "TERM=maronda-sconosciuto"}) {
        Opzioni opzioni;
        opzioni.ambiente = {term};
        EXPECT_EQ(Esegui("", opzioni).errori, "") << term;
    }
}

// Whether `testo` is lines of text only: no byte below 0x20 but the line
// end, and no DEL.
bool Solo_Testo(const std::string& testo)
{
    for (const char c : testo) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

// Values from outside that a message repeats reach the terminal escaped: a
// TERM, a folder of XDG_STATE_HOME and a command line made to drive it.
TEST(ValoriEsterni, NessunByteDiControlloSuglErrori)
{
    const std::string ostile =
        "foo\033]0;PWNED\a\033[2J\x9b\xc2\x9b"
        "2J";
    const std::string mostrato = "foo\\x1b]0;PWNED\\x07\\x1b[2J\\x9b\\xc2\\x9b2J";

    // TERM, on a terminal, where the game says it cannot clear.
    const Terminale terminale = Su_Terminale(110, 90, {}, ostile.c_str());
    EXPECT_TRUE(Solo_Testo(terminale.errori)) << ::testing::PrintToString(terminale.errori);
    EXPECT_NE(terminale.errori.find("(TERM=" + mostrato + ")"), std::string::npos)
        << terminale.errori;
    // A huge TERM is cut, not echoed whole.
    const std::string enorme = std::string(100000, 'A');
    const std::string errori_enorme = Su_Terminale(110, 90, {}, enorme.c_str()).errori;
    EXPECT_NE(errori_enorme.find("(TERM=" + std::string(200, 'A') + "…)"), std::string::npos);
    EXPECT_LT(errori_enorme.size(), 400u);

    // The command line: a seed's value, an option's name, an operand.
    for (const std::vector<std::string>& argomenti : {std::vector<std::string>{"--seed=" + ostile},
                                                      {"-s", ostile},
                                                      {"--" + ostile},
                                                      {"--compact" + ostile + "=1"},
                                                      {"--compact", ostile}}) {
        Opzioni opzioni;
        opzioni.argomenti = argomenti;
        const Esito esito = Esegui("", opzioni);
        EXPECT_EQ(esito.stato, 2) << argomenti[0];
        EXPECT_TRUE(Solo_Testo(esito.errori)) << ::testing::PrintToString(esito.errori);
        EXPECT_NE(esito.errori.find("\\x1b"), std::string::npos) << esito.errori;
    }

    // A state folder with the same bytes in its name, and a broken save in
    // it: --resume says why it cannot take it up, and a game without it
    // says where it moved it.
    char modello[] = "/tmp/maronda_ostile_XXXXXX";
    ASSERT_NE(mkdtemp(modello), nullptr);
    const std::string base = std::string(modello) + "/" + ostile;
    ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((base + "/maronda").c_str(), 0700), 0);
    std::ofstream(base + "/maronda/partita") << "non una partita\n";
    for (const std::vector<std::string>& argomenti :
         {std::vector<std::string>{"--resume"}, std::vector<std::string>{}}) {
        Opzioni opzioni;
        opzioni.argomenti = argomenti;
        opzioni.ambiente = {"XDG_STATE_HOME=" + base};
        const Esito esito = Esegui("", opzioni);
        EXPECT_TRUE(Solo_Testo(esito.errori)) << ::testing::PrintToString(esito.errori);
        EXPECT_NE(esito.errori.find(std::string(modello) + "/" + mostrato + "/maronda/partita"),
                  std::string::npos)
            << esito.errori;
    }
    std::filesystem::remove_all(modello);
}

// The game with standard output that cannot be written, and an input that
// never runs dry (as from `yes`): it must stop, say why and fail.
TEST(UscitaFallita, FermaIlGiocoConUnaRigaSuglErroriEStatoUno)
{
    char file_tasti[] = "/tmp/maronda_tasti_XXXXXX";
    const int tasti = mkstemp(file_tasti);
    ASSERT_GE(tasti, 0);
    std::string sempre_si;
    for (int i = 0; i < 200000; ++i) {
        sempre_si += "y\n";
    }
    ASSERT_EQ(write(tasti, sempre_si.data(), sempre_si.size()),
              static_cast<ssize_t>(sempre_si.size()));
    unlink(file_tasti);

    enum class Uscita { chiusa, piena, tubo_chiuso };
    struct Caso {
        const char* nome;
        Uscita uscita;
        const char* errore;
    };
    const Caso casi[] = {
        {"standard output closed", Uscita::chiusa, "Bad file descriptor"},
        {"/dev/full", Uscita::piena, "No space left on device"},
        {"closed pipe, SIGPIPE ignored", Uscita::tubo_chiuso, "Broken pipe"},
    };
    for (const Caso& caso : casi) {
        lseek(tasti, 0, SEEK_SET);
        int errori[2];
        int tubo[2];
        ASSERT_EQ(pipe2(errori, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(tubo, O_CLOEXEC), 0);
        close(tubo[0]);  // nobody reads the game's output
        const pid_t figlio = fork();
        if (figlio == 0) {
            dup2(tasti, STDIN_FILENO);
            dup2(errori[1], STDERR_FILENO);
            if (caso.uscita == Uscita::chiusa) {
                close(STDOUT_FILENO);
            } else if (caso.uscita == Uscita::piena) {
                const int piena = open("/dev/full", O_WRONLY);
                dup2(piena, STDOUT_FILENO);
            } else {
                signal(SIGPIPE, SIG_IGN);  // kept across exec
                dup2(tubo[1], STDOUT_FILENO);
            }
            execl(MARONDA_BINARIO, MARONDA_BINARIO, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(errori[1]);
        close(tubo[1]);
        std::string scritto;
        char blocco[4096];
        pollfd attesa{errori[0], POLLIN, 0};
        bool finito = false;
        // A game that plays on blind never closes its standard error.
        while (!finito && poll(&attesa, 1, 30000) > 0) {
            const ssize_t letti = read(errori[0], blocco, sizeof blocco);
            finito = letti <= 0;
            if (letti > 0) {
                scritto.append(blocco, static_cast<std::size_t>(letti));
            }
        }
        close(errori[0]);
        int stato = 0;
        if (!finito) {
            kill(figlio, SIGKILL);
            waitpid(figlio, &stato, 0);
            ADD_FAILURE() << caso.nome << ": the game played on";
            continue;
        }
        waitpid(figlio, &stato, 0);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 1) << caso.nome << ": " << stato;
        EXPECT_EQ(scritto, std::string("maronda: impossibile scrivere sull'uscita standard: ") +
                               caso.errore + "\n")
            << caso.nome;
    }
    close(tasti);
}

}  // namespace
}  // namespace e2e
