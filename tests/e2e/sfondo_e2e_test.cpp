// The built game on a light background and on a dark one: told by the
// option, by COLORFGBG, or by a terminal (a pty of the test's own) that
// answers the colour query white, black, or not at all.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include "partita_sei.h"
#include "processo.h"
#include "supporto/contrasto.h"

namespace e2e {
namespace {

const std::string TERM_256 = "TERM=maronda-256";

// The bytes of the whole "\033[...m" at `i`, 0 for none.
std::size_t Sequenza_A(const std::string& testo, std::size_t i)
{
    if (testo.compare(i, 2, "\033[") != 0) {
        return 0;
    }
    const std::size_t fine = testo.find_first_not_of("0123456789;", i + 2);
    return fine != std::string::npos && testo[fine] == 'm' ? fine + 1 - i : 0;
}

// Forty bytes around byte `i`, ESC shown as '~'.
std::string Vicino(const std::string& testo, std::size_t i)
{
    std::string vicino = testo.substr(i < 20 ? 0 : i - 20, 40);
    for (char& c : vicino) {
        c = c == '\033' ? '~' : c;
    }
    return vicino;
}

// `chiaro` is `scuro` with its colours swapped: the same bytes but for each
// colour sequence, and each sequence of `scuro` always for the same one of
// `chiaro`, different ones for different ones. Which for which; empty where
// the texts part otherwise.
std::map<std::string, std::string> Scambio(const std::string& scuro, const std::string& chiaro)
{
    std::map<std::string, std::string> scambio;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < scuro.size() && j < chiaro.size()) {
        const std::size_t a = Sequenza_A(scuro, i);
        const std::size_t b = Sequenza_A(chiaro, j);
        if ((a == 0) != (b == 0) || (a == 0 && scuro[i] != chiaro[j])) {
            ADD_FAILURE() << "the texts part at byte " << i << ": " << Vicino(scuro, i) << " | "
                          << Vicino(chiaro, j);
            return {};
        }
        if (a == 0) {
            ++i;
            ++j;
            continue;
        }
        const auto [voce, nuova] = scambio.emplace(scuro.substr(i, a), chiaro.substr(j, b));
        if (!nuova && voce->second != chiaro.substr(j, b)) {
            ADD_FAILURE() << voce->first.substr(1) << " stands for two colours";
            return {};
        }
        i += a;
        j += b;
    }
    EXPECT_EQ(i, scuro.size());
    EXPECT_EQ(j, chiaro.size());
    std::set<std::string> chiare;
    for (const auto& [da, a] : scambio) {
        EXPECT_TRUE(chiare.insert(a).second) << a.substr(1) << " stands for two colours";
    }
    return scambio;
}

enum class Atteso { scuro, chiaro_256, chiaro_8 };

// The colours of `chiaro` against those of the same game on a dark background.
void Controlla_Colori(const std::string& scuro, const std::string& chiaro, Atteso atteso,
                      const std::string& nome)
{
    if (atteso == Atteso::scuro) {
        EXPECT_EQ(chiaro, scuro) << nome;
        return;
    }
    const std::map<std::string, std::string> scambio = Scambio(scuro, chiaro);
    // The six players' colours (white also the legend's heading and the
    // winner's line), and the reset.
    EXPECT_EQ(scambio.size(), 7U) << nome;
    for (const auto& [da, a] : scambio) {
        if (da == "\033[1;m") {
            EXPECT_EQ(a, da) << nome << ": the reset stays";
            continue;
        }
        const std::optional<double> contrasto = supporto::Contrasto_Su_Bianco(a);
        ASSERT_TRUE(contrasto.has_value()) << nome << ": " << a.substr(1);
        if (atteso == Atteso::chiaro_256) {
            EXPECT_GE(*contrasto, 4.5) << nome << ": " << da.substr(1) << " -> " << a.substr(1);
        } else {
            // Eight colours: the normal ones, blue for yellow, the text's own for white.
            const std::map<std::string, std::string> otto = {
                {"\033[1;31m", "\033[31m"}, {"\033[1;32m", "\033[32m"},
                {"\033[1;33m", "\033[34m"}, {"\033[1;35m", "\033[35m"},
                {"\033[1;36m", "\033[36m"}, {"\033[1;37m", "\033[1;39m"}};
            EXPECT_EQ(otto.count(da), 1U) << nome << ": " << da.substr(1);
            EXPECT_EQ(a, otto.count(da) == 1 ? otto.at(da) : "") << nome << ": " << da.substr(1);
        }
        // Darker than the colour it stands for.
        EXPECT_GT(*contrasto, *supporto::Contrasto_Su_Bianco(da)) << nome << ": " << a.substr(1);
    }
}

TEST(Sfondo, LOpzionePoiColorfgbgDiconoLoSfondo)
{
    struct Caso {
        const char* nome;
        std::vector<std::string> argomenti;
        std::vector<std::string> ambiente;
        std::vector<std::string> argomenti_scuri;  // the same game on a dark background
        Atteso atteso;
    };
    const Caso casi[] = {
        {"light, 256 colours", {"--background=light"}, {TERM_256}, {}, Atteso::chiaro_256},
        {"light, 8 colours", {"--background=light"}, {}, {}, Atteso::chiaro_8},
        {"COLORFGBG light", {}, {TERM_256, "COLORFGBG=0;15"}, {}, Atteso::chiaro_256},
        {"COLORFGBG with a middle field", {}, {"COLORFGBG=0;default;7"}, {}, Atteso::chiaro_8},
        {"COLORFGBG dark", {}, {TERM_256, "COLORFGBG=15;0"}, {}, Atteso::scuro},
        {"COLORFGBG unknown", {}, {"COLORFGBG=default;default"}, {}, Atteso::scuro},
        {"dark", {"--background=dark"}, {TERM_256}, {}, Atteso::scuro},
        {"the option wins over COLORFGBG",
         {"--background=dark"},
         {TERM_256, "COLORFGBG=0;15"},
         {},
         Atteso::scuro},
        {"compact, light", {"-c", "--background=light"}, {TERM_256}, {"-c"}, Atteso::chiaro_256},
        {"fast, light", {"-f", "--background=light"}, {}, {"-f"}, Atteso::chiaro_8},
        {"no colour: nothing to swap",
         {"--no-color", "--background=light"},
         {TERM_256},
         {"--no-color"},
         Atteso::scuro},
        {"plain: nothing to swap",
         {"--plain", "--background=light"},
         {TERM_256},
         {"--plain"},
         Atteso::scuro},
    };
    std::map<std::vector<std::string>, std::string> scuri;
    for (const Caso& caso : casi) {
        std::string& scuro = scuri[caso.argomenti_scuri];
        if (scuro.empty()) {
            scuro = Partita_Sei(caso.argomenti_scuri, {}).uscita;
        }
        Controlla_Colori(scuro, Partita_Sei(caso.argomenti, caso.ambiente).uscita, caso.atteso,
                         caso.nome);
    }
}

// ---------------------------------------------------------------------------
// In a terminal that answers.

const std::string DOMANDA = "\033]11;?\033\\\033[c";
const std::string DA1 = "\033[?64;1;2;6;22c";

struct Sessione {
    std::vector<std::string> argomenti;
    std::vector<std::string> ambiente;
    // What the terminal holds before the game starts: keys the player typed
    // early, the terminal's answers (as if they came at once), more keys.
    std::string prima;
    std::string risposte;
    std::string dopo;
    bool ingresso_da_tubo = false;  // the keys from a pipe, not the terminal
};

struct In_Terminale {
    std::string uscita;
    std::string errori;
    int stato = -1;
};

// The game in a pty of 110x90 with no echo and no output processing (the
// bytes as the game writes them). Once the title is on the screen, a few
// ENTERs (fast turns) and then Ctrl-D end the game.
In_Terminale Nel_Terminale(const Sessione& sessione)
{
    In_Terminale esito;
    int padrone = -1;
    int servo = -1;
    winsize dimensioni{90, 110, 0, 0};
    if (openpty(&padrone, &servo, nullptr, nullptr, &dimensioni) != 0) {
        ADD_FAILURE() << "openpty";
        return esito;
    }
    termios modi{};
    tcgetattr(servo, &modi);
    modi.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    modi.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(servo, TCSANOW, &modi);
    const std::string tasti_iniziali =
        sessione.prima + (sessione.ingresso_da_tubo ? "" : sessione.risposte) + sessione.dopo;
    int tubo[2] = {-1, -1};
    if (sessione.ingresso_da_tubo) {
        EXPECT_EQ(pipe(tubo), 0);
        // Answers on the terminal, keys on the pipe.
        EXPECT_EQ(write(padrone, sessione.risposte.data(), sessione.risposte.size()),
                  static_cast<ssize_t>(sessione.risposte.size()));
        EXPECT_EQ(write(tubo[1], tasti_iniziali.data(), tasti_iniziali.size()),
                  static_cast<ssize_t>(tasti_iniziali.size()));
    } else {
        // In the terminal before the game is: nothing races its wait.
        EXPECT_EQ(write(padrone, tasti_iniziali.data(), tasti_iniziali.size()),
                  static_cast<ssize_t>(tasti_iniziali.size()));
    }
    int errori[2];
    EXPECT_EQ(pipe(errori), 0);
    std::vector<std::string> ambiente = Ambiente_Segno();
    ambiente.push_back("LANG=C.UTF-8");
    ambiente.push_back("PATH=/usr/bin:/bin");
    for (const char* passa : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* valore = getenv(passa)) {
            ambiente.push_back(std::string(passa) + "=" + valore);
        }
    }
    for (const std::string& voce : sessione.ambiente) {
        // In place of an entry of the same name.
        const std::string nome = voce.substr(0, voce.find('=') + 1);
        for (std::string& c : ambiente) {
            if (c.rfind(nome, 0) == 0) {
                c.clear();
            }
        }
        ambiente.push_back(voce);
    }
    std::vector<std::string> argomenti = {MARONDA_BINARIO, "--seed=5", "--fast"};
    argomenti.insert(argomenti.end(), sessione.argomenti.begin(), sessione.argomenti.end());
    std::vector<char*> argv;
    for (std::string& a : argomenti) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& voce : ambiente) {
        if (!voce.empty()) {
            envp.push_back(voce.data());
        }
    }
    envp.push_back(nullptr);
    const pid_t figlio = fork();
    if (figlio == 0) {
        close(padrone);
        close(errori[0]);
        login_tty(servo);
        dup2(errori[1], STDERR_FILENO);
        if (sessione.ingresso_da_tubo) {
            close(tubo[1]);
            dup2(tubo[0], STDIN_FILENO);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(servo);
    close(errori[1]);
    if (sessione.ingresso_da_tubo) {
        close(tubo[0]);
    }
    bool seguito = false;
    for (bool aperto = true; aperto;) {
        if (!seguito && esito.uscita.find("MARONDA") != std::string::npos) {
            seguito = true;
            // Ctrl-D ends a terminal's input; a pipe's ends when it is closed.
            const std::string resto =
                std::string(8, '\n') + (sessione.ingresso_da_tubo ? "" : "\x04");
            const int verso = sessione.ingresso_da_tubo ? tubo[1] : padrone;
            EXPECT_EQ(write(verso, resto.data(), resto.size()), static_cast<ssize_t>(resto.size()));
            if (sessione.ingresso_da_tubo) {
                close(tubo[1]);  // the pipe's end is the input's
            }
        }
        pollfd attesa{padrone, POLLIN, 0};
        // A bound for a game gone astray, not a measure of it.
        if (poll(&attesa, 1, 60000) <= 0) {
            ADD_FAILURE() << "the game wrote nothing for a minute";
            kill(figlio, SIGKILL);
            break;
        }
        char blocco[4096];
        const ssize_t letti = read(padrone, blocco, sizeof blocco);
        if (letti > 0) {
            esito.uscita.append(blocco, static_cast<std::size_t>(letti));
        } else {
            aperto = false;  // EIO: the game has closed the terminal
        }
    }
    char blocco[4096];
    for (ssize_t letti; (letti = read(errori[0], blocco, sizeof blocco)) > 0;) {
        esito.errori.append(blocco, static_cast<std::size_t>(letti));
    }
    close(errori[0]);
    close(padrone);
    int stato = 0;
    waitpid(figlio, &stato, 0);
    esito.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
    return esito;
}

TEST(Sfondo, IlTerminaleChiestoUnaVoltaRispondeBiancoNeroONiente)
{
    const std::string bianco_st = "\033]11;rgb:ffff/ffff/ffff\033\\" + DA1;
    const std::string bianco_bel = "\033]11;rgb:ff/fa/f0\a" + DA1;
    const std::string nero = "\033]11;rgb:0000/0000/0000\033\\" + DA1;
    std::string nomi;
    for (const std::string& nome : NOMI_SEI) {
        nomi += nome + "\n";
    }
    struct Caso {
        const char* nome;
        Sessione sessione;
        bool chiesto;
        std::vector<std::string> come;  // the options of the same game, unasked
    };
    const Caso casi[] = {
        {"white, ST", {{}, {TERM_256}, "6\n", bianco_st, nomi}, true, {"--background=light"}},
        {"white, BEL, 8 colours",
         {{}, {}, "6\nzoe\n", bianco_bel, nomi.substr(4)},
         true,
         {"--background=light"}},
        {"black", {{}, {TERM_256}, "6\n", nero, nomi}, true, {"--background=dark"}},
        {"no colour query known: DA1 alone",
         {{}, {TERM_256}, "6\n", DA1, nomi},
         true,
         {"--background=dark"}},
        {"silent: the wait runs out",
         {{}, {TERM_256}, "6\n" + nomi, "", ""},
         true,
         {"--background=dark"}},
        {"compact, white",
         {{"-c"}, {TERM_256}, "6\n", bianco_st, nomi},
         true,
         {"-c", "--background=light"}},
        {"COLORFGBG is not asked again",
         {{}, {TERM_256, "COLORFGBG=0;15"}, "6\n" + nomi, "", ""},
         false,
         {"--background=light"}},
        {"nor the option",
         {{"--background=dark"}, {TERM_256}, "6\n" + nomi, "", ""},
         false,
         {"--background=dark"}},
        {"no colour, no question",
         {{"--no-color"}, {TERM_256}, "6\n" + nomi, "", ""},
         false,
         {"--no-color", "--background=dark"}},
        {"plain, no question",
         {{"--plain"}, {TERM_256}, "6\n" + nomi, "", ""},
         false,
         {"--plain", "--background=dark"}},
        {"keys from a pipe: no question",
         {{}, {TERM_256}, "6\n" + nomi, bianco_st, "", true},
         false,
         {"--background=dark"}},
    };
    std::map<std::vector<std::string>, In_Terminale> non_chiesti;
    for (const Caso& caso : casi) {
        // The same game told its background by the option, where nothing is asked.
        Sessione come;
        come.argomenti = caso.come;
        come.ambiente = caso.sessione.ambiente;
        come.prima = "6\n" + nomi;
        std::vector<std::string> chiave = come.argomenti;
        chiave.insert(chiave.end(), come.ambiente.begin(), come.ambiente.end());
        In_Terminale& atteso = non_chiesti[chiave];
        if (atteso.stato == -1) {
            atteso = Nel_Terminale(come);
            EXPECT_EQ(atteso.uscita.find("\033]11;"), std::string::npos) << caso.nome;
            EXPECT_EQ(atteso.stato, 0) << caso.nome;
        }
        In_Terminale esito = Nel_Terminale(caso.sessione);
        EXPECT_EQ(esito.stato, 0) << caso.nome;
        EXPECT_EQ(esito.errori, "") << caso.nome;
        // Asked once, before anything else; then every byte as the game
        // would write them told the background, the keys typed meanwhile
        // included and the answers never taken as keys.
        const bool chiesto = esito.uscita.rfind(DOMANDA, 0) == 0;
        EXPECT_EQ(chiesto, caso.chiesto) << caso.nome;
        if (chiesto) {
            esito.uscita.erase(0, DOMANDA.size());
        }
        EXPECT_EQ(esito.uscita.find("\033]11;"), std::string::npos) << caso.nome;
        EXPECT_EQ(esito.uscita, atteso.uscita) << caso.nome;
    }
    // The keys went through: each name prompt once, and turns were played.
    const std::string& bianco = non_chiesti[{"--background=light", TERM_256}].uscita;
    EXPECT_NE(bianco.find("Inserisci nome giocatore 6: "), std::string::npos);
    EXPECT_NE(bianco.find("\033[1;38;5;"), std::string::npos);
    EXPECT_NE(bianco.find("Premi INVIO per lanciare i dadi"), std::string::npos);
}

}  // namespace
}  // namespace e2e
