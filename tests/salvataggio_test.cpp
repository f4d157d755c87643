// The save's text: states written and read back equal, every state a game
// reaches accepted, and damaged or hostile texts refused with what is wrong.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Maronda.h"
#include "salvataggio/formato.h"
#include "supporto/finto.h"
#include "supporto/partite_salvate.h"
#include "turno/turno.h"

namespace {

struct Pedina {
    const char* nome;
    const char* colore;
    int posizione;
    bool fermo = false;
    bool imprigionato = false;
    int casella_sosta = 0;
    int attesa = 0;
};

Stato_Partita Stato(int numero_turno, const std::vector<Pedina>& pedine)
{
    Stato_Partita stato;
    stato.numero_giocatori = static_cast<int>(pedine.size());
    stato.numero_turno = numero_turno;
    stato.prossimo = (numero_turno - 1) % stato.numero_giocatori;
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        giocatore& g = stato.giocatori[i];
        g.colore = TABELLA_COLORI[i].nome;
        if (i < stato.numero_giocatori) {
            const Pedina& p = pedine[static_cast<std::size_t>(i)];
            g = giocatore{p.nome,         p.posizione,     p.colore, p.fermo,
                          p.imprigionato, p.casella_sosta, p.attesa};
        }
    }
    return stato;
}

bool Uguali(const Stato_Partita& a, const Stato_Partita& b)
{
    if (a.numero_giocatori != b.numero_giocatori || a.numero_turno != b.numero_turno ||
        a.prossimo != b.prossimo) {
        return false;
    }
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        const giocatore& x = a.giocatori[i];
        const giocatore& y = b.giocatori[i];
        if (x.nome != y.nome || x.posizione != y.posizione || x.colore != y.colore ||
            x.fermo != y.fermo || x.imprigionato != y.imprigionato ||
            x.casella_sosta != y.casella_sosta || x.attesa != y.attesa) {
            return false;
        }
    }
    return true;
}

std::mt19937_64 Generatore_Avviato()
{
    std::mt19937_64 generatore(12345);
    generatore.discard(1000);
    return generatore;
}

struct Caso {
    const char* nome;
    Partita_Salvata partita;
};

std::vector<Caso> Casi()
{
    return {
        {"soste",
         {Stato(10, {{"Anna", "rosso", 6, true, false, 6, 0},
                     {"bruno", "verde", 19, true, false, 19, 2},
                     {"carla", "giallo", 25, false, false, 19, -1}}),
          std::nullopt}},
        {"trattenute",
         {Stato(21, {{"Anna", "verde", 30, false, false, 0, 7},
                     {"Zoe", "azzurro", 30, true, true, 0, 15},
                     {"bruno", "giallo", 52, true, true, 6, 18},
                     {"carla", "rosso", 11, false, false, 6, 1}}),
          std::nullopt}},
        {"casella_piena",
         {Stato(31, {{"3D", "viola", 38},
                     {"Anna", "verde", 38},
                     {"Zoe", "giallo", 38},
                     {"bruno", "rosso", 39},
                     {"carla", "azzurro", 83}}),
          std::nullopt}},
        {"sei_giocatori",
         {Stato(45, {{"3D", "bianco", 2},
                     {"Ann", "viola", 79},
                     {"Anna", "verde", 52, true, true, 0, 40},
                     {"Zoe", "azzurro", 19, true, false, 19, 1},
                     {"bruno", "rosso", 87, false, false, 6, -1},
                     {"\xC3\x88lia", "giallo", 2, false, false, 0, 3}}),
          std::nullopt}},
        {"generatore_in_partenza",
         {Stato(2, {{"Anna", "rosso", 7}, {"bruno", "verde", 0}}), Generatore_Avviato()}},
        {"veloce",
         {Stato(3, {{"Anna", "rosso", 7}, {"bruno", "verde", 12}}), Generatore_Avviato(), true}},
    };
}

TEST(Salvataggio, OgniStatoDellaTabellaTornaUgualeConIlSuoGeneratore)
{
    for (const Caso& caso : Casi()) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(Errore_Stato(caso.partita.stato), "");
        const std::string testo = Scrivi_Partita(caso.partita);
        const Lettura lettura = Leggi_Partita(testo);
        ASSERT_EQ(lettura.errore, "") << testo;
        ASSERT_TRUE(lettura.partita);
        EXPECT_TRUE(Uguali(lettura.partita->stato, caso.partita.stato));
        EXPECT_EQ(lettura.partita->generatore.has_value(), caso.partita.generatore.has_value());
        EXPECT_EQ(lettura.partita->veloce, caso.partita.veloce);
        EXPECT_EQ(testo.find("veloce") != std::string::npos, caso.partita.veloce);
        if (caso.partita.generatore) {
            // The same state: the same dice from here on.
            std::mt19937_64 letto = *lettura.partita->generatore;
            std::mt19937_64 atteso = *caso.partita.generatore;
            EXPECT_TRUE(letto == atteso);
            for (int i = 0; i < 1000; ++i) {
                ASSERT_EQ(letto(), atteso());
            }
        }
        EXPECT_EQ(Scrivi_Partita(*lettura.partita), testo);
    }
}

