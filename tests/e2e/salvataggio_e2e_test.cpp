// The save through the built game: a game stopped by a hang-up and resumed
// goes on byte for byte as if it had never stopped; damaged saves are refused
// and left as they were; a full disk, a read-only folder and a second game
// lose no save; and a kill -9 at any instant of a save leaves the old save
// or the new one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "processo.h"
#include "salvataggio/formato.h"
#include "supporto/partite_salvate.h"
#include "supporto/processi.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t SEME = 2026;
const std::string IMPOSTAZIONE = "3 carla Anna bruno\n";
const std::string FINE_TURNO = "Premere INVIO per passare al turno successivo...";
const std::string TASTI_PARTITA = std::string(4000, '\n') + "2\n";

// A folder for XDG_STATE_HOME, gone with the test.
struct Cartella {
    fs::path percorso;

    Cartella()
    {
        char modello[] = "/tmp/maronda_stato_XXXXXX";
        percorso = mkdtemp(modello);
    }
    ~Cartella()
    {
        std::error_code errore;
        fs::permissions(percorso, fs::perms::owner_all, errore);
        fs::permissions(percorso / "maronda", fs::perms::owner_all, errore);
        fs::remove_all(percorso, errore);
    }
    Cartella(const Cartella&) = delete;
    Cartella& operator=(const Cartella&) = delete;

    std::string salvataggio() const { return (percorso / "maronda" / "partita").string(); }
    std::string ambiente() const { return "XDG_STATE_HOME=" + percorso.string(); }
};

