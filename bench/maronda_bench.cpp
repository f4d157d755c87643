// How fast the board is drawn, next to writing the same bytes in one go, and
// how long a whole six-player game takes in-process. The closing lines give,
// for each board, the median CPU time of drawing it over the median CPU time
// of writing its bytes; the counters say how many writes and flushes a board
// and a screen take, which no noise of the machine changes.
#include <benchmark/benchmark.h>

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
#include "schermo/console.h"
#include "schermo/percorso.h"
#include "supporto/schermo_scartato.h"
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

// Prints the usual table and keeps the median CPU time of every benchmark
// run with repetitions.
class Rapporto : public benchmark::ConsoleReporter {
public:
    Rapporto() : ConsoleReporter(OO_Tabular) {}

    std::map<std::string, double> mediane;

    void ReportRuns(const std::vector<Run>& esecuzioni) override
    {
        for (const Run& esecuzione : esecuzioni) {
            if (!esecuzione.error_occurred && esecuzione.run_type == Run::RT_Aggregate &&
                esecuzione.aggregate_name == "median") {
                mediane[esecuzione.run_name.function_name + "/" + esecuzione.run_name.args] =
                    esecuzione.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(esecuzioni);
    }
};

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
    Rapporto rapporto;
    benchmark::RunSpecifiedBenchmarks(&rapporto);
    for (int numero = 4; numero <= 6; ++numero) {
        const std::string n = "/" + std::to_string(numero);
        const auto disegno = rapporto.mediane.find("Disegna_Percorso" + n);
        const auto byte = rapporto.mediane.find("Scrivi_Byte_Pronti" + n);
        if (disegno != rapporto.mediane.end() && byte != rapporto.mediane.end()) {
            std::printf("board of %d players: drawing / writing its bytes = %.1fx\n", numero,
                        disegno->second / byte->second);
        } else if (disegno != rapporto.mediane.end() || byte != rapporto.mediane.end()) {
            std::printf("board of %d players: no ratio, one of the two was not run\n", numero);
        }
    }
    if (rapporto.mediane.empty()) {
        std::printf("no ratios: they need --benchmark_repetitions of 2 or more\n");
    }
    benchmark::Shutdown();
    return 0;
}
