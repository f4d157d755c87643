// The built game in the player's language: which environment picks English,
// its messages and help in both languages, and a whole English game against
// the Italian one.
#include <gtest/gtest.h>

#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "processo.h"
#include "schermate.h"

namespace e2e {
namespace {

// LANGUAGE=en over the tests' LANG=C.UTF-8.
const std::string INGLESE = "LANGUAGE=en";

// The usage error of an unknown option, whose first line tells the language.
bool Parla_Inglese(const std::vector<std::string>& ambiente)
{
    // The run gets no input: the unknown option ends the program with status 2 before it asks for
    // anything, so this is a cheap way to learn the language of a given environment.
    Opzioni opzioni;
    opzioni.argomenti = {"--nessuna"};
    opzioni.ambiente = ambiente;
    const Esito esito = Esegui("", opzioni);
    EXPECT_EQ(esito.stato, 2);
    // rfind from position 0 can match only at the very start, so this is a prefix test. Output in
    // neither language does not pass quietly for Italian: the comparison below wants the whole
    // Italian text.
    if (esito.errori.rfind("maronda: invalid option: '--nessuna'\n", 0) == 0) {
        return true;
    }
    EXPECT_EQ(esito.errori,
              "maronda: opzione non valida: '--nessuna'\n"
              "Usare 'maronda --help' per l'elenco delle opzioni.\n");
    return false;
}

bool Locale_Presente(const std::string& nome)
{
    // newlocale loads every category into an object of its own and leaves the locale of the test
    // process as it was. A null handle means that at least one category cannot be loaded; any
    // other must be freed.
    const locale_t locale = newlocale(LC_ALL_MASK, nome.c_str(), static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return false;
    }
    freelocale(locale);
    return true;
}

// The environment entry that lets the game load the locale `nome` (such as
// "en_US.UTF-8"): none when the system has it, else LOCPATH to one made with
// localedef in the build folder, once for every test; nothing where it can
// be had neither way.
std::optional<std::string> Locale(const std::string& nome)
{
    // An empty string and nullopt mean different things to the callers: with the first the test
    // runs with no further entry, with the second it has to be skipped.
    if (Locale_Presente(nome)) {
        return "";
    }
    const std::string cartella = MARONDA_LOCALI;
    const std::string posto = cartella + "/" + nome;
    // LC_CTYPE stands for the whole locale. The folder gets its final name only by the rename
    // below, so one that has this file is complete and a later call uses it again.
    if (access((posto + "/LC_CTYPE").c_str(), F_OK) != 0) {
        // The result is not looked at because the folder may well exist already. If it could not
        // be made, localedef fails and the last access check gives nullopt.
        mkdir(cartella.c_str(), 0755);
        // Made aside and renamed into place: two tests at once never see half of one.
        const std::string provvisorio = posto + ".in_corso." + std::to_string(getpid());
        // The source is the name up to the dot: "en_US.UTF-8" gives "-i en_US". The character map
        // is fixed, so only UTF-8 locales may be asked for. The output name holds a slash, which
        // makes localedef write a folder there and not add to the system's archive. The path
        // stands in single quotes and must hold none itself.
        const std::string comando = "localedef -i " + nome.substr(0, nome.find('.')) +
                                    " -f UTF-8 '" + provvisorio + "' >/dev/null 2>&1";
        const bool fatto = std::system(comando.c_str()) == 0;
        // The rename also fails when another test has put its own full folder there first. This
        // copy is then only litter and is removed.
        if (!fatto || rename(provvisorio.c_str(), posto.c_str()) != 0) {
            std::system(("rm -rf '" + provvisorio + "'").c_str());
        }
        // What counts is whether the locale is there now, not who made it: a process that lost the
        // race goes on with the winner's copy.
        if (access((posto + "/LC_CTYPE").c_str(), F_OK) != 0) {
            return std::nullopt;
        }
    }
    // LOCPATH names the folder that holds the locales, not the locale itself; the C library adds
    // the name asked for by LANG.
    return "LOCPATH=" + cartella;
}

// One row of the table: an environment and whether the game must speak English in it.
struct Scelta_Lingua {
    // It becomes the name of the test case, so it must be unique and made of letters, digits and
    // underscores only, as GoogleTest asks.
    const char* nome;
    std::vector<std::string> ambiente;  // over LANG=C.UTF-8 with no LANGUAGE
    bool inglese;
    // Left null, the row runs everywhere. Rows whose LANG is a real country's locale set it: where
    // that locale could not be loaded, the program would fall back to C and the row would test
    // something else.
    const char* locale_richiesta = nullptr;  // the row needs this locale installed
};

class Lingua_Scelta : public testing::TestWithParam<Scelta_Lingua> {};

TEST_P(Lingua_Scelta, DalleVariabiliDiGettext)
{
    const Scelta_Lingua& caso = GetParam();
    // A copy, since the parameter is constant and the LOCPATH entry may have to be added.
    std::vector<std::string> ambiente = caso.ambiente;
    if (caso.locale_richiesta != nullptr) {
        const std::optional<std::string> locale = Locale(caso.locale_richiesta);
        // A machine without the locale, or without what localedef needs to make it, says nothing
        // about the game, so the row is skipped and does not fail.
        if (!locale) {
            GTEST_SKIP() << caso.locale_richiesta << " is neither installed nor can be made here";
        }
        // Empty means that the system has the locale: there is nothing to add, and an empty string
        // is no environment entry.
        if (!locale->empty()) {
            ambiente.push_back(*locale);
        }
    }
    EXPECT_EQ(Parla_Inglese(ambiente), caso.inglese);
}

// The rows follow gettext's rules. LANGUAGE is ignored while the locale is plain C or POSIX, but
// counts under C.UTF-8. Its list is tried in order: "fr:en" finds no French catalogue and goes on
// to English, while "it:en" stops at Italian. "en_GB" is served by the "en" catalogue. With no
// catalogue at all the Italian source texts remain.
INSTANTIATE_TEST_SUITE_P(
    Ambienti, Lingua_Scelta,
    testing::Values(Scelta_Lingua{"CUtf8", {}, false}, Scelta_Lingua{"SenzaLang", {"LANG"}, false},
                    Scelta_Lingua{"LinguaggioConC", {"LANG=C", INGLESE}, false},
                    Scelta_Lingua{"LinguaggioConPosix", {"LANG=POSIX", INGLESE}, false},
                    Scelta_Lingua{"LinguaggioSenzaLocale", {"LANG", INGLESE}, false},
                    Scelta_Lingua{"Linguaggio", {INGLESE}, true},
                    Scelta_Lingua{"LinguaggioInglese", {"LANGUAGE=en_GB"}, true},
                    Scelta_Lingua{"LcAll", {"LC_ALL=C.UTF-8", INGLESE}, true},
                    Scelta_Lingua{"SenzaCatalogo", {"LANGUAGE=fr"}, false},
                    Scelta_Lingua{"PrimoConCatalogo", {"LANGUAGE=fr:en"}, true},
                    Scelta_Lingua{"ItalianoPrima", {"LANGUAGE=it:en"}, false},
                    Scelta_Lingua{
                        "IngleseDopoLItaliano", {"LANG=it_IT.UTF-8", INGLESE}, true, "it_IT.UTF-8"},
                    Scelta_Lingua{"LangInglese", {"LANG=en_US.UTF-8"}, true, "en_US.UTF-8"},
                    Scelta_Lingua{"LangBritannico", {"LANG=en_GB.UTF-8"}, true, "en_GB.UTF-8"},
                    Scelta_Lingua{"LangItaliano", {"LANG=it_IT.UTF-8"}, false, "it_IT.UTF-8"}),
    [](const testing::TestParamInfo<Scelta_Lingua>& info) { return info.param.nome; });

// A scratch state folder holding a save that is not one.
std::string Salvataggio_Rotto()
{
    // A folder of its own for each call: the cases of the table run side by
    // side, and a new game moves the save aside.
    std::string modello = testing::TempDir() + "lingua_stato_XXXXXX";
    // mkdtemp writes the real name over the six X's in the string's own buffer, so `modello` is
    // the folder's path only after this call. The failure is recorded without stopping, since a
    // function that returns a value cannot use the fatal assertions.
    if (mkdtemp(modello.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp: " << errno;
    }
    const std::string cartella = modello;
    mkdir((cartella + "/maronda").c_str(), 0700);
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before any game is started on it. The path below the folder must match `saputo` in the test
    // of the messages.
    std::ofstream(cartella + "/maronda/partita") << "non una partita\n";
    return cartella;
}

// Compared whole with the output, so each change to an option or to the layout has to be made here
// too. No line may pass 80 columns, counted as columns and not as bytes: "più" is three columns
// but four bytes.
const std::string AIUTO_ITALIANO =
    "Uso: maronda [OPZIONE]...\n"
    "Gioco di corsa per due-sei giocatori a un solo terminale.\n"
    "\n"
    "Opzioni:\n"
    "  -s, --seed=N        dadi riproducibili (N da 0 a 18446744073709551615)\n"
    "      --full          il percorso intero, anche in un terminale più piccolo\n"
    "  -c, --compact       percorso compatto, per un terminale di 80x24\n"
    "      --plain         solo testo, per lettori di schermo e registri\n"
    "      --color         i colori, anche con NO_COLOR\n"
    "      --no-color      niente colori: ogni pedina è il numero del giocatore\n"
    "      --background=light|dark  colori per uno sfondo chiaro o scuro\n"
    "  -f, --fast          un solo INVIO a turno, che poi si vede in una schermata\n"
    "      --slow          ogni attesa del turno, come senza --fast\n"
    "  -C, --computer=N    N giocatori mossi dal computer (N da 1 a 6)\n"
    "      --host[=STANZA]  apre una stanza: si gioca anche da altri terminali\n"
    "      --join[=STANZA]  entra nella stanza di un altro terminale, con giocatori\n"
    "      --watch[=STANZA]  guarda la partita di una stanza, senza giocare\n"
    "  -r, --resume        riprende la partita interrotta\n"
    "  -h, --help          mostra questo aiuto ed esce\n"
    "  -V, --version       mostra la versione ed esce\n"
    "\n"
    "Il percorso richiede un terminale di almeno 104 colonne e 88 righe: in uno più\n"
    "piccolo, se ha almeno 80 colonne e 24 righe, si gioca con quello compatto (salvo\n"
    "--full). Una variabile d'ambiente NO_COLOR non vuota vale come --no-color (salvo\n"
    "--color). Di due opzioni che si contraddicono vale l'ultima.\n"
    "Durante la partita, '?' e INVIO a un'attesa mostrano il percorso e le regole.\n"
    "I giocatori di --computer hanno (PC) nel nome; le loro attese sono brevi pause.\n"
    "Da un altro computer, in una stanza: ssh -t HOST maronda --join=STANZA\n"
    "Un terminale caduto torna con --join; l'ospite, con --host=STANZA --resume.\n"
    "Per saperne di più: man 6 maronda\n";

// The same options in the same order as the Italian text, so that the two can be read side by
// side. STANZA stays untranslated in English too.
const std::string AIUTO_INGLESE =
    "Usage: maronda [OPTION]...\n"
    "A race game for two to six players at one terminal.\n"
    "\n"
    "Options:\n"
    "  -s, --seed=N        reproducible dice (N from 0 to 18446744073709551615)\n"
    "      --full          the full board, even on a smaller terminal\n"
    "  -c, --compact       compact board, for an 80x24 terminal\n"
    "      --plain         text only, for screen readers and logs\n"
    "      --color         colours, even with NO_COLOR\n"
    "      --no-color      no colours: each pawn is its player's number\n"
    "      --background=light|dark  colours for a light or a dark background\n"
    "  -f, --fast          one ENTER a turn, the whole turn then on one screen\n"
    "      --slow          every wait of a turn, as without --fast\n"
    "  -C, --computer=N    N players played by the computer (N from 1 to 6)\n"
    "      --host[=STANZA]  opens a room: others play from their terminals\n"
    "      --join[=STANZA]  joins another terminal's room with players\n"
    "      --watch[=STANZA]  watches a room's game, without playing\n"
    "  -r, --resume        resume the unfinished game\n"
    "  -h, --help          show this help and exit\n"
    "  -V, --version       show the version and exit\n"
    "\n"
    "The board needs a terminal of at least 104 columns and 88 rows: on a smaller\n"
    "one of at least 80 columns and 24 rows the game shows the compact board (unless\n"
    "--full). An environment variable NO_COLOR that is not empty counts as\n"
    "--no-color (unless --color). Of two options that contradict, the last counts.\n"
    "During a game, '?' and ENTER at a wait show the board and the rules.\n"
    "Players of --computer have (PC) in their names; their waits are short pauses.\n"
    "From another computer, into a room: ssh -t HOST maronda --join=STANZA\n"
    "A dropped terminal comes back with --join; a host, with --host=STANZA --resume.\n"
    "To learn more: man 6 maronda\n";

// One command line with its exit status and its exact text in each language.
struct Messaggio {
    const char* nome;
    std::vector<std::string> argomenti;
    bool rotto;   // with a state folder whose save is not one
    // Only the chosen stream is compared; the other one is not looked at.
    bool uscita;  // the text is on standard output, not standard error
    int stato;
    // In both texts <SALVATAGGIO> stands for the path of the broken save, which is known only at
    // run time because its folder has a random name.
    std::string italiano;
    std::string inglese;
};

class Messaggi : public testing::TestWithParam<Messaggio> {};

TEST_P(Messaggi, InEntrambeLeLingue)
{
    const Messaggio& caso = GetParam();
    for (const bool inglese : {false, true}) {
        // Afresh for each language: a new game moves a broken save aside.
        const std::string stato = caso.rotto ? Salvataggio_Rotto() : "";
        // Made anew at each pass, or the LANGUAGE and XDG_STATE_HOME entries of one language would
        // still be there for the next.
        Opzioni opzioni;
        opzioni.argomenti = caso.argomenti;
        if (inglese) {
            opzioni.ambiente.push_back(INGLESE);
        }
        if (caso.rotto) {
            // The game looks for its save in maronda/partita under this folder, which keeps the
            // test away from the player's own state.
            opzioni.ambiente.push_back("XDG_STATE_HOME=" + stato);
        }
        // A game that starts meets the end of its input at the first question.
        const Esito esito = Esegui("", opzioni);
        std::string atteso = inglese ? caso.inglese : caso.italiano;
        const std::string saputo = "/maronda/partita";
        // Each round replaces the first marker left, 13 being the length of "<SALVATAGGIO>". The
        // loop ends because the path put in does not hold the marker. The moved save has two of
        // them, and the second leaves its ".illeggibile" after the path.
        for (std::size_t dove = atteso.find("<SALVATAGGIO>"); dove != std::string::npos;
             dove = atteso.find("<SALVATAGGIO>")) {
            atteso.replace(dove, 13, stato + saputo);
        }
        EXPECT_EQ(esito.stato, caso.stato) << (inglese ? "English" : "Italian");
        EXPECT_EQ(caso.uscita ? esito.uscita : esito.errori, atteso)
            << (inglese ? "English" : "Italian");
        // The width is checked only for the help and the version. An error may quote a path of any
        // length, so no limit could hold for it.
        if (caso.uscita) {
            std::istringstream righe(esito.uscita);
            for (std::string riga; std::getline(righe, riga);) {
                EXPECT_LE(Colonne(riga).size(), 80U) << riga;
            }
        }
        // Without a broken save `stato` is empty and there is nothing to remove. The checks above
        // are EXPECT and not ASSERT, so a wrong text does not skip this step and leave the folder
        // behind.
        if (caso.rotto) {
            std::filesystem::remove_all(stato);
        }
    }
}

// Ends the errors of the command line, those with status 2. A --resume that fails exits with 1 and
// does not have it.
const std::string USA_IT = "Usare 'maronda --help' per l'elenco delle opzioni.\n";
const std::string USA_EN = "Try 'maronda --help' for the list of options.\n";

// The status tells the cases apart: 0 for help, version and a game that starts, 2 for a wrong
// command line, 1 for a --resume that finds no usable save. The same broken save is thus an error
// with --resume and only a notice without it, where it is moved and a new game begins.
INSTANTIATE_TEST_SUITE_P(
    Tabella, Messaggi,
    testing::Values(
        Messaggio{"Aiuto", {"--help"}, false, true, 0, AIUTO_ITALIANO, AIUTO_INGLESE},
        Messaggio{"Versione",
                  {"--version"},
                  false,
                  true,
                  0,
                  "maronda " MARONDA_VERSIONE "\nCopyright (c) 2026 gli sviluppatori di Maronda.\n"
                  "Licenza MIT: libero di modificarlo e ridistribuirlo, senza alcuna garanzia.\n",
                  "maronda " MARONDA_VERSIONE "\nCopyright (c) 2026 the Maronda developers.\n"
                  "MIT licence: you are free to change and redistribute it; there is no "
                  "warranty.\n"},
        Messaggio{"OpzioneIgnota",
                  {"--nessuna"},
                  false,
                  false,
                  2,
                  "maronda: opzione non valida: '--nessuna'\n" + USA_IT,
                  "maronda: invalid option: '--nessuna'\n" + USA_EN},
        Messaggio{"LetteraIgnota",
                  {"-x"},
                  false,
                  false,
                  2,
                  "maronda: opzione non valida: '-x'\n" + USA_IT,
                  "maronda: invalid option: '-x'\n" + USA_EN},
        Messaggio{"SenzaValore",
                  {"--seed"},
                  false,
                  false,
                  2,
                  "maronda: l'opzione '--seed' richiede un valore\n" + USA_IT,
                  "maronda: option '--seed' needs a value\n" + USA_EN},
        Messaggio{"ValoreNonAccettato",
                  {"--plain=si"},
                  false,
                  false,
                  2,
                  "maronda: l'opzione '--plain' non accetta valori\n" + USA_IT,
                  "maronda: option '--plain' takes no value\n" + USA_EN},
        Messaggio{"SemeNonValido",
                  {"--seed=-1"},
                  false,
                  false,
                  2,
                  "maronda: seme non valido: '-1' (da 0 a 18446744073709551615)\n" + USA_IT,
                  "maronda: invalid seed: '-1' (0 to 18446744073709551615)\n" + USA_EN},
        Messaggio{"Argomento",
                  {"partita"},
                  false,
                  false,
                  2,
                  "maronda: argomento inatteso: 'partita'\n" + USA_IT,
                  "maronda: unexpected argument: 'partita'\n" + USA_EN},
        Messaggio{"NienteDaRiprendere",
                  {"--resume"},
                  false,
                  false,
                  1,
                  "maronda: nessuna partita da riprendere\n",
                  "maronda: no game to resume\n"},
        Messaggio{"SalvataggioRotto",
                  {"--resume"},
                  true,
                  false,
                  1,
                  "maronda: impossibile riprendere la partita: <SALVATAGGIO>: non è una partita "
                  "salvata di maronda\n",
                  "maronda: cannot resume the game: <SALVATAGGIO>: not a saved maronda game\n"},
        Messaggio{"SalvataggioSpostato",
                  {},
                  true,
                  false,
                  0,
                  "maronda: la partita salvata in <SALVATAGGIO> non si può riprendere (non è una "
                  "partita salvata di maronda): spostata in <SALVATAGGIO>.illeggibile\n",
                  "maronda: the game saved in <SALVATAGGIO> cannot be resumed (not a saved maronda "
                  "game): moved to <SALVATAGGIO>.illeggibile\n"}),
    [](const testing::TestParamInfo<Messaggio>& info) { return info.param.nome; });

// The catalogue's pairs: each Italian text and its English one (for a plural,
// each form).
std::vector<std::pair<std::string, std::string>> Coppie_Catalogo()
{
    // When the file cannot be opened the list comes back empty, and the count of texts searched in
    // the English game fails as well.
    std::ifstream file(MARONDA_CATALOGO_INGLESE);
    EXPECT_TRUE(file) << MARONDA_CATALOGO_INGLESE;
    std::vector<std::pair<std::string, std::string>> coppie;
    // It keeps its value over the continuation lines, which have no keyword of their own.
    std::string voce;  // the keyword of the strings being read
    std::string testo;
    std::string originale;
    std::string plurale;
    // Files the text gathered so far under its keyword. The two msgid forms are only kept; a pair
    // is made when the translation ends: msgstr and msgstr[0] go with the singular, msgstr[1] with
    // the plural. The text must be emptied each time, or it would run into the next string.
    const auto chiudi = [&] {
        if (voce == "msgid") {
            originale = testo;
        } else if (voce == "msgid_plural") {
            plurale = testo;
        } else if (voce == "msgstr" || voce == "msgstr[0]") {
            coppie.emplace_back(originale, testo);
        } else if (voce == "msgstr[1]") {
            coppie.emplace_back(plurale, testo);
        }
        testo.clear();
    };
    for (std::string riga; std::getline(file, riga);) {
        // Blank lines and comments are passed over; old entries that gettext keeps as "#~" begin
        // with '#' too and so are left out.
        if (riga.empty() || riga[0] == '#') {
            continue;
        }
        const std::size_t virgolette = riga.find('"');
        if (virgolette == std::string::npos) {
            continue;
        }
        // A quote in the first column continues the string being read. Further on, it follows a
        // keyword and one space: in msgid "Avanti." the quote is at 6 and the keyword is the first
        // 5 characters. The string before it is closed first, while `voce` still names it.
        if (virgolette > 0) {
            chiudi();
            voce = riga.substr(0, virgolette - 1);
        }
        // The bound leaves out the last character, the closing quote. After a backslash n and t
        // become a line end and a tab; any other character, such as a quote or another backslash,
        // stands for itself.
        for (std::size_t i = virgolette + 1; i + 1 < riga.size(); ++i) {
            if (riga[i] == '\\') {
                const char c = riga[++i];
                testo += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            } else {
                testo += riga[i];
            }
        }
    }
    // The last string has no keyword after it to close it, so without this call the last pair
    // would be lost.
    chiudi();
    return coppie;
}

// The words of an Italian text worth looking for: the stretches between its
// placeholders and line ends with three letters or more.
std::vector<std::string> Pezzi(const std::string& testo)
{
    std::vector<std::string> pezzi;
    std::string pezzo;
    // Ends a stretch, trimming the spaces at both ends, and drops it when it has fewer than three
    // plain letters: a bracket or a lone "di" would be found in English output too. The bytes of
    // accented letters do not count towards the three. "Turno di %s (%d)" gives only "Turno di".
    const auto chiudi = [&] {
        const std::size_t inizio = pezzo.find_first_not_of(" \n");
        const std::size_t fine = pezzo.find_last_not_of(" \n");
        int lettere = 0;
        for (const char c : pezzo) {
            lettere += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? 1 : 0;
        }
        if (inizio != std::string::npos && lettere >= 3) {
            pezzi.push_back(pezzo.substr(inizio, fine - inizio + 1));
        }
        pezzo.clear();
    };
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] == '%' && i + 1 < testo.size()) {
            chiudi();
            // Jumps to the letter that ends the placeholder, so a width or a position such as
            // "%-10s" or "%2$s" is passed over whole. If there is none the rest is dropped; the
            // stretch before it was already closed.
            i = testo.find_first_of("sd", i + 1);
            if (i == std::string::npos) {
                break;
            }
        } else if (testo[i] == '\n') {
            chiudi();
        } else {
            pezzo += testo[i];
        }
    }
    chiudi();
    return pezzi;
}