std::string Leggi(const std::string& percorso)
{
    std::ifstream file(percorso, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void Scrivi(const std::string& percorso, const std::string& testo)
{
    fs::create_directories(fs::path(percorso).parent_path());
    std::ofstream(percorso, std::ios::binary) << testo;
}

// The game under strace: an instrumented game's leak check cannot run traced,
// and runs in a task of its own.
void Sotto_Strace(Opzioni& opzioni, std::vector<std::string> davanti)
{
    opzioni.davanti = std::move(davanti);
    opzioni.ambiente.emplace_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
    opzioni.limite = std::chrono::seconds(300);
}

// A new empty file for strace's log, or "" when none can be made.
std::string Registro_Strace()
{
    char modello[] = "/tmp/maronda_strace_XXXXXX";
    const int fd = mkstemp(modello);
    if (fd < 0) {
        return "";
    }
    close(fd);
    return modello;
}

Opzioni Con_Seme(const Cartella* cartella, std::vector<std::string> altri = {})
{
    Opzioni opzioni;
    opzioni.argomenti = {"--seed=" + std::to_string(SEME)};
    opzioni.argomenti.insert(opzioni.argomenti.end(), altri.begin(), altri.end());
    if (cartella != nullptr) {
        opzioni.ambiente.push_back(cartella->ambiente());
    }
    return opzioni;
}

// The line under the first clear of a game that is not saved, for `perche`.
std::string Sullo_Schermo(const std::string& perche)
{
    return "maronda: La partita non viene salvata: " + perche + ".\n";
}

// The turn counter a save holds.
int Turno_Salvato(const std::string& testo)
{
    const std::size_t dove = testo.find("\nturno ");
    return dove == std::string::npos ? -1 : std::atoi(testo.c_str() + dove + 7);
}

// Where the output of turn `turno` (2 or later) begins: right after the
// prompt that ends the turn before; npos if the game never got there.
std::size_t Inizio_Turno(const std::string& uscita, int turno,
                         const std::string& fine_turno = FINE_TURNO)
{
    std::size_t dove = 0;
    for (int fatti = 0; fatti < turno - 1; ++fatti) {
        dove = uscita.find(fine_turno, dove);
        if (dove == std::string::npos) {
            return dove;
        }
        dove += fine_turno.size();
        // Where the wait of a stopped turn and the end of the turn say the
        // same, the end is the second of the two.
        if (uscita.compare(dove, fine_turno.size(), fine_turno) == 0) {
            dove += fine_turno.size();
        }
    }
    return dove;
}

// The output from the clear that starts turn `turno` (2 or later).
std::string Dal_Turno(const std::string& uscita, int turno)
{
    const std::size_t inizio = Inizio_Turno(uscita, turno);
    const std::size_t dove = inizio == std::string::npos ? inizio : uscita.find(CLEAR, inizio);
    return dove == std::string::npos ? "" : uscita.substr(dove);
}

// A game resumed at turn `turno`, whose output is `ripresa`, against the game
// that never stopped, `intera`: the same from the clear that starts that
// turn, but that the board as the turn before left it stands first, under
// that clear and above the first prompt. The board is the one at the top of
// the last screen of the turn before, down to its last band (the finish's).
// Without clears (the text form), the positions of the players stand first,
// one line each.
void Come_Ripresa(const std::string& ripresa, const std::string& intera, int turno,
                  const std::string& fine_turno = FINE_TURNO)
{
    const std::size_t inizio = Inizio_Turno(intera, turno, fine_turno);
    ASSERT_NE(inizio, std::string::npos) << "the game never reached turn " << turno;
    const std::size_t pulizia = intera.find(CLEAR, inizio);
    const bool con_pulizie = pulizia != std::string::npos;
    const std::string resto =
        con_pulizie ? intera.substr(pulizia + CLEAR.size()) : intera.substr(inizio);
    const std::string davanti = con_pulizie ? CLEAR : "";
    if (!con_pulizie && resto.rfind("\nPosizioni ", 0) == 0) {
        // Resumed at a round's start, the text form says where the pawns
        // stand once, as the round's own line, at the top of the output.
        EXPECT_TRUE(ripresa == resto.substr(1)) << ripresa.substr(0, 200);
        return;
    }
    ASSERT_EQ(ripresa.rfind(davanti, 0), 0U) << ripresa.substr(0, 200);
    ASSERT_GE(ripresa.size(), davanti.size() + resto.size());
    const std::size_t fine_tavola = ripresa.size() - resto.size();
    EXPECT_TRUE(ripresa.compare(fine_tavola, resto.size(), resto) == 0)
        << "turn " << turno << ": after the board, the resumed game is not the one that went on";
    const std::string tavola = ripresa.substr(davanti.size(), fine_tavola - davanti.size());
    ASSERT_FALSE(tavola.empty()) << "turn " << turno << ": no board before the first prompt";
    if (con_pulizie) {
        EXPECT_EQ(tavola.back(), '\n');
        const std::size_t prima = intera.rfind(CLEAR, pulizia - 1);
        ASSERT_NE(prima, std::string::npos);
        const std::string schermata =
            intera.substr(prima + CLEAR.size(), pulizia - prima - CLEAR.size());
        EXPECT_EQ(schermata.rfind(tavola, 0), 0U)
            << "turn " << turno << ": not the board the turn before left:\n"
            << tavola;
        EXPECT_NE(tavola.find("ARRIVO"), std::string::npos) << tavola;
        EXPECT_EQ(schermata.find("ARRIVO", tavola.size()), std::string::npos)
            << "turn " << turno << ": only part of the board:\n"
            << tavola;
    } else {
        // Where every pawn stands, in one line at the top of the output,
        // without the prompt that follows on the next.
        EXPECT_EQ(tavola.rfind("Posizioni ", 0), 0U) << tavola;
        EXPECT_EQ(std::count(tavola.begin(), tavola.end(), '\n'), 0) << tavola;
        EXPECT_EQ(tavola.find(" tira"), std::string::npos) << tavola;
        for (const char* nome : {" Anna ", " bruno ", " carla "}) {
            EXPECT_NE(tavola.find(nome), std::string::npos) << nome << " in\n" << tavola;
        }
    }
}

// Puts in `cartella` the save the seeded game writes at the end of turn
// `turno`, as an earlier game would have left it; its bytes.
std::string Salvataggio_Di_Prima(const Cartella& cartella, int turno)
{
    std::string salvataggio = finto::Salvataggi_Di(SEME, IMPOSTAZIONE).at(turno);
    Scrivi(cartella.salvataggio(), salvataggio);
    return salvataggio;
}

const std::string& Partita_Intera()
{
    static const std::string uscita =
        Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(nullptr)).uscita;
    return uscita;
}

// What a new game asks when it finds the interrupted game of the table's
// players at turn `turno`.
std::string Domanda(int turno)
{
    return "C'è una partita interrotta: Anna, bruno, carla, turno " + std::to_string(turno) +
           ".\nRiprenderla? (s/n): ";
}

std::string Modo(const fs::path& percorso)
{
    struct stat info {};
    if (lstat(percorso.c_str(), &info) != 0) {
        return "missing";
    }
    char testo[8];
    std::snprintf(testo, sizeof testo, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return testo;
}

TEST(Salvataggio, UnaPartitaRipresaDopoUnoSgancioVaAvantiComeSeNonSiFosseFermata)
{
    const std::string& intera = Partita_Intera();
    ASSERT_NE(intera.find("OPERAZIONI POSSIBILI"), std::string::npos) << "the game did not end";

    // Saving changes nothing on standard output.
    Cartella senza_interruzioni;
    const Esito salvata = Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(&senza_interruzioni));
    EXPECT_EQ(salvata.uscita, intera);
    EXPECT_EQ(salvata.errori, "");
    EXPECT_FALSE(fs::exists(senza_interruzioni.salvataggio())) << "a won game keeps its save";

    std::set<int> turni_ripresi;
    for (const int volte : {1, 5, 12, 25}) {
        SCOPED_TRACE("hang-up after end-of-turn prompt " + std::to_string(volte));
        Cartella cartella;
        Opzioni fermata = Con_Seme(&cartella);
        fermata.segnale = SIGHUP;
        fermata.segnale_dopo = FINE_TURNO;
        fermata.segnale_volte = volte;
        const Esito interrotta = Esegui(IMPOSTAZIONE + TASTI_PARTITA, fermata);
        ASSERT_EQ(interrotta.stato, 128 + SIGHUP);
        const int turno = Turno_Salvato(Leggi(cartella.salvataggio()));
        ASSERT_GT(turno, volte);
        turni_ripresi.insert(turno);

        const Esito ripresa = Esegui(TASTI_PARTITA, Con_Seme(&cartella, {"--resume"}));
        EXPECT_EQ(ripresa.stato, 0);
        EXPECT_EQ(ripresa.errori, "");
        Come_Ripresa(ripresa.uscita, intera, turno);
        EXPECT_FALSE(fs::exists(cartella.salvataggio()));
    }
    EXPECT_EQ(turni_ripresi.size(), 4U);
}

// A new game never destroys an interrupted one: it asks first, and the
// answer's line goes with it.
TEST(Salvataggio, UnaNuovaPartitaChiedePrimaDiSostituireQuellaInterrotta)
{
    const std::string& intera = Partita_Intera();
    const struct {
        const char* nome;
        std::string tasti;
        int domande;   // how many times the question is asked
        bool ripresa;  // the interrupted game goes on
        bool nuova;    // a new game is played
    } casi[] = {
        {"si", "s resto della riga\n" + TASTI_PARTITA, 1, true, false},
        {"si_maiuscolo", "S\n" + TASTI_PARTITA, 1, true, false},
        {"no", "n\n" + IMPOSTAZIONE + TASTI_PARTITA, 1, false, true},
        {"altra_parola_poi_si", "forse no\n\n  s\n" + TASTI_PARTITA, 2, true, false},
        {"fine_dell_ingresso", "", 1, false, false},
        {"fine_dopo_una_parola", "x\n", 2, false, false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Cartella cartella;
        const std::string prima = Salvataggio_Di_Prima(cartella, 4);
        const int turno = Turno_Salvato(prima);
        const Esito esito = Esegui(caso.tasti, Con_Seme(&cartella));
        EXPECT_EQ(esito.stato, 0);
        EXPECT_EQ(esito.errori, "");
        std::string attesa = Domanda(turno);
        for (int i = 1; i < caso.domande; ++i) {
            attesa += "Riprenderla? (s/n): ";
        }
        if (caso.ripresa) {
            ASSERT_EQ(esito.uscita.rfind(attesa, 0), 0U) << esito.uscita.substr(0, 400);
            Come_Ripresa(esito.uscita.substr(attesa.size()), intera, turno);
        } else {
            // A new game, or the end of input: the colour reset, the line closed.
            attesa += caso.nuova ? intera : "\033[1;m\n";
            EXPECT_TRUE(esito.uscita == attesa) << esito.uscita.substr(0, 400);
        }
        if (caso.ripresa || caso.nuova) {
            EXPECT_FALSE(fs::exists(cartella.salvataggio())) << "a won game keeps its save";
        } else {
            EXPECT_TRUE(Leggi(cartella.salvataggio()) == prima);
        }
    }
}

// The question takes the answers of the players' language, in any case,
// and shows that language's short ones; an answer of the other language is
// another word, and the question comes again.
TEST(Salvataggio, LaDomandaPrendeLeRisposteDellaLingua)
{
    enum class Dopo { ripresa, nuova, ancora };
    const struct Lingua {
        std::vector<std::string> ambiente;
        std::string domanda;  // the question's second line
        std::string primo;    // the interrupted game's first prompt
        std::string titolo;   // a new game's first question
    } italiano{{},
               "Riprenderla? (s/n): ",
               "Premi INVIO per lanciare i dadi...",
               "Quanti giocatori vogliono giocare?"},
        inglese{{"LANGUAGE=en"},
                "Resume it? (y/n): ",
                "Press ENTER to roll the dice...",
                "How many players want to play?"};
    const struct {
        const Lingua* lingua;
        const char* risposta;
        Dopo dopo;
    } casi[] = {
        {&italiano, "sì", Dopo::ripresa}, {&italiano, "SÌ", Dopo::ripresa},
        {&italiano, "Si", Dopo::ripresa}, {&italiano, "No", Dopo::nuova},
        {&italiano, "y", Dopo::ancora},   {&italiano, "yes", Dopo::ancora},
        {&inglese, "y", Dopo::ripresa},   {&inglese, "YES", Dopo::ripresa},
        {&inglese, "Yes", Dopo::ripresa}, {&inglese, "N", Dopo::nuova},
        {&inglese, "no", Dopo::nuova},    {&inglese, "s", Dopo::ancora},
        {&inglese, "sì", Dopo::ancora},
    };
    Cartella cartella;
    const std::string prima = Salvataggio_Di_Prima(cartella, 4);
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.risposta) + (caso.lingua == &inglese ? " in English" : ""));
        Opzioni opzioni = Con_Seme(&cartella);
        opzioni.ambiente.insert(opzioni.ambiente.end(), caso.lingua->ambiente.begin(),
                                caso.lingua->ambiente.end());
        // The answer alone, then the end of input: nothing is played, nothing saved.
        const Esito esito = Esegui(std::string(caso.risposta) + "\n", opzioni);
        EXPECT_EQ(esito.stato, 0);
        const std::string& uscita = esito.uscita;
        const std::size_t domanda = uscita.find(caso.lingua->domanda);
        ASSERT_NE(domanda, std::string::npos) << uscita.substr(0, 300);
        const std::string dopo = uscita.substr(domanda + caso.lingua->domanda.size());
        switch (caso.dopo) {
        case Dopo::ripresa:
            EXPECT_EQ(dopo.rfind(CLEAR, 0), 0U) << dopo.substr(0, 300);
            EXPECT_NE(dopo.find(caso.lingua->primo), std::string::npos) << dopo.substr(0, 300);
            break;
        case Dopo::nuova:
            EXPECT_EQ(dopo.rfind("\nMARONDA\n", 0), 0U) << dopo.substr(0, 300);
            EXPECT_NE(dopo.find(caso.lingua->titolo), std::string::npos) << dopo.substr(0, 300);
            break;
        case Dopo::ancora:
            EXPECT_EQ(dopo, caso.lingua->domanda + "\033[1;m\n");
            break;
        }
        EXPECT_TRUE(Leggi(cartella.salvataggio()) == prima);
    }
}

// A new game replaces the save at its first save, and is the one resumed.
TEST(Salvataggio, UnaNuovaPartitaSostituisceIlSalvataggioAlPrimoTurno)
{
    Cartella cartella;
    Salvataggio_Di_Prima(cartella, 9);
    Opzioni fermata = Con_Seme(&cartella);
    fermata.segnale = SIGHUP;
    fermata.segnale_dopo = FINE_TURNO;
    fermata.segnale_volte = 2;
    fermata.a_righe = true;  // the game waits at that prompt, and goes no further
    Esegui("n\n" + IMPOSTAZIONE + TASTI_PARTITA, fermata);
    EXPECT_EQ(Leggi(cartella.salvataggio()), finto::Salvataggi_Di(SEME, IMPOSTAZIONE).at(1));
}

