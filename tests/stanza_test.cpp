// The room's messages and place, and the state a terminal takes the game
// up from, in-process (the sockets are socket pairs, the keyboards streams).
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "stanza/collegamento.h"
#include "stanza/invitato.h"
#include "stanza/messaggio.h"
#include "stanza/ospite.h"
#include "stanza/postazioni.h"
#include "stanza/posto.h"
#include "stanza/ritorno.h"
#include "stanza/stanza.h"
#include "turno/turno.h"

namespace {

// A socket pair whose first end is a room's connection and the second the
// test's; both closed at the end.
struct Coppia {
    int fd[2] = {-1, -1};
    Coppia() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fd), 0); }
    ~Coppia() { close(fd[1]); }
    Coppia(const Coppia&) = delete;
    Coppia& operator=(const Coppia&) = delete;
    // Every message that has come at the test's end so far.
    std::vector<Messaggio> arrivati() const
    {
        Decodificatore decodificatore;
        char dati[4096];
        for (;;) {
            const ssize_t n = read(fd[1], dati, sizeof dati);
            if (n <= 0) {
                break;
            }
            decodificatore.aggiungi(dati, static_cast<std::size_t>(n));
        }
        std::vector<Messaggio> messaggi;
        while (std::optional<Messaggio> messaggio = decodificatore.prossimo()) {
            messaggi.push_back(*messaggio);
        }
        EXPECT_FALSE(decodificatore.guasto());
        return messaggi;
    }
};

// A game's start: Anna and Bruno (or the names given), in turn order.
Stato_Partita Inizio_Di(const std::vector<std::string>& nomi)
{
    Stato_Partita stato;
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        stato.giocatori[i].nome = nomi[i];
        stato.giocatori[i].colore = std::string(TABELLA_COLORI[i].nome);
    }
    stato.numero_giocatori = static_cast<int>(nomi.size());
    return stato;
}

// The host of a room where Anna and Bruno play at its keyboard, and three
// terminals: a watcher that follows the game from its start, and two that
// come in later (told nothing until then).
struct Ospite_Di_Prova {
    Stanza stanza;
    Coppia dal_via;
    Coppia dopo;
    Coppia al_via;
    Generatore_Seminato generatore{11};
    explicit Ospite_Di_Prova(bool veloce)
    {
        stanza.ruolo = Ruolo::ospite;
        stanza.posto.nome = "prova";
        stanza.voci = {{"Anna", 0}, {"Bruno", 0}};
        stanza.seme = 11;
        stanza.veloce = veloce;
        stanza.in_corso = true;
        stanza.generatore = &generatore;
        for (Coppia* coppia : {&dal_via, &dopo, &al_via}) {
            Terminale_Remoto terminale;
            terminale.collegamento.fd = coppia->fd[0];
            terminale.numero = static_cast<int>(stanza.terminali.size()) + 1;
            terminale.presentato = true;
            terminale.spettatore = true;
            terminale.fuori = coppia != &dal_via;
            stanza.terminali.push_back(std::move(terminale));
        }
        Prepara_Postazioni(stanza);
        Segna_Inizio(stanza);
    }
};

