// The game flow: setting up a game, the starting order and the menu that
// follows the end of a game.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "giocatore.h"
#include "nome.h"
#include "schermo/vista.h"
#include "terminale/console.h"
#include "turno/dadi.h"
#include "turno/turno.h"

// What the players choose once a game is over.
enum class Scelta { nuova_partita, esci };

// What the games are given from outside: the view they are shown in, and
// whoever keeps the games in progress: told where each turn leaves a game
// and when a game is over, and maybe holding a game to take up first.
struct Memoria {
    Vista vista = Vista_Completa();
    Fine_Del_Turno fine_del_turno;  // may be empty
    // A victory or GAME OVER, before the game's last wait; may be empty.
    std::function<void()> partita_finita;
    // Every roll, before its dice are shown (see Partita::dopo_il_lancio); may be empty.
    Fine_Del_Turno dopo_il_lancio;
    std::optional<Stato_Partita> ripresa;  // the first game goes on from here, with no set-up
    bool veloce = false;                   // one ENTER a turn, in every game
    int computer = 0;  // players played by the computer in every new game, 0 to 6
    // A game shared with other terminals: the set-up that takes the place of
    // Imposta_Partita (filling the six records as it does and returning how
    // many play), the seats it chooses and the end-of-game menu that takes
    // the place of Menu_Fine_Partita. Each may be empty, for the lone game's.
    std::function<int(Console& console, giocatore* giocatori)> imposta;
    Scelta_Postazioni postazioni;
    std::function<Scelta(Console& console, const std::string& testo_iniziale)> menu;
};

// The set-up dialogue: the title, the count, the names, the note and the
// start prompt. Gives all six records (`giocatori`) their starting values,
// the players' names and colours, sorted in turn order, and returns how many
// play. With `computer` players played by the computer (1 to 6), the count
// is of the people, so that all together are 2 to 6 (not asked where only
// one count can be), and the computer's players follow the typed ones,
// named by Nomi_Del_Computer; with no person there is no start prompt.
int Imposta_Partita(Console& console, giocatore* giocatori, int computer = 0);

// The number of people for an answer to the count question beside
// `computer` players of the computer: exactly one digit, from
// Minimo_Persone to Massimo_Persone; nothing for any other answer.
std::optional<int> Numero_Persone(const std::string& risposta, int computer);

// The fewest and the most people that can play beside `computer` players of
// the computer (0 to 6).
int Minimo_Persone(int computer);
int Massimo_Persone(int computer);

// The names of `quanti` players of the computer, in order: from the list in
// the catalogue, each with the computer's mark, none the same as a name of
// `giocatori` (the first `numero` records) or as each other.
std::vector<std::string> Nomi_Del_Computer(const giocatore* giocatori, int numero, int quanti);

// The seat that answers the waits of `giocatore`: the computer's for one it
// plays, else the keyboard.
const Postazione& Postazione_Di(const giocatore& giocatore);

// The set-up, the game, then the end-of-game menu. Returns the players'
// choice in it.
Scelta Nuova_Partita(Console& console, Dadi& dadi);
// The same, with `memoria` told of the game; a game held in `memoria.ripresa`
// is taken from it and played from where it stood, with no set-up.
Scelta Nuova_Partita(Console& console, Dadi& dadi, Memoria& memoria);

// Puts the first n records in ascending byte order of their names, moving
// whole records.
void Ordine_Alfabetico(giocatore* giocatori, int n);

// The number of players for an answer to the count question, or 0 when the
// answer is not exactly one of "2" to "6".
int Numero_Giocatori(const std::string& risposta);

// The end-of-game menu, headed by `testo_iniziale`. A new game starts on a
// cleared screen after it returns.
Scelta Menu_Fine_Partita(Console& console, const std::string& testo_iniziale);

// The menu's heading for a game that ended as `fine` says: after GAME OVER
// its line stands above the heading.
std::string Testo_Iniziale(const Fine_Partita& fine);

// Games one after another until the players leave or the input ends;
// the exit status of the program. Throws Uscita_Fallita when standard output
// fails, and Fine_Input, with its error, when a read of standard input fails.
int Gioca(Console& console, Dadi& dadi);
int Gioca(Console& console, Dadi& dadi, Memoria& memoria);
