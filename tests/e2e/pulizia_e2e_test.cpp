// How the built game clears the screen and sends its screens: the clear is
// the terminal's own bytes, the same the "clear" command writes, from a
// game that starts no process; and a screen reaches the terminal in one write
// when the game waits for the player.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "processo.h"
#include "testi.h"

namespace e2e {
namespace {

// What "clear" writes to a pipe with the environment `ambiente` (entries as
// in Opzioni::ambiente) over the test's own, less any TERMINFO.
std::string Uscita_Di_Clear(const std::vector<std::string>& ambiente)
{
    // env takes its unsets before its assignments.
    std::string togli = "env -u TERMINFO -u TERMINFO_DIRS";
    std::string metti;
    for (const std::string& voce : ambiente) {
        (voce.find('=') == std::string::npos ? togli += " -u " : metti += " ") += voce;
    }
    const std::string comando = togli + metti + " clear";
    FILE* tubo = popen(comando.c_str(), "r");
    if (tubo == nullptr) {
        ADD_FAILURE() << "popen: " << comando;
        return "";
    }
    std::string uscita;
    char blocco[256];
    std::size_t letti = 0;
    while ((letti = std::fread(blocco, 1, sizeof blocco, tubo)) > 0) {
        uscita.append(blocco, letti);
    }
    pclose(tubo);
    return uscita;
}

// An invalid count, its double wait, the clear, the title again, the end of
// input: the bytes between the two titles are the clear.
std::string Pulizia_Del_Gioco(const std::vector<std::string>& ambiente, bool colori = true)
{
    Opzioni opzioni;
    opzioni.ambiente = ambiente;
    const Esito esito = Esegui("x\n\n", opzioni);
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.errori, "");
    const std::string prima = TITOLO + RISPOSTA_NON_VALIDA;
    // Without colour the end of input resets none.
    const std::string dopo = TITOLO + (colori ? FINE_INPUT : "\n");
    const std::string& uscita = esito.uscita;
    if (uscita.size() < prima.size() + dopo.size() || uscita.compare(0, prima.size(), prima) != 0 ||
        uscita.compare(uscita.size() - dopo.size(), dopo.size(), dopo) != 0) {
        ADD_FAILURE() << "not the screens expected: " << ::testing::PrintToString(uscita);
        return "";
    }
    return uscita.substr(prima.size(), uscita.size() - prima.size() - dopo.size());
}

TEST(Pulizia, GliStessiByteDelComandoClear)
{
    const std::vector<std::vector<std::string>> terminali = {
        {"TERM=xterm", "TERMINFO"},
        {"TERM=xterm-256color", "TERMINFO"},
        {"TERM=screen", "TERMINFO"},
        {"TERM=tmux-256color", "TERMINFO"},
        {"TERM=linux", "TERMINFO"},
        {"TERM=vt100", "TERMINFO"},
        Ambiente_Segno(),
    };
    for (const std::vector<std::string>& ambiente : terminali) {
        const std::string attesa = Uscita_Di_Clear(ambiente);
        EXPECT_FALSE(attesa.empty()) << ambiente[0] << ": clear wrote nothing";
        EXPECT_EQ(Pulizia_Del_Gioco(ambiente), attesa) << ambiente[0];
    }
    EXPECT_EQ(Pulizia_Del_Gioco(Ambiente_Segno()), CLEAR);
    // With nothing that clears, nothing is written, and on a pipe nothing is said.
    // A terminal that shows no colour gets none; one with no description keeps it.
    EXPECT_EQ(Pulizia_Del_Gioco({"TERM=dumb", "TERMINFO"}, false), "");
    EXPECT_EQ(Pulizia_Del_Gioco({"TERM", "TERMINFO"}, false), "");
    EXPECT_EQ(Pulizia_Del_Gioco({"TERM=maronda-sconosciuto", "TERMINFO"}), "");
}

// Six players through a whole game with a fixed seed, to the menu's "2":
// ENTER at every wait, and blank lines to spare, which the menu skips.
std::string Partita_Intera()
{
    std::string tasti = "6\nAnna\nbruno\ncarla\nZoe\n3D\nAnn\n";
    tasti += std::string(180, '\n');
    return tasti + "2\n";
}

Opzioni Sotto(std::vector<std::string> davanti)
{
    Opzioni opzioni;
    opzioni.argomenti = {"--seed=3"};
    opzioni.davanti = std::move(davanti);
    // The leak check of an instrumented game runs in a task of its own.
    opzioni.ambiente = {"ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    opzioni.limite = std::chrono::seconds(300);
    return opzioni;
}

void Partita_Completa(const Esito& esito)
{
    EXPECT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.errori, "");
    EXPECT_NE(esito.uscita.find("OPERAZIONI POSSIBILI"), std::string::npos)
        << "the game never reached its menu";
}

std::string Leggi_File(const std::string& percorso)
{
    std::ifstream file(percorso);
    std::stringstream testo;
    testo << file.rdbuf();
    return testo.str();
}

std::string File_Temporaneo()
{
    char modello[] = "/tmp/maronda_strace_XXXXXX";
    const int fd = mkstemp(modello);
    EXPECT_GE(fd, 0);
    close(fd);
    return modello;
}

// How many calls of the log begin with one of `inizi` ("write(1,", say),
// behind the process number that strace puts first when it follows several.
int Conta(const std::string& registro, const std::vector<std::string>& inizi)
{
    std::istringstream righe(registro);
    std::string riga;
    int quante = 0;
    while (std::getline(righe, riga)) {
        const std::size_t cifre = riga.find_first_not_of("0123456789");
        const std::size_t chiamata =
            cifre != 0 && cifre != std::string::npos ? riga.find_first_not_of(' ', cifre) : 0;
        for (const std::string& inizio : inizi) {
            quante +=
                chiamata != std::string::npos && riga.compare(chiamata, inizio.size(), inizio) == 0
                    ? 1
                    : 0;
        }
    }
    return quante;
}

TEST(Processi, UnaPartitaInteraNonAvviaAltriProgrammi)
{
    const std::string registro = File_Temporaneo();
    const Esito esito =
        Esegui(Partita_Intera(),
               Sotto({MARONDA_STRACE, "-f", "-qq", "-o", registro, "-e", "trace=process"}));
    const std::string log = Leggi_File(registro);
    std::remove(registro.c_str());
    Partita_Completa(esito);
    EXPECT_EQ(Conta(log, {"execve("}), 1) << log;
    EXPECT_EQ(Conta(log, {"clone(", "clone3(", "fork(", "vfork("}), 0) << log;
}

TEST(Scritture, UnaPerOgniAttesaDelGiocatore)
{
    const std::string registro = File_Temporaneo();
    Opzioni opzioni = Sotto(
        {MARONDA_STRACE, "-qq", "-o", registro, "-e", "trace=read,write", "-e", "signal=none"});
    opzioni.a_righe = true;
    const Esito esito = Esegui(Partita_Intera(), opzioni);
    const std::string log = Leggi_File(registro);
    std::remove(registro.c_str());
    Partita_Completa(esito);
    const int letture = Conta(log, {"read(0,"});
    const int scritture = Conta(log, {"write(1,"});
    // Every line typed was a read of its own.
    EXPECT_GE(letture, 188);
    EXPECT_GT(scritture, 0);
    EXPECT_LE(scritture, letture + 1) << log.substr(0, 4000);
    // And the same bytes as a game given all its keys at once.
    EXPECT_EQ(esito.uscita, Esegui(Partita_Intera(), Sotto({})).uscita);
}

// The delays a description asks for in its clear are never slept off: the
// clear is its bytes alone, and the game makes no call that sleeps; the plain
// view looks no clear up.
TEST(Pulizia, IRitardiDellaDescrizioneNonSiAspettano)
{
    EXPECT_EQ(
        Pulizia_Del_Gioco({"TERM=maronda-lento", std::string("TERMINFO=") + MARONDA_TERMINFO}),
        CLEAR);
    const std::string registro = File_Temporaneo();
    Opzioni opzioni;
    // The leak check of an instrumented game cannot run under strace.
    opzioni.ambiente = {"TERM=maronda-lento", std::string("TERMINFO=") + MARONDA_TERMINFO,
                        "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    opzioni.davanti = {MARONDA_STRACE,
                       "-f",
                       "-qq",
                       "-o",
                       registro,
                       "-e",
                       "trace=nanosleep,clock_nanosleep,select,pselect6,poll,ppoll"};
    const Esito esito = Esegui("x\n\n", opzioni);
    const std::string log = Leggi_File(registro);
    std::remove(registro.c_str());
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(log, "");

    // The plain view clears nothing, and does not even read the description.
    opzioni.argomenti = {"--plain"};
    opzioni.davanti = {MARONDA_STRACE, "-f", "-qq", "-o", registro, "-e", "trace=open,openat"};
    EXPECT_EQ(Esegui("x\n\n", opzioni).stato, 0);
    const std::string aperti = Leggi_File(registro);
    std::remove(registro.c_str());
    EXPECT_NE(aperti.find("openat("), std::string::npos) << "strace saw nothing";
    EXPECT_EQ(aperti.find(MARONDA_TERMINFO), std::string::npos) << aperti;
}

}  // namespace
}  // namespace e2e
