// How fast the board is drawn, next to writing the same bytes in one go, into
// memory and into a file; how long a whole six-player game takes in-process;
// and what a player pays: the built game, a process on a scripted input,
// next to cat of the bytes it writes. The closing lines give the ratios of
// the medians; the counters say how many writes and flushes a board and a
// screen take, which no noise of the machine changes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <map>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "Maronda.h"
#include "giocatore.h"
#include "schermo/percorso.h"
#include "schermo/vista.h"
#include "supporto/schermo_scartato.h"
#include "terminale/console.h"
#include "terminale/filtro.h"
#include "terminale/ingresso.h"
#include "terminale/sfondo.h"
#include "terminale/uscita.h"
#include "turno/dadi.h"

namespace {

// An in-memory stream buffer, large enough for a board, rewound before
// every drawing. It counts the writes and the flushes it receives.
class Memoria : public std::streambuf {
public:
    std::int64_t pezzi = 0;
    std::int64_t flush = 0;

    Memoria() : spazio_(1 << 20) { riavvolgi(); }
    void riavvolgi() { setp(spazio_.data(), spazio_.data() + spazio_.size()); }
    std::string contenuto() const { return std::string(pbase(), pptr()); }

protected:
    std::streamsize xsputn(const char* testo, std::streamsize n) override
    {
        ++pezzi;
        if (n > epptr() - pptr()) {
            Troppo_Piccola();
        }
        std::memcpy(pptr(), testo, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    int_type overflow(int_type) override { Troppo_Piccola(); }
    int sync() override
    {
        ++flush;
        return 0;
    }

private:
    [[noreturn]] static void Troppo_Piccola()
    {
        std::fputs("the memory stream is too small for a board\n", stderr);
        std::abort();
    }

    std::vector<char> spazio_;
};

// Six records as the set-up leaves them, the first `numero` with names and
// squares: pairs, single pawns, special squares, the start and the finish.
struct Tavolo {
    giocatore g[MAX_GIOCATORI];
    int numero;

    explicit Tavolo(int n) : numero(n)
    {
        static const char* const nomi[] = {"Anna", "bruno", "carla", "Zoe", "3D", "Ann"};
        static const int caselle[3][MAX_GIOCATORI] = {
            {1, 17, 17, 88, 0, 0},    // four players
            {10, 30, 52, 52, 71, 0},  // five
            {6, 19, 39, 39, 64, 90},  // six
        };
        for (int i = 0; i < MAX_GIOCATORI; ++i) {
            g[i].colore = TABELLA_COLORI[i].nome;
            if (i < n) {
                g[i].nome = nomi[i];
                g[i].posizione = caselle[n - 4][i];
            }
        }
    }
};

std::string Tavola_Disegnata(int numero)
{
    Memoria memoria;
    std::ostream uscita(&memoria);
    std::istream nessun_ingresso(nullptr);
    Console console{nessun_ingresso, uscita, [] {}};
    const Tavolo tavolo(numero);
    Genera_Percorso(console, tavolo.g, tavolo.numero);
    return memoria.contenuto();
}

// Per board: how many writes reached the stream and how many flushes.
void Conta(benchmark::State& stato, const Memoria& memoria)
{
    stato.counters["pezzi"] =
        benchmark::Counter(static_cast<double>(memoria.pezzi), benchmark::Counter::kAvgIterations);
    stato.counters["flush"] =
        benchmark::Counter(static_cast<double>(memoria.flush), benchmark::Counter::kAvgIterations);
}

// The board as a game draws it: the legend and the colours prepared once,
// when the game starts.
void Disegna_Percorso(benchmark::State& stato)
{
    const Tavolo tavolo(static_cast<int>(stato.range(0)));
    const Percorso_Partita percorso = Prepara_Percorso(tavolo.g, tavolo.numero);
    Memoria memoria;
    std::ostream uscita(&memoria);
    std::istream nessun_ingresso(nullptr);
    Console console{nessun_ingresso, uscita, [] {}};
    for (auto _ : stato) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        memoria.riavvolgi();
        Genera_Percorso(console, tavolo.g, tavolo.numero, percorso);
        benchmark::ClobberMemory();
    }
    Conta(stato, memoria);
    stato.SetBytesProcessed(static_cast<std::int64_t>(stato.iterations()) *
                            static_cast<std::int64_t>(Tavola_Disegnata(tavolo.numero).size()));
}

// The same bytes as Disegna_Percorso, prepared beforehand, in one write.
void Scrivi_Byte_Pronti(benchmark::State& stato)
{
    const std::string byte = Tavola_Disegnata(static_cast<int>(stato.range(0)));
    Memoria memoria;
    std::ostream uscita(&memoria);
    for (auto _ : stato) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        memoria.riavvolgi();
        uscita.write(byte.data(), static_cast<std::streamsize>(byte.size()));
        benchmark::ClobberMemory();
    }
    Conta(stato, memoria);
    stato.SetBytesProcessed(static_cast<std::int64_t>(stato.iterations()) *
                            static_cast<std::int64_t>(byte.size()));
}

BENCHMARK(Disegna_Percorso)->DenseRange(4, 6);
BENCHMARK(Scrivi_Byte_Pronti)->DenseRange(4, 6);

// A scratch file, removed when the benchmark ends.
class File_Di_Prova {
public:
    File_Di_Prova()
    {
        char modello[] = "/tmp/maronda_bench_XXXXXX";
        fd_ = mkstemp(modello);
        if (fd_ < 0) {
            std::perror("mkstemp");
            std::abort();
        }
        percorso_ = modello;
    }
    ~File_Di_Prova()
    {
        close(fd_);
        unlink(percorso_.c_str());
    }
    File_Di_Prova(const File_Di_Prova&) = delete;
    File_Di_Prova& operator=(const File_Di_Prova&) = delete;