// A regular file that cannot be loaded is moved aside, never over another
// one moved aside before, and never replaced; a
// folder, a FIFO or a symlink at the save's place is left there, and the new
// game saves nothing.
TEST(Salvataggio, CioCheNonSiCaricaNonVieneMaiSostituito)
{
    const std::string buono = finto::Salvataggi_Di(SEME, IMPOSTAZIONE).at(6);
    const std::string guasto = buono.substr(0, buono.size() - 5);
    {
        Cartella cartella;
        Scrivi(cartella.salvataggio(), guasto);
        Scrivi(cartella.salvataggio() + ".illeggibile", "una più vecchia");
        const Esito esito = Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(&cartella));
        EXPECT_EQ(esito.stato, 0);
        EXPECT_EQ(esito.uscita, Partita_Intera());
        EXPECT_EQ(esito.errori, "maronda: la partita salvata in " + cartella.salvataggio() +
                                    " non si può riprendere (file incompleto): spostata in " +
                                    cartella.salvataggio() + ".illeggibile.2\n");
        EXPECT_TRUE(Leggi(cartella.salvataggio() + ".illeggibile") == "una più vecchia");
        EXPECT_TRUE(Leggi(cartella.salvataggio() + ".illeggibile.2") == guasto);
        EXPECT_FALSE(fs::exists(cartella.salvataggio()));

        // Ten kept already: the eleventh stays where it is, and nothing is saved.
        for (int numero = 3; numero <= 10; ++numero) {
            Scrivi(cartella.salvataggio() + ".illeggibile." + std::to_string(numero), "vecchia");
        }
        Scrivi(cartella.salvataggio(), guasto);
        const Esito piena = Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(&cartella));
        EXPECT_EQ(piena.stato, 0);
        EXPECT_EQ(piena.uscita, Partita_Intera());
        EXPECT_EQ(piena.errori, "maronda: la partita salvata in " + cartella.salvataggio() +
                                    " non si può riprendere (file incompleto), e i nomi per "
                                    "metterla da parte sono tutti presi: questa partita non "
                                    "sarà salvata\n" +
                                    Sullo_Schermo("la partita salvata non si può riprendere né "
                                                  "mettere da parte"));
        EXPECT_TRUE(Leggi(cartella.salvataggio()) == guasto);
        EXPECT_EQ(std::distance(fs::directory_iterator(cartella.percorso / "maronda"), {}), 11);
    }
    // A good save that cannot even be opened is no broken one: it stays in
    // place, the real cause is said, and the game saves nothing over it.
    const std::pair<const char*, const char*> errori[] = {
        {"EMFILE", "Too many open files"},
        {"EACCES", "Permission denied"},
    };
    for (const auto& [errore, testo] : errori) {
        SCOPED_TRACE(errore);
        Cartella cartella;
        Scrivi(cartella.salvataggio(), buono);
        Opzioni opzioni = Con_Seme(&cartella);
        Sotto_Strace(opzioni, {MARONDA_STRACE, "-qq", "-o", "/dev/null", "-P", "partita", "-e",
                               "trace=openat", "-e", std::string("inject=openat:error=") + errore});
        const Esito esito = Esegui(IMPOSTAZIONE + TASTI_PARTITA, opzioni);
        EXPECT_EQ(esito.stato, 0);
        EXPECT_EQ(esito.errori,
                  "maronda: impossibile salvare la partita: " + cartella.salvataggio() + ": " +
                      testo + "\n" + Sullo_Schermo(testo));
        EXPECT_TRUE(Leggi(cartella.salvataggio()) == buono);
        EXPECT_EQ(std::distance(fs::directory_iterator(cartella.percorso / "maronda"), {}), 1);
    }
    const struct {
        const char* nome;
        const char* errore;
    } altri[] = {
        {"cartella", "è una cartella"},
        {"fifo", "non è un file regolare"},
        {"collegamento", "è un collegamento simbolico"},
        {"collegamento_rotto", "è un collegamento simbolico"},
    };
    for (const auto& caso : altri) {
        SCOPED_TRACE(caso.nome);
        Cartella cartella;
        const std::string percorso = cartella.salvataggio();
        fs::create_directories(cartella.percorso / "maronda");
        const std::string nome = caso.nome;
        const std::string bersaglio = (cartella.percorso / "bersaglio").string();
        if (nome == "cartella") {
            fs::create_directories(percorso);
        } else if (nome == "fifo") {
            ASSERT_EQ(mkfifo(percorso.c_str(), 0600), 0);
        } else {
            if (nome == "collegamento") {
                Scrivi(bersaglio, buono);
            }
            fs::create_symlink(bersaglio, percorso);
        }
        const auto tipo = fs::symlink_status(percorso).type();
        const Esito esito = Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(&cartella));
        EXPECT_EQ(esito.stato, 0);
        EXPECT_EQ(esito.uscita, Partita_Intera());
        EXPECT_EQ(esito.errori, "maronda: impossibile salvare la partita: " + percorso + ": " +
                                    caso.errore + "\n" + Sullo_Schermo(caso.errore));
        EXPECT_EQ(fs::symlink_status(percorso).type(), tipo);
        EXPECT_EQ(std::distance(fs::directory_iterator(cartella.percorso / "maronda"), {}), 1);
        if (nome == "collegamento") {
            EXPECT_TRUE(Leggi(bersaglio) == buono);
        } else if (nome == "collegamento_rotto") {
            EXPECT_FALSE(fs::exists(bersaglio));
        }
        // --resume agrees: what is not a save is not resumed, and stays.
        const Esito ripresa = Esegui(TASTI_PARTITA, Con_Seme(&cartella, {"--resume"}));
        EXPECT_EQ(ripresa.stato, 1);
        EXPECT_EQ(ripresa.errori, "maronda: impossibile riprendere la partita: " + percorso + ": " +
                                      caso.errore + "\n");
        EXPECT_EQ(fs::symlink_status(percorso).type(), tipo);
    }
}

// A fresh account: no .local yet. The folders are made 0700 whatever the
// umask, and a game cut short is resumed byte for byte.
TEST(Salvataggio, UnAccountNuovoSalvaERiprende)
{
    Cartella cartella;
    const fs::path casa = cartella.percorso / "casa";
    fs::create_directories(casa);
    fs::permissions(casa, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    Opzioni fermata = Con_Seme(nullptr);
    fermata.ambiente.push_back("HOME=" + casa.string());
    fermata.nel_figlio = [] { umask(0777); };
    fermata.segnale = SIGHUP;
    fermata.segnale_dopo = FINE_TURNO;
    fermata.segnale_volte = 7;
    const Esito interrotta = Esegui(IMPOSTAZIONE + TASTI_PARTITA, fermata);
    ASSERT_EQ(interrotta.stato, 128 + SIGHUP);
    EXPECT_EQ(interrotta.errori, "");
    EXPECT_EQ(Modo(casa), "0755");
    for (const fs::path& cartella_fatta :
         {casa / ".local", casa / ".local" / "state", casa / ".local" / "state" / "maronda"}) {
        EXPECT_EQ(Modo(cartella_fatta), "0700") << cartella_fatta;
    }
    const fs::path salvataggio = casa / ".local" / "state" / "maronda" / "partita";
    EXPECT_EQ(Modo(salvataggio), "0600");
    const int turno = Turno_Salvato(Leggi(salvataggio));
    ASSERT_GT(turno, 7);

    Opzioni ripresa = Con_Seme(nullptr, {"--resume"});
    ripresa.ambiente.push_back("HOME=" + casa.string());
    const Esito ripresa_esito = Esegui(TASTI_PARTITA, ripresa);
    EXPECT_EQ(ripresa_esito.stato, 0);
    EXPECT_EQ(ripresa_esito.errori, "");
    Come_Ripresa(ripresa_esito.uscita, Partita_Intera(), turno);
    EXPECT_FALSE(fs::exists(salvataggio));

    // A HOME that does not exist is never made.
    Opzioni senza_casa = Con_Seme(nullptr);
    senza_casa.ambiente.push_back("HOME=" + (casa / "assente").string());
    const Esito esito = Esegui(IMPOSTAZIONE + TASTI_PARTITA, senza_casa);
    EXPECT_EQ(esito.uscita, Partita_Intera());
    EXPECT_EQ(esito.errori,
              "maronda: impossibile salvare la partita: " + (casa / "assente" / ".local").string() +
                  ": " + std::strerror(ENOENT) + "\n" + Sullo_Schermo(std::strerror(ENOENT)));
    EXPECT_FALSE(fs::exists(casa / "assente"));
}

// A game shown compact is resumed compact, unless the command line names
// another form; colour that was off stays off.
TEST(Salvataggio, LaRipresaMostraLaPartitaComEraStata)
{
    const std::string compatta =
        Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(nullptr, {"--compact"})).uscita;
    const std::string testo =
        Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(nullptr, {"--plain"})).uscita;
    const std::string senza_colori =
        Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(nullptr, {"--no-color"})).uscita;
    const struct {
        const char* nome;
        std::vector<std::string> prima;  // the options of the interrupted game
        std::vector<std::string> dopo;   // those of --resume
        const std::string* attesa;       // the game that never stopped
        int volte = 5;                   // the ends of turns before it stops
        bool a_righe = false;            // its keys given a line at a time
    } casi[] = {
        {"compatta", {"--compact"}, {}, &compatta},
        {"compatta_poi_testo", {"--compact"}, {"--plain"}, &testo},
        // Keys a line at a time: it stops at the fifth turn, mid-round.
        {"compatta_poi_testo_a_meta_giro", {"--compact"}, {"--plain"}, &testo, 5, true},
        {"senza_colori", {"--no-color"}, {}, &senza_colori},
        {"senza_colori_poi_compatta", {"--no-color"}, {"--compact"}, nullptr},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Cartella cartella;
        Opzioni fermata = Con_Seme(&cartella, caso.prima);
        fermata.segnale = SIGHUP;
        fermata.segnale_dopo = FINE_TURNO;
        fermata.segnale_volte = caso.volte;
        fermata.a_righe = caso.a_righe;
        ASSERT_EQ(Esegui(IMPOSTAZIONE + TASTI_PARTITA, fermata).stato, 128 + SIGHUP);
        const int turno = Turno_Salvato(Leggi(cartella.salvataggio()));
        std::vector<std::string> dopo = caso.dopo;
        dopo.push_back("--resume");
        const Esito ripresa = Esegui(TASTI_PARTITA, Con_Seme(&cartella, dopo));
        EXPECT_EQ(ripresa.stato, 0);
        EXPECT_EQ(ripresa.errori, "");
        if (caso.attesa == &testo) {
            // The text form has no clears: after the players' positions, the
            // game from the resumed turn on is how the one that never stopped ends.
            EXPECT_EQ(ripresa.uscita.find(CLEAR), std::string::npos);
            Come_Ripresa(ripresa.uscita, testo, turno, "\nAvanti.");
        } else if (caso.attesa != nullptr) {
            Come_Ripresa(ripresa.uscita, *caso.attesa, turno);
        } else {
            EXPECT_EQ(ripresa.uscita.find('\033'), std::string::npos);
            EXPECT_NE(ripresa.uscita, Dal_Turno(senza_colori, turno));
        }
    }
}