// Six players, so that every colour is on the board; the clock gives a long
// game with full squares, bonus chains and held pawns. At the first roll the
// players ask for the rules with "?".
const std::vector<std::string> NOMI = {"zoe", "Anna", "bruno", "3D", "Èlia", "anna"};

Esito Partita(const std::vector<std::string>& argomenti, bool inglese,
              const std::vector<std::string>& ambiente = {})
{
    // All the keys are written before the game starts: the number of players, one name a line,
    // then the waits. The ENTERs must be more than a whole game asks for, or the input would end
    // before the menu.
    std::string tasti = std::to_string(NOMI.size()) + "\n";
    for (const std::string& nome : NOMI) {
        tasti += nome + "\n";
    }
    tasti += "\n?\n" + std::string(30000, '\n') + "2\n";
    Opzioni opzioni;
    // The clock is fixed and no seed is given, so runs with the same keys get the same dice. Every
    // comparison between two games in these tests rests on this.
    opzioni.tempo = 1000000017;
    opzioni.argomenti = argomenti;
    opzioni.ambiente = ambiente;
    if (inglese) {
        opzioni.ambiente.push_back(INGLESE);
    }
    const Esito esito = Esegui(tasti, opzioni);
    // Checked here so that each whole game is covered, whichever test plays it: it must end by
    // itself, with status 0 and nothing on standard error.
    EXPECT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.errori, "");
    return esito;
}