    int fd() const { return fd_; }
    const std::string& percorso() const { return percorso_; }

private:
    int fd_;
    std::string percorso_;
};

// The board as a game sends it to its terminal: drawn through the game's own
// output buffer into a file, and flushed, one board after another at the
// file's start.
void Percorso_Su_File(benchmark::State& stato)
{
    const Tavolo tavolo(static_cast<int>(stato.range(0)));
    const Percorso_Partita percorso = Prepara_Percorso(tavolo.g, tavolo.numero);
    const File_Di_Prova file;
    Uscita_Descrittore schermo(file.fd());
    std::ostream uscita(&schermo);
    std::istream nessun_ingresso(nullptr);
    Console console{nessun_ingresso, uscita, [] {}};
    for (auto _ : stato) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        lseek(file.fd(), 0, SEEK_SET);
        Genera_Percorso(console, tavolo.g, tavolo.numero, percorso);
        Scarica(uscita);
    }
    stato.SetBytesProcessed(static_cast<std::int64_t>(stato.iterations()) *
                            static_cast<std::int64_t>(Tavola_Disegnata(tavolo.numero).size()));
}

// The same bytes as Percorso_Su_File, prepared beforehand, in one write.
void Una_Write_Su_File(benchmark::State& stato)
{
    const std::string byte = Tavola_Disegnata(static_cast<int>(stato.range(0)));
    const File_Di_Prova file;
    for (auto _ : stato) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        lseek(file.fd(), 0, SEEK_SET);
        if (write(file.fd(), byte.data(), byte.size()) != static_cast<ssize_t>(byte.size())) {
            stato.SkipWithError("the write to the file failed");
            break;
        }
    }
    stato.SetBytesProcessed(static_cast<std::int64_t>(stato.iterations()) *
                            static_cast<std::int64_t>(byte.size()));
}

BENCHMARK(Percorso_Su_File)->DenseRange(4, 6);
BENCHMARK(Una_Write_Su_File)->DenseRange(4, 6);

const char* const DOMANDA_MENU = "Inserire una risposta: ";

// The set-up's answers, then ENTER for every wait and "2" (leave) once the
// menu asks. A game that never reaches the menu meets the end of input.
class Tastiera : public std::streambuf {
public:
    static constexpr std::int64_t MAX_TASTI = 1000000;
    bool ha_risposto_al_menu = false;