// Every view setting both ways at a resume: the options given win over the
// saved view and are saved; the environment changes only what a run shows.
TEST(Salvataggio, LeOpzioniDellaRipresaSiSalvanoLAmbienteNo)
{
    const auto vista = [](const std::string& salvataggio) {
        const std::size_t inizio = salvataggio.find('\n') + 1;
        return salvataggio.substr(inizio, salvataggio.find('\n', inizio) - inizio);
    };
    const auto a_colori = [](const std::string& uscita) {
        return uscita.find("\033[1;32m") != std::string::npos;
    };
    const struct {
        const char* nome;
        std::vector<std::string> prima;  // options and environment of the first game
        std::vector<std::string> prima_ambiente;
        const char* vista_prima;        // the view its save holds
        std::vector<std::string> dopo;  // those of the resumed one
        std::vector<std::string> dopo_ambiente;
        bool domanda;  // resumed by answering the question, not by --resume
        bool colori_dopo;
        const char* vista_dopo;
    } casi[] = {
        {"NO_COLOR_nuova",
         {},
         {"NO_COLOR=1"},
         "vista forma=completo colori=1 veloce=0",
         {},
         {},
         false,
         true,
         "vista forma=completo colori=1 veloce=0"},
        {"opzioni_rovesciate",
         {"--compact", "--no-color", "--fast"},
         {},
         "vista forma=compatto colori=0 veloce=1",
         {"--full", "--color", "--slow"},
         {},
         false,
         true,
         "vista forma=completo colori=1 veloce=0"},
        {"opzioni_rovesciate_alla_domanda",
         {"--compact", "--no-color"},
         {},
         "vista forma=compatto colori=0 veloce=0",
         {"--full", "--color", "--fast"},
         {},
         true,
         true,
         "vista forma=completo colori=1 veloce=1"},
        {"NO_COLOR_alla_ripresa",
         {"--compact"},
         {},
         "vista forma=compatto colori=1 veloce=0",
         {},
         {"NO_COLOR=1"},
         false,
         false,
         "vista forma=compatto colori=1 veloce=0"},
        {"color_su_NO_COLOR",
         {"--no-color"},
         {},
         "vista forma=completo colori=0 veloce=0",
         {"--color"},
         {"NO_COLOR=1"},
         true,
         true,
         "vista forma=completo colori=1 veloce=0"},
        {"TERM_dumb_alla_ripresa",
         {},
         {},
         "vista forma=completo colori=1 veloce=0",
         {"--color"},
         {"TERM=dumb"},
         false,
         false,
         "vista forma=completo colori=1 veloce=0"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Cartella cartella;
        Opzioni prima = Con_Seme(&cartella, caso.prima);
        prima.ambiente.insert(prima.ambiente.end(), caso.prima_ambiente.begin(),
                              caso.prima_ambiente.end());
        // The roll's prompt, which fast turns keep; a save stands before it.
        const std::string lancio = "INVIO per lanciare i dadi...";
        prima.segnale = SIGHUP;
        prima.segnale_dopo = lancio;
        prima.segnale_volte = 3;
        const Esito interrotta = Esegui(IMPOSTAZIONE + TASTI_PARTITA, prima);
        ASSERT_EQ(interrotta.stato, 128 + SIGHUP);
        EXPECT_EQ(vista(Leggi(cartella.salvataggio())), caso.vista_prima);

        std::vector<std::string> dopo = caso.dopo;
        if (!caso.domanda) {
            dopo.push_back("--resume");
        }
        Opzioni ripresa = Con_Seme(&cartella, dopo);
        ripresa.ambiente.insert(ripresa.ambiente.end(), caso.dopo_ambiente.begin(),
                                caso.dopo_ambiente.end());
        ripresa.segnale = SIGHUP;
        ripresa.segnale_dopo = lancio;
        ripresa.segnale_volte = 3;
        const Esito ripresa_esito = Esegui((caso.domanda ? "s\n" : "") + TASTI_PARTITA, ripresa);
        ASSERT_EQ(ripresa_esito.stato, 128 + SIGHUP);
        EXPECT_EQ(a_colori(ripresa_esito.uscita), caso.colori_dopo);
        EXPECT_EQ(vista(Leggi(cartella.salvataggio())), caso.vista_dopo);
    }
}

TEST(Salvataggio, SenzaSalvataggioNonCeNullaDaRiprendere)
{
    Cartella cartella;
    const Opzioni senza_posto = Con_Seme(nullptr, {"-r"});
    const Opzioni cartella_vuota = Con_Seme(&cartella, {"--resume"});
    for (const Opzioni& opzioni : {senza_posto, cartella_vuota}) {
        const Esito esito = Esegui(TASTI_PARTITA, opzioni);
        EXPECT_EQ(esito.stato, 1);
        EXPECT_EQ(esito.errori, "maronda: nessuna partita da riprendere\n");
        EXPECT_EQ(esito.uscita, "");
    }
    EXPECT_FALSE(fs::exists(cartella.percorso / "maronda"));
}

TEST(Salvataggio, UnSalvataggioGuastoORostileVieneRifiutatoELasciatoComEra)
{
    const std::string buono = finto::Salvataggi_Di(SEME, IMPOSTAZIONE).at(6);
    std::string rumore(1 << 20, '\0');
    std::mt19937 generatore(3);
    for (char& c : rumore) {
        c = static_cast<char>(generatore());
    }
    std::string ostile = buono;
    ostile.replace(ostile.find(" Anna\n"), 6, " \033]0;pwned\007\033[2J\n");
    const struct {
        const char* nome;
        std::string testo;  // empty: not a file
        const char* errore;
    } casi[] = {
        {"troncato", buono.substr(0, buono.size() - 5), "file incompleto"},
        {"nome_con_sequenze", ostile, "giocatore 1: nome non valido"},
        {"versione_futura",
         "maronda-partita " + std::to_string(VERSIONE_FORMATO + 1) + "\n" +
             buono.substr(buono.find('\n') + 1),
         "versione del formato sconosciuta"},
        {"rumore", rumore, "più grande di 64 KB"},
        {"cartella", "", "è una cartella"},
        {"collegamento_a_dev_zero", "", "è un collegamento simbolico"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Cartella cartella;
        const std::string percorso = cartella.salvataggio();
        if (!caso.testo.empty()) {
            Scrivi(percorso, caso.testo);
        } else if (std::string(caso.nome) == "cartella") {
            fs::create_directories(percorso);
        } else {
            fs::create_directories(cartella.percorso / "maronda");
            fs::create_symlink("/dev/zero", percorso);
        }
        const auto prima = fs::symlink_status(percorso).type();
        const Esito esito = Esegui(TASTI_PARTITA, Con_Seme(&cartella, {"--resume"}));
        EXPECT_EQ(esito.stato, 1);
        EXPECT_EQ(esito.errori, "maronda: impossibile riprendere la partita: " + percorso + ": " +
                                    caso.errore + "\n");
        EXPECT_EQ(esito.uscita, "");
        EXPECT_EQ(fs::symlink_status(percorso).type(), prima);
        if (!caso.testo.empty()) {
            EXPECT_TRUE(Leggi(percorso) == caso.testo);
        }
    }
}

// The game plays on, says once why it cannot save, and keeps the save that
// was there.
void Verifica_Salvataggio_Fallito(const Esito& esito, const Cartella& cartella,
                                  const std::string& prima, int errore)
{
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.uscita, Domanda(Turno_Salvato(prima)) + Partita_Intera());
    EXPECT_EQ(esito.errori, "maronda: impossibile salvare la partita: " + cartella.salvataggio() +
                                ": " + std::strerror(errore) + "\n");
    EXPECT_TRUE(Leggi(cartella.salvataggio()) == prima);
    EXPECT_FALSE(fs::exists(cartella.salvataggio() + ".nuova"));
}

TEST(Salvataggio, UnDiscoPienoNonToccaIlSalvataggioDiPrima)
{
    Cartella cartella;
    const std::string prima = Salvataggio_Di_Prima(cartella, 3);
    Opzioni opzioni = Con_Seme(&cartella);
    // A file may not grow past 100 bytes, less than any save, and every save
    // fails as on a full disk. The game itself keeps SIGXFSZ from killing it.
    opzioni.nel_figlio = [] {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limite{100, 100};
        setrlimit(RLIMIT_FSIZE, &limite);
    };
    Verifica_Salvataggio_Fallito(Esegui("n\n" + IMPOSTAZIONE + TASTI_PARTITA, opzioni), cartella,
                                 prima, EFBIG);
}

TEST(Salvataggio, UnaCartellaInSolaLetturaNonToccaIlSalvataggioDiPrima)
{
    Cartella cartella;
    const std::string prima = Salvataggio_Di_Prima(cartella, 3);
    Opzioni opzioni = Con_Seme(&cartella);
    fs::permissions(cartella.percorso / "maronda", fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes anywhere: its game loses the power to pass over the folder's
    // permissions, for good, and stays root so that it still reaches the build.
    opzioni.nel_figlio = [] {
        if (geteuid() == 0 && (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
                               prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0)) {
            _exit(126);
        }
    };
    Verifica_Salvataggio_Fallito(Esegui("n\n" + IMPOSTAZIONE + TASTI_PARTITA, opzioni), cartella,
                                 prima, EACCES);
}

// A game resumed two turns before the counter's limit saves those two
// turns, then says once that it saves no more, and plays on: the save left
// is the last one the game can load again.
TEST(Salvataggio, OltreIlLimiteDeiTurniLaPartitaNonSalvaPiuEContinua)
{
    Cartella cartella;
    std::string salvataggio = finto::Salvataggi_Di(SEME, IMPOSTAZIONE).at(6);
    const std::int64_t turno = TURNO_MASSIMO - 3;
    const auto riga = [&salvataggio](const std::string& chiave, const std::string& valore) {
        const std::size_t inizio = salvataggio.find("\n" + chiave + " ") + 1;
        const std::size_t fine = salvataggio.find('\n', inizio);
        salvataggio.replace(inizio, fine - inizio, chiave + " " + valore);
    };
    riga("turno", std::to_string(turno));
    riga("prossimo", std::to_string((turno - 1) % 3));
    Scrivi(cartella.salvataggio(), salvataggio);
    const Esito esito = Esegui(std::string(80, '\n'), Con_Seme(&cartella, {"--resume"}));
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.errori, "maronda: la partita non sarà più salvata in " +
                                cartella.salvataggio() +
                                ": contatore dei turni fuori dai limiti\n");
    int turni = 0;
    for (std::size_t da = esito.uscita.find(FINE_TURNO); da != std::string::npos;
         da = esito.uscita.find(FINE_TURNO, da + 1)) {
        ++turni;
    }
    EXPECT_GT(turni, 4) << "the game did not play on";
    const std::string rimasto = Leggi(cartella.salvataggio());
    EXPECT_NE(rimasto.find("\nturno " + std::to_string(TURNO_MASSIMO - 1) + "\n"),
              std::string::npos)
        << rimasto;
    EXPECT_TRUE(Leggi_Partita(rimasto).errore.empty());
}

// A folder in the way of the temporary save, or of the name a broken save
// is set aside under: the line names the folder that is in the way, and a
// broken save goes to the next free name.
TEST(Salvataggio, UnaCartellaAlPostoDiUnNomeVieneNominata)
{
    const std::string buono = finto::Salvataggi_Di(SEME, IMPOSTAZIONE).at(6);
    {
        Cartella cartella;
        fs::create_directories(cartella.salvataggio() + ".nuova");
        const Esito esito = Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(&cartella));
        EXPECT_EQ(esito.errori, "maronda: impossibile salvare la partita: " +
                                    cartella.salvataggio() + ".nuova: Is a directory\n");
    }
    {
        Cartella cartella;
        fs::create_directories(cartella.salvataggio() + ".illeggibile");
        Scrivi(cartella.salvataggio(), buono + "\n");
        const Esito esito = Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(&cartella));
        EXPECT_EQ(esito.errori, "maronda: la partita salvata in " + cartella.salvataggio() +
                                    " non si può riprendere (testo dopo la fine): spostata in " +
                                    cartella.salvataggio() + ".illeggibile.2\n");
        EXPECT_TRUE(Leggi(cartella.salvataggio() + ".illeggibile.2") == buono + "\n");
    }
}