// Cuts the output at each CLEAR. What comes before the first one is a piece too, even if empty,
// and so is what follows the last: three clears give four pieces, and a text with none gives one.
std::vector<std::string> Schermate(const std::string& testo)
{
    std::vector<std::string> schermate;
    std::size_t da = 0;
    for (std::size_t dove = testo.find(CLEAR); dove != std::string::npos;
         dove = testo.find(CLEAR, da)) {
        schermate.push_back(testo.substr(da, dove - da));
        da = dove + CLEAR.size();
    }
    schermate.push_back(testo.substr(da));
    return schermate;
}

// Empty lines are kept, so indices match the rows on the screen; a line end at the very end adds
// no further row.
std::vector<std::string> Righe(const std::string& schermata)
{
    std::vector<std::string> righe;
    std::istringstream testo(schermata);
    for (std::string riga; std::getline(testo, riga);) {
        righe.push_back(riga);
    }
    return righe;
}

// Where the walls of the cells and of the dice stand in a line: its geometry.
std::vector<std::size_t> Pareti(const std::string& riga)
{
    // Positions are columns and not bytes, so colours and accented letters do not move them.
    // "|PONTE |" and "|BRIDGE|" both give 0 and 7: a translation may change the words but not push
    // a wall.
    std::vector<std::size_t> pareti;
    const std::vector<std::string> colonne = Colonne(riga);
    for (std::size_t i = 0; i < colonne.size(); ++i) {
        if (colonne[i] == "|" || colonne[i] == "[" || colonne[i] == "]") {
            pareti.push_back(i);
        }
    }
    return pareti;
}