    Tastiera(const finto::Schermo_Scartato& schermo, std::string impostazione)
        : schermo_(schermo), impostazione_(std::move(impostazione))
    {
        setg(impostazione_.data(), impostazione_.data(),
             impostazione_.data() + impostazione_.size());
    }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (++tasti_ > MAX_TASTI) {
            return traits_type::eof();
        }
        if (schermo_.termina_con(DOMANDA_MENU)) {
            ha_risposto_al_menu = true;
            setg(esci_, esci_, esci_ + 2);
        } else {
            setg(invio_, invio_, invio_ + 1);
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    const finto::Schermo_Scartato& schermo_;
    std::string impostazione_;
    std::int64_t tasti_ = 0;
    char invio_[1] = {'\n'};
    char esci_[2] = {'2', '\n'};
};

// The discarding screen, counting the flushes it receives.
class Schermo_Contato : public finto::Schermo_Scartato {
public:
    std::int64_t flush = 0;

protected:
    int sync() override
    {
        ++flush;
        return 0;
    }
};

// One whole game of six, from the count question to the menu's "2"; every
// iteration plays the same game.
void Partita_Sei_Giocatori(benchmark::State& stato)
{
    std::int64_t lanci = 0;
    std::int64_t schermate = 0;
    std::int64_t byte = 0;
    std::int64_t flush = 0;
    for (auto _ : stato) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        stato.PauseTiming();
        Schermo_Contato schermo;
        Tastiera tastiera(schermo, "6 Anna bruno carla Zoe 3D Ann\n\n");
        std::istream ingresso(&tastiera);
        std::ostream uscita(&schermo);
        std::mt19937 generatore(20240);
        lanci = 0;
        schermate = 0;
        Console console{ingresso, uscita, [&schermate] { ++schermate; }};
        Dadi dadi{[] {},
                  [&generatore, &lanci] {
                      ++lanci;
                      return static_cast<int>(generatore() % 6) + 1;
                  }};
        stato.ResumeTiming();
        benchmark::DoNotOptimize(Gioca(console, dadi));
        byte = static_cast<std::int64_t>(schermo.scritti());
        flush = schermo.flush;
        if (!tastiera.ha_risposto_al_menu) {
            stato.SkipWithError("the game never reached the end-of-game menu");
            break;
        }
    }
    stato.counters["dadi"] = static_cast<double>(lanci);
    stato.counters["schermate"] = static_cast<double>(schermate);
    stato.counters["byte"] = static_cast<double>(byte);
    stato.counters["flush_per_schermata"] =
        schermate > 0 ? static_cast<double>(flush) / static_cast<double>(schermate) : 0.0;
}

BENCHMARK(Partita_Sei_Giocatori)->Unit(benchmark::kMillisecond);

// The set-up's answers for one game of six.
const char* const IMPOSTAZIONE = "6\nAnna\nbruno\ncarla\nZoe\n3D\nAnn\n\n";

// Keys for a run of games: ENTER at every wait; at the menu "1" and the
// set-up again while games remain, then "2".
class Tastiera_Partite : public std::streambuf {
public:
    Tastiera_Partite(const finto::Schermo_Scartato& schermo, int partite)
        : schermo_(schermo), restanti_(partite), testo_(IMPOSTAZIONE)
    {
        Metti(testo_);
    }
    bool finite() const { return restanti_ == 0; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (schermo_.termina_con(DOMANDA_MENU)) {
            --restanti_;
            testo_ = restanti_ > 0 ? std::string("1\n") + IMPOSTAZIONE : "2\n";
        } else {
            testo_ = "\n";
        }
        Metti(testo_);
        return traits_type::to_int_type(*gptr());
    }

private:
    void Metti(std::string& testo)
    {
        setg(testo.data(), testo.data(), testo.data() + testo.size());
    }

    const finto::Schermo_Scartato& schermo_;
    int restanti_;
    std::string testo_;
};

