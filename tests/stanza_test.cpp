// The room's messages and place, in-process.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "stanza/collegamento.h"
#include "stanza/messaggio.h"
#include "stanza/posto.h"

namespace {

TEST(Messaggi, OgniMessaggioSiRileggeComeFuScritto)
{
    const Messaggio messaggi[] = {
        {"ciao", {"gioca"}},
        {"risposta", {"41", "lancio", "2"}},
        {"inizia", {"7", "1", "2", "Anna", "0", "Èlia(PC)", "pc"}},
        {"si", {}},
        {"andato", {"1"}},
    };
    for (const Messaggio& messaggio : messaggi) {
        std::string riga = Codifica(messaggio);
        ASSERT_EQ(riga.back(), '\n');
        riga.pop_back();
        EXPECT_EQ(Decodifica(riga), messaggio) << riga;
    }
}

TEST(Messaggi, OgniRigaChiNonEUnMessaggioERifiutata)
{
    const std::string righe[] = {
        "",
        "M1",
        "M2 ciao gioca",         // another version
        "M1 saluti",             // an unknown kind
        "M1 ciao",               // a field missing
        "M1 ciao gioca guarda",  // one too many
        "M1 risposta 1 lancio",  // one missing
        "M1 andato",             // whose terminal, missing
        "M1  ciao gioca",        // a doubled blank
        "M1 ciao gioca ",        // an empty last field
        "M1 nome An\tna",        // a control byte in a field
        "M1 nome An\x7f"
        "na",                      // DEL
        "M1 inizia 7 0 1 Anna 0",  // fewer than two players
        "m1 ciao gioca",
        "M1 nome " + std::string(MESSAGGIO_MASSIMO, 'x'),
    };
    for (const std::string& riga : righe) {
        EXPECT_FALSE(Decodifica(riga)) << riga;
    }
}

TEST(Messaggi, IlDecodificatorePrendeLeRigheComeArrivanoEsiFermaAlPrimoGuasto)
{
    Decodificatore decodificatore;
    const std::string flusso =
        "M1 ciao gi"
        "oca\nM1 nome Anna\nM1 nom";
    for (const char c : flusso) {
        ASSERT_TRUE(decodificatore.aggiungi(&c, 1));
    }
    EXPECT_EQ(decodificatore.prossimo(), (Messaggio{"ciao", {"gioca"}}));
    EXPECT_EQ(decodificatore.prossimo(), (Messaggio{"nome", {"Anna"}}));
    EXPECT_FALSE(decodificatore.prossimo());  // the third has not ended yet
    ASSERT_TRUE(decodificatore.aggiungi("e Bruno\njunk\nM1 si\n", 19));
    EXPECT_EQ(decodificatore.prossimo(), (Messaggio{"nome", {"Bruno"}}));
    EXPECT_FALSE(decodificatore.prossimo());
    EXPECT_TRUE(decodificatore.guasto());
    EXPECT_FALSE(decodificatore.prossimo());  // nothing after the junk counts
}

TEST(Messaggi, UnaRigaSenzaFineOltreIlLimiteEUnGuasto)
{
    Decodificatore decodificatore;
    const std::string lunga(MESSAGGIO_MASSIMO - 1, 'x');
    EXPECT_TRUE(decodificatore.aggiungi(lunga.data(), lunga.size()));
    EXPECT_FALSE(decodificatore.aggiungi("x", 1));
    EXPECT_TRUE(decodificatore.guasto());
}

TEST(Stanze, NomiEPosti)
{
    EXPECT_TRUE(Nome_Stanza_Valido("maronda"));
    EXPECT_TRUE(Nome_Stanza_Valido("Tavolo-2_b"));
    EXPECT_TRUE(Nome_Stanza_Valido(std::string(NOME_STANZA_MASSIMO, 'a')));
    for (const std::string& nome :
         {std::string(), std::string("a/b"), std::string(".."), std::string("a b"),
          std::string("stanza\n"), std::string("caffè"),
          std::string(NOME_STANZA_MASSIMO + 1, 'a')}) {
        EXPECT_FALSE(Nome_Stanza_Valido(nome)) << nome;
    }
    EXPECT_EQ(Posto_Della_Stanza("t", "/run/user/1000", "/var/tmp", 1000).percorso,
              "/run/user/1000/maronda/t");
    // A relative XDG_RUNTIME_DIR counts as none, and so does a relative TMPDIR.
    EXPECT_EQ(Posto_Della_Stanza("t", "run", "/var/tmp", 1000).percorso, "/var/tmp/maronda-1000/t");
    EXPECT_EQ(Posto_Della_Stanza("t", nullptr, "tmp", 7).percorso, "/tmp/maronda-7/t");
}

TEST(Stanze, UnTerminaleCheNonLeggePiuELasciatoSenzaFermareGliAltri)
{
    // Two terminals get every answer, as the host relays them: one reads
    // all that comes, the other never reads again (a frozen process). No
    // send waits for either; once more than USCITA_MASSIMA bytes wait for
    // the frozen one it is closed, and the other has had every answer in order.
    int gelato[2];
    int sveglio[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, gelato), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sveglio), 0);
    Collegamento fermo;
    fermo.fd = gelato[0];
    Collegamento vivo;
    vivo.fd = sveglio[0];
    Collegamento lettore;  // the other end of the terminal that reads
    lettore.fd = sveglio[1];
    int inviati = 0;
    int letti = 0;
    for (; inviati < 100000 && !fermo.chiuso; ++inviati) {
        const Messaggio risposta{"risposta", {std::to_string(inviati), "lancio", "0"}};
        Invia(fermo, risposta);
        Invia(vivo, risposta);
        Leggi_Arrivati(lettore);
        while (const std::optional<Messaggio> arrivato = lettore.ingresso.prossimo()) {
            EXPECT_EQ(*arrivato, (Messaggio{"risposta", {std::to_string(letti), "lancio", "0"}}));
            ++letti;
        }
    }
    EXPECT_TRUE(fermo.chiuso);
    EXPECT_EQ(fermo.perche, "non legge più");
    EXPECT_FALSE(vivo.chiuso);
    // At least what waited for it, each answer some 25 bytes.
    EXPECT_GT(inviati, static_cast<int>(USCITA_MASSIMA / 32));
    Scrivi_In_Sospeso(vivo);
    Leggi_Arrivati(lettore);
    while (lettore.ingresso.prossimo()) {
        ++letti;
    }
    EXPECT_EQ(letti, inviati);
    Chiudi(vivo);
    Chiudi(lettore);
    close(gelato[1]);
}

}  // namespace