// Every state a game leaves between two turns is one the loader takes, and
// comes back equal: the checks refuse nothing that a game reaches.
TEST(Salvataggio, OgniStatoDiMigliaiaDiPartiteVieneRiletto)
{
    long stati = 0;
    long trattenute = 0;
    for (std::uint64_t seme = 1; seme <= 300; ++seme) {
        const int n = 2 + static_cast<int>(seme % 5);
        const char* const impostazioni[] = {"",
                                            "",
                                            "2 bruno Anna\n",
                                            "3 carla Anna bruno\n",
                                            "4 Zoe anna 3D Anna\n",
                                            "5 e d c b a\n",
                                            "6 Èlia f Ann e Zoe 3D\n"};
        for (const std::string& testo : finto::Salvataggi_Di(seme, impostazioni[n])) {
            ++stati;
            trattenute += testo.find(" 1 1 ") != std::string::npos ? 1 : 0;
            const Lettura lettura = Leggi_Partita(testo);
            ASSERT_EQ(lettura.errore, "") << "seed " << seme << "\n" << testo;
            ASSERT_EQ(Scrivi_Partita(*lettura.partita), testo);
        }
    }
    EXPECT_GT(stati, 10000);
    EXPECT_GT(trattenute, 100);
}

std::string Sostituisci(std::string testo, const std::string& da, const std::string& a)
{
    const std::size_t dove = testo.find(da);
    EXPECT_NE(dove, std::string::npos) << da;
    return dove == std::string::npos ? testo : testo.replace(dove, da.size(), a);
}

struct Guasto {
    const char* da;
    const char* a;
    const char* errore;
};

// One field at a time of the four-player save goes wrong.
const Guasto GUASTI[] = {
    {"maronda-partita 1", "maronda-partita 2", "versione del formato sconosciuta"},
    {"maronda-partita 1", "maronda-partit 1", "non è una partita salvata di maronda"},
    {"giocatori 4", "giocatori 7", "riga 2: giocatori fuori dai limiti"},
    {"giocatori 4", "giocatori 3", "numero di righe sbagliato"},
    {"turno 21", "turno 021", "riga 3: turno fuori dai limiti"},
    {"turno 21", "turno 2147483647", "contatore dei turni fuori dai limiti"},
    {"turno 21", "turno 1", "contatore dei turni fuori dai limiti"},
    {"prossimo 0", "prossimo 1", "il turno non tocca a quel giocatore"},
    {"rosso 11 ", "rosso 91 ", "riga 8: posizione fuori dal percorso"},
    {"rosso 11 ", "rosso -1 ", "riga 8: posizione fuori dal percorso"},
    {"rosso 11 ", "rosso 42 ", "giocatore 4: posizione 42 dove nessuna partita lascia una pedina"},
    {"rosso 11 ", "rosso 9 ", "giocatore 4: posizione 9 dove nessuna partita lascia una pedina"},
    {"rosso 11 ", "rosso 30 ", "più di due pedine sulla casella 30"},
    {"rosso 11 ", "rosso 0 ", "giocatore 4: posizione 0"},
    {"rosso 11 0 0", "rosso 11 2 0", "riga 8: fermo e imprigionato vogliono 0 o 1"},
    {"rosso 11 0 0", "rosso 11 1 0", "giocatore 4: sosta che nessuna partita dà"},
    {"rosso 11 0 0", "rosso 11 1 1", "giocatore 4: imprigionata fuori dal pozzo"},
    {"rosso 11 0 0 6 1", "rosso 11 0 0 7 1", "giocatore 4: casella di sosta non valida"},
    {"rosso 11 0 0 6 1", "rosso 11 0 0 6 -2", "riga 8: attesa fuori dai limiti"},
    {"rosso 11 0 0 6 1", "rosso 11 0 0 6 99", "giocatore 4: attesa fuori dai limiti"},
    {"rosso", "nero", "riga 8: colore sconosciuto"},
    {"rosso", "viola", "giocatore 4: colore non valido"},
    {"rosso", "verde", "giocatore 4: colore non valido"},
    {" carla", " \033[2J\033]0;x\007", "giocatore 4: nome non valido"},
    {" carla", " car la", "giocatore 4: nome non valido"},
    {" carla", " bruno", "giocatore 4: nomi ripetuti o fuori dall'ordine di gioco"},
    {" carla", " ", "giocatore 4: nome non valido"},
    {"azzurro 30 1 1 0 15", "azzurro 30 1 1 0 7", "sulla casella 30 che nessuna partita"},
    {"azzurro 30 1 1 0 15", "azzurro 30 0 0 0 15", "sulla casella 30 che nessuna partita"},
    {"azzurro 30 1 1 0 15", "azzurro 30 1 1 0 21", "giocatore 2: turno di arrivo"},
    {"verde 30 0 0", "verde 30 1 0", "giocatore 1: pedina ferma ma non imprigionata"},
    {"giallo 52 1 1", "giallo 52 0 0", "giocatore 3: liberata senza che un'altra pedina"},
    {"dadi nessuno", "dadi 1 2 3", "riga 9: stato dei dadi non valido"},
    {"dadi nessuno", "dadi", "riga 9: attesa la voce dadi"},
    {"dadi nessuno\n", "", "numero di righe sbagliato"},
    {"dadi nessuno\n", "dadi nessuno\nveloce\nveloce\n", "numero di righe sbagliato"},
    {"dadi nessuno\n", "dadi nessuno\nlento\n", "numero di righe sbagliato"},
    {"dadi nessuno\n", "veloce\ndadi nessuno\n", "numero di righe sbagliato"},
    {"fine\n", "fine", "file incompleto"},
    {"fine\n", "fine\n\n", "file incompleto"},
    {"giocatori 4\n", "giocatori 4\r\n", "riga 2: giocatori fuori dai limiti"},
};