// The views a player can ask for, by name.
struct Vista_Chiesta {
    const char* nome;
    Aspetto aspetto;
};

const Vista_Chiesta VISTE[] = {
    {"predefinita", {Aspetto::Forma::completo, true, false}},
    {"no-color", {Aspetto::Forma::completo, false, false}},
    {"no-color_inversa", {Aspetto::Forma::completo, false, true}},
    {"compact", {Aspetto::Forma::compatto, true, false}},
    {"compact_no-color", {Aspetto::Forma::compatto, false, false}},
    {"plain", {Aspetto::Forma::testo, false, false}},
    {"background=light", {Aspetto::Forma::completo, true, false, Tavolozza::chiara_256}},
    {"compact_background=light", {Aspetto::Forma::compatto, true, false, Tavolozza::chiara_256}},
};

constexpr int PARTITE_PER_VISTA = 200;

// 200 games of six in one process, one after another from one seed, shown
// in a view through the same reshaping of the output the game puts in front
// of the terminal. Every view plays the very same games.
void Partite_Per_Vista(benchmark::State& stato, const Aspetto aspetto)
{
    std::int64_t byte = 0;
    for (auto _ : stato) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        stato.PauseTiming();
        finto::Schermo_Scartato schermo;
        Tastiera_Partite tastiera(schermo, PARTITE_PER_VISTA);
        const Regole_Filtro regole = Regole_Di(aspetto);
        const bool filtrata =
            regole.togli_colori || regole.larghezza > 0 || regole.tavolozza != Tavolozza::scura;
        Uscita_Filtrata filtro(schermo, regole);
        // The compact view starts a line where the player's ENTER was read.
        Tasti_Osservati osservati(tastiera, [&filtro] { filtro.inizio_riga(); });
        const bool compatta = aspetto.forma == Aspetto::Forma::compatto;
        std::istream ingresso(compatta ? static_cast<std::streambuf*>(&osservati) : &tastiera);
        std::ostream uscita(filtrata ? static_cast<std::streambuf*>(&filtro) : &schermo);
        // The clear as the game writes it: past the reshaping, after what it holds.
        Console console{ingresso, uscita, [&uscita, &filtro, filtrata] {
                            const char pulizia[] = "\033[H\033[2J\033[3J";
                            if (filtrata) {
                                filtro.libera().sputn(pulizia, sizeof pulizia - 1);
                            } else {
                                uscita << pulizia;
                            }
                        }};
        if (aspetto.forma == Aspetto::Forma::testo) {
            console.pulisci = [] {};
        }
        if (filtrata) {
            console.diretta = [&filtro] { return &filtro.libera(); };
        }
        std::mt19937 generatore(20240);
        Dadi dadi{[] {}, [&generatore] { return static_cast<int>(generatore() % 6) + 1; }};
        ::Memoria memoria;  // the game's, not the memory stream above
        memoria.vista = Vista_Di(aspetto);
        stato.ResumeTiming();
        benchmark::DoNotOptimize(Gioca(console, dadi, memoria));
        byte = static_cast<std::int64_t>(schermo.scritti());
        if (!tastiera.finite()) {
            stato.SkipWithError("the games never reached their last menu");
            break;
        }
    }
    stato.counters["byte"] = static_cast<double>(byte);
}