// A game dropped at the victory's wait, slow or fast, has ended: nothing is
// left to resume, and the next game asks nothing.
TEST(Salvataggio, UnaPartitaVintaNonSiRiprende)
{
    for (const char* veloce : {"--slow", "--fast"}) {
        SCOPED_TRACE(veloce);
        Cartella cartella;
        Opzioni fermata = Con_Seme(&cartella, {veloce});
        fermata.segnale = SIGHUP;
        fermata.segnale_dopo = "IL VINCITORE";
        fermata.a_righe = true;  // the game waits there, and goes no further
        const Esito vinta = Esegui(IMPOSTAZIONE + TASTI_PARTITA, fermata);
        ASSERT_EQ(vinta.stato, 128 + SIGHUP);
        ASSERT_NE(vinta.uscita.find("IL VINCITORE"), std::string::npos);
        EXPECT_EQ(vinta.uscita.find("OPERAZIONI POSSIBILI"), std::string::npos)
            << "the game went past the victory's wait";
        EXPECT_FALSE(fs::exists(cartella.salvataggio())) << "a won game keeps its save";
        const Esito dopo = Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(&cartella, {veloce}));
        EXPECT_EQ(dopo.uscita.find("interrotta"), std::string::npos);
    }
}

TEST(Salvataggio, UnaSecondaPartitaGiocaSenzaSalvare)
{
    Cartella cartella;
    const std::string prima = Salvataggio_Di_Prima(cartella, 2);
    // The lock a running game holds.
    const int prima_partita =
        open((cartella.percorso / "maronda").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(prima_partita, LOCK_EX | LOCK_NB), 0);
    const Esito seconda = Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(&cartella));
    close(prima_partita);
    EXPECT_EQ(seconda.stato, 0);
    EXPECT_EQ(seconda.uscita, Partita_Intera());
    EXPECT_EQ(seconda.errori, "maronda: un'altra partita sta già salvando in " +
                                  cartella.salvataggio() + ": questa non sarà salvata\n" +
                                  Sullo_Schermo("un'altra partita sta già salvando"));
    EXPECT_TRUE(Leggi(cartella.salvataggio()) == prima);
    EXPECT_EQ(std::distance(fs::directory_iterator(cartella.percorso / "maronda"), {}), 1);
}

