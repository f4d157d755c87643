// Whole games driven by arbitrary bytes: the first byte says how many of the
// bytes after it are dice, the rest are what the players type. Each input
// plays game after game until its keys run out or the end-of-game menu gets
// "2", and every game is checked as it goes: the screen and the reads as they
// stream through (osservatore.h), the rules after every turn by the referee
// the soak test uses too, and the menu's way out.
//
// The set-up and the menu are the game's own; the turns in between are
// played here one by one, as the game loop plays them, so that the referee
// sees the records after each.
//
// The seeds in corpus/: two and six players; a refused count, a name given
// twice, names refused (too long, a control character, broken UTF-8), names
// that hide (a bidi override, a zero width, a blank letter, a tag, a name
// equal to another once composed); the menu refused, then a new game; a
// pawn freed from the prison that rolls 9 and rides the three bonus squares
// 61, 70 and 79 to 88, which random dice almost never find; and three games
// played to their end: two
// players with names of 64 characters winning through the maze, the
// skeleton, the bridge, the house, the well and the bounce from 90; six
// players crowding full squares, up to the two lines the rules make wider
// than the board; GAME OVER, the menu refused, then a new game cut short.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Maronda.h"
#include "osservatore.h"
#include "supporto/arbitro.h"
#include "terminale/console.h"
#include "turno/dadi.h"
#include "turno/turno.h"

namespace {

// Dice from the given bytes, over and over; alternately 3 and 4 when there
// are none.
class Dadi_Da_Byte {
public:
    Dadi_Da_Byte(const std::uint8_t* byte, std::size_t quanti) : byte_(byte), quanti_(quanti) {}

    int lancia()
    {
        const int valore =
            quanti_ == 0 ? 3 + static_cast<int>(prossimo_ % 2) : byte_[prossimo_ % quanti_] % 6 + 1;
        ++prossimo_;
        return valore;
    }

private:
    const std::uint8_t* byte_;
    std::size_t quanti_;
    std::size_t prossimo_ = 0;
};

struct Tavolo {
    Console& console;
    Dadi& dadi;
    fuzz::Schermo_Controllato& schermo;
    std::vector<int>& dadi_del_turno;
};

// One game: the game's own set-up, every turn checked by the referee, then
// the game's own menu; the players' choice in it.
Scelta Una_Partita(Tavolo& tavolo)
{
    fuzz::Schermo_Controllato& schermo = tavolo.schermo;
    schermo.nuova_impostazione();
    giocatore giocatori[MAX_GIOCATORI];
    const int n = Imposta_Partita(tavolo.console, giocatori);
    // As the game loop starts.
    Pulisci_Schermo(tavolo.console);
    tavolo.dadi.semina();
    schermo.letture();

    if (n != Numero_Giocatori(schermo.numero_giocatori()) || n != schermo.nomi_chiesti()) {
        fuzz::Guasto("the set-up asked for " + std::to_string(schermo.nomi_chiesti()) +
                     " names and set up " + std::to_string(n) + " players after the answer \"" +
                     schermo.numero_giocatori() + "\"");
    }
    for (int i = 0; i < n; ++i) {
        // Each name typed plays, in the colour of the prompt it was typed at.
        int k = 1;
        while (k <= n && giocatori[i].nome != schermo.nome(k)) {
            ++k;
        }
        if (k > n || giocatori[i].colore != TABELLA_COLORI[k - 1].nome ||
            (i > 0 && !(giocatori[i - 1].nome < giocatori[i].nome))) {
            fuzz::Guasto("the set-up did not give player " + std::to_string(i + 1) +
                         " the name, colour and place of the names typed");
        }
    }
    schermo.nomi(giocatori, n);

    Partita partita{tavolo.console, tavolo.dadi, giocatori, n};
    arbitro::Arbitro arbitro;
    for (int corrente = 0;; corrente = (corrente + 1) % n) {
        std::vector<std::string> errori;
        arbitro::Prima_Del_Turno(arbitro, partita, corrente, errori);
        tavolo.dadi_del_turno.clear();
        const std::optional<Fine_Partita> fine = Turno(partita, corrente);
        arbitro::Dopo_Il_Turno(arbitro, partita, tavolo.dadi_del_turno, fine, errori);
        if (!errori.empty()) {
            fuzz::Guasto("a turn broke the rules, " + arbitro::Rapporto(arbitro, partita, errori));
        }
        if (fine) {
            const Scelta scelta = Menu_Fine_Partita(tavolo.console, Testo_Iniziale(*fine));
            schermo.letture();
            const char* attesa = scelta == Scelta::esci ? "2" : "1";
            if (schermo.risposta_menu() != attesa) {
                fuzz::Guasto(std::string("the menu ") +
                             (scelta == Scelta::esci ? "left the game" : "started a new game") +
                             " on the answer \"" + schermo.risposta_menu() + "\"");
            }
            return scelta;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione)
{
    if (dimensione == 0) {
        return 0;
    }
    const std::size_t numero_dadi = std::min<std::size_t>(dati[0], dimensione - 1);
    const std::uint8_t* byte_dadi = dati + 1;
    const char* tasti_dati = reinterpret_cast<const char*>(byte_dadi + numero_dadi);

    fuzz::Tasti tasti(tasti_dati, dimensione - 1 - numero_dadi);
    std::istream ingresso(&tasti);
    fuzz::Schermo_Controllato schermo(tasti);
    tasti.osserva(schermo);
    std::ostream uscita(&schermo);
    Console console{ingresso, uscita, [&schermo] { schermo.pulito(); }};

    Dadi_Da_Byte sorgente(byte_dadi, numero_dadi);
    std::vector<int> dadi_del_turno;
    Dadi dadi{[] {},
              [&sorgente, &dadi_del_turno] {
                  dadi_del_turno.push_back(sorgente.lancia());
                  return dadi_del_turno.back();
              }};
    Tavolo tavolo{console, dadi, schermo, dadi_del_turno};

    // The only ways out: "2" at the menu, or the keys ran out, after which
    // the colour reset and a line end are the last thing written.
    try {
        while (Una_Partita(tavolo) == Scelta::nuova_partita) {
        }
        return 0;
    } catch (const Fine_Input&) {
    }
    schermo.letture();
    if (tasti.letti() != tasti.totale()) {
        fuzz::Guasto("the game stopped for the end of the keys with keys still unread");
    }
    if (!schermo.termina_con("\033[1;m\n")) {
        fuzz::Guasto("the end of the keys did not leave the colours reset and a line ended");
    }
    return 0;
}
