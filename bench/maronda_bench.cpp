// How fast the board is drawn, next to writing the same bytes in one go, into
// memory and into a file; how long games take in-process in every view,
// through the game's own output buffer into /dev/null; and what a player
// pays: the built game in every view, a process on a scripted input, next to
// cat of the bytes it writes. The closing lines give the ratios of the
// medians; the counters say how many writes and flushes a board and a screen
// take, which no noise of the machine changes.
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
#include <memory>
#include <optional>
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

// The clear of an xterm, as the game writes it at the top of every screen.
constexpr char PULIZIA[] = "\033[H\033[2J\033[3J";
constexpr std::streamsize LUNGHEZZA_PULIZIA = sizeof PULIZIA - 1;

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

// The board as a game sends it to its terminal: after the clear, drawn
// through the game's own output buffer, which keeps the record of the screen,
// into a file, and flushed, one board after another at the file's start.
void Percorso_Su_File(benchmark::State& stato)
{
    const Tavolo tavolo(static_cast<int>(stato.range(0)));
    const Percorso_Partita percorso = Prepara_Percorso(tavolo.g, tavolo.numero);
    const File_Di_Prova file;
    Uscita_Descrittore schermo(file.fd());
    schermo.registra(PULIZIA);
    std::ostream uscita(&schermo);
    std::istream nessun_ingresso(nullptr);
    Console console{nessun_ingresso, uscita,
                    [&uscita] { uscita.write(PULIZIA, LUNGHEZZA_PULIZIA); }};
    for (auto _ : stato) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        lseek(file.fd(), 0, SEEK_SET);
        Pulisci_Schermo(console);
        Genera_Percorso(console, tavolo.g, tavolo.numero, percorso);
        Scarica(uscita);
    }
    stato.SetBytesProcessed(
        static_cast<std::int64_t>(stato.iterations()) *
        (static_cast<std::int64_t>(Tavola_Disegnata(tavolo.numero).size()) + LUNGHEZZA_PULIZIA));
}

