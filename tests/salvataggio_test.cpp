// The save's text: states written and read back equal, every state a game
// reaches accepted, and damaged or hostile texts refused with what is wrong.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Maronda.h"
#include "salvataggio/formato.h"
#include "supporto/finto.h"
#include "supporto/partite_salvate.h"
#include "turno/turno.h"

namespace {

// One row of a hand-written state. The defaults describe a pawn that is neither stopped nor held,
// so such a row needs only name, colour and position. The field order is not that of giocatore,
// where the position comes before the colour; Stato does the reordering.
struct Pedina {
    const char* nome;
    const char* colore;
    int posizione;
    bool fermo = false;
    bool imprigionato = false;
    int casella_sosta = 0;
    int attesa = 0;
};

// Builds a state from the pawns in playing order and works out whose turn it is from the turn
// number, the rule the loader also holds a save to: turn 10 with three pawns gives (10 - 1) % 3 =
// 0, the first player. The list must not be empty, or the remainder would divide by zero, and must
// not exceed MAX_GIOCATORI, or the extra pawns would be counted but not stored.
Stato_Partita Stato(int numero_turno, const std::vector<Pedina>& pedine)
{
    Stato_Partita stato;
    stato.numero_giocatori = static_cast<int>(pedine.size());
    stato.numero_turno = numero_turno;
    stato.prossimo = (numero_turno - 1) % stato.numero_giocatori;
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        giocatore& g = stato.giocatori[i];
        // Seats beyond the last player get the table's colour too, because Uguali compares all
        // MAX_GIOCATORI seats and a loaded state must match in the unused ones as well.
        g.colore = TABELLA_COLORI[i].nome;
        if (i < stato.numero_giocatori) {
            const Pedina& p = pedine[static_cast<std::size_t>(i)];
            // The whole seat is replaced, including the colour set just above. The values are
            // positional, so a field added in the middle of giocatore would shift those after it.
            g = giocatore{p.nome,         p.posizione,     p.colore, p.fermo,
                          p.imprigionato, p.casella_sosta, p.attesa};
        }
    }
    return stato;
}

// Compares the counters and the seven fields of every seat, used or not. It leaves out the rolls
// in lanci and the computer flag of a seat; tests that care about those check them apart, and one
// relies on two states being equal here while their seats differ.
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

// A seeded generator that has drawn 1000 values, the last four in this game.
Generatore_Seminato Generatore_Avviato()
{
    Generatore_Seminato generatore(12345);
    for (int i = 0; i < 1000; ++i) {
        generatore();
    }
    // The game is taken to have started after 996 of the 1000 values, so the save splits the total
    // in two: it writes "dadi seme 12345 996 4", the values drawn before the game and the 4 drawn
    // in it.
    generatore.inizio = 996;
    return generatore;
}

// A generator taken from a save of an older version: its whole state, no seed.
Generatore_Seminato Generatore_Intero(std::uint64_t seme, int tratti)
{
    // The engine is seeded directly and the wrapper's own seed is left unset. That is what makes
    // the writer put the whole engine state after "dadi stato" instead of a seed and two counts.
    Generatore_Seminato generatore;
    generatore.motore.seed(seme);
    generatore.motore.discard(static_cast<unsigned long long>(tratti));
    return generatore;
}

// Takes the state by value and returns it, so a table row can add the rolls of a turn in progress
// to a state built in the same expression.
Stato_Partita Con_Lanci(Stato_Partita stato, std::vector<Tiro> lanci)
{
    stato.lanci = std::move(lanci);
    return stato;
}

// The name is used only to say which row failed.
struct Caso {
    const char* nome;
    Partita_Salvata partita;
};

// Builds the table afresh at each call, so a test may change the entry it takes. Other tests pick
// entries by position: 1 for the held pawns, 4 for the seeded game without rolls, 7 for the one
// with rolls. Add new rows at the end, or those tests will work on another game.
std::vector<Caso> Casi()
{
    // The rows hold together as real games would: in "trattenute", turn 21 of four players gives
    // (21 - 1) % 4 = 0, so Anna is next, and every arrival stamp is below 21. Changing a number
    // here may also break the texts that the table of damaged fields looks for.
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
         {Stato(3, {{"Anna", "rosso", 7}, {"bruno", "verde", 12}}),
          Generatore_Avviato(),
          {Aspetto::Forma::compatto, false, true}}},
        {"primo_lancio",
         {Con_Lanci(Stato(1, {{"Anna", "rosso", 0}, {"bruno", "verde", 0}}), {{6, 1}}),
          std::nullopt}},
        {"lanci_sulla_casella_piena",
         {Con_Lanci(Stato(14, {{"Anna", "rosso", 20},
                               {"Zoe", "verde", 33},
                               {"bruno", "giallo", 33},
                               {"carla", "azzurro", 27}}),
                    {{3, 1}, {2, 2}, {6, 5}}),
          Generatore_Avviato()}},
        {"generatore_intero",
         {Stato(2, {{"Anna", "rosso", 8}, {"bruno", "verde", 0}}), Generatore_Intero(77, 5)}},
    };
}

