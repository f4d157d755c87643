// The console operations: waits, word reads, line ends, colours and the end of input.
#include <gtest/gtest.h>

#include <streambuf>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "giocatore.h"
#include "supporto/finto.h"
#include "terminale/console.h"
#include "terminale/eco.h"
#include "terminale/uscita.h"

namespace {

TEST(Console, UnaAttesaPrendeTuttaLaRigaFinoAllInvio)
{
    // Whatever is typed before ENTER goes with that one wait.
    struct Caso {
        std::string tasti;
        const char* resto;
    };
    const Caso casi[] = {
        {"\nZ", "Z"},
        {"xyz\nZ", "Z"},           // a word typed before ENTER
        {"\033[A\033[D\nZ", "Z"},  // arrow keys
        {"\r\nZ", "Z"},            // a terminal that sends CR LF
        {" 3 carla\n\nZ", "\nZ"},  // one line, however many words
        {std::string(100000, 'x') + "\nZ", "Z"},
    };
    for (const Caso& caso : casi) {
        finto::Terminale t(caso.tasti);
        Attendi_Invio(t.console);
        EXPECT_EQ(t.non_letto(), caso.resto) << caso.tasti.substr(0, 20);
        EXPECT_EQ(t.scritto(), "") << caso.tasti.substr(0, 20);
    }
}

TEST(Console, InUnaStanzaLEcoDelGiocoMostraSoloCioCheLAttesaPrende)
{
    // The line as the wait reads it, whether the game takes it as this
    // terminal's key, what it echoes, and whether it is the request for the rules.
    struct Caso {
        std::string tasti;
        bool presa;
        const char* eco;
        bool regole;
    };
    const Caso casi[] = {
        {"\n", true, "\n", false},              // this terminal's player's ENTER
        {"\n", false, "", false},               // an ENTER at another terminal's wait
        {"sbagliato\n", false, "", false},      // nobody's key: no trace
        {"sbagliato\n", true, "\n", false},     // taken: the line end alone
        {"?\n", false, "?\n", true},            // the rules, at any wait
        {" \t?  \n", false, " \t?  \n", true},  // as typed
        {"??\n", false, "", false},
        {"? x\n", true, "\n", false},
        {"\033[A?\n", false, "", false},  // no escape of the player's is written back
    };
    for (const Caso& caso : casi) {
        finto::Terminale t(caso.tasti + "Z");
        std::string riga;
        EXPECT_EQ(Attendi_Invio_O_Domanda(t.console, riga), caso.regole) << caso.tasti;
        EXPECT_EQ(riga + "\n", caso.tasti);
        EXPECT_EQ(Eco_Della_Riga(riga, caso.presa), caso.eco) << caso.tasti;
        EXPECT_EQ(t.non_letto(), "Z");
    }
    // A flood on one line: the echo never writes more than the bound of it.
    finto::Terminale lunga(std::string(5000, ' ') + "?\n");
    std::string riga;
    Attendi_Invio_O_Domanda(lunga.console, riga);
    EXPECT_EQ(riga.size(), PAROLA_MASSIMA);
    EXPECT_LE(Eco_Della_Riga(riga, false).size(), PAROLA_MASSIMA + 1);
}

TEST(Console, UnUltimaRigaSenzaInvioChiudeLAttesaELaLetturaDopoTrovaLaFine)
{
    finto::Terminale t("ultima");
    Attendi_Invio(t.console);
    EXPECT_EQ(t.scritto(), "");
    EXPECT_THROW(Attendi_Invio(t.console), Fine_Input);
    EXPECT_EQ(t.scritto(), finto::FINE_INPUT);
}

TEST(Console, LaDoppiaAttesaPrendeIlRestoDellaRigaEPoiLInvio)
{
    struct Caso {
        const char* tasti;
        const char* parola_dopo;
    };
    const Caso casi[] = {
        {"3\n\nresto", "resto"},
        // Further words on the answer's line go with the first wait; the
        // second is the player's ENTER.
        {"1 3 4\n\n5", "5"},
        {"1 3 4\nsei sette\notto", "otto"},
    };
    for (const Caso& caso : casi) {
        finto::Terminale t(caso.tasti);
        Leggi_Parola(t.console);
        Doppia_Attesa(t.console);
        EXPECT_EQ(Leggi_Parola(t.console), caso.parola_dopo) << caso.tasti;
    }
}

TEST(Console, LaParolaSaltaSpaziERigheVuoteELasciaIlSeparatore)
{
    finto::Terminale t(" \t\n\n  Èlia\tBruno 3D\n");
    EXPECT_EQ(Leggi_Parola(t.console), "Èlia");
    EXPECT_EQ(Leggi_Parola(t.console), "Bruno");
    EXPECT_EQ(Leggi_Parola(t.console), "3D");
    EXPECT_EQ(t.non_letto(), "\n");
}

TEST(Console, UnaParolaLunghissimaETenutaSoloFinoAlLimiteEIlRestoScartato)
{
    const std::string lunga = "é" + std::string(3 * PAROLA_MASSIMA, 'x');
    finto::Terminale t(lunga + " dopo\n");
    EXPECT_EQ(Leggi_Parola(t.console), lunga.substr(0, PAROLA_MASSIMA));
    EXPECT_EQ(Leggi_Parola(t.console), "dopo");
}

TEST(Console, LaFineDellInputScriveIlResetEUnaFineRiga)
{
    struct Caso {
        const char* tasti;
        void (*lettura)(Console&);
    };
    const Caso casi[] = {
        {"", [](Console& c) { Leggi_Parola(c); }},
        {"  \n\n \t", [](Console& c) { Leggi_Parola(c); }},
        {"", [](Console& c) { Attendi_Invio(c); }},
        {"\n", [](Console& c) { Doppia_Attesa(c); }},
        {"resto della riga", [](Console& c) { Doppia_Attesa(c); }},
    };
    for (const Caso& caso : casi) {
        finto::Terminale t(caso.tasti);
        t.uscita << "prompt: ";
        EXPECT_THROW(caso.lettura(t.console), Fine_Input) << caso.tasti;
        EXPECT_EQ(t.scritto(), "prompt: " + finto::FINE_INPUT) << caso.tasti;
    }
}

TEST(Console, UnaParolaTroncataDallaFineDellInputValeComeParola)
{
    finto::Terminale t("\n2");
    EXPECT_EQ(Leggi_Parola(t.console), "2");
    EXPECT_EQ(t.scritto(), "");
    EXPECT_THROW(Leggi_Parola(t.console), Fine_Input);
}

// An output that reaches the "terminal" only when flushed.
struct Uscita_Bufferizzata : std::streambuf {
    std::string in_attesa;
    std::string arrivato;
    int_type overflow(int_type c) override
    {
        in_attesa += traits_type::to_char_type(c);
        return c;
    }
    int sync() override
    {
        arrivato += in_attesa;
        in_attesa.clear();
        return 0;
    }
};

// An input that serves one key at a time, as a player types them: every key
// the game takes from it, and the end of input, is a wait for the player. It
// notes, for each, what was written and had not yet reached the terminal.
struct Tasti_Osservati : std::streambuf {
    const Uscita_Bufferizzata* uscita;
    std::string tasti;
    std::size_t letti = 0;
    std::vector<std::string> in_sospeso;
    char corrente = 0;
    int_type underflow() override
    {
        in_sospeso.push_back(uscita->in_attesa);
        if (letti == tasti.size()) {
            return traits_type::eof();
        }
        corrente = tasti[letti++];
        setg(&corrente, &corrente, &corrente + 1);
        return traits_type::to_int_type(corrente);
    }
};

TEST(Console, IlTerminaleRiceveTuttoPrimaDiOgniAttesaDelGiocatore)
{
    Uscita_Bufferizzata schermo;
    std::ostream uscita(&schermo);
    Tasti_Osservati tasti;
    tasti.uscita = &schermo;
    tasti.tasti = "\n2\nAnna\n";
    std::istream ingresso(&tasti);
    Console console{ingresso, uscita, [&uscita] { uscita << finto::PULITO; }};

    // Neither a clear nor a line end sends anything: they go with the screen.
    uscita << "uno";
    Pulisci_Schermo(console);
    uscita << "due";
    Fine_Riga(uscita);
    EXPECT_EQ(schermo.arrivato, "");
    Attendi_Invio(console);
    EXPECT_EQ(schermo.arrivato, "uno" + finto::PULITO + "due\n");
    uscita << "tre";
    EXPECT_EQ(Leggi_Parola(console), "2");
    // The line end after "2" is in the input's buffer, the next word is not:
    // it is waited for with the screen sent.
    uscita << "quattro";
    EXPECT_EQ(Leggi_Parola(console), "Anna");
    // The line end after "Anna" is in the buffer: taking it sends nothing.
    uscita << "cinque";
    Attendi_Invio(console);
    EXPECT_EQ(schermo.in_attesa, "cinque");
    EXPECT_THROW(Leggi_Parola(console), Fine_Input);

    // Eight keys and the end of input, each waited for with nothing unsent.
    EXPECT_EQ(tasti.in_sospeso, std::vector<std::string>(9, ""));
    EXPECT_EQ(schermo.arrivato, "uno" + finto::PULITO + "due\ntrequattrocinque");
    EXPECT_EQ(schermo.in_attesa, finto::FINE_INPUT);
}

// The output buffer keeps what the screen shows since its last clear, for a
// screen painted again: what was flushed and what is still to go, a clear cut
// in two by a flush, the ENTERs the terminal echoed.
TEST(Console, LUscitaTieneLaSchermataDallUltimaPulizia)
{
    const int nulla = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(nulla, 0);
    const std::string pulizia = "<CLEAR>";
    Uscita_Descrittore schermo(nulla, 16);
    std::ostream uscita(&schermo);
    uscita << "nessun registro" << pulizia << "a" << std::flush;
    EXPECT_EQ(schermo.schermata(), "");

    schermo.registra(pulizia);
    uscita << "prima" << pulizia << "riga lunga oltre il buffer\n" << std::flush;
    schermo.invio_eco();
    uscita << "dopo";
    EXPECT_EQ(schermo.schermata(), "riga lunga oltre il buffer\n\ndopo");
    uscita << "<CLE" << std::flush << "AR>nuova";
    EXPECT_EQ(schermo.schermata(), "nuova");
    uscita << std::flush;
    EXPECT_EQ(schermo.schermata(), "nuova");
    close(nulla);
}

// A screen that never clears (a flood of refused names) keeps only its last
// lines, whole, and the record stays bounded however long the flood goes on;
// a clear that comes after still empties it.
TEST(Console, LaSchermataTieneSoloLeUltimeRighe)
{
    const int nulla = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(nulla, 0);
    Uscita_Descrittore schermo(nulla);
    std::ostream uscita(&schermo);
    schermo.registra("<CLEAR>");
    uscita << "<CLEAR>";
    for (int i = 0; i < 20000; ++i) {
        uscita << "riga " << i << "\n";
        if (i % 100 == 0) {
            uscita << std::flush;
        }
    }
    const std::string schermata = schermo.schermata();
    EXPECT_LE(schermata.size(), SCHERMATA_MASSIMA);
    EXPECT_GT(schermata.size(), SCHERMATA_MASSIMA / 2);
    EXPECT_EQ(schermata.rfind("riga 19999\n"), schermata.size() - 11);
    EXPECT_EQ(schermata.rfind("riga ", 0), 0U) << "cut at the start of a line";
    uscita << "<CLE" << std::flush << "AR>fine";
    EXPECT_EQ(schermo.schermata(), "fine");
    close(nulla);
}

TEST(Console, CodiceColoreSegueLaTabella)
{
    const std::pair<const char*, const char*> attesi[] = {
        {"verde", "\033[1;32m"},   {"rosso", "\033[1;31m"}, {"giallo", "\033[1;33m"},
        {"azzurro", "\033[1;36m"}, {"viola", "\033[1;35m"}, {"bianco", "\033[1;37m"},
    };
    for (const auto& [nome, sequenza] : attesi) {
        EXPECT_STREQ(Codice_Colore(nome), sequenza) << nome;
    }
    EXPECT_STREQ(Codice_Colore("nero"), "");
    EXPECT_STREQ(RESET, "\033[1;m");
}

}  // namespace