// The same bytes as Percorso_Su_File, prepared beforehand, in one write.
void Una_Write_Su_File(benchmark::State& stato)
{
    const std::string byte = PULIZIA + Tavola_Disegnata(static_cast<int>(stato.range(0)));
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

// The set-up's answers for one game of six.
const char* const IMPOSTAZIONE = "6\nAnna\nbruno\ncarla\nZoe\n3D\nAnn\n\n";

// Keys for a run of games: ENTER at every wait; at the menu "1" and the
// set-up again while games remain, then "2". It keeps every key it gives,
// and gives none past MAX_TASTI, for a game that never reaches its menu.
class Tastiera_Partite : public std::streambuf {
public:
    static constexpr std::int64_t MAX_TASTI = 10000000;

    Tastiera_Partite(const finto::Schermo_Scartato& schermo, int partite)
        : schermo_(schermo), restanti_(partite), testo_(IMPOSTAZIONE)
    {
        Metti(testo_);
    }
    bool finite() const { return restanti_ == 0; }
    // The keys the game has taken so far, and no key it has not.
    std::string presi() const
    {
        return dati_.substr(0, dati_.size() - static_cast<std::size_t>(egptr() - gptr()));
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
        dati_ += testo;
        setg(testo.data(), testo.data(), testo.data() + testo.size());
    }

    const finto::Schermo_Scartato& schermo_;
    int restanti_;
    std::string testo_;
    std::string dati_;
    std::int64_t tasti_ = 0;
};

// Keys recorded beforehand, handed over a line at a time as a terminal hands
// over what the player typed at each ENTER: at each of its waits the game
// finds nothing more to read, and flushes its screen first, as it does for
// a player.
class Tasti_Registrati : public std::streambuf {
public:
    explicit Tasti_Registrati(std::string tasti) : tasti_(std::move(tasti))
    {
        setg(tasti_.data(), tasti_.data(), tasti_.data());
    }
    bool finiti() const { return egptr() == tasti_.data() + tasti_.size() && gptr() == egptr(); }

protected:
    int_type underflow() override
    {
        char* const inizio = egptr();
        char* const fine = tasti_.data() + tasti_.size();
        if (inizio == fine) {
            return traits_type::eof();
        }
        char* const a_capo =
            static_cast<char*>(std::memchr(inizio, '\n', static_cast<std::size_t>(fine - inizio)));
        char* const riga_fine = a_capo != nullptr ? a_capo + 1 : fine;
        setg(tasti_.data(), inizio, riga_fine);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string tasti_;
};

// The views a player can ask for, by name, with their options on the command
// line. The no-color view of the built game is the one with the pawns in
// reverse video: an xterm has it.
struct Vista_Chiesta {
    const char* nome;
    Aspetto aspetto;
    bool veloce;          // one ENTER a turn
    const char* opzioni;  // separated by blanks; nullptr: not run as a process
};

using Forma = Aspetto::Forma;
const Vista_Chiesta VISTE[] = {
    {"predefinita", {Forma::completo, true, false}, false, ""},
    {"no-color", {Forma::completo, false, false}, false, nullptr},
    {"no-color_inversa", {Forma::completo, false, true}, false, "--no-color"},
    {"compact", {Forma::compatto, true, false}, false, "--compact"},
    {"compact_no-color", {Forma::compatto, false, false}, false, "--compact --no-color"},
    {"plain", {Forma::testo, false, false}, false, "--plain"},
    {"fast", {Forma::completo, true, false}, true, "--fast"},
    {"fast_compact", {Forma::compatto, true, false}, true, "--fast --compact"},
    {"fast_plain", {Forma::testo, false, false}, true, "--fast --plain"},
    {"background=light",
     {Forma::completo, true, false, Tavolozza::chiara_256},
     false,
     "--background=light"},
    {"compact_background=light",
     {Forma::compatto, true, false, Tavolozza::chiara_256},
     false,
     "--compact --background=light"},
};

// What a run of games counts: the dice thrown, the screens cleared and the
// flushes of the output's buffer.
struct Conteggi {
    std::int64_t dadi = 0;
    std::int64_t schermate = 0;
    std::int64_t flush = 0;
};

// The game's output buffer, counting its flushes.
class Descrittore_Contato : public Uscita_Descrittore {
public:
    explicit Descrittore_Contato(int fd, std::int64_t& flush)
        : Uscita_Descrittore(fd), flush_(flush)
    {
    }

protected:
    int sync() override
    {
        ++flush_;
        return Uscita_Descrittore::sync();
    }

private:
    std::int64_t& flush_;
};

// Games from one seed, the keys from `tasti`, shown in `vista` on `schermo`
// as Console_Standard sets the game up on a terminal that clears and echoes
// the ENTERs: the view's reshaping in front of it, the clear written past
// the reshaping, and, where `registro` is the game's output buffer under it
// all, the screen recorded there with the ENTERs echoed on it. The game's
// exit status; Fine_Input where the keys ran out first.
int Gioca_In_Vista(const Vista_Chiesta& vista, std::streambuf& schermo,
                   Uscita_Descrittore* registro, std::streambuf& tasti, Conteggi& conteggi)
{
    const Aspetto& aspetto = vista.aspetto;
    const bool testo = aspetto.forma == Forma::testo;
    const bool compatto = aspetto.forma == Forma::compatto;
    const Regole_Filtro regole = Regole_Di(aspetto);
    std::optional<Uscita_Filtrata> filtro;
    if (regole.togli_colori || regole.larghezza > 0 || regole.tavolozza != Tavolozza::scura) {
        filtro.emplace(schermo, regole);
    }
    const bool registra = registro != nullptr && !testo;
    if (registro != nullptr) {
        registro->registra(registra ? PULIZIA : "");
    }
    Tasti_Osservati osservati(tasti, [&filtro, compatto, registra, registro] {
        if (compatto) {
            filtro->inizio_riga();
        }
        if (registra) {
            registro->invio_eco();
        }
    });
    std::istream ingresso(compatto || registra ? &osservati : &tasti);
    std::ostream uscita(filtro ? &*filtro : &schermo);
    Console console{ingresso, uscita, [&filtro, &uscita, &conteggi, compatto] {
                        ++conteggi.schermate;
                        std::streambuf& pulito = filtro ? filtro->libera() : *uscita.rdbuf();
                        pulito.sputn(PULIZIA, LUNGHEZZA_PULIZIA);
                        if (compatto) {
                            filtro->inizio_riga();
                        }
                    }};
    if (testo) {
        console.pulisci = [] {};
    }
    if (filtro) {
        console.diretta = [&filtro] { return &filtro->libera(); };
    }
    if (registra) {
        console.schermata = [registro] { return registro->schermata(); };
        console.riscrivi = [registro, &uscita](const std::string& schermata) {
            const std::string tutto = PULIZIA + schermata;
            registro->sputn(tutto.data(), static_cast<std::streamsize>(tutto.size()));
            uscita.flush();
        };
    }
    std::mt19937 generatore(20240);
    Dadi dadi{[] {},
              [&generatore, &conteggi] {
                  ++conteggi.dadi;
                  return static_cast<int>(generatore() % 6) + 1;
              }};
    ::Memoria memoria;  // the game's, not the memory stream above
    memoria.vista = Vista_Di(aspetto);
    memoria.veloce = vista.veloce;
    const int esito = Gioca(console, dadi, memoria);
    if (testo && filtro) {
        filtro->chiudi_riga();  // as Chiudi_Uscita ends the text form
    }
    Scarica(uscita);
    return esito;
}

// The keys of `partite` games in a view, found by playing them once on a
// screen that keeps its last bytes (the menu's question is seen there), and
// the bytes those games write.
struct Copione {
    std::string tasti;
    std::int64_t byte = 0;
    bool finito = false;
};

const Copione& Copione_Di(const Vista_Chiesta& vista, int partite)
{
    static std::map<std::pair<std::string, int>, Copione> copioni;
    const auto chiave = std::make_pair(std::string(vista.nome), partite);
    const auto trovato = copioni.find(chiave);
    if (trovato != copioni.end()) {
        return trovato->second;
    }
    finto::Schermo_Scartato schermo;
    Tastiera_Partite tastiera(schermo, partite);
    Conteggi conteggi;
    Copione copione;
    try {
        Gioca_In_Vista(vista, schermo, nullptr, tastiera, conteggi);
        copione.finito = tastiera.finite();
    } catch (const Fine_Input&) {
        copione.finito = false;
    }
    copione.tasti = tastiera.presi();
    copione.byte = static_cast<std::int64_t>(schermo.scritti());
    return copioni.emplace(chiave, std::move(copione)).first->second;
}

// /dev/null, open for as long as the benchmark runs: what the in-process
// games write goes there through the game's own buffer, as it would go to
// a terminal, and costs the kernel nothing more.
int Nulla()
{
    static const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    return fd;
}

// `partite` games of six in one process, one after another from one seed,
// with the keys a player gives them a line at a time, through the game's
// real output buffer with its record of the screen, into /dev/null. Every
// view plays the very same games.
void Partite_In_Vista(benchmark::State& stato, const Vista_Chiesta& vista, int partite)
{
    const Copione& copione = Copione_Di(vista, partite);
    if (!copione.finito || Nulla() < 0) {
        stato.SkipWithError("the games never reached their last menu");
        return;
    }
    Conteggi conteggi;
    for (auto _ : stato) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        stato.PauseTiming();
        conteggi = Conteggi{};
        Tasti_Registrati tasti(copione.tasti);
        Descrittore_Contato schermo(Nulla(), conteggi.flush);
        stato.ResumeTiming();
        try {
            benchmark::DoNotOptimize(Gioca_In_Vista(vista, schermo, &schermo, tasti, conteggi));
        } catch (const Fine_Input&) {
            stato.SkipWithError("the recorded keys ran out before the end");
            break;
        } catch (const Uscita_Fallita&) {
            stato.SkipWithError("the write to /dev/null failed");
            break;
        }
        if (!tasti.finiti()) {
            stato.SkipWithError("the games ended before their recorded keys");
            break;
        }
    }
    stato.counters["byte"] = static_cast<double>(copione.byte);
    stato.counters["dadi"] = static_cast<double>(conteggi.dadi);
    stato.counters["schermate"] = static_cast<double>(conteggi.schermate);
    stato.counters["flush_per_schermata"] =
        conteggi.schermate > 0
            ? static_cast<double>(conteggi.flush) / static_cast<double>(conteggi.schermate)
            : 0.0;
}

constexpr int PARTITE_PER_VISTA = 200;

// One whole game of six in the default view, from the count question to the
// menu's "2"; and 200 games in each view. Registered by hand: one case per view.
const bool VISTE_REGISTRATE = [] {
    benchmark::RegisterBenchmark("Partita_Sei_Giocatori", Partite_In_Vista, VISTE[0], 1)
        ->Unit(benchmark::kMillisecond);
    for (const Vista_Chiesta& vista : VISTE) {
        benchmark::RegisterBenchmark((std::string("Partite_Per_Vista/") + vista.nome).c_str(),
                                     Partite_In_Vista, vista, PARTITE_PER_VISTA)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// A whole six-player game as the player gets it, in each view run as a
// process: the built game with a fixed seed and the view's options, its keys
// from a file (ENTER at every wait, blank lines to spare, which the menu
// skips, and "2"), the real clear of an xterm, its output to a pipe; and cat
// of the very bytes it writes, the same way.
struct Processo_In_Vista {
    const Vista_Chiesta* vista;
    std::vector<std::string> comando;
    File_Di_Prova schermate;  // the bytes the game writes, for cat

    explicit Processo_In_Vista(const Vista_Chiesta& chiesta)
        : vista(&chiesta), comando{MARONDA_ESEGUIBILE, "--seed=3"}
    {
        std::string opzioni = chiesta.opzioni;
        for (std::size_t inizio = 0; inizio < opzioni.size();) {
            const std::size_t fine = std::min(opzioni.find(' ', inizio), opzioni.size());
            if (fine > inizio) {
                comando.push_back(opzioni.substr(inizio, fine - inizio));
            }
            inizio = fine + 1;
        }
    }
};

struct Processi {
    File_Di_Prova tasti;
    std::vector<std::string> ambiente{"TERM=xterm-256color", "PATH=/usr/bin:/bin"};
    std::vector<std::unique_ptr<Processo_In_Vista>> viste;

    Processi()
    {
        const std::string testo =
            "6\nAnna\nbruno\ncarla\nZoe\n3D\nAnn\n" + std::string(400, '\n') + "2\n";
        if (write(tasti.fd(), testo.data(), testo.size()) != static_cast<ssize_t>(testo.size())) {
            std::perror("write");
            std::abort();
        }
        for (const Vista_Chiesta& vista : VISTE) {
            if (vista.opzioni != nullptr) {
                viste.push_back(std::make_unique<Processo_In_Vista>(vista));
            }
        }
    }
};

Processi& Processi_Di_Prova()
{
    static Processi processi;
    return processi;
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

// Registered by hand: the game and cat of its bytes, for each view run as a process.
const bool PROCESSI_REGISTRATI = [] {
    for (const std::unique_ptr<Processo_In_Vista>& processo : Processi_Di_Prova().viste) {
        const Processo_In_Vista* in_vista = processo.get();
        benchmark::RegisterBenchmark(
            (std::string("Partita_Processo/") + in_vista->vista->nome).c_str(),
            [in_vista](benchmark::State& stato) {
                Processo(stato, in_vista->comando, Processi_Di_Prova().tasti.percorso());
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            (std::string("Cat_Dei_Suoi_Byte/") + in_vista->vista->nome).c_str(),
            [in_vista](benchmark::State& stato) {
                Processo(stato, {"/bin/cat"}, in_vista->schermate.percorso());
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

// Plays each view's game once into its file, for cat to copy; false, said
// on standard error, where one did not end well or never reached the menu.
bool Prepara_Processi()
{
    for (const std::unique_ptr<Processo_In_Vista>& processo : Processi_Di_Prova().viste) {
        const int fd = processo->schermate.fd();
        bool bene = Esegui_Processo(processo->comando, Processi_Di_Prova().tasti.percorso(), fd);
        std::string scritto;
        char blocco[1 << 16];
        ssize_t letti = 0;
        for (off_t dove = 0; bene && (letti = pread(fd, blocco, sizeof blocco, dove)) > 0;
             dove += letti) {
            scritto.append(blocco, static_cast<std::size_t>(letti));
        }
        if (!bene || scritto.find(DOMANDA_MENU) == std::string::npos) {
            std::fprintf(stderr, "the game, view %s, did not play its scripted game to the end\n",
                         processo->vista->nome);
            return false;
        }
    }
    return true;
}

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
    if (!Prepara_Processi()) {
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
    Stampa_Rapporto(rapporto.mediane_reali, "Partita_Processo/predefinita/",
                    "Cat_Dei_Suoi_Byte/predefinita/", "whole game / cat of its bytes");
    for (const std::unique_ptr<Processo_In_Vista>& processo : Processi_Di_Prova().viste) {
        const std::string nome = std::string(processo->vista->nome) + "/";
        Stampa_Rapporto(rapporto.mediane_cpu_figli, "Partita_Processo/" + nome,
                        "Partita_Processo/predefinita/",
                        "whole game, view " + std::string(processo->vista->nome) +
                            " / the default view, in CPU (at most 1.5x)");
        Stampa_Rapporto(rapporto.mediane_cpu_figli, "Partita_Processo/" + nome,
                        "Cat_Dei_Suoi_Byte/" + nome,
                        "whole game, view " + std::string(processo->vista->nome) +
                            " / cat of its bytes, in CPU");
    }
    if (rapporto.mediane.empty()) {
        std::printf("no ratios: they need --benchmark_repetitions of 2 or more\n");
    }
    benchmark::Shutdown();
    return 0;
}