// The game's own folder: a symlink, another user's folder or a lock that
// fails keep the game from saving (said once), and nothing outside the folder
// is touched; a folder open to others is closed to them.
TEST(Salvataggio, SoloLaCartellaDelGiocoRiceveIlSalvataggio)
{
    const std::string buono = finto::Salvataggi_Di(SEME, IMPOSTAZIONE).at(3);
    {
        SCOPED_TRACE("collegamento");
        Cartella cartella;
        const fs::path vittima = cartella.percorso / "vittima";
        Scrivi((vittima / "partita").string(), "di qualcun altro");
        fs::create_directory_symlink(vittima, cartella.percorso / "maronda");
        const std::string atteso =
            "maronda: impossibile salvare la partita: " + (cartella.percorso / "maronda").string() +
            ": è un collegamento simbolico\n" + Sullo_Schermo("è un collegamento simbolico");
        const Esito esito = Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(&cartella));
        EXPECT_EQ(esito.stato, 0);
        EXPECT_EQ(esito.uscita, Partita_Intera());
        EXPECT_EQ(esito.errori, atteso);
        EXPECT_EQ(Leggi((vittima / "partita").string()), "di qualcun altro");
        EXPECT_EQ(std::distance(fs::directory_iterator(vittima), {}), 1);
        const Esito ripresa = Esegui(TASTI_PARTITA, Con_Seme(&cartella, {"--resume"}));
        EXPECT_EQ(ripresa.stato, 1);
        EXPECT_EQ(ripresa.errori, "maronda: impossibile riprendere la partita: " +
                                      (cartella.percorso / "maronda").string() +
                                      ": è un collegamento simbolico\n");
    }
    {
        SCOPED_TRACE("aperta_agli_altri");
        Cartella cartella;
        const std::string prima = Salvataggio_Di_Prima(cartella, 3);
        fs::permissions(cartella.percorso / "maronda",
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
        const Esito esito = Esegui("n\n" + IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(&cartella));
        EXPECT_EQ(esito.errori, "");
        EXPECT_EQ(esito.uscita, Domanda(Turno_Salvato(prima)) + Partita_Intera());
        EXPECT_EQ(Modo(cartella.percorso / "maronda"), "0700");
    }
    {
        SCOPED_TRACE("di_un_altro_utente");
        Cartella cartella;
        const std::string prima = Salvataggio_Di_Prima(cartella, 3);
        const uid_t altro = geteuid() == 0 ? 65534 : 0;
        if (geteuid() != 0) {
            std::cout << "skipped: another user's folder needs root to make it\n";
        } else {
            ASSERT_EQ(chown((cartella.percorso / "maronda").c_str(), altro, altro), 0);
            const std::string cartella_altrui = (cartella.percorso / "maronda").string();
            const Esito esito = Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(&cartella));
            EXPECT_EQ(esito.uscita, Partita_Intera());
            EXPECT_EQ(esito.errori, "maronda: impossibile salvare la partita: " + cartella_altrui +
                                        ": appartiene a un altro utente\n" +
                                        Sullo_Schermo("appartiene a un altro utente"));
            EXPECT_TRUE(Leggi(cartella.salvataggio()) == prima);
            const Esito ripresa = Esegui(TASTI_PARTITA, Con_Seme(&cartella, {"--resume"}));
            EXPECT_EQ(ripresa.stato, 1);
            EXPECT_EQ(ripresa.uscita, "");
            EXPECT_EQ(ripresa.errori, "maronda: impossibile riprendere la partita: " +
                                          cartella_altrui + ": appartiene a un altro utente\n");
        }
    }
    {
        SCOPED_TRACE("blocco_che_fallisce");
        Cartella cartella;
        const std::string prima = Salvataggio_Di_Prima(cartella, 3);
        Opzioni opzioni = Con_Seme(&cartella);
        Sotto_Strace(opzioni, {MARONDA_STRACE, "-qq", "-o", "/dev/null", "-e", "trace=flock", "-e",
                               "inject=flock:error=ENOLCK"});
        const Esito esito = Esegui(IMPOSTAZIONE + TASTI_PARTITA, opzioni);
        EXPECT_EQ(esito.stato, 0);
        EXPECT_EQ(esito.uscita, Partita_Intera());
        EXPECT_EQ(
            esito.errori,
            "maronda: impossibile salvare la partita: " + (cartella.percorso / "maronda").string() +
                ": " + std::strerror(ENOLCK) + "\n" + Sullo_Schermo(std::strerror(ENOLCK)));
        EXPECT_TRUE(Leggi(cartella.salvataggio()) == prima);
    }
}

// Each save is synced before the rename that makes it the save; a folder
// whose sync the file system refuses (EINVAL) is no failed save, and the
// won game still removes its save.
TEST(Salvataggio, IlFileVieneSincronizzatoPrimaDelNome)
{
    const std::string registro = Registro_Strace();
    ASSERT_NE(registro, "");
    Cartella cartella;
    Opzioni opzioni = Con_Seme(&cartella);
    // Every save syncs the file, then the folder: each second sync fails.
    Sotto_Strace(opzioni, {MARONDA_STRACE, "-qq", "-o", registro, "-e",
                           "trace=fsync,rename,renameat,renameat2", "-e",
                           "inject=fsync:error=EINVAL:when=2+2"});
    const Esito esito = Esegui(IMPOSTAZIONE + TASTI_PARTITA, opzioni);
    std::istringstream righe(Leggi(registro));
    std::remove(registro.c_str());
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.errori, "");
    EXPECT_EQ(esito.uscita, Partita_Intera());
    EXPECT_FALSE(fs::exists(cartella.salvataggio())) << "a won game keeps its save";
    std::string riga;
    std::string prima_chiamata;
    int rinomine = 0;
    int fuori_ordine = 0;
    while (std::getline(righe, riga)) {
        if (riga.find("partita.nuova") != std::string::npos && riga.rfind("rename", 0) == 0) {
            ++rinomine;
            fuori_ordine += prima_chiamata.rfind("fsync(", 0) == 0 &&
                                    prima_chiamata.find(" = 0") != std::string::npos
                                ? 0
                                : 1;
        }
        prima_chiamata = riga;
    }
    EXPECT_EQ(rinomine, static_cast<int>(finto::Salvataggi_Di(SEME, IMPOSTAZIONE, true).size()));
    EXPECT_EQ(fuori_ordine, 0);
}

// A save with a seeded game's two counts summed: a game taken up counts its
// values afresh from there, and the same values drawn are the same dice.
std::string Tratti_Sommati(const std::string& testo)
{
    const std::size_t dadi = testo.find("\ndadi seme ");
    if (dadi == std::string::npos) {
        return testo;
    }
    const std::size_t fine = testo.find('\n', dadi + 1);
    std::istringstream parole(testo.substr(dadi + 11, fine - dadi - 11));
    unsigned long long seme = 0;
    unsigned long long prima = 0;
    unsigned long long dopo = 0;
    parole >> seme >> prima >> dopo;
    return testo.substr(0, dadi) + "\ndadi seme " + std::to_string(seme) + " " +
           std::to_string(prima + dopo) + testo.substr(fine);
}

