// The game's texts as the players see them, byte for byte, and the colours of
// the six pawns.
#pragma once

#include <string>

#include "../supporto/stranezze.h"

namespace e2e {

// The empty second parameter counts as 0, so this sets bold and then resets everything. FINE_INPUT
// below is built from it during static initialisation, so it must stay defined first.
inline const std::string RESET = "\033[1;m";

// The last bytes when the input runs out: the reset, then a line end.
inline const std::string FINE_INPUT = RESET + "\n";

struct Colore {
    const char* nome;
    const char* sequenza;
};

// Row i belongs to the player who typed the (i+1)-th name.
inline const Colore COLORI[6] = {
    {"verde", "\033[1;32m"},   {"rosso", "\033[1;31m"}, {"giallo", "\033[1;33m"},
    {"azzurro", "\033[1;36m"}, {"viola", "\033[1;35m"}, {"bianco", "\033[1;37m"},
};

// Set-up.
inline const std::string TITOLO = std::string("\nMARONDA") + "\n" +
                                  "\n\nImpostazioni generali del gioco: " +
                                  "\n\nQuanti giocatori vogliono giocare? (MIN: 2, MAX: 6): ";
inline const std::string RISPOSTA_NON_VALIDA =
    "\n\nLa risposta inserita non è valida. Premere INVIO per reinserirla...";
inline const std::string NOME_ESISTENTE =
    "\n\nNome già esistente. Premere INVIO per inserirne uno diverso...";
inline const std::string NOTA =
    "\n\n\nNOTA: L'ordine di partenza nel gioco segue l'ordine alfabetico dei nomi inseriti.";
// The fast-turn tests search for "iniziare il gioco" to find the first game screen, so new wording
// here must be matched there.
inline const std::string INIZIA = "\n\n\nPremere INVIO per iniziare il gioco...";

// The prompt for the k-th name (1 to 6): the typed name is echoed in its colour.
inline std::string Chiedi_Nome(int k)
{
    // k counts from 1 while the rows count from 0: k = 1 takes row 0, verde, and a k outside 1 to
    // 6 reads past the table. The text ends with the colour still on, so that the echoed name
    // takes it.
    return "\nInserisci nome giocatore " + std::to_string(k) + ": " + COLORI[k - 1].sequenza;
}

// Turns.
inline std::string Riga_Nome(int colore, const std::string& nome)
{
    // Here the row counts from 0, and again the colour stays on after the name. LANCIA,
    // ANCORA_FERMO and ANCORA_IMPRIGIONATO follow on with a colon in that colour and then the
    // reset.
    return std::string("\n\n") + COLORI[colore].sequenza + nome;
}
inline const std::string LANCIA = ":\033[1;m Premi INVIO per lanciare i dadi...";
// Stops just before the number, so the total of the dice has to be appended.
inline const std::string TOTALE = "\n                                       " + stranezze::RISULATO;
inline const std::string SPOSTA_SUL_PERCORSO =
    "\n\nPremere INVIO per spostare la pedina sul percorso...";
inline const std::string ANCORA_FERMO = ":\033[1;m " + stranezze::IMPRIGIONATO_PER;
inline const std::string ANCORA_IMPRIGIONATO =
    ":\033[1;m Sei ancora imprigionato, devi aspettare che una pedina arrivi sulla tua casella.";
inline const std::string VISUALIZZA_POSIZIONE =
    "\n\n\nPremi INVIO per visualizzare la tua posizione sul percorso...";
inline const std::string ARRIVO_PRIGIONE =
    "\n\n   SEI FINITO/A SULLA CASELLA PRIGIONE, RIMANI FERMO FINCHÈ NON ARRIVA NELLA CASELLA "
    "UN'ALTRA PEDINA! ";
inline const std::string ARRIVO_POZZO =
    "\n\n   SEI FINITO/A SULLA CASELLA POZZO, RIMANI FERMO FINCHÈ NON ARRIVA NELLA CASELLA "
    "UN'ALTRA PEDINA! ";
inline const std::string BONUS_1 =
    "\n\n   SEI FINITO/A SULLA CASELLA BONUS, PUOI AVANZARE DI ALTRE ";
inline const std::string SPOSTA = "\n\n   Premere INVIO per spostare la pedina...";
// The fast-turn tests keep their own copy of these words, without the leading blanks, and expect
// it to be absent.
inline const std::string TURNO_SUCCESSIVO =
    "\n\n   Premere INVIO per passare al turno successivo...";
inline const std::string RIMBALZO_1 =
    "\n\n   La casella arrivo non è stata raggiunta con un tiro di dadi esatto.";
inline const std::string VINCITORE = "\033[1;37m   IL VINCITORE È: ";
inline const std::string CONTINUA = "\n\n\n   Premere INVIO per continuare...";

// The end-of-game menu.
inline const std::string SCELTE = std::string("1) Iniziare una nuova partita\n") +
                                  "2) Uscire dal gioco" + "\n\n\nInserire una risposta: ";
// MENU_GAME_OVER ends with this whole text, so a plain search for it also succeeds after a game
// over; test for the longer one first.
inline const std::string MENU_VITTORIA = "\n\nOPERAZIONI POSSIBILI:\n\n\n" + SCELTE;
// The std::string is needed because + works from the left and two literals cannot be added.
inline const std::string MENU_GAME_OVER =
    std::string("\n\nGAME OVER, le pedine non possono più essere liberate!") +
    "\n\n\nOPERAZIONI POSSIBILI:\n\n\n" + SCELTE;

// The board.
inline const std::string INTESTAZIONE = "   \033[1;37mGIOCATORI:\033[1;m ";
inline std::string Voce_Legenda(int colore, const std::string& nome)
{
    return std::string("   ") + COLORI[colore].sequenza + "• " + nome + RESET;
}
// 98 blanks put the arrow in column 99, beyond the 80 columns of the compact view.
inline const std::string FRECCIA_DESTRA = std::string(98, ' ') + "\033[1;33m↓\033[1;m";
inline const std::string FRECCIA_SINISTRA = std::string(8, ' ') + "\033[1;33m↓\033[1;m";

// The eight lines of a die face, 1 to 6.
inline std::string Faccia(int valore)
{
    // Every row is 13 columns wide between the bars. "●" is one column but three bytes, so align
    // by columns, not by length.
    const std::string vuota = "           |             |\n";
    const std::string sinistra = "           |  ●          |\n";
    const std::string centro = "           |      ●      |\n";
    const std::string destra = "           |          ●  |\n";
    const std::string due = "           |  ●       ●  |\n";
    // Row 0 is a blank filler that lets the value index directly: 3 gives sinistra, centro,
    // destra, a diagonal. Values outside 0 to 6 are not checked.
    const std::string file[7][3] = {{vuota, vuota, vuota},
                                    {vuota, centro, vuota},
                                    {sinistra, vuota, destra},
                                    {sinistra, centro, destra},
                                    {due, vuota, due},
                                    {due, centro, due},
                                    {due, due, due}};
    // One top line, three pairs of a blank and a pip row, and one bottom line make eight.
    return "            _____________\n" + vuota + file[valore][0] + vuota + file[valore][1] +
           vuota + file[valore][2] + "           |_____________|\n";
}

}  // namespace e2e