// Runs each row through the writer and the loader and compares the result piece by piece, since
// Uguali alone covers neither the rolls, nor the view, nor the generator.
TEST(Salvataggio, OgniStatoDellaTabellaTornaUgualeConIlSuoGeneratore)
{
    for (const Caso& caso : Casi()) {
        SCOPED_TRACE(caso.nome);
        // The row itself is judged first, so a mistake in the table shows here and is not taken
        // for a fault of the writer or the loader.
        EXPECT_EQ(Errore_Stato(caso.partita.stato), "");
        const std::string testo = Scrivi_Partita(caso.partita);
        const Lettura lettura = Leggi_Partita(testo);
        // A fatal check, because the lines below dereference the optional game. It ends the whole
        // test, so rows after a failing one are not tried.
        ASSERT_EQ(lettura.errore, "") << testo;
        ASSERT_TRUE(lettura.partita);
        EXPECT_TRUE(Uguali(lettura.partita->stato, caso.partita.stato));
        EXPECT_EQ(lettura.partita->generatore.has_value(), caso.partita.generatore.has_value());
        EXPECT_EQ(lettura.partita->vista.veloce, caso.partita.vista.veloce);
        // The sizes must agree before the loop indexes both lists with one counter.
        ASSERT_EQ(lettura.partita->stato.lanci.size(), caso.partita.stato.lanci.size());
        for (std::size_t i = 0; i < caso.partita.stato.lanci.size(); ++i) {
            EXPECT_EQ(lettura.partita->stato.lanci[i].primo, caso.partita.stato.lanci[i].primo);
            EXPECT_EQ(lettura.partita->stato.lanci[i].secondo, caso.partita.stato.lanci[i].secondo);
        }
        if (caso.partita.generatore) {
            // The same state: the same dice from here on.
            Generatore_Seminato letto = *lettura.partita->generatore;
            // Both generators are copied, since drawing from them changes them and the originals
            // are still needed, the loaded one for the final rewrite.
            Generatore_Seminato atteso = *caso.partita.generatore;
            EXPECT_TRUE(letto == atteso);
            // A thousand draws go past the engine's 312 words more than three times, so the
            // comparison also covers the values made when the engine renews its words.
            for (int i = 0; i < 1000; ++i) {
                ASSERT_EQ(letto(), atteso());
            }
        }
        // Writing the loaded game again must give the same bytes. This catches a loss in what the
        // checks above do not compare, such as the form of the view or its colours.
        EXPECT_EQ(Scrivi_Partita(*lettura.partita), testo);
    }
}

// Every state a game leaves between two turns or after a roll is one the
// loader takes, and comes back equal: the checks refuse nothing that a game
// reaches.
TEST(Salvataggio, OgniStatoDiMigliaiaDiPartiteVieneRiletto)
{
    // These three count what the games really went through; the limits at the end of the test use
    // them.
    long stati = 0;
    long trattenute = 0;
    long rilanci = 0;
    for (std::uint64_t seme = 1; seme <= 300; ++seme) {
        // The seeds spread over two to six players: seed 1 gives 3, seed 4 gives 6, seed 5 gives
        // 2. Three hundred seeds make sixty games of each size.
        const int n = 2 + static_cast<int>(seme % 5);
        // Indexed by the number of players, so the first two entries only fill places 0 and 1,
        // which n does not reach. The digit that opens each text must equal its index. The names
        // are deliberately not in playing order.
        const char* const impostazioni[] = {"",
                                            "",
                                            "2 bruno Anna\n",
                                            "3 carla Anna bruno\n",
                                            "4 Zoe anna 3D Anna\n",
                                            "5 e d c b a\n",
                                            "6 Èlia f Ann e Zoe 3D\n"};
        for (const std::string& testo : finto::Salvataggi_Di(seme, impostazioni[n], true)) {
            ++stati;
            // Counts saves, not pawns: two adjacent ones are how a pawn both stopped and
            // imprisoned is written.
            trattenute += testo.find(" 1 1 ") != std::string::npos ? 1 : 0;
            // A roll that found its square full, and the roll after it.
            const std::size_t lanci = testo.find("\nlanci ");
            // The prefix "\nlanci " is 7 characters long, so lanci + 7 is the first character of
            // the list. A space before the end of that line means at least two rolls, as in "lanci
            // 3,1 2,2"; "lanci nessuno" and a single roll have none. The second search starts at
            // lanci + 1 to step over the newline that opens the prefix.
            rilanci += testo.find(' ', lanci + 7) < testo.find('\n', lanci + 1) ? 1 : 0;
            const Lettura lettura = Leggi_Partita(testo);
            ASSERT_EQ(lettura.errore, "") << "seed " << seme << "\n" << testo;
            ASSERT_EQ(Scrivi_Partita(*lettura.partita), testo);
        }
    }
    // Without these lower limits the loop could pass while having met hardly any held pawn or
    // repeated roll, and the test would prove little.
    EXPECT_GT(stati, 10000);
    EXPECT_GT(trattenute, 100);
    EXPECT_GT(rilanci, 10);
}

// Replaces only the first match, so the searched text must be long enough to hit the intended
// field. A text that is not found fails the test, which keeps an edit that no longer applies from
// going unnoticed. The check is non-fatal because a fatal one cannot be used in a function that
// returns a value.
std::string Sostituisci(std::string testo, const std::string& da, const std::string& a)
{
    const std::size_t dove = testo.find(da);
    EXPECT_NE(dove, std::string::npos) << da;
    return dove == std::string::npos ? testo : testo.replace(dove, da.size(), a);
}

// An edit of a good save and the message it must cause. The message may be just a part of the real
// one; an empty one means that the edited save must still load. Such rows often stand beside a
// refused neighbour to fix a limit on both sides: with 21 turns played, 1344 values of the dice,
// 64 a turn, are accepted and 1345 are not.
struct Guasto {
    const char* da;
    const char* a;
    const char* errore;
};