TEST(Messaggi, OgniMessaggioSiRileggeComeFuScritto)
{
    const Messaggio messaggi[] = {
        {"ciao", {"gioca"}},
        {"risposta", {"41", "lancio", "2"}},
        {"inizia", {"7", "1", "2", "Anna", "0", "Èlia(PC)", "pc"}},
        {"si", {}},
        {"andato", {"1"}},
        {"chiusa", {}},
        {"tornato", {"1", "3"}},
        {"assenti", {"Bruno", "Carla"}},
        {"stato", {"12", "Zm9v"}},
        {"stato?", {}},
        {"impronta", {"7", "00ff00ff00ff00ff"}},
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
        "M1 stato 12",           // the state, missing
        "M1 assenti",            // nobody
        "M1 assenti A B C D E F G",
        "M1  ciao gioca",  // a doubled blank
        "M1 ciao gioca ",  // an empty last field
        "M1 nome An\tna",  // a control byte in a field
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

TEST(Ritorno, Base64)
{
    const std::pair<std::string, std::string> coppie[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\0\xff\n", 3), "AP8K"},
    };
    for (const auto& [testo, codice] : coppie) {
        EXPECT_EQ(In_Base64(testo), codice);
        EXPECT_EQ(Da_Base64(codice), testo) << codice;
    }
    for (const char* codice : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "=Zm9", "Zg=A", "Zm 9"}) {
        EXPECT_FALSE(Da_Base64(codice)) << codice;
    }
}

// The largest state a game has, six names of 64 characters of four bytes
// each, goes as one message and reads back the same.
TEST(Ritorno, LoStatoSiRileggeComeFuMandatoEStaInUnMessaggio)
{
    std::vector<std::string> nomi;
    for (char c = 'A'; c < 'G'; ++c) {
        std::string nome(1, c);
        for (int i = 1; i < 64; ++i) {
            nome += "\xf0\x9d\x84\x9e";  // U+1D11E
        }
        nomi.push_back(nome);
    }
    // Where a seeded game of theirs stands after 30 turns.
    Stato_Partita inizio = Inizio_Di(nomi);
    Generatore_Seminato generatore(18446744073709551615ULL);
    Dadi dadi = Dadi_Con_Seme(generatore);
    std::istringstream tasti(std::string(4000, '\n'));
    std::ostringstream schermo;
    Console console{tasti, schermo, [] {}};
    Stato_Partita stato;
    Generatore_Seminato dadi_li;
    Lancia_Dadi(console, dadi, inizio, [&](const Stato_Partita& dove) {
        if (dove.numero_turno == 31) {
            stato = dove;
            dadi_li = generatore;
        }
    });
    ASSERT_EQ(stato.numero_turno, 31);
    generatore = dadi_li;
    const Partenza partenza{Testo_Di_Partenza(stato, generatore), 123, {}, true};
    std::string riga = Codifica(Messaggio_Stato(partenza));
    ASSERT_LT(riga.size(), MESSAGGIO_MASSIMO);
    riga.pop_back();
    const std::optional<Messaggio> messaggio = Decodifica(riga);
    ASSERT_TRUE(messaggio);
    EXPECT_EQ(messaggio->campi[0], "123");
    const std::optional<std::string> testo = Da_Base64(messaggio->campi[1]);
    ASSERT_TRUE(testo);
    const Lettura lettura = Leggi_Partita(*testo);
    ASSERT_TRUE(lettura.partita) << lettura.errore;
    EXPECT_EQ(Testo_Di_Partenza(lettura.partita->stato, lettura.partita->generatore),
              partenza.testo);
    EXPECT_EQ(lettura.partita->generatore->tratti, generatore.tratti);
}

// A watcher that follows the host's game from its start, one that comes in
// at a turn's end and one at the first wait, each taking the state: all
// reach the host's state, turn by turn (the digests they send) and at the
// end, in slow turns (answers within a turn) and fast ones.
TEST(Ritorno, ChiPrendeLoStatoArrivaDoveChiHaSeguito)
{
    for (const bool veloce : {false, true}) {
        Ospite_Di_Prova ospite(veloce);
        std::istringstream tasti(std::string(4000, '\n'));
        std::ostringstream schermo;
        Console console{tasti, schermo, [] {}};
        Dadi dadi = Dadi_Con_Seme(ospite.generatore);
        std::vector<std::pair<std::int64_t, std::uint64_t>> impronte;
        Stato_Partita stato = Inizio_Di({"Anna", "Bruno"});
        const Fine_Del_Turno fine = [&](const Stato_Partita& dove) {
            Fine_Turno_Stanza(ospite.stanza, dove, ospite.generatore);
            impronte.push_back(ospite.stanza.impronte.back());
            if (dove.numero_turno == 6) {
                Manda_Stato(ospite.stanza, ospite.stanza.terminali[1]);
            }
        };
        Manda_Stato(ospite.stanza, ospite.stanza.terminali[2]);
        const std::optional<Fine_Partita> esito =
            Lancia_Dadi(console, dadi, stato, fine, Vista_Completa(), veloce, false, nullptr,
                        nullptr, Postazioni_Della_Stanza(ospite.stanza));
        ASSERT_TRUE(esito);
        ASSERT_GT(impronte.size(), 8U);

        for (Coppia* coppia : {&ospite.dal_via, &ospite.dopo, &ospite.al_via}) {
            Stanza stanza;
            stanza.ruolo = Ruolo::spettatore;
            stanza.io = 3;
            stanza.posto.nome = "prova";
            Coppia verso_ospite;
            stanza.ospite.fd = verso_ospite.fd[0];
            Stato_Partita suo = Inizio_Di({"Anna", "Bruno"});
            Generatore_Seminato generatore(11);
            bool ripresa = false;
            const std::vector<Messaggio> arrivati = coppia->arrivati();
            stanza.coda.assign(arrivati.begin(), arrivati.end());
            if (coppia != &ospite.dal_via) {
                ASSERT_FALSE(stanza.coda.empty());
                ASSERT_EQ(stanza.coda.front().tipo, "inizia");
                stanza.in_corso = true;
                try {
                    Prendi_Stato(stanza);
                } catch (const Ripartenza& ripartenza) {
                    suo = ripartenza.partita.stato;
                    generatore = *ripartenza.partita.generatore;
                    ripresa = true;
                }
                ASSERT_TRUE(ripresa);
                EXPECT_EQ(suo.numero_turno > 1, coppia == &ospite.dopo);
            } else {
                stanza.voci = ospite.stanza.voci;
                stanza.veloce = veloce;
                stanza.in_corso = true;
                Prepara_Postazioni(stanza);
            }
            EXPECT_EQ(stanza.veloce, veloce);
            std::istringstream nessun_tasto;
            std::ostringstream suo_schermo;
            Console sua{nessun_tasto, suo_schermo, [] {}};
            Dadi suoi = Dadi_Con_Seme(generatore);
            const Fine_Del_Turno sua_fine = [&](const Stato_Partita& dove) {
                Fine_Turno_Stanza(stanza, dove, generatore);
            };
            const std::optional<Fine_Partita> suo_esito =
                Lancia_Dadi(sua, suoi, suo, sua_fine, Vista_Completa(), veloce, ripresa, nullptr,
                            nullptr, Postazioni_Della_Stanza(stanza));
            ASSERT_TRUE(suo_esito);
            EXPECT_EQ(suo_esito->vincitore, esito->vincitore);
            suo.prossimo = stato.prossimo;  // the game's end does not say it
            EXPECT_EQ(Testo_Di_Partenza(suo, std::nullopt), Testo_Di_Partenza(stato, std::nullopt));
            EXPECT_TRUE(stanza.coda.empty());
            // Its digests, each the host's for the same turn.
            std::size_t confrontate = 0;
            for (const Messaggio& messaggio : verso_ospite.arrivati()) {
                if (messaggio.tipo != "impronta") {
                    continue;
                }
                const std::int64_t turno = std::stoll(messaggio.campi[0]);
                for (const auto& [suo_turno, impronta] : impronte) {
                    if (suo_turno == turno) {
                        EXPECT_EQ(Leggi_Impronta(messaggio.campi[1]), impronta) << turno;
                        ++confrontate;
                    }
                }
            }
            EXPECT_GT(confrontate, 4U);
        }
    }
}

// A digest that differs from the host's, sent as a terminal sends it,
// brings the state again, with a line; the same digest brings nothing; a
// terminal that differs again and again is dropped.
TEST(Ritorno, UnaImprontaDiversaRiportaLoStato)
{
    Ospite_Di_Prova ospite(false);
    Stanza& stanza = ospite.stanza;
    stanza.terminali.resize(1);  // the watcher from the start alone
    Coppia& coppia = ospite.dal_via;
    stanza.impronte = {{4, 0x1234}, {5, 0x5678}};
    const auto manda = [&](const std::string& riga) {
        ASSERT_EQ(write(coppia.fd[1], riga.data(), riga.size()), static_cast<ssize_t>(riga.size()));
        Servi_Ospite(stanza, 0, false);
    };
    manda("M1 impronta 5 0000000000005678\n");
    EXPECT_TRUE(coppia.arrivati().empty());
    manda("M1 impronta 7 0000000000000001\n");  // a turn the host has not ended yet
    EXPECT_TRUE(coppia.arrivati().empty());
    stanza.impronte.emplace_back(7, 0x7777);
    Confronta_Impronta(stanza, stanza.terminali[0]);
    std::vector<Messaggio> arrivati = coppia.arrivati();
    ASSERT_GE(arrivati.size(), 2U);
    EXPECT_EQ(arrivati[0].tipo, "inizia");
    EXPECT_EQ(arrivati[1], Messaggio_Stato(stanza.partenza));
    EXPECT_TRUE(stanza.terminali[0].riallineo);
    // Until it says it has taken it, its answers and digests are of the
    // game it leaves.
    manda("M1 risposta 0 lancio 0\nM1 impronta 4 0000000000000000\n");
    EXPECT_TRUE(coppia.arrivati().empty());
    EXPECT_FALSE(stanza.terminali[0].risposta);
    for (int volta = 0; volta < 2; ++volta) {
        manda("M1 ripartito\nM1 impronta 4 0000000000000000\n");
        EXPECT_FALSE(coppia.arrivati().empty()) << volta;
    }
    manda("M1 ripartito\nM1 impronta 4 0000000000000000\n");
    EXPECT_TRUE(stanza.terminali.empty());  // dropped
}

// A joiner that got what it did not expect asks the host for the state and
// takes it, skipping what came before it; astray again before a turn has
// ended, it stops.
TEST(Ritorno, ChiSiPerdeChiedeLoStato)
{
    Ospite_Di_Prova ospite(false);
    ospite.stanza.terminali.resize(1);
    const std::string chiede = "M1 stato?\n";
    ASSERT_EQ(write(ospite.dal_via.fd[1], chiede.data(), chiede.size()), 10);
    Servi_Ospite(ospite.stanza, 0, false);
    const std::vector<Messaggio> stato = ospite.dal_via.arrivati();
    ASSERT_EQ(stato.size(), 2U);
    EXPECT_EQ(stato[0].tipo, "inizia");
    EXPECT_EQ(stato[1].tipo, "stato");
    // Asked again before it has taken it, it is on its way already.
    ASSERT_EQ(write(ospite.dal_via.fd[1], chiede.data(), chiede.size()), 10);
    Servi_Ospite(ospite.stanza, 0, false);
    EXPECT_TRUE(ospite.dal_via.arrivati().empty());

    Stanza stanza;
    stanza.ruolo = Ruolo::invitato;
    stanza.io = 1;
    stanza.posto.nome = "prova";
    stanza.in_corso = true;
    Coppia verso_ospite;
    stanza.ospite.fd = verso_ospite.fd[0];
    for (int volta = 0; volta < 3; ++volta) {
        stanza.coda = {{"risposta", {"9", "lancio", "1"}}, stato[0], stato[1]};
        bool ripartita = false;
        try {
            Chiedi_Stato(stanza);
        } catch (const Ripartenza& ripartenza) {
            ripartita = true;
            EXPECT_EQ(ripartenza.partita.stato.numero_turno, 1);
            EXPECT_EQ(ripartenza.partita.generatore->tratti, 0U);
        } catch (const Stanza_Chiusa&) {
            EXPECT_EQ(volta, 2);
        }
        EXPECT_EQ(ripartita, volta < 2) << volta;
        EXPECT_EQ(stanza.voci.size(), 2U);
    }
    const std::vector<Messaggio> detti = verso_ospite.arrivati();
    ASSERT_EQ(detti.size(), 4U);
    EXPECT_EQ(detti[0].tipo, "stato?");
    EXPECT_EQ(detti[1].tipo, "ripartito");
}

// A host that takes its game up from a save made after a roll sends that
// state, its rolls and its count of waits to a terminal that comes back.
TEST(Ritorno, UnOspiteRipresoMandaLoStatoDelSalvataggio)
{
    Ospite_Di_Prova ospite(false);
    ospite.stanza.terminali.resize(2);
    Stato_Partita inizio = Inizio_Di({"Anna", "Bruno"});
    Dadi dadi = Dadi_Con_Seme(ospite.generatore);
    std::istringstream tasti(std::string(4000, '\n'));
    std::ostringstream schermo;
    Console console{tasti, schermo, [] {}};
    std::optional<Partita_Salvata> salvata;
    Lancia_Dadi(console, dadi, inizio, nullptr, Vista_Completa(), false, false, nullptr,
                [&](const Stato_Partita& dove) {
                    if (!salvata && dove.numero_turno == 5) {
                        salvata = Partita_Salvata{dove, ospite.generatore, {}};
                    }
                });
    ASSERT_TRUE(salvata);
    ASSERT_FALSE(salvata->stato.lanci.empty());
    Parti_Da(ospite.stanza, *salvata, 17);
    Manda_Stato(ospite.stanza, ospite.stanza.terminali[1]);

    Stanza stanza;
    stanza.ruolo = Ruolo::invitato;
    stanza.io = 2;
    stanza.posto.nome = "prova";
    stanza.in_corso = true;
    Coppia verso_ospite;
    stanza.ospite.fd = verso_ospite.fd[0];
    const std::vector<Messaggio> arrivati = ospite.dopo.arrivati();
    stanza.coda.assign(arrivati.begin(), arrivati.end());
    std::optional<Partita_Salvata> presa;
    try {
        Prendi_Stato(stanza);
    } catch (const Ripartenza& ripartenza) {
        presa = ripartenza.partita;
    }
    ASSERT_TRUE(presa);
    EXPECT_EQ(Testo_Di_Partenza(presa->stato, presa->generatore),
              Testo_Di_Partenza(salvata->stato, salvata->generatore));
    EXPECT_EQ(stanza.attese, 17);
    EXPECT_TRUE(stanza.coda.empty());
}

// A joiner whose host has gone looks for the room for a bounded time: it
// gives up when nobody opens it, and is connected again once the host does.
TEST(OspiteAndato, IlPartecipanteLoAttendeEntroUnTempoEPoiSiArrende)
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