// The whole line as it shows, without its escape sequences.
std::string Visibile(const std::string& riga)
{
    std::string visibile;
    for (const std::string& colonna : Colonne(riga)) {
        visibile += colonna;
    }
    return visibile;
}

// The compact view wraps its sentences at 80 columns as the terminal shows
// them, keys echoed, so its lines are compared where they do not depend on
// the words: the nine rows of the board under whose turn it is.
void Confronta_Compatto(const std::vector<std::string>& righe_it,
                        const std::vector<std::string>& righe_en, std::size_t s)
{
    // The index of the first line that begins with the given words, or the number of lines if none
    // does. Escape sequences are taken off first, since a colour may come before the words.
    const auto turno = [](const std::vector<std::string>& righe, const std::string& inizio) {
        for (std::size_t r = 0; r < righe.size(); ++r) {
            if (Visibile(righe[r]).rfind(inizio, 0) == 0) {
                return r;
            }
        }
        return righe.size();
    };
    const std::size_t it = turno(righe_it, "Turno di ");
    const std::size_t en = turno(righe_en, "Now playing: ");
    // Either both screens show whose turn it is or neither does. When neither does, such as on a
    // screen with no turn line, the loop below does not run and nothing else is compared.
    ASSERT_EQ(it == righe_it.size(), en == righe_en.size()) << "screen " << s;
    // Row 0 is the line of the turn itself, whose words differ, so the board is rows 1 to 9 below
    // it. The two lines may stand at different heights, hence one index for each language.
    for (std::size_t r = 1; it < righe_it.size() && r <= 9; ++r) {
        ASSERT_LT(en + r, righe_en.size()) << "screen " << s;
        EXPECT_LE(Colonne(righe_en[en + r]).size(), 80U) << righe_en[en + r];
        EXPECT_EQ(Pareti(righe_en[en + r]), Pareti(righe_it[it + r])) << "screen " << s << ":\n"
                                                                      << righe_it[it + r] << "\n"
                                                                      << righe_en[en + r];
    }
}