// One field at a time of the four-player save goes wrong.
const Guasto GUASTI[] = {
    {"maronda-partita 5", "maronda-partita 6", "versione del formato sconosciuta"},
    {"maronda-partita 5", "maronda-partit 5", "non è una partita salvata di maronda"},
    {"giocatori 4", "giocatori 7", "riga 3: giocatori fuori dai limiti"},
    {"giocatori 4", "giocatori 3", "numero di righe sbagliato"},
    {"turno 21", "turno 021", "riga 4: turno fuori dai limiti"},
    {"turno 21", "turno 4611686018427387904", "riga 4: turno fuori dai limiti"},
    {"turno 21", "turno 1", "contatore dei turni fuori dai limiti"},
    {"prossimo 0", "prossimo 1", "il turno non tocca a quel giocatore"},
    {"rosso 11 ", "rosso 91 ", "riga 9: posizione fuori dal percorso"},
    {"rosso 11 ", "rosso -1 ", "riga 9: posizione fuori dal percorso"},
    {"rosso 11 ", "rosso 42 ", "giocatore 4: posizione 42 dove nessuna partita lascia una pedina"},
    {"rosso 11 ", "rosso 9 ", "giocatore 4: posizione 9 dove nessuna partita lascia una pedina"},
    {"rosso 11 ", "rosso 90 ", "giocatore 4: posizione 90 dove nessuna partita lascia una pedina"},
    {"rosso 11 ", "rosso 30 ", "più di due pedine sulla casella 30"},
    {"rosso 11 ", "rosso 0 ", "giocatore 4: posizione 0"},
    {"rosso 11 0 0", "rosso 11 2 0", "riga 9: fermo e imprigionato vogliono 0 o 1"},
    {"rosso 11 0 0", "rosso 11 1 0", "giocatore 4: sosta che nessuna partita dà"},
    {"rosso 11 0 0", "rosso 11 1 1", "giocatore 4: imprigionata fuori dal pozzo"},
    {"rosso 11 0 0 6 1", "rosso 11 0 0 7 1", "giocatore 4: casella di sosta non valida"},
    {"rosso 11 0 0 6 1", "rosso 11 0 0 6 -2", "riga 9: attesa fuori dai limiti"},
    {"rosso 11 0 0 6 1", "rosso 11 0 0 6 99", "giocatore 4: attesa fuori dai limiti"},
    {"rosso", "nero", "riga 9: colore sconosciuto"},
    {"rosso", "viola", "giocatore 4: colore non valido"},
    {"rosso", "verde", "giocatore 4: colore non valido"},
    {" carla", " \033[2J\033]0;x\007", "giocatore 4: nome non valido"},
    {" carla", " car la", "giocatore 4: nome non valido"},
    {" carla", " bruno", "giocatore 4: nomi ripetuti o fuori dall'ordine di gioco"},
    // "é" in two forms, in byte order: one name to the players.
    {"bruno\ngiocatore rosso 11 0 0 6 1 carla", "e\xCC\x81\ngiocatore rosso 11 0 0 6 1 f", ""},
    {"bruno\ngiocatore rosso 11 0 0 6 1 carla", "e\xCC\x81\ngiocatore rosso 11 0 0 6 1 \xC3\xA9",
     "giocatore 4: nomi ripetuti o fuori dall'ordine di gioco"},
    {" carla", " ", "giocatore 4: nome non valido"},
    {"azzurro 30 1 1 0 15", "azzurro 30 1 1 0 7", "sulla casella 30 che nessuna partita"},
    {"azzurro 30 1 1 0 15", "azzurro 30 0 0 0 15", "sulla casella 30 che nessuna partita"},
    {"azzurro 30 1 1 0 15", "azzurro 30 1 1 0 21", "giocatore 2: turno di arrivo"},
    {"verde 30 0 0", "verde 30 1 0", "giocatore 1: pedina ferma ma non imprigionata"},
    {"giallo 52 1 1", "giallo 52 0 0", "giocatore 3: liberata senza che un'altra pedina"},
    // Each player's seat, in the players' order.
    {"postazioni tastiera tastiera tastiera tastiera",
     "postazioni computer tastiera computer computer", ""},
    {"postazioni tastiera tastiera tastiera tastiera", "postazioni tastiera tastiera tastiera",
     "riga 10: postazioni: una per giocatore, tastiera o computer"},
    {"postazioni tastiera tastiera tastiera tastiera",
     "postazioni tastiera tastiera tastiera tastiera computer",
     "riga 10: postazioni: una per giocatore, tastiera o computer"},
    {"postazioni tastiera tastiera tastiera tastiera",
     "postazioni tastiera tastiera tastiera persona",
     "riga 10: postazioni: una per giocatore, tastiera o computer"},
    {"postazioni tastiera tastiera tastiera tastiera",
     "postazioni tastiera tastiera tastiera tastiera ",
     "riga 10: postazioni: una per giocatore, tastiera o computer"},
    {"postazioni tastiera tastiera tastiera tastiera", "postazioni",
     "riga 10: attesa la voce postazioni"},
    {"postazioni tastiera tastiera tastiera tastiera\n", "", "numero di righe sbagliato"},
    {"dadi nessuno", "dadi 1 2 3", "riga 11: stato dei dadi non valido"},
    {"dadi nessuno", "dadi", "riga 11: attesa la voce dadi"},
    {"dadi nessuno\n", "", "numero di righe sbagliato"},
    // A seeded game's dice: the seed, the values drawn before this game and in it.
    {"dadi nessuno", "dadi seme 18446744073709551615 0 1344", ""},
    {"dadi nessuno", "dadi seme 18446744073709551616 0 3", "riga 11: stato dei dadi non valido"},
    {"dadi nessuno", "dadi seme 05 0 3", "riga 11: stato dei dadi non valido"},
    {"dadi nessuno", "dadi seme 5 0 -3", "riga 11: stato dei dadi non valido"},
    {"dadi nessuno", "dadi seme 5 0 3 ", "riga 11: stato dei dadi non valido"},
    {"dadi nessuno", "dadi seme 5 3", "riga 11: stato dei dadi non valido"},
    {"dadi nessuno", "dadi seme 5 33554431 1", ""},
    // More than its 21 turns draw, or than a save holds: refused before a value is drawn.
    {"dadi nessuno", "dadi seme 5 0 1345", "riga 11: più valori dei dadi di quanti"},
    {"dadi nessuno", "dadi seme 5 33554432 1", "riga 11: più valori dei dadi di quanti"},
    {"dadi nessuno", "dadi seme 5 0 4611686018427387903", "riga 11: stato dei dadi non valido"},
    {"dadi nessuno", "dadi stato 1 2 3", "riga 11: stato dei dadi non valido"},
    {"dadi nessuno", "dadi nessuno ", "riga 11: stato dei dadi non valido"},
    // The rolls of the turn in progress.
    {"lanci nessuno", "lanci 6,6", ""},
    {"lanci nessuno", "lanci 1,2 3,4 5,6", ""},
    {"lanci nessuno", "lanci 7,1", "riga 12: lanci non validi"},
    {"lanci nessuno", "lanci 0,1", "riga 12: lanci non validi"},
    {"lanci nessuno", "lanci 1;1", "riga 12: lanci non validi"},
    {"lanci nessuno", "lanci 1,1 ", "riga 12: lanci non validi"},
    {"lanci nessuno", "lanci 11,1", "riga 12: lanci non validi"},
    {"lanci nessuno", "lanci", "riga 12: attesa la voce lanci"},
    {"lanci nessuno\n", "", "numero di righe sbagliato"},
    {"fine\n", "fine", "file incompleto"},
    {"vista forma=completo colori=1 veloce=0", "vista forma=compatto colori=0 veloce=1", ""},
    {"vista forma=completo colori=1 veloce=0", "vista colori=1 veloce=0",
     "riga 2: attesa la voce forma della vista"},
    {"vista forma=completo colori=1 veloce=0", "vista colori=1 forma=completo veloce=0",
     "riga 2: attesa la voce forma della vista"},
    {"vista forma=completo colori=1 veloce=0", "vista forma=largo colori=1 veloce=0",
     "riga 2: valore non valido per forma"},
    {"vista forma=completo colori=1 veloce=0", "vista forma=completo colori=2 veloce=0",
     "riga 2: valore non valido per colori"},
    {"vista forma=completo colori=1 veloce=0", "vista forma=completo colori=1 veloce=0 forma=testo",
     "riga 2: voce della vista in più"},
    {"vista forma=completo colori=1 veloce=0", "vista forma=completo veloce=1",
     "riga 2: attesa la voce colori della vista"},
    {"vista forma=completo colori=1 veloce=0", "vista forma=completo colori=1 veloce=0 ",
     "riga 2: voce della vista in più"},
    {"vista forma=completo colori=1 veloce=0", "vista forma=completo colori=1",
     "riga 2: attesa la voce veloce della vista"},
    {"vista forma=completo colori=1 veloce=0", "vista forma=completo colori=1 veloce=2",
     "riga 2: valore non valido per veloce"},
    {"vista forma=completo colori=1 veloce=0", "vista forma=completo colori=1 veloce=1 ",
     "riga 2: voce della vista in più"},
    {"vista forma=completo colori=1 veloce=0", "vista forma",
     "riga 2: attesa la voce forma della vista"},
    {"vista forma=completo colori=1 veloce=0\n", "", "riga 2: attesa la voce vista"},
    {"fine\n", "fine\n\n", "testo dopo la fine"},
    {"giocatori 4\n", "giocatori 4\r\n", "righe terminate da CR"},
};