TEST(Salvataggio, UnCampoGuastoERifiutatoConCioCheNonVa)
{
    const std::string buono = Scrivi_Partita(Casi()[1].partita);
    for (const Guasto& guasto : GUASTI) {
        SCOPED_TRACE(guasto.a);
        const Lettura lettura = Leggi_Partita(Sostituisci(buono, guasto.da, guasto.a));
        EXPECT_FALSE(lettura.partita);
        EXPECT_NE(lettura.errore.find(guasto.errore), std::string::npos) << lettura.errore;
    }
}

TEST(Salvataggio, StatiCheNessunaPartitaRaggiungeSonoRifiutati)
{
    const struct {
        Stato_Partita stato;
        const char* errore;
    } casi[] = {
        {Stato(9,
               {{"Anna", "verde", 30, true, true, 0, 5}, {"bruno", "rosso", 52, true, true, 0, 8}}),
         "due giocatori trattenuti nel pozzo e nella prigione: la partita era finita"},
        {Stato(12, {{"Anna", "verde", 39}, {"Zoe", "giallo", 39}, {"bruno", "rosso", 39}}),
         "più di due pedine sulla casella 39"},
        {Stato(3, {{"Anna", "verde", 8}, {"Zoe", "giallo", 11}, {"bruno", "rosso", 4}}),
         "giocatore 3: la pedina si è mossa prima del suo primo turno"},
        {Stato(3, {{"Anna", "verde", 8}, {"Zoe", "giallo", 0}, {"bruno", "rosso", 0}}),
         "giocatore 2: posizione 0 dove nessuna partita lascia una pedina"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(Errore_Stato(caso.stato), caso.errore);
    }
}

TEST(Salvataggio, UnFileTroncatoOvunqueORumoreSonoRifiutatiSenzaMostrarneIByte)
{
    const std::string buono = Scrivi_Partita(Casi()[4].partita);
    for (std::size_t lunghezza = 0; lunghezza < buono.size(); ++lunghezza) {
        const Lettura lettura = Leggi_Partita(std::string_view(buono).substr(0, lunghezza));
        ASSERT_FALSE(lettura.partita) << lunghezza;
        ASSERT_NE(lettura.errore, "");
    }
    std::mt19937 generatore(7);
    for (const std::size_t lunghezza :
         {std::size_t{1} << 20, std::size_t{60000}, std::size_t{40}}) {
        std::string rumore(lunghezza, '\0');
        for (char& c : rumore) {
            c = static_cast<char>(generatore());
        }
        const Lettura lettura = Leggi_Partita(rumore);
        EXPECT_FALSE(lettura.partita);
        EXPECT_EQ(lettura.errore == "più grande di 64 KB", lunghezza > SALVATAGGIO_MASSIMO);
        for (const char c : lettura.errore) {
            ASSERT_TRUE(c == ' ' || static_cast<unsigned char>(c) > ' ') << lettura.errore;
        }
    }
}

}  // namespace