struct Vista_Di_Gioco {
    const char* nome;
    std::vector<std::string> argomenti;
    bool righe_uguali;  // the compact view wraps sentences, so its lines may differ
    // The prompt to the next turn, in Italian and in English.
    const char* prossimo_it = "Premere INVIO per passare al turno successivo...";
    // These texts are counted to compare the number of turns, so a view with another prompt must
    // give its own. The one for --plain has a line end on both sides, so that only a whole line
    // counts.
    const char* prossimo_en = "Press ENTER to go on to the next turn...";
};

class Partita_Inglese : public testing::TestWithParam<Vista_Di_Gioco> {};

TEST_P(Partita_Inglese, SenzaItalianoConLaStessaForma)
{
    const Vista_Di_Gioco& vista = GetParam();
    // The two games have the same keys and the same clock, so screen by screen they show the same
    // play and differ only in language.
    const Esito italiana = Partita(vista.argomenti, false);
    const Esito inglese = Partita(vista.argomenti, true);

    // Not one Italian text of the catalogue shows (the names are not in it).
    int cercati = 0;
    for (const auto& [originale, traduzione] : Coppie_Catalogo()) {
        // An empty original is the catalogue's header. A text that is the same in both languages
        // may rightly show in the English game.
        if (originale.empty() || originale == traduzione) {
            continue;
        }
        for (const std::string& pezzo : Pezzi(originale)) {
            ++cercati;
            EXPECT_EQ(inglese.uscita.find(pezzo), std::string::npos) << pezzo;
        }
    }
    // Without this the search could pass by looking for nothing, as with a catalogue that was not
    // read.
    EXPECT_GT(cercati, 100);

    const std::vector<std::string> schermate_it = Schermate(italiana.uscita);
    const std::vector<std::string> schermate_en = Schermate(inglese.uscita);
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(schermate_en.size(), schermate_it.size());
    // A whole game, turn after turn, to the menu.
    const auto volte = [](const std::string& testo, const std::string& cercato) {
        std::size_t quante = 0;
        for (std::size_t dove = testo.find(cercato); dove != std::string::npos;
             dove = testo.find(cercato, dove + 1)) {
            ++quante;
        }
        return quante;
    };
    // More than fifty turns show that the keys carried a real game along. An equal count in
    // Italian shows that the two were played alike, and a single menu that the game came to its
    // end once.
    const std::size_t turni = volte(inglese.uscita, vista.prossimo_en);
    EXPECT_GT(turni, 50U);
    EXPECT_EQ(turni, volte(italiana.uscita, vista.prossimo_it));
    EXPECT_EQ(volte(inglese.uscita, "WHAT NEXT:"), 1U);
    for (std::size_t s = 0; s < schermate_it.size(); ++s) {
        const std::vector<std::string> righe_it = Righe(schermate_it[s]);
        const std::vector<std::string> righe_en = Righe(schermate_en[s]);
        if (!vista.righe_uguali) {
            Confronta_Compatto(righe_it, righe_en, s);
            continue;
        }
        // Fatal here too, since the lines are then paired by index; it also catches a translation
        // that takes one line more or less.
        ASSERT_EQ(righe_en.size(), righe_it.size()) << "screen " << s << ":\n" << schermate_en[s];
        // Every line with walls has them where the Italian one has them: the
        // board and the dice keep their shape.
        for (std::size_t r = 0; r < righe_it.size(); ++r) {
            const std::vector<std::size_t> pareti = Pareti(righe_it[r]);
            // A single wall character may be part of a sentence, whose length changes with the
            // language. Two or more are taken as the board or the dice, and then even an extra
            // wall in the English line fails.
            if (pareti.size() >= 2) {
                EXPECT_EQ(Pareti(righe_en[r]), pareti) << "screen " << s << " line " << r << ":\n"
                                                       << righe_it[r] << "\n"
                                                       << righe_en[r];
            }
        }
    }
}