// Applies each edit alone to the same good text, so that a refusal can only come from that edit.
TEST(Salvataggio, UnCampoGuastoERifiutatoConCioCheNonVa)
{
    const std::string buono = Scrivi_Partita(Casi()[1].partita);
    for (const Guasto& guasto : GUASTI) {
        SCOPED_TRACE(guasto.a);
        const Lettura lettura = Leggi_Partita(Sostituisci(buono, guasto.da, guasto.a));
        // These rows must leave the loop here, since the checks below demand a refusal.
        if (*guasto.errore == '\0') {
            EXPECT_EQ(lettura.errore, "");  // a change a game can make
            continue;
        }
        EXPECT_FALSE(lettura.partita);
        // A search rather than an equality, so a row can give only the telling part of a message,
        // such as "sulla casella 30 che nessuna partita".
        EXPECT_NE(lettura.errore.find(guasto.errore), std::string::npos) << lettura.errore;
    }
}

// The dice of a seeded game: the words of the generator's state, then where
// it stands in them.
TEST(Salvataggio, DadiCheNessunGeneratoreRaggiungeSonoRifiutati)
{
    std::string fresco;
    {
        Partita_Salvata partita = Casi()[4].partita;
        partita.generatore = Generatore_Intero(5, 0);  // a fresh generator stands at 312
        fresco = Scrivi_Partita(partita);
    }
    // The edits below look for this exact ending, the position after the 312 words followed by the
    // rolls. If the layout changes, the test stops here.
    ASSERT_NE(fresco.find(" 312\nlanci nessuno\nfine\n"), std::string::npos);
    // An engine whose words are all zero yields nothing but zeros, and its recurrence never leaves
    // that state, so it cannot be the state of a generator in use.
    std::string zeri = "dadi stato";
    for (int i = 0; i < 312; ++i) {
        zeri += " 0";
    }
    // These two offsets enclose the dice line without its final newline. Text before the first and
    // from the second on is kept when the line is rebuilt.
    const std::size_t dadi = fresco.find("dadi ");
    const std::size_t fine = fresco.find("\nlanci");
    // Each row changes one thing. The row of zeros has 5 as its position, which is in range, so
    // only the words can be the reason for refusing it. The row with a missing word cuts at dadi +
    // 11, the length of "dadi stato ", and drops the first word with its space, leaving 311 words
    // and the position.
    const struct {
        const char* nome;
        std::string testo;
        bool buono;
    } casi[] = {
        {"appena_creato", fresco, true},
        {"oltre_le_parole", Sostituisci(fresco, " 312\nlanci", " 313\nlanci"), false},
        {"tutto_zero", fresco.substr(0, dadi) + zeri + " 5" + fresco.substr(fine), false},
        {"parola_in_meno",
         fresco.substr(0, dadi + 11) + fresco.substr(fresco.find(' ', dadi + 11) + 1), false},
        {"senza_parola_stato", Sostituisci(fresco, "dadi stato ", "dadi "), false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Lettura lettura = Leggi_Partita(caso.testo);
        // The first row is unchanged and must load; it shows that the others are refused for their
        // edit and not for the text they start from.
        EXPECT_EQ(lettura.partita.has_value(), caso.buono) << lettura.errore;
        if (!caso.buono) {
            EXPECT_NE(lettura.errore.find("stato dei dadi non valido"), std::string::npos);
        }
    }
}

// A save of today's version as a fourth one wrote it: no line for the seats.
std::string Senza_Postazioni(std::string nuovo)
{
    // The newline found here belongs to the line before and must stay. The erase starts one
    // character later and runs through the next newline: with newlines at 100 and 121 it removes
    // the 21 characters from 101 to 121, one whole line.
    const std::size_t inizio = nuovo.find("\npostazioni ");
    EXPECT_NE(inizio, std::string::npos);
    return inizio == std::string::npos
               ? nuovo
               : nuovo.erase(inizio + 1, nuovo.find('\n', inizio + 1) - inizio);
}

// A save of today's version as an older one wrote it: `intestazione` for
// its first lines, and no line for the seats nor for the rolls.
std::string Come_Versione(const std::string& nuovo, const std::string& oggi,
                          const std::string& intestazione)
{
    // Three edits from the inside out: the opening lines, the seats, the rolls. The game must have
    // no rolls in progress, or the text of the last edit is not found and the test fails.
    return Sostituisci(Senza_Postazioni(Sostituisci(nuovo, oggi, intestazione)), "lanci nessuno\n",
                       "");
}

// A save of the first version has no view's line: it loads, full board in
// colour, and is written back in today's version.
TEST(Salvataggio, UnSalvataggioDellaPrimaVersioneSiCaricaSenzaVista)
{
    Partita_Salvata partita = Casi()[1].partita;
    // The third field is left at its default, and the second has the opposite sense of the save's
    // text: senza_colori true is written as colori=0.
    partita.vista = {Aspetto::Forma::testo, true};
    const std::string nuovo = Scrivi_Partita(partita);
    const std::string oggi = "maronda-partita 5\nvista forma=testo colori=0 veloce=0\n";
    // A search from the end limited to position 0 is a test for a prefix. The opening must match
    // exactly, because it is what Come_Versione replaces.
    ASSERT_EQ(nuovo.rfind(oggi, 0), 0U) << nuovo;
    const Lettura lettura = Leggi_Partita(Come_Versione(nuovo, oggi, "maronda-partita 1\n"));
    ASSERT_EQ(lettura.errore, "");
    EXPECT_TRUE(Uguali(lettura.partita->stato, partita.stato));
    // The game was written as text and without colours, so finding the full board in colour shows
    // that the loader filled in its own defaults.
    EXPECT_EQ(lettura.partita->vista.forma, Aspetto::Forma::completo);
    EXPECT_FALSE(lettura.partita->vista.senza_colori);
    // The counterpart: the same game in today's version keeps the view that the first version
    // could not carry.
    const Lettura riletta = Leggi_Partita(nuovo);
    ASSERT_EQ(riletta.errore, "");
    EXPECT_EQ(riletta.partita->vista.forma, Aspetto::Forma::testo);
    EXPECT_TRUE(riletta.partita->vista.senza_colori);
    // The first version with the second's line is no save a game wrote.
    EXPECT_FALSE(
        Leggi_Partita(Come_Versione(nuovo, "maronda-partita 5", "maronda-partita 1")).partita);
}

// A save of the second version says nothing of fast turns: it loads with
// turns that are not fast, its view as it was. The third version must say.
TEST(Salvataggio, UnSalvataggioDellaSecondaVersioneSiCaricaSenzaTurniVeloci)
{
    Partita_Salvata partita = Casi()[1].partita;
    // All three settings differ from what a save without a view loads with, so one that the loader
    // dropped would show.
    partita.vista = {Aspetto::Forma::compatto, true, true};
    const std::string nuovo = Scrivi_Partita(partita);
    const std::string oggi = "maronda-partita 5\nvista forma=compatto colori=0 veloce=1\n";
    ASSERT_EQ(nuovo.rfind(oggi, 0), 0U) << nuovo;
    // The second version's view line has the form and the colours but not veloce.
    const Lettura seconda = Leggi_Partita(
        Come_Versione(nuovo, oggi, "maronda-partita 2\nvista forma=compatto colori=0\n"));
    ASSERT_EQ(seconda.errore, "");
    EXPECT_EQ(seconda.partita->vista.forma, Aspetto::Forma::compatto);
    EXPECT_TRUE(seconda.partita->vista.senza_colori);
    // The game had fast turns on; the older text cannot say so, and off is what the loader must
    // assume.
    EXPECT_FALSE(seconda.partita->vista.veloce);
    EXPECT_TRUE(Leggi_Partita(nuovo).partita->vista.veloce);
    // The missing setting is accepted only under the older number; today's version refuses the
    // same omission.
    EXPECT_FALSE(Leggi_Partita(Sostituisci(nuovo, " veloce=1\n", "\n")).partita);
    // Only the number changes, so the view still carries veloce, which the second version does not
    // know. A version's lines must match its number in both directions.
    EXPECT_FALSE(
        Leggi_Partita(Come_Versione(nuovo, "maronda-partita 5", "maronda-partita 2")).partita);
    // The rolls' line came with the fourth: the third has none, the fourth must.
    EXPECT_FALSE(Leggi_Partita(
                     Sostituisci(Senza_Postazioni(nuovo), "maronda-partita 5", "maronda-partita 3"))
                     .partita);
    EXPECT_FALSE(Leggi_Partita(Sostituisci(nuovo, "lanci nessuno\n", "")).partita);
}

// Finds the saves beside this source file through the path the compiler recorded, so that path
// must still lead there when the tests run. A file that does not open fails the test and gives an
// empty text.
std::string Leggi_File(const std::string& nome)
{
    std::string percorso = __FILE__;
    percorso = percorso.substr(0, percorso.rfind('/') + 1) + "salvataggi/" + nome;
    // Binary mode keeps the bytes as stored. A platform that translates line ends would otherwise
    // change the text under test.
    std::ifstream file(percorso, std::ios::binary);
    EXPECT_TRUE(file) << percorso;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One save of each older version, as those versions wrote them, loads and
// is written again in today's version, which loads as the same game; a
// seeded game's dice go on from the whole state it saved.
TEST(Salvataggio, UnSalvataggioDiOgniVersionePrecedenteSiCarica)
{
    // The expected values are facts about the stored files and must be changed together with them.
    const struct {
        const char* file;
        std::int64_t turno;
        Aspetto::Forma forma;
        bool senza_colori;
        bool con_seme;
    } casi[] = {
        {"versione_1", 9, Aspetto::Forma::completo, false, false},
        {"versione_2", 21, Aspetto::Forma::compatto, true, false},
        {"versione_3_con_seme", 13, Aspetto::Forma::completo, false, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.file);
        const std::string vecchio = Leggi_File(caso.file);
        const Lettura lettura = Leggi_Partita(vecchio);
        ASSERT_EQ(lettura.errore, "");
        const Partita_Salvata& partita = *lettura.partita;
        EXPECT_EQ(partita.stato.numero_turno, caso.turno);
        EXPECT_TRUE(partita.stato.lanci.empty());
        EXPECT_EQ(partita.vista.forma, caso.forma);
        EXPECT_EQ(partita.vista.senza_colori, caso.senza_colori);
        EXPECT_FALSE(partita.vista.veloce);
        // Fatal, because the branch for the seeded save dereferences the generator.
        ASSERT_EQ(partita.generatore.has_value(), caso.con_seme);
        // Loading alone would not show that an old game survives; it is written in today's
        // version, read again and compared with the first reading.
        const std::string nuovo = Scrivi_Partita(partita);
        EXPECT_EQ(nuovo.rfind("maronda-partita 5\n", 0), 0U);
        const Lettura riletta = Leggi_Partita(nuovo);
        ASSERT_EQ(riletta.errore, "") << nuovo;
        EXPECT_TRUE(Uguali(riletta.partita->stato, partita.stato));
        if (caso.con_seme) {
            // No seed to start again from: the whole state, as it was.
            EXPECT_FALSE(partita.generatore->seme);
            EXPECT_NE(nuovo.find("\ndadi stato "), std::string::npos);
            // Takes the old dice line without its "dadi " label: the prefix with its newline is 6
            // characters, and in this version the line is followed directly by "fine". The same
            // run of words must appear unchanged in the new text.
            const std::size_t parole = vecchio.find("\ndadi ") + 6;
            EXPECT_NE(nuovo.find(vecchio.substr(parole, vecchio.find("\nfine") - parole)),
                      std::string::npos);
            EXPECT_TRUE(*riletta.partita->generatore == *partita.generatore);
        }
    }
}

// Each player's seat goes into the save and comes back: a resumed game
// gives the computer its players again, whose waits pause and read no key.
// A save of the fourth version has only people, who wait for a key at every
// wait.
TEST(Salvataggio, LePostazioniTornanoConLaPartita)
{
    Partita_Salvata partita = Casi()[1].partita;
    // Players 2 and 4 go to the computer and 1 and 3 stay at the keyboard, so a shifted or
    // reversed list of seats would show.
    partita.stato.giocatori[1].computer = true;
    partita.stato.giocatori[3].computer = true;
    const std::string testo = Scrivi_Partita(partita);
    EXPECT_NE(testo.find("\npostazioni tastiera computer tastiera computer\n"), std::string::npos)
        << testo;
    const Lettura quinta = Leggi_Partita(testo);
    ASSERT_EQ(quinta.errore, "");
    EXPECT_EQ(Scrivi_Partita(*quinta.partita), testo);
    // The fourth version already has the line for the rolls, so only the seats and the number are
    // taken out.
    const Lettura quarta = Leggi_Partita(
        Sostituisci(Senza_Postazioni(testo), "maronda-partita 5", "maronda-partita 4"));
    ASSERT_EQ(quarta.errore, "");
    // Goes over every seat, including the two that this four-player game leaves unused, whose flag
    // must stay false.
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        EXPECT_EQ(quinta.partita->stato.giocatori[i].computer, i == 1 || i == 3) << i;
        EXPECT_FALSE(quarta.partita->stato.giocatori[i].computer) << i;
    }
    // Holds although the seats differ, because Uguali does not look at the computer flag: the
    // version changes who plays, not the game.
    EXPECT_TRUE(Uguali(quarta.partita->stato, quinta.partita->stato));
    // As the fourth version wrote it, mid-turn: written back the same but for
    // the version and the seats, all at the keyboard.
    const std::string vecchio = Leggi_File("versione_4_con_seme");
    const Lettura letto = Leggi_Partita(vecchio);
    ASSERT_EQ(letto.errore, "");
    // The stored game has three players, hence three seats, inserted just before the dice line
    // where today's writer puts them.
    EXPECT_EQ(Scrivi_Partita(*letto.partita),
              Sostituisci(Sostituisci(vecchio, "maronda-partita 4", "maronda-partita 5"), "\ndadi ",
                          "\npostazioni tastiera tastiera tastiera\ndadi "));

    // Plays both readings through the same loop. Pointers avoid copying them and let the end of
    // the loop tell which one is being played.
    for (const Lettura* lettura : {&quinta, &quarta}) {
        // A large stock of empty lines serves the waits for a key; the final 2 is the only input
        // that is not a bare Enter.
        finto::Terminale t(std::string(3000, '\n') + "2\n");
        int pause = 0;
        // Counts the pause and returns at once, so the test does not spend real time waiting.
        t.console.pausa = [&pause](int /*millisecondi*/) {
            ++pause;
            return false;
        };
        // Made anew with the same seed in each pass, so the two games start from the same dice and
        // differ in their seats.
        std::mt19937_64 generatore(7);
        Dadi dadi = Dadi_Con_Seme(generatore);
        Memoria memoria;
        // Handing the loaded state over here makes Gioca resume it.
        memoria.ripresa = lettura->partita->stato;
        EXPECT_EQ(Gioca(t.console, dadi, memoria), 0);
        EXPECT_NE(t.scritto().find("OPERAZIONI POSSIBILI"), std::string::npos);
        if (lettura == &quinta) {
            // A lower limit and not an exact count, since the number of pauses depends on how the
            // game goes. With people in every seat not one pause is allowed.
            EXPECT_GT(pause, 10);
        } else {
            EXPECT_EQ(pause, 0);
        }
    }
}

// The largest turn count a save may hold plays on: the counter and the
// stamps of the held pawns count past it without overflowing.
TEST(Salvataggio, IlTurnoPiuAltoCheSiCaricaVaAvanti)
{
    // The limit itself is refused, as the callback below shows for the first state after this
    // turn, so the last turn that loads is one less.
    const std::int64_t ultimo = TURNO_MASSIMO - 1;
    // Starts from a small valid save and edits its text, because Stato and Pedina take plain int
    // values.
    Partita_Salvata partita{
        Stato(2, {{"Anna", "verde", 30, true, true, 0, 1}, {"bruno", "rosso", 7}}), std::nullopt};
    std::string testo = Scrivi_Partita(partita);
    testo = Sostituisci(testo, "turno 2\n", "turno " + std::to_string(ultimo) + "\n");
    // The next player must follow from the turn, so it is worked out again with the same
    // remainder; leaving the old value could get the save refused for that reason.
    testo = Sostituisci(testo, "prossimo 1", "prossimo " + std::to_string((ultimo - 1) % 2));
    // Anna's stamp moves to the turn before the current one, since an arrival cannot lie in the
    // future. The spaces at both ends keep the edit on whole fields.
    testo = Sostituisci(testo, "verde 30 1 1 0 1 ",
                        "verde 30 1 1 0 " + std::to_string(ultimo - 1) + " ");
    const Lettura lettura = Leggi_Partita(testo);
    ASSERT_EQ(lettura.errore, "") << testo;
    Stato_Partita stato = lettura.partita->stato;
    // Anna waits, bruno reaches the well and frees her, she rolls, he waits.
    finto::Terminale t(std::string(100, '\n'));
    // The values are chosen for the route and are not real faces: 11 + 12 = 23 takes bruno from 7
    // to 30 in one roll. The pair of ones then moves Anna on from 30 and leaves bruno held there.
    finto::Dadi_Scritti dadi{11, 12, 1, 1};
    std::vector<std::int64_t> turni;
    try {
        // The callback records the counter each time the game hands over its state. The state is
        // beyond what a save may hold, so reading it back fails on the turn's line while play goes
        // on.
        Lancia_Dadi(t.console, dadi.dadi, stato, [&](const Stato_Partita& dopo) {
            turni.push_back(dopo.numero_turno);
            EXPECT_EQ(Leggi_Partita(Scrivi_Partita({dopo, std::nullopt})).errore,
                      "riga 4: turno fuori dai limiti");
        });
    } catch (const std::logic_error&) {
        // the scripted dice ran out: the game went as far as the test takes it
    }
    // The first recorded value is the limit itself, since turn TURNO_MASSIMO - 1 has just ended,
    // and each later one is one higher. Wrapping or sticking at the limit would break the run.
    for (std::size_t i = 0; i < turni.size(); ++i) {
        EXPECT_EQ(turni[i], TURNO_MASSIMO + static_cast<std::int64_t>(i));
    }
    // Four turns: Anna's wait, bruno's arrival, Anna's roll and bruno's wait. The fifth asks for
    // dice that the script does not have.
    EXPECT_EQ(turni.size(), 4U);
    // bruno's stamp is the turn he arrived in, past the largest a save holds.
    EXPECT_EQ(stato.giocatori[1].posizione, 30);
    EXPECT_TRUE(stato.giocatori[1].imprigionato);
    EXPECT_EQ(stato.giocatori[1].attesa, TURNO_MASSIMO);
    EXPECT_FALSE(stato.giocatori[0].fermo);
}

// Six players with the longest ASCII names, counters near their ends and a
// turn of the most rolls kept: the save still fits in a kilobyte.
TEST(Salvataggio, SeiGiocatoriStannoInUnKilobyte)
{
    const std::int64_t turno = TURNO_MASSIMO - 2;
    std::vector<Pedina> pedine;
    const char* const colori[] = {"bianco", "viola", "verde", "azzurro", "rosso", "giallo"};
    // Owns the characters that the rows of pedine point to, so it must live until Stato has read
    // them.
    std::vector<std::string> nomi;
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        // Each name has 63 equal letters and a different last one, 64 characters in all, which
        // also puts them in the order of play.
        nomi.push_back(std::string(63, 'A') + static_cast<char>('a' + i));
    }
    // A second loop on purpose: all names are in place before a pointer is taken, because growing
    // the vector afterwards could invalidate those pointers. The positions 87 down to 82 put each
    // pawn on a square of its own.
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        pedine.push_back({nomi[static_cast<std::size_t>(i)].c_str(), colori[i], 87 - i});
    }
    // Turn 1 is only a placeholder, as Stato takes an int; the real counter is set on the next
    // lines. The seed is the largest one, with twenty digits.
    Partita_Salvata partita{Stato(1, pedine), Generatore_Seminato(UINT64_MAX)};
    partita.stato.numero_turno = turno;
    // Changing the turn by hand means working out the next player again, or the game would no
    // longer agree with itself.
    partita.stato.prossimo = static_cast<int>((turno - 1) % MAX_GIOCATORI);
    partita.stato.giocatori[0].attesa = turno - 1;
    partita.stato.lanci.assign(LANCI_MASSIMI, Tiro{6, 6});
    // The total is the highest a save may hold. Splitting it in half makes both written counts
    // long, where a start of 0 would shorten the line by several characters.
    partita.generatore->tratti = TRATTI_MASSIMI;
    partita.generatore->inizio = TRATTI_MASSIMI / 2;
    // The size means something only if a game could really be saved like this, so the game is
    // checked before it is measured.
    ASSERT_EQ(Errore_Partita(partita), "");
    const std::string testo = Scrivi_Partita(partita);
    EXPECT_LE(testo.size(), 1024U) << testo;
    std::cout << "the largest six-player save: " << testo.size() << " bytes\n";
}

