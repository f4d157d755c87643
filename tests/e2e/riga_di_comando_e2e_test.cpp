// The built game's command line, its seeded dice, and its standard input
// when reading fails or ends on a terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "processo.h"
#include "supporto/processi.h"
#include "testi.h"
#include "turno/dadi.h"

namespace e2e {
namespace {

const std::string SUGGERIMENTO = "Usare 'maronda --help' per l'elenco delle opzioni.\n";

Esito Con_Argomenti(std::vector<std::string> argomenti, const std::string& tasti = "")
{
    Opzioni opzioni;
    opzioni.argomenti = std::move(argomenti);
    return Esegui(tasti, opzioni);
}

TEST(RigaDiComando, AiutoEVersioneSenzaPartita)
{
    for (const char* aiuto : {"--help", "-h", "--he"}) {
        const Esito esito = Con_Argomenti({aiuto});
        EXPECT_EQ(esito.stato, 0) << aiuto;
        EXPECT_EQ(esito.errori, "") << aiuto;
        EXPECT_EQ(esito.uscita.rfind("Uso: maronda [OPZIONE]...\n", 0), 0U) << aiuto;
        for (const char* riga :
             {"\n  -s, --seed=N ", "\n  -h, --help ", "\n  -V, --version ", "\n  -f, --fast ",
              "'?' e INVIO a un'attesa mostrano il percorso e le regole", "104 colonne",
              "man 6 maronda\n"}) {
            EXPECT_NE(esito.uscita.find(riga), std::string::npos) << aiuto << ": " << riga;
        }
        EXPECT_EQ(esito.uscita.find("MARONDA"), std::string::npos) << aiuto;
    }
    for (const char* versione : {"--version", "-V"}) {
        const Esito esito = Con_Argomenti({versione});
        EXPECT_EQ(esito.stato, 0);
        EXPECT_EQ(esito.errori, "");
        EXPECT_EQ(esito.uscita.rfind("maronda " MARONDA_VERSIONE "\nCopyright (c) 2026 ", 0), 0U)
            << esito.uscita;
        EXPECT_NE(esito.uscita.find("Licenza MIT"), std::string::npos);
    }
}

TEST(RigaDiComando, UnErroreDUsoNonGiocaEdEsceConDue)
{
    struct Caso {
        std::vector<std::string> argomenti;
        std::string errore;
    };
    const Caso casi[] = {
        {{"--bogus"}, "opzione non valida: '--bogus'"},
        {{"-x"}, "opzione non valida: '-x'"},
        {{"-hx"}, "opzione non valida: '-x'"},
        {{"--help=1"}, "l'opzione '--help' non accetta valori"},
        {{"--seed"}, "l'opzione '--seed' richiede un valore"},
        {{"-s"}, "l'opzione '-s' richiede un valore"},
        {{"--seed="}, "seme non valido: '' (da 0 a 18446744073709551615)"},
        {{"--seed=abc"}, "seme non valido: 'abc' (da 0 a 18446744073709551615)"},
        {{"-s", "-1"}, "seme non valido: '-1' (da 0 a 18446744073709551615)"},
        {{"-s+1"}, "seme non valido: '+1' (da 0 a 18446744073709551615)"},
        {{"--seed= 1"}, "seme non valido: ' 1' (da 0 a 18446744073709551615)"},
        {{"--seed=1.0"}, "seme non valido: '1.0' (da 0 a 18446744073709551615)"},
        {{"--seed=18446744073709551616"},
         "seme non valido: '18446744073709551616' (da 0 a 18446744073709551615)"},
        {{"--seed=99999999999999999999"},
         "seme non valido: '99999999999999999999' (da 0 a 18446744073709551615)"},
        {{"--background"}, "l'opzione '--background' richiede un valore"},
        {{"--background=Light"}, "sfondo non valido: 'Light' (light o dark)"},
        {{"--background=chiaro"}, "sfondo non valido: 'chiaro' (light o dark)"},
        {{"gioca"}, "argomento inatteso: 'gioca'"},
        {{"-s", "1", "2"}, "argomento inatteso: '2'"},
        {{"--", "--help"}, "argomento inatteso: '--help'"},
    };
    for (const Caso& caso : casi) {
        const Esito esito = Con_Argomenti(caso.argomenti, "2\nAnna\nBea\n\n");
        EXPECT_EQ(esito.stato, 2) << caso.argomenti[0];
        EXPECT_EQ(esito.uscita, "") << caso.argomenti[0];
        EXPECT_EQ(esito.errori, "maronda: " + caso.errore + "\n" + SUGGERIMENTO)
            << caso.argomenti[0];
    }
}

TEST(RigaDiComando, UnSemeBenFormatoGioca)
{
    for (const std::vector<std::string>& argomenti : std::vector<std::vector<std::string>>{
             {"--seed=18446744073709551615"}, {"-s", "0"}, {"-s007"}, {"--se", "1"}, {"--"}, {}}) {
        const Esito esito = Con_Argomenti(argomenti);
        EXPECT_EQ(esito.stato, 0);
        EXPECT_EQ(esito.errori, "");
        EXPECT_EQ(esito.uscita, TITOLO + FINE_INPUT);
    }
}

// The dice that the game showed, roll by roll, checked against `dadi`: the
// first face above the total, the total, the second face below it.
void Controlla_Dadi(const std::string& uscita, std::mt19937_64 generatore, int lanci_minimi)
{
    std::size_t inizio = 0;
    int lanci = 0;
    for (std::size_t totale = uscita.find(TOTALE); totale != std::string::npos;
         totale = uscita.find(TOTALE, totale + 1), ++lanci) {
        const int primo = Dado_Da(generatore);
        const int secondo = Dado_Da(generatore);
        const std::string sopra = Faccia(primo);
        const std::string sotto = std::to_string(primo + secondo) + "\n" + Faccia(secondo);
        ASSERT_GE(totale, inizio + sopra.size());
        ASSERT_EQ(uscita.substr(totale - sopra.size(), sopra.size()), sopra) << "roll " << lanci;
        ASSERT_EQ(uscita.substr(totale + TOTALE.size(), sotto.size()), sotto) << "roll " << lanci;
        inizio = totale;
    }
    EXPECT_GE(lanci, lanci_minimi);
}

TEST(RigaDiComando, IlSemeDaLaStessaPartitaEUnaNuovaPartitaProsegueIlGeneratore)
{
    // A whole game of two, then a new one from the menu that plays a while.
    const std::string prima = "2\nAnna\nBea\n\n" + std::string(3000, '\n');
    const std::string seconda = "1\n2\nCarla\nDino\n\n" + std::string(40, '\n');
    const std::string tasti = prima + seconda;
    const Esito uno = Con_Argomenti({"--seed=2026"}, tasti);
    const Esito due = Con_Argomenti({"--seed", "2026"}, tasti);
    EXPECT_EQ(uno.stato, 0);
    EXPECT_EQ(uno.uscita, due.uscita);
    // The C library's generator is never asked.
    EXPECT_TRUE(uno.semi.empty());
    EXPECT_TRUE(uno.valori_rand.empty());
    const std::size_t nuova = uno.uscita.find(SCELTE + CLEAR + TITOLO);
    ASSERT_NE(nuova, std::string::npos) << "no second game";
    Controlla_Dadi(uno.uscita, std::mt19937_64(2026), 20);
    // The second game did roll.
    EXPECT_NE(uno.uscita.find(TOTALE, nuova), std::string::npos);
    EXPECT_NE(Con_Argomenti({"--seed=2027"}, tasti).uscita, uno.uscita);
}

// The game with standard input that cannot be read: it ends as at the end of
// input, says why on standard error and fails.
TEST(IngressoFallito, FinisceComeAllaFineDellIngressoEdEsceConUno)
{
    enum class Ingresso { chiuso, cartella, terminale_non_bloccante };
    struct Caso {
        const char* nome;
        Ingresso ingresso;
        const char* errore;
    };
    const Caso casi[] = {
        {"standard input closed", Ingresso::chiuso, "Bad file descriptor"},
        {"a directory", Ingresso::cartella, "Is a directory"},
        {"an empty non-blocking terminal", Ingresso::terminale_non_bloccante,
         "Resource temporarily unavailable"},
    };
    for (const Caso& caso : casi) {
        int uscita[2];
        int errori[2];
        ASSERT_EQ(pipe2(uscita, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(errori, O_CLOEXEC), 0);
        int master = -1;
        int slave = -1;
        if (caso.ingresso == Ingresso::terminale_non_bloccante) {
            ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        }
        const pid_t figlio = fork();
        if (figlio == 0) {
            dup2(uscita[1], STDOUT_FILENO);
            dup2(errori[1], STDERR_FILENO);
            if (caso.ingresso == Ingresso::chiuso) {
                close(STDIN_FILENO);
            } else if (caso.ingresso == Ingresso::cartella) {
                dup2(open("/", O_RDONLY | O_DIRECTORY), STDIN_FILENO);
            } else {
                dup2(slave, STDIN_FILENO);
                fcntl(STDIN_FILENO, F_SETFL, O_NONBLOCK);
            }
            execl(MARONDA_BINARIO, MARONDA_BINARIO, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(uscita[1]);
        close(errori[1]);
        std::string scritto[2];
        const int da_leggere[2] = {uscita[0], errori[0]};
        for (int i = 0; i < 2; ++i) {
            char blocco[4096];
            pollfd attesa{da_leggere[i], POLLIN, 0};
            ssize_t letti = 0;
            while (poll(&attesa, 1, 20000) > 0 && (letti = read(da_leggere[i], blocco, 4096)) > 0) {
                scritto[i].append(blocco, static_cast<std::size_t>(letti));
            }
            close(da_leggere[i]);
        }
        const int stato = processi::Attendi_Uscita(figlio);
        if (master >= 0) {
            close(master);
            close(slave);
        }
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 1) << caso.nome << ": " << stato;
        EXPECT_EQ(scritto[0], TITOLO + FINE_INPUT) << caso.nome;
        EXPECT_EQ(scritto[1], std::string("maronda: impossibile leggere dall'ingresso standard: ") +
                                  caso.errore + "\n")
            << caso.nome;
    }
}

// A player at a terminal: each step waits for `atteso` on the screen, then
// types `tasti`. What the game wrote, and how it ended, or -1 when it was
// still waiting for a key ten seconds after the last one.
struct Passo {
    std::string atteso;
    std::string tasti;
};

struct Sessione {
    std::string schermo;
    int stato = -1;
};

Sessione Al_Terminale(const std::vector<Passo>& passi)
{
    int master = -1;
    const pid_t figlio = forkpty(&master, nullptr, nullptr, nullptr);
    if (figlio == 0) {
        execl(MARONDA_BINARIO, MARONDA_BINARIO, static_cast<char*>(nullptr));
        _exit(127);
    }
    Sessione sessione;
    if (figlio < 0) {
        ADD_FAILURE() << "forkpty: " << errno;
        return sessione;
    }
    std::size_t passo = 0;
    std::size_t cercato_da = 0;
    bool in_attesa = false;
    for (;;) {
        pollfd attesa{master, POLLIN, 0};
        if (poll(&attesa, 1, 10000) <= 0) {
            in_attesa = true;  // still waiting for a key
            break;
        }
        char blocco[4096];
        const ssize_t letti = read(master, blocco, sizeof blocco);
        if (letti <= 0) {
            if (letti < 0 && errno == EINTR) {
                continue;
            }
            break;  // the game has gone
        }
        sessione.schermo.append(blocco, static_cast<std::size_t>(letti));
        while (passo < passi.size()) {
            const std::size_t trovato = sessione.schermo.find(passi[passo].atteso, cercato_da);
            if (trovato == std::string::npos) {
                break;
            }
            cercato_da = trovato + passi[passo].atteso.size();
            // One write per key, as typed: a Ctrl-D ends the read of what precedes it.
            for (const char tasto : passi[passo].tasti) {
                EXPECT_EQ(write(master, &tasto, 1), 1);
            }
            ++passo;
        }
    }
    if (in_attesa) {
        kill(figlio, SIGKILL);
    }
    // The end of the output comes before the game is reaped: wait for it.
    const int stato = processi::Attendi_Uscita(figlio);
    close(master);
    if (in_attesa || stato < 0) {
        return sessione;
    }
    sessione.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
    return sessione;
}

// On a terminal a Ctrl-D ends one read, and the next would wait again: the
// game takes the first end of input as final.
TEST(FineIngresso, UnCtrlDDopoUnaParolaIncompletaBasta)
{
    const char ctrl_d = 4;
    // "bo", then Ctrl-D twice: the first ends the word, the second the input.
    const Sessione nome = Al_Terminale(
        {{"(MIN: 2, MAX: 6): ", "2\n"}, {Chiedi_Nome(1), std::string("bo") + ctrl_d + ctrl_d}});
    EXPECT_EQ(nome.stato, 0) << nome.schermo;
    const std::string fine = Chiedi_Nome(2) + RESET + "\r\n";
    ASSERT_GE(nome.schermo.size(), fine.size());
    EXPECT_EQ(nome.schermo.substr(nome.schermo.size() - fine.size()), fine);
    EXPECT_NE(nome.schermo.find("bo"), std::string::npos);

    // At a wait: "ab", then Ctrl-D twice ends the wait and the game.
    const Sessione attesa = Al_Terminale({{"(MIN: 2, MAX: 6): ", "2\nAnna\nBea\n\n"},
                                          {LANCIA, std::string("ab") + ctrl_d + ctrl_d}});
    EXPECT_EQ(attesa.stato, 0) << attesa.schermo;
    const std::string dopo =
        "Premere INVIO per spostare la pedina sul percorso..." + RESET + "\r\n";
    ASSERT_GE(attesa.schermo.size(), dopo.size());
    EXPECT_EQ(attesa.schermo.substr(attesa.schermo.size() - dopo.size()), dopo);
}

}  // namespace
}  // namespace e2e