// Only the compact view is compared by its board alone; the other three must match line for line.
// Plain text has its own words for the next turn.
INSTANTIATE_TEST_SUITE_P(
    Viste, Partita_Inglese,
    testing::Values(Vista_Di_Gioco{"Percorso", {}, true},
                    Vista_Di_Gioco{"SenzaColori", {"--no-color"}, true},
                    Vista_Di_Gioco{"Compatta", {"--compact"}, false},
                    Vista_Di_Gioco{"Testo", {"--plain"}, true, "\nAvanti.\n", "\nNext.\n"}),
    [](const testing::TestParamInfo<Vista_Di_Gioco>& info) { return info.param.nome; });

// The rules at "?" name the squares as the board of the players' language
// does, in English too, each line within 80 columns.
TEST(Lingua, LeRegoleChiamanoLeCaselleComeIlPercorso)
{
    // What one language must show: the heading and the prompt that enclose the rules, the rules as
    // whole lines, and the labels to be found on the board.
    struct Caso {
        std::vector<std::string> ambiente;
        const char* intestazione;
        const char* ritorno;
        std::vector<std::string> regole;
        std::vector<std::string> nomi;  // the board's own labels
    };
    const std::vector<Caso> lingue = {
        {{},
         "REGOLE DELLE CASELLE:",
         "Premere INVIO per tornare alla partita...",
         {"   6  PONTE      fermo/a per 1 turno.", "  19  CASA       fermo/a per 3 turni.",
          "  30  POZZO      fermo/a finché arriva un'altra pedina, che ne prende il posto.",
          "  42  LABIRINTO  si torna alla casella 39 (alla 38 se la 39 è piena).",
          "  52  PRIGIONE   fermo/a finché arriva un'altra pedina, che ne prende il posto.",
          "  58  SCHELETRO  si torna alla casella 1 (alla 2 se la 1 è piena).",
          "  90  ARRIVO     si vince con un tiro esatto; oltre si rimbalza indietro.",
          "  BONUS X2 su 5 9 18 22 31 35 44 48 57 61 70 79 83: avanti di nuovo del tiro."},
         {"PONTE", "CASA", "POZZO", "LABIRINTO", "PRIGIONE", "SCHELETRO", "ARRIVO"}},
        {{INGLESE},
         "RULES OF THE SQUARES:",
         "Press ENTER to go back to the game...",
         {"   6  BRIDGE     stopped for 1 turn.", "  19  HOUSE      stopped for 3 turns.",
          "  30  WELL       held until another pawn arrives, which takes its place.",
          "  42  MAZE       back to square 39 (to 38 when 39 is full).",
          "  52  PRISON     held until another pawn arrives, which takes its place.",
          "  58  SKELETON   back to square 1 (to 2 when 1 is full).",
          "  90  FINISH     won by an exact roll; a longer one bounces back.",
          "  BONUS X2 on 5 9 18 22 31 35 44 48 57 61 70 79 83: on again by the same roll."},
         {"BRIDGE", "HOUSE", "WELL", "MAZE", "PRISON", "SKELETON", "FINISH"}},
    };
    for (const Caso& caso : lingue) {
        SCOPED_TRACE(caso.intestazione);
        Opzioni opzioni;
        opzioni.ambiente = caso.ambiente;
        // Number and names are given on one line here. The input ends right after the "?", so the
        // rules are on the last screen drawn, and a game cut off there still exits with 0.
        const Esito esito = Esegui("2 Anna Bruno\n\n?\n", opzioni);
        EXPECT_EQ(esito.stato, 0);
        const std::string& uscita = esito.uscita;
        // The last CLEAR begins the screen with the rules; the board drawn above them lies between
        // it and the heading.
        const std::size_t aiuto = uscita.rfind(CLEAR);
        const std::size_t inizio = uscita.find(std::string("\n\n") + caso.intestazione + "\n");
        // If the heading was not found, `inizio + 1` wraps to 0 and the search starts from the
        // beginning; the assertion below then stops the test before either position is used.
        const std::size_t fine = uscita.find(std::string("\n\n") + caso.ritorno, inizio + 1);
        // The last condition makes sure that the heading is on the last screen and not on an
        // earlier one. On failure only the last 3000 bytes are printed, or all of a shorter
        // output.
        ASSERT_TRUE(aiuto != std::string::npos && inizio != std::string::npos &&
                    fine != std::string::npos && aiuto < inizio)
            << uscita.substr(uscita.size() > 3000 ? uscita.size() - 3000 : 0);
        const std::string tavola = uscita.substr(aiuto, inizio - aiuto);
        // The 3 are the two line ends before the heading and the one after it, so the cut begins
        // at the first rule.
        const std::size_t prima_riga = inizio + 3 + std::string(caso.intestazione).size();
        const std::vector<std::string> righe = Righe(uscita.substr(prima_riga, fine - prima_riga));
        EXPECT_EQ(righe, caso.regole);
        for (const std::string& riga : righe) {
            EXPECT_LE(Colonne(riga).size(), 80U) << riga;
        }
        // Each name the rules give, the board above them writes.
        for (const std::string& nome : caso.nomi) {
            EXPECT_NE(tavola.find(nome), std::string::npos) << nome;
        }
    }
}