// A hostile save whose every number is the largest a 64-bit word holds is
// refused as it is read, before any value of the dice is drawn; so is a
// count of values beyond what a save holds.
TEST(Salvataggio, NumeriEnormiSonoRifiutatiSenzaTrarreIDadi)
{
    const std::string buono = Scrivi_Partita(Casi()[7].partita);
    // Confirms the dice line that the second text edits: 996 values before the game and 4 in it.
    ASSERT_NE(buono.find("\ndadi seme 12345 996 4\n"), std::string::npos) << buono;
    std::string enorme;
    // Copies the text but turns each run of digits into one number, 2^64 - 1, so "27" becomes a
    // single value and not two. The loop has no step of its own: the inner loop skips the digits,
    // the other branch advances by one character.
    for (std::size_t i = 0; i < buono.size();) {
        if (buono[i] >= '0' && buono[i] <= '9') {
            enorme += "18446744073709551615";
            while (i < buono.size() && buono[i] >= '0' && buono[i] <= '9') {
                ++i;
            }
        } else {
            enorme += buono[i++];
        }
    }
    // Puts the whole total inside the game and none before it. The six-player test accepts the
    // same total when half of it comes before a very long game; at turn 14 so many values cannot
    // have been drawn.
    const std::string molti = "dadi seme 12345 0 " + std::to_string(TRATTI_MASSIMI);
    for (const std::string& testo : {enorme, Sostituisci(buono, "dadi seme 12345 996 4", molti)}) {
        const Lettura lettura = Leggi_Partita(testo);
        EXPECT_FALSE(lettura.partita) << testo;
        EXPECT_NE(lettura.errore, "");
    }
}