// Registered by hand: one case per view.
const bool VISTE_REGISTRATE = [] {
    for (const Vista_Chiesta& vista : VISTE) {
        benchmark::RegisterBenchmark((std::string("Partite_Per_Vista/") + vista.nome).c_str(),
                                     Partite_Per_Vista, vista.aspetto)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// A whole six-player game as the player gets it: the built game with a fixed
// seed, its keys from a file (ENTER at every wait, blank lines to spare,
// which the menu skips, and "2"), the real clear of an xterm, its output to a
// pipe; and cat of the very bytes it writes, the same way.
struct Processi {
    File_Di_Prova tasti;
    File_Di_Prova schermate;
    std::vector<std::string> ambiente{"TERM=xterm-256color", "PATH=/usr/bin:/bin"};

    Processi()
    {
        const std::string testo =
            "6\nAnna\nbruno\ncarla\nZoe\n3D\nAnn\n" + std::string(180, '\n') + "2\n";
        if (write(tasti.fd(), testo.data(), testo.size()) != static_cast<ssize_t>(testo.size())) {
            std::perror("write");
            std::abort();
        }
    }
};

Processi& Processi_Di_Prova()
{
    static Processi processi;
    return processi;
}

const std::vector<std::string>& Comando_Gioco()
{
    static const std::vector<std::string> comando{MARONDA_ESEGUIBILE, "--seed=3"};
    return comando;
}

// Runs `comando` to its end, standard input from the file `ingresso` and
// standard output to `uscita` (a file), or to a pipe read and thrown away
// when `uscita` is -1. False if it did not end with status 0.
bool Esegui_Processo(const std::vector<std::string>& comando, const std::string& ingresso,
                     int uscita = -1)
{
    int tubo[2] = {-1, -1};
    if (uscita < 0 && pipe2(tubo, O_CLOEXEC) != 0) {
        return false;
    }
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, STDIN_FILENO, ingresso.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&azioni, uscita < 0 ? tubo[1] : uscita, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& parola : comando) {
        argv.push_back(const_cast<char*>(parola.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& voce : Processi_Di_Prova().ambiente) {
        envp.push_back(const_cast<char*>(voce.c_str()));
    }
    envp.push_back(nullptr);
    pid_t figlio = -1;
    const int avvio = posix_spawn(&figlio, argv[0], &azioni, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&azioni);
    if (uscita < 0) {
        close(tubo[1]);
        char blocco[1 << 16];
        while (read(tubo[0], blocco, sizeof blocco) > 0) {
        }
        close(tubo[0]);
    }
    if (avvio != 0) {
        return false;
    }
    int esito = 0;
    waitpid(figlio, &esito, 0);
    return WIFEXITED(esito) && WEXITSTATUS(esito) == 0;
}

// CPU seconds of the children that have ended so far.
double Cpu_Figli()
{
    rusage uso{};
    getrusage(RUSAGE_CHILDREN, &uso);
    return static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
           static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

void Processo(benchmark::State& stato, const std::vector<std::string>& comando,
              const std::string& ingresso)
{
    const double prima = Cpu_Figli();
    for (auto _ : stato) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        if (!Esegui_Processo(comando, ingresso)) {
            stato.SkipWithError("the process did not end well");
            break;
        }
    }
    stato.counters["cpu_figlio_ms"] =
        benchmark::Counter((Cpu_Figli() - prima) * 1000.0, benchmark::Counter::kAvgIterations);
}

void Partita_Processo(benchmark::State& stato)
{
    Processo(stato, Comando_Gioco(), Processi_Di_Prova().tasti.percorso());
}

void Cat_Dei_Suoi_Byte(benchmark::State& stato)
{
    Processo(stato, {"/bin/cat"}, Processi_Di_Prova().schermate.percorso());
}

BENCHMARK(Partita_Processo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Cat_Dei_Suoi_Byte)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the usual table and keeps the median CPU time of every benchmark
// run with repetitions.
class Rapporto : public benchmark::ConsoleReporter {
public:
    Rapporto() : ConsoleReporter(OO_Tabular) {}

    std::map<std::string, double> mediane;
    // Of the benchmarks timed by the clock on the wall: the median of that
    // time, and of the children's CPU time.
    std::map<std::string, double> mediane_reali;
    std::map<std::string, double> mediane_cpu_figli;

    void ReportRuns(const std::vector<Run>& esecuzioni) override
    {
        for (const Run& esecuzione : esecuzioni) {
            if (!esecuzione.error_occurred && esecuzione.run_type == Run::RT_Aggregate &&
                esecuzione.aggregate_name == "median") {
                const std::string nome =
                    esecuzione.run_name.function_name + "/" + esecuzione.run_name.args;
                mediane[nome] = esecuzione.GetAdjustedCPUTime();
                mediane_reali[nome] = esecuzione.GetAdjustedRealTime();
                const auto cpu = esecuzione.counters.find("cpu_figlio_ms");
                if (cpu != esecuzione.counters.end()) {
                    mediane_cpu_figli[nome] = cpu->second.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(esecuzioni);
    }
};

// "what = R.Rx", the ratio of two medians, if both were run.
void Stampa_Rapporto(const std::map<std::string, double>& mediane, const std::string& sopra,
                     const std::string& sotto, const std::string& che_cosa)
{
    const auto primo = mediane.find(sopra);
    const auto secondo = mediane.find(sotto);
    if (primo != mediane.end() && secondo != mediane.end() && secondo->second > 0) {
        std::printf("%s = %.2fx\n", che_cosa.c_str(), primo->second / secondo->second);
    } else if (primo != mediane.end() || secondo != mediane.end()) {
        std::printf("%s: no ratio, one of the two was not run\n", che_cosa.c_str());
    }
}

bool Inizia_Con(const char* testo, const char* inizio)
{
    return std::strncmp(testo, inizio, std::strlen(inizio)) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // A ratio from one sample is noise: five repetitions unless told
    // otherwise, interleaved at random so that the drawing and the plain write
    // are timed over the same stretch of the machine's load.
    std::vector<char*> argomenti(argv, argv + argc);
    char cinque_ripetizioni[] = "--benchmark_repetitions=5";
    char mescolate[] = "--benchmark_enable_random_interleaving=true";
    for (char* predefinito : {cinque_ripetizioni, mescolate}) {
        const std::string nome(predefinito, std::strchr(predefinito, '='));
        if (std::none_of(argomenti.begin(), argomenti.end(), [&nome](const char* argomento) {
                return Inizia_Con(argomento, nome.c_str());
            })) {
            argomenti.push_back(predefinito);
        }
    }
    int quanti = static_cast<int>(argomenti.size());
    argomenti.push_back(nullptr);
    benchmark::Initialize(&quanti, argomenti.data());
    if (benchmark::ReportUnrecognizedArguments(quanti, argomenti.data())) {
        return 1;
    }
    // The game's output, once, for cat to copy.
    Processi& processi = Processi_Di_Prova();
    if (!Esegui_Processo(Comando_Gioco(), processi.tasti.percorso(), processi.schermate.fd())) {
        std::fputs("the game did not play its scripted game to the end\n", stderr);
        return 1;
    }
    Rapporto rapporto;
    benchmark::RunSpecifiedBenchmarks(&rapporto);
    for (int numero = 4; numero <= 6; ++numero) {
        const std::string n = "/" + std::to_string(numero);
        Stampa_Rapporto(
            rapporto.mediane, "Disegna_Percorso" + n, "Scrivi_Byte_Pronti" + n,
            "board of " + std::to_string(numero) + " players: drawing / writing its bytes");
        Stampa_Rapporto(rapporto.mediane, "Percorso_Su_File" + n, "Una_Write_Su_File" + n,
                        "board of " + std::to_string(numero) +
                            " players to a file: drawing and flushing / one write of its bytes");
    }
    for (const Vista_Chiesta& vista : VISTE) {
        Stampa_Rapporto(rapporto.mediane, std::string("Partite_Per_Vista/") + vista.nome + "/",
                        "Partite_Per_Vista/predefinita/",
                        std::string("200 games, view ") + vista.nome +
                            " / the default view, in CPU (at most 1.5x)");
    }
    Stampa_Rapporto(rapporto.mediane_reali, "Partita_Processo/", "Cat_Dei_Suoi_Byte/",
                    "whole game / cat of its bytes");
    Stampa_Rapporto(rapporto.mediane_cpu_figli, "Partita_Processo/", "Cat_Dei_Suoi_Byte/",
                    "whole game / cat of its bytes, in CPU");
    if (rapporto.mediane.empty()) {
        std::printf("no ratios: they need --benchmark_repetitions of 2 or more\n");
    }
    benchmark::Shutdown();
    return 0;
}