// A turn dropped at any wait after its roll (the end of the input there) is
// taken up with the dice of that roll, though the C library gives other dice
// and another seed the second time: the turn ends as it would have without
// the drop. The first turn of the game, so that it is saved too.
TEST(Salvataggio, UnTurnoInterrottoDopoIlLancioRiprendeConGliStessiDadi)
{
    const struct {
        const char* nome;
        const char* rand;  // the first run's rand() values: each die is one more
        bool seme;
    } casi[] = {
        {"casella_semplice", "2,3", false},  // 3 and 4: square 7
        {"bonus", "1,2", false},             // 2 and 3: square 5, then 10
        {"ponte", "0,4", false},             // 1 and 5: square 6, a stop
        {"con_seme", "", true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto primo = [&caso](const Cartella& cartella) {
            Opzioni opzioni = caso.seme ? Con_Seme(&cartella) : Opzioni{};
            opzioni.rand = caso.rand;
            opzioni.ambiente.push_back(cartella.ambiente());
            return opzioni;
        };
        // The keys from the set-up to the prompt for the second turn, where
        // the first is saved whole.
        std::string intero;
        int fino_al_turno = 0;
        for (int invii = 1; invii < 20 && intero.empty(); ++invii) {
            Cartella cartella;
            Esegui(IMPOSTAZIONE + std::string(static_cast<std::size_t>(invii), '\n'),
                   primo(cartella));
            const std::string testo = Leggi(cartella.salvataggio());
            if (testo.find("\nturno 2\n") != std::string::npos) {
                intero = testo;
                fino_al_turno = invii;
            }
        }
        ASSERT_NE(intero, "");
        int interruzioni = 0;
        for (int invii = 1; invii < fino_al_turno; ++invii) {
            SCOPED_TRACE(invii);
            Cartella cartella;
            Esegui(IMPOSTAZIONE + std::string(static_cast<std::size_t>(invii), '\n'),
                   primo(cartella));
            const std::string interrotto = Leggi(cartella.salvataggio());
            if (interrotto.find("\nlanci nessuno\n") != std::string::npos || interrotto.empty()) {
                continue;  // dropped before the roll: nothing rolled to keep
            }
            ++interruzioni;
            EXPECT_NE(interrotto.find("\nturno 1\n"), std::string::npos) << interrotto;
            Opzioni secondo;
            secondo.rand = "5,5,5,5,5,5,5,5";  // sixes, were the dice rolled anew
            secondo.tempo = 2000000000;
            secondo.argomenti = {"--resume"};
            secondo.ambiente.push_back(cartella.ambiente());
            // The resumed turn asks for every ENTER of the turn again.
            const Esito ripresa =
                Esegui(std::string(static_cast<std::size_t>(fino_al_turno - 1), '\n'), secondo);
            EXPECT_EQ(ripresa.errori, "");
            EXPECT_EQ(Tratti_Sommati(Leggi(cartella.salvataggio())), Tratti_Sommati(intero));
        }
        EXPECT_GE(interruzioni, 1);
    }
}

// A save makes only the calls that make it durable: open, write, fsync,
// close, rename, the folder's fsync. The temporary name is removed only where
// a killed game left a file there, and the mode set only where the umask
// takes the owner's bits.
TEST(Salvataggio, OgniSalvataggioFaSoloLeChiamateCheLoRendonoDurevole)
{
    const struct {
        const char* nome;
        bool avanzo;  // a file left at the temporary name
        mode_t maschera;
        int rimozioni;
        bool modo_per_ognuno;
    } casi[] = {
        {"nulla_da_rimuovere", false, 022, 0, false},
        {"avanzo_di_un_kill", true, 022, 1, false},
        {"maschera_che_toglie_la_lettura", false, 0277, 0, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const std::string registro = Registro_Strace();
        ASSERT_NE(registro, "");
        Cartella cartella;
        if (caso.avanzo) {
            fs::create_directories(cartella.percorso / "maronda");
            Scrivi(cartella.salvataggio() + ".nuova", "mezzo salvataggio");
        }
        Opzioni opzioni = Con_Seme(&cartella);
        const mode_t maschera = caso.maschera;
        opzioni.nel_figlio = [maschera] { umask(maschera); };
        Sotto_Strace(opzioni,
                     {MARONDA_STRACE, "-qq", "-o", registro, "-e",
                      "trace=openat,unlinkat,write,fsync,close,renameat,renameat2,fchmod"});
        const Esito esito = Esegui(IMPOSTAZIONE + TASTI_PARTITA, opzioni);
        std::istringstream righe(Leggi(registro));
        std::remove(registro.c_str());
        EXPECT_EQ(esito.errori, "");
        EXPECT_EQ(esito.uscita, Partita_Intera());
        // From the first save on, every call on the save's folder, and on its
        // new file while that is open.
        std::vector<std::string> chiamate;
        std::string riga;
        std::string cartella_fd;  // the folder's descriptor, "N"
        std::string file;         // the new file's, while it is open
        while (std::getline(righe, riga)) {
            const std::string nome = riga.substr(0, riga.find('('));
            const std::string primo =
                riga.substr(nome.size() + 1, riga.find_first_of(",)") - nome.size() - 1);
            if (riga.find("\"partita.nuova\"") != std::string::npos && nome == "openat") {
                cartella_fd = primo;
                file = riga.substr(riga.rfind("= ") + 2);
            }
            if (!file.empty() && primo == file) {
                chiamate.push_back(nome + " file");
                file = nome == "close" ? "" : file;
            } else if (!cartella_fd.empty() && primo == cartella_fd) {
                chiamate.push_back(nome);
            }
        }
        const int salvataggi =
            static_cast<int>(std::count(chiamate.begin(), chiamate.end(), std::string("renameat")));
        EXPECT_EQ(salvataggi,
                  static_cast<int>(finto::Salvataggi_Di(SEME, IMPOSTAZIONE, true).size()));
        const std::vector<std::string> uno = {"openat",     "write file", "fsync file",
                                              "close file", "renameat",   "fsync"};
        std::vector<std::string> attese;
        for (int i = 0; i < salvataggi; ++i) {
            attese.insert(attese.end(), uno.begin(), uno.begin() + 1);
            if (caso.modo_per_ognuno) {
                attese.push_back("fchmod file");
            }
            attese.insert(attese.end(), uno.begin() + 1, uno.end());
        }
        // The won game's save goes, with the folder's sync.
        attese.push_back("unlinkat");
        attese.push_back("fsync");
        const auto rimossi = std::count(chiamate.begin(), chiamate.end(), std::string("unlinkat"));
        if (caso.avanzo) {
            // The first open finds the file left there, removes it, and opens again.
            ASSERT_GE(chiamate.size(), 2U);
            EXPECT_EQ(chiamate[0], "openat");
            EXPECT_EQ(chiamate[1], "unlinkat");
            chiamate.erase(chiamate.begin(), chiamate.begin() + 2);
        }
        EXPECT_EQ(rimossi, caso.rimozioni + 1);
        EXPECT_EQ(chiamate, attese);
    }
}

// Two games started at once: the one that holds the folder's lock saves,
// the other plays without saving and says so.
TEST(Salvataggio, DuePartiteInsiemeNonSalvanoEntrambe)
{
    Cartella cartella;
    int tasti[2];
    ASSERT_EQ(pipe(tasti), 0);
    const pid_t prima = fork();
    if (prima == 0) {
        dup2(tasti[0], 0);
        close(tasti[1]);
        const int nulla = open("/dev/null", O_WRONLY);
        dup2(nulla, 1);
        dup2(nulla, 2);
        const std::string stato = cartella.ambiente();
        char* const argv[] = {const_cast<char*>(MARONDA_BINARIO), const_cast<char*>("--seed=2026"),
                              nullptr};
        char* const envp[] = {const_cast<char*>(stato.c_str()), const_cast<char*>("TERM=dumb"),
                              nullptr};
        execve(MARONDA_BINARIO, argv, envp);
        _exit(127);
    }
    close(tasti[0]);
    // The first game holds the lock once its first save is on disk.
    const std::string impostazione = IMPOSTAZIONE + std::string(8, '\n');
    ASSERT_EQ(write(tasti[1], impostazione.data(), impostazione.size()),
              static_cast<ssize_t>(impostazione.size()));
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(cartella.salvataggio()) && std::chrono::steady_clock::now() < scadenza) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(cartella.salvataggio()));
    const Esito seconda = Esegui(IMPOSTAZIONE + TASTI_PARTITA, Con_Seme(&cartella));
    close(tasti[1]);
    EXPECT_EQ(processi::Attendi_Uscita(prima), 0);
    EXPECT_EQ(seconda.stato, 0);
    EXPECT_EQ(seconda.uscita, Partita_Intera());
    EXPECT_EQ(seconda.errori, "maronda: un'altra partita sta già salvando in " +
                                  cartella.salvataggio() + ": questa non sarà salvata\n" +
                                  Sullo_Schermo("un'altra partita sta già salvando"));
    // The second game won: had it saved, it would have removed the save
    // that is still there, the first game's.
    const std::vector<std::string> salvataggi = finto::Salvataggi_Di(SEME, IMPOSTAZIONE, true);
    EXPECT_NE(std::find(salvataggi.begin(), salvataggi.end(), Leggi(cartella.salvataggio())),
              salvataggi.end());
}

struct Uccisione {
    bool durante_la_scrittura = false;  // the temporary file stood there just before the kill
    bool bloccata = false;              // and the game held the save's lock
};