// Gives the states straight to Errore_Stato without any text, and compares the whole message. Each
// one is plausible field by field and wrong only as a whole: at turn 3 of three players the third
// has not played yet, so bruno cannot be on 4, while Zoe has played and cannot still be on 0.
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
    // Tries every shorter beginning, from the empty text to the one that lacks only its final
    // newline. The complete text is left out, as it would load.
    for (std::size_t lunghezza = 0; lunghezza < buono.size(); ++lunghezza) {
        const Lettura lettura = Leggi_Partita(std::string_view(buono).substr(0, lunghezza));
        ASSERT_FALSE(lettura.partita) << lunghezza;
        ASSERT_NE(lettura.errore, "");
    }
    // A fixed seed makes the noise the same at every run, so a failure can be repeated.
    std::mt19937 generatore(7);
    for (const std::size_t lunghezza :
         {std::size_t{1} << 20, std::size_t{60000}, std::size_t{40}}) {
        std::string rumore(lunghezza, '\0');
        for (char& c : rumore) {
            // Keeps the low byte of each draw, so any byte can turn up, control characters and
            // invalid UTF-8 included.
            c = static_cast<char>(generatore());
        }
        const Lettura lettura = Leggi_Partita(rumore);
        EXPECT_FALSE(lettura.partita);
        // The message about the size must appear exactly when the text is too long: for the
        // 1048576 bytes, and not for 60000 or 40, which must be refused for their content.
        EXPECT_EQ(lettura.errore == "più grande di 64 KB", lunghezza > SALVATAGGIO_MASSIMO);
        for (const char c : lettura.errore) {
            // Control bytes copied from the noise into the message could act on the player's
            // terminal. The cast matters because accented letters are bytes above 127, which are
            // negative where char is signed and would fail the comparison.
            ASSERT_TRUE(c == ' ' || static_cast<unsigned char>(c) > ' ') << lettura.errore;
        }
    }
}

}  // namespace
