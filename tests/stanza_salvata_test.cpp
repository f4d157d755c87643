// A room's save: written and read back whole (entries, pace, count of
// waits), refused where it is damaged or is not a room's, and kept beside
// the lone game's save and other rooms' under locks of its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "salvataggio/archivio.h"
#include "salvataggio/stanza_salvata.h"
#include "supporto/partite_salvate.h"

namespace {

// A seeded game of three after some turns, Carla played by the computer:
// Anna at the host, Bruno at terminal 2.
Stanza_Salvata Stanza_Di_Prova()
{
    const std::vector<std::string> salvataggi =
        finto::Salvataggi_Di(7, "3\nAnna\nBruno\nCarla(PC)\n\n", true);
    // One after a roll, some turns in.
    std::size_t dopo_un_lancio = 9;
    while (salvataggi.at(dopo_un_lancio).find("\nlanci nessuno\n") != std::string::npos) {
        ++dopo_un_lancio;
    }
    Lettura lettura = Leggi_Partita(salvataggi[dopo_un_lancio]);
    Stanza_Salvata stanza;
    stanza.nome = "tavolo_2";
    stanza.attese = 23;
    stanza.partita = *lettura.partita;
    stanza.partita.vista.veloce = true;
    stanza.partita.stato.giocatori[2].computer = true;
    stanza.voci = {{"Anna", 0}, {"Bruno", 2}, {"Carla(PC)", TERMINALE_SALVATO_COMPUTER}};
    return stanza;
}

std::string Sostituisci(std::string testo, const std::string& da, const std::string& a)
{
    const std::size_t dove = testo.find(da);
    EXPECT_NE(dove, std::string::npos) << da;
    return dove == std::string::npos ? testo : testo.replace(dove, da.size(), a);
}

TEST(StanzaSalvata, TornaUgualeConLeVociIlPassoELeAttese)
{
    const Stanza_Salvata stanza = Stanza_Di_Prova();
    const std::string testo = Scrivi_Stanza(stanza);
    EXPECT_EQ(testo.substr(0, testo.find("maronda-partita")),
              "maronda-stanza 1\nstanza tavolo_2\nattese 23\nvoci 3\nvoce 0 Anna\nvoce 2 "
              "Bruno\nvoce pc Carla(PC)\n");
    const Lettura_Stanza lettura = Leggi_Stanza(testo);
    ASSERT_EQ(lettura.errore, "") << testo;
    const Stanza_Salvata& letta = *lettura.stanza;
    EXPECT_EQ(letta.nome, "tavolo_2");
    EXPECT_EQ(letta.attese, 23);
    ASSERT_EQ(letta.voci.size(), 3U);
    EXPECT_EQ(letta.voci[1].nome, "Bruno");
    EXPECT_EQ(letta.voci[1].terminale, 2);
    EXPECT_EQ(letta.voci[2].terminale, TERMINALE_SALVATO_COMPUTER);
    EXPECT_TRUE(letta.partita.vista.veloce);
    EXPECT_TRUE(letta.partita.stato.giocatori[2].computer);
    ASSERT_TRUE(letta.partita.generatore && letta.partita.generatore->seme);
    EXPECT_EQ(*letta.partita.generatore->seme, 7U);
    EXPECT_FALSE(letta.partita.stato.lanci.empty());
    EXPECT_EQ(Scrivi_Stanza(letta), testo);
}

TEST(StanzaSalvata, CioCheNonEUnaStanzaOEGuastoERifiutato)
{
    const Stanza_Salvata stanza = Stanza_Di_Prova();
    const std::string testo = Scrivi_Stanza(stanza);
    const std::string sola = Scrivi_Partita(stanza.partita);
    // Neither reader takes the other's save.
    EXPECT_EQ(Leggi_Stanza(sola).errore, "non è la partita salvata di una stanza");
    EXPECT_EQ(Leggi_Partita(testo).errore, "non è una partita salvata di maronda");
    struct Guasto {
        const char* da;
        const char* a;
    };
    const Guasto guasti[] = {
        {"maronda-stanza 1", "maronda-stanza 2"},
        {"stanza tavolo_2", "stanza ../tavolo"},
        {"attese 23", "attese -1"},
        {"attese 23", "attese 023"},
        {"voci 3", "voci 2"},
        {"voci 3", "voci 7"},
        {"voce 2 Bruno", "voce 2 Bruna"},
        {"voce 2 Bruno", "voce 2 Anna"},
        {"voce 2 Bruno", "voce pc Bruno"},
        {"voce pc Carla(PC)", "voce 3 Carla(PC)"},
        {"voce 2 Bruno", "voce 1000000 Bruno"},
        {"voce 2 Bruno", "voce Bruno"},
        {"\nfine\n", "\n"},
    };
    for (const Guasto& guasto : guasti) {
        SCOPED_TRACE(guasto.a);
        const Lettura_Stanza lettura = Leggi_Stanza(Sostituisci(testo, guasto.da, guasto.a));
        EXPECT_FALSE(lettura.stanza.has_value());
        EXPECT_NE(lettura.errore, "");
    }
    // A room's dice are always its seed's.
    Stanza_Salvata senza_seme = stanza;
    senza_seme.partita.generatore.reset();
    EXPECT_EQ(Leggi_Stanza(Scrivi_Stanza(senza_seme)).errore, "dadi senza il seme della stanza");
}

// A folder of its own for each test, as XDG_STATE_HOME.
class Cartella : public ::testing::Test {
protected:
    void SetUp() override
    {
        char modello[] = "/tmp/maronda-stanza-salvata-XXXXXX";
        ASSERT_NE(mkdtemp(modello), nullptr);
        base_ = modello;
    }
    void TearDown() override
    {
        const std::string comando = "rm -rf '" + base_ + "'";
        EXPECT_EQ(std::system(comando.c_str()), 0);
    }
    std::string base_;
};

TEST_F(Cartella, UnaStanzaSalvaAccantoAllaPartitaSolaEAUnAltraStanza)
{
    const Posto sola = *Posto_Salvataggio(base_.c_str(), nullptr);
    const Posto tavolo = Posto_Della_Stanza_Salvata(sola, "tavolo_2");
    const Posto altra = Posto_Della_Stanza_Salvata(sola, "altra");
    EXPECT_EQ(tavolo.percorso, base_ + "/maronda/stanza-tavolo_2");

    Archivio archivio_solo;
    Archivio archivio_tavolo;
    Archivio archivio_altra;
    EXPECT_EQ(Apri_Archivio(archivio_solo, sola), "");
    EXPECT_EQ(Apri_Archivio(archivio_tavolo, tavolo), "");
    EXPECT_EQ(Apri_Archivio(archivio_altra, altra), "");
    EXPECT_TRUE(archivio_solo.attivo && archivio_tavolo.attivo && archivio_altra.attivo);
    // A second host of the same room, and a second lone game, save nothing.
    Archivio di_nuovo;
    EXPECT_NE(Apri_Archivio(di_nuovo, tavolo).find("un'altra partita sta già salvando"),
              std::string::npos);
    EXPECT_FALSE(di_nuovo.attivo);
    Archivio sola_di_nuovo;
    Apri_Archivio(sola_di_nuovo, sola);
    EXPECT_FALSE(sola_di_nuovo.attivo);

    const Stanza_Salvata stanza = Stanza_Di_Prova();
    EXPECT_EQ(Salva_Stanza(archivio_tavolo, stanza), "");
    EXPECT_EQ(Salva_Partita(archivio_solo, stanza.partita), "");
    const Caricamento della_stanza = Carica(tavolo);
    ASSERT_EQ(della_stanza.errore, "");
    ASSERT_TRUE(della_stanza.stanza.has_value());
    EXPECT_EQ(Scrivi_Stanza(*della_stanza.stanza), Scrivi_Stanza(stanza));
    // The lone game's save is its own, and the other room has none.
    const Caricamento solo = Carica(sola);
    ASSERT_EQ(solo.errore, "");
    EXPECT_FALSE(solo.stanza.has_value());
    EXPECT_TRUE(Carica(altra).assente);

    // The room's game over: its save goes, the lone game's stays.
    Partita_Chiusa(archivio_tavolo);
    EXPECT_TRUE(Carica(tavolo).assente);
    EXPECT_EQ(Carica(sola).errore, "");
}

}  // namespace