// The player's locale changes the words and nothing else: under an Italian
// locale (its numbers written with other separators, its own character
// classes) a whole game is the bytes of the C.UTF-8 one, in every view.
TEST(Lingua, UnaLocaleItalianaNonCambiaUnByte)
{
    const std::optional<std::string> locale = Locale("it_IT.UTF-8");
    if (!locale) {
        GTEST_SKIP() << "it_IT.UTF-8 is neither installed nor can be made here";
    }
    std::vector<std::string> ambiente = {"LANG=it_IT.UTF-8"};
    if (!locale->empty()) {
        ambiente.push_back(*locale);
    }
    for (const std::vector<std::string>& argomenti :
         std::vector<std::vector<std::string>>{{}, {"--compact"}, {"--plain"}}) {
        // Played anew for each view as the reference: Italian too, but under the tests' usual
        // C.UTF-8.
        const Esito c = Partita(argomenti, false);
        const Esito italiana = Partita(argomenti, false, ambiente);
        EXPECT_EQ(italiana.uscita, c.uscita) << (argomenti.empty() ? "" : argomenti[0]);
        // Two games that broke off at the same point would also be equal, so the reference must
        // have a text of the menu and a fair length.
        EXPECT_NE(c.uscita.find("OPERAZIONI POSSIBILI"), std::string::npos) << "a whole game";
        // The empty list is tested first, so its element 0 is never read. Plain text draws no
        // board and is much shorter, hence its lower bound.
        EXPECT_GT(c.uscita.size(), argomenti.empty() || argomenti[0] != "--plain" ? 20000U : 4000U);
    }
}

}  // namespace
}  // namespace e2e