// The game built to pause at every step of a save, started on keys from a
// file with its output thrown away; killed with SIGKILL after `attesa`.
Uccisione Uccidi_Durante(const Cartella& cartella, const std::string& tasti,
                         std::chrono::milliseconds attesa)
{
    const pid_t figlio = fork();
    if (figlio == 0) {
        const int ingresso = open(tasti.c_str(), O_RDONLY);
        const int nulla = open("/dev/null", O_WRONLY);
        dup2(ingresso, 0);
        dup2(nulla, 1);
        dup2(nulla, 2);
        const std::string stato = cartella.ambiente();
        const std::string terminale = "TERM=dumb";  // the output goes nowhere: no clear
        char* const argv[] = {const_cast<char*>(MARONDA_PAUSA), const_cast<char*>("--seed=2026"),
                              nullptr};
        char* const envp[] = {const_cast<char*>(stato.c_str()),
                              const_cast<char*>(terminale.c_str()),
                              const_cast<char*>("MARONDA_PAUSA_SALVATAGGIO=5000"), nullptr};
        execve(MARONDA_PAUSA, argv, envp);
        _exit(127);
    }
    std::this_thread::sleep_for(attesa);
    Uccisione uccisione;
    // Only this game can have made the temporary file: the last one's is removed.
    uccisione.durante_la_scrittura = fs::exists(cartella.percorso / "maronda" / "partita.nuova");
    if (uccisione.durante_la_scrittura) {
        const int cartella_fd =
            open((cartella.percorso / "maronda").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        uccisione.bloccata = flock(cartella_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        close(cartella_fd);
    }
    kill(figlio, SIGKILL);
    int stato = 0;
    waitpid(figlio, &stato, 0);
    fs::remove(cartella.percorso / "maronda" / "partita.nuova");
    return uccisione;
}

TEST(Salvataggio, UnKillNoveInOgniIstanteLasciaIlVecchioOIlNuovoSalvataggio)
{
    const std::vector<std::string> salvataggi = finto::Salvataggi_Di(SEME, IMPOSTAZIONE, true);
    Cartella cartella;
    const std::string tasti = (cartella.percorso / "tasti").string();
    // From the second kill on, the game finds the save of the one before and
    // is told to start anew; the first takes the "n" for a wrong count, and
    // the empty line for the ENTER that follows.
    Scrivi(tasti, "n\n\n" + IMPOSTAZIONE + TASTI_PARTITA);

    constexpr int UCCISIONI = 60;
    std::mt19937 generatore(16);
    int con_salvataggio = 0;
    int a_meta_scrittura = 0;
    int bloccate = 0;
    std::set<std::string> visti;
    std::string ultimo;
    for (int i = 0; i < UCCISIONI; ++i) {
        const auto attesa = std::chrono::milliseconds(20 + generatore() % 600);
        const Uccisione uccisione = Uccidi_Durante(cartella, tasti, attesa);
        a_meta_scrittura += uccisione.durante_la_scrittura ? 1 : 0;
        bloccate += uccisione.bloccata ? 1 : 0;
        if (!fs::exists(cartella.salvataggio())) {
            continue;  // killed before its first save, with none before it
        }
        ++con_salvataggio;
        const std::string testo = Leggi(cartella.salvataggio());
        ASSERT_EQ(Leggi_Partita(testo).errore, "") << "kill " << i << ":\n" << testo;
        ASSERT_NE(std::find(salvataggi.begin(), salvataggi.end(), testo), salvataggi.end())
            << "kill " << i << ": a save the game never wrote:\n"
            << testo;
        visti.insert(testo);
        ultimo = testo;
    }
    std::cout << "kill -9: " << UCCISIONI << " kills, " << con_salvataggio
              << " left a save, all whole and loadable; " << a_meta_scrittura
              << " killed while the new save was being written; " << visti.size()
              << " different saves seen; the lock held in " << bloccate << " of them\n";
    EXPECT_GT(con_salvataggio, UCCISIONI / 2);
    EXPECT_GT(a_meta_scrittura, UCCISIONI / 4);
    EXPECT_GT(visti.size(), 5U);
    EXPECT_EQ(bloccate, a_meta_scrittura);

    // The last one left goes on in the shipped game.
    const Esito ripresa = Esegui(TASTI_PARTITA, Con_Seme(&cartella, {"--resume"}));
    EXPECT_EQ(ripresa.stato, 0);
    EXPECT_EQ(ripresa.errori, "");
    Come_Ripresa(ripresa.uscita, Partita_Intera(), Turno_Salvato(ultimo));
}

// A room's save and the lone game's stand side by side and are never taken
// for each other; the host takes its room's up and plays it as a lone game
// plays its own, and a room's save is refused where it is not that room's.
TEST(Salvataggio, LaPartitaDiUnaStanzaEQuellaSolaNonSiConfondono)
{
    Cartella cartella;
    Opzioni fermata = Con_Seme(&cartella);
    fermata.segnale = SIGHUP;
    fermata.segnale_dopo = FINE_TURNO;
    fermata.segnale_volte = 4;
    ASSERT_EQ(Esegui(IMPOSTAZIONE + TASTI_PARTITA, fermata).stato, 128 + SIGHUP);
    const std::string sola = Leggi(cartella.salvataggio());
    ASSERT_NE(sola, "");
    const fs::path run = cartella.percorso / "run";
    fs::create_directory(run);
    fs::permissions(run, fs::perms::owner_all);
    const auto in_stanza = [&](std::vector<std::string> argomenti) {
        Opzioni opzioni = Con_Seme(&cartella, std::move(argomenti));
        opzioni.ambiente.push_back("XDG_RUNTIME_DIR=" + run.string());
        return opzioni;
    };
    const fs::path della_stanza = cartella.percorso / "maronda" / "stanza-tavolo";

    // No room's save: the lone game's is not it, and the room never opens.
    const Esito nessuna = Esegui("", in_stanza({"--host=tavolo", "--resume"}));
    EXPECT_EQ(nessuna.stato, 1);
    EXPECT_EQ(nessuna.uscita, "");
    EXPECT_EQ(nessuna.errori, "maronda: nessuna partita da riprendere\n");
    EXPECT_FALSE(fs::exists(run / "maronda" / "tavolo"));
    EXPECT_EQ(Esegui("", in_stanza({"--join=tavolo", "--resume"})).stato, 2);

    // The same game as the room's, every player at the host's terminal.
    const std::string stanza =
        "maronda-stanza 1\nstanza tavolo\nattese 11\nvoci 3\nvoce 0 carla\nvoce 0 Anna\nvoce 0 "
        "bruno\n" +
        sola;
    Scrivi((cartella.percorso / "maronda" / "stanza-altra").string(), stanza);
    const Esito altra = Esegui("", in_stanza({"--host=altra", "--resume"}));
    EXPECT_EQ(altra.stato, 1);
    EXPECT_NE(altra.errori.find("è la partita della stanza tavolo"), std::string::npos)
        << altra.errori;
    fs::remove(cartella.percorso / "maronda" / "stanza-altra");
    // One that cannot be loaded is moved aside by the next host, as a lone
    // game's is by the next game.
    Scrivi(della_stanza.string(), "maronda-stanza 1\nstanza tavolo\n");
    const Esito guasta = Esegui("", in_stanza({"--host=tavolo"}));
    EXPECT_NE(guasta.errori.find("spostata in"), std::string::npos) << guasta.errori;
    EXPECT_EQ(Leggi(della_stanza.string() + ".illeggibile"), "maronda-stanza 1\nstanza tavolo\n");
    Scrivi(della_stanza.string(), stanza);

    // A host without --resume is told of it before a new game replaces it.
    const Esito nuova = Esegui("", in_stanza({"--host=tavolo"}));
    EXPECT_NE(nuova.errori.find("c'è una partita salvata della stanza tavolo, turno "),
              std::string::npos)
        << nuova.errori;
    EXPECT_EQ(Leggi(della_stanza.string()), stanza);

    // The room's game taken up goes on as the lone one does, to the same
    // winner, and its save goes at the victory; the lone game's stays.
    const Esito da_sola = Esegui(TASTI_PARTITA, Con_Seme(&cartella, {"--resume"}));
    Scrivi(cartella.salvataggio(), sola);
    const Esito ripresa = Esegui(TASTI_PARTITA, in_stanza({"--host=tavolo", "--resume"}));
    EXPECT_EQ(ripresa.stato, 0) << ripresa.errori;
    const std::size_t vincitore = da_sola.uscita.find("IL VINCITORE È: ");
    ASSERT_NE(vincitore, std::string::npos);
    const std::string riga =
        da_sola.uscita.substr(vincitore, da_sola.uscita.find('\n', vincitore) - vincitore);
    EXPECT_NE(ripresa.uscita.find(riga), std::string::npos) << riga;
    EXPECT_EQ(ripresa.uscita.substr(0, vincitore), da_sola.uscita.substr(0, vincitore));
    EXPECT_FALSE(fs::exists(della_stanza));
    EXPECT_EQ(Leggi(cartella.salvataggio()), sola);
    EXPECT_FALSE(fs::exists(run / "maronda" / "tavolo"));
}

}  // namespace
}  // namespace e2e
