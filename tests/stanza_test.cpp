// The room's messages and place, in-process.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "stanza/collegamento.h"
#include "stanza/invitato.h"
#include "stanza/messaggio.h"
#include "stanza/posto.h"
#include "stanza/stanza.h"

namespace {

TEST(Messaggi, OgniMessaggioSiRileggeComeFuScritto)
{
    const Messaggio messaggi[] = {
        {"ciao", {"gioca"}},
        {"risposta", {"41", "lancio", "2"}},
        {"inizia", {"7", "1", "2", "Anna", "0", "Èlia(PC)", "pc"}},
        {"si", {}},
        {"andato", {"1"}},
        {"chiusa", {}},
    };
    // The notice a signal's handler sends is the message, byte for byte.
    EXPECT_EQ(Codifica({"chiusa", {}}), MESSAGGIO_CHIUSA);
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

// A joiner whose host has gone looks for the room for a bounded time: it
// gives up when nobody opens it, and is connected again once the host does.
TEST(Ritorno, IlPartecipanteAttendeLOspiteEntroUnTempoEPoiSiArrende)
{
    char modello[] = "/tmp/maronda-ritorno-XXXXXX";
    ASSERT_NE(mkdtemp(modello), nullptr);
    const std::string run = modello;
    Stanza stanza;
    stanza.ruolo = Ruolo::invitato;
    stanza.posto = Posto_Della_Stanza("prova", run.c_str(), nullptr, geteuid());

    using Orologio = std::chrono::steady_clock;
    const Orologio::time_point inizio = Orologio::now();
    EXPECT_FALSE(Attendi_Ospite(stanza, std::chrono::milliseconds(600)));
    const auto passati = Orologio::now() - inizio;
    EXPECT_GE(passati, std::chrono::milliseconds(600));
    EXPECT_EQ(stanza.ospite.fd, -1);

    // The host opens the room again a while after the joiner starts looking.
    std::string errore;
    int ascolto = -1;
    std::thread ospite([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const int cartella = Apri_Cartella_Stanze(stanza.posto, true, errore);
        ascolto = Ascolta(stanza.posto.percorso, errore);
        close(cartella);
    });
    stanza.coda.push_back({"si", {}});
    stanza.chiusa = true;
    const bool tornato = Attendi_Ospite(stanza, std::chrono::seconds(20));
    ospite.join();
    ASSERT_EQ(errore, "");
    EXPECT_TRUE(tornato);
    EXPECT_GE(stanza.ospite.fd, 0);
    // What the old host sent and said is no part of the new connection.
    EXPECT_TRUE(stanza.coda.empty());
    EXPECT_FALSE(stanza.chiusa);
    Chiudi(stanza.ospite);
    close(ascolto);
    EXPECT_EQ(std::system(("rm -rf '" + run + "'").c_str()), 0);
}

}  // namespace
