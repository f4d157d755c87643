#include "schermo/console.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include <unistd.h>

#include "giocatore.h"
#include "schermo/ingresso.h"
#include "schermo/filtro.h"
#include "schermo/interruzione.h"

namespace {

void Clear()
{
    // A failing "clear" leaves the screen as it is and the game goes on; a
    // Ctrl-C or Ctrl-\ that ended it ends the game.
    Esito_Pulizia(std::system("clear"));
}

// The reshaping of standard output, for as long as the program runs; none
// for the full board in colour.
Uscita_Filtrata* filtro = nullptr;
bool righe_chiuse = false;  // the text form ends its last line

}  // namespace

Console Console_Standard(const Aspetto& aspetto)
{
    // The game's own buffers rather than the C library's: a word or a line is
    // read a block at a time. Everything is still flushed before each read and
    // each clear.
    std::ios::sync_with_stdio(false);
    using Forma = Aspetto::Forma;
    Regole_Filtro regole;
    regole.togli_colori = !aspetto.colori || aspetto.forma == Forma::testo;
    if (aspetto.forma == Forma::compatto) {
        regole.larghezza = 80;
        regole.senza_righe_vuote = true;
    }
    if (regole.togli_colori || regole.larghezza > 0) {
        // Never destroyed: the streams are flushed once more after main.
        filtro = new Uscita_Filtrata(*std::cout.rdbuf(), regole);
        std::cout.rdbuf(filtro);
    }
    if (regole.togli_colori) {
        Interruzioni_Senza_Colore();
    }
    static Ingresso_Fd tasti(STDIN_FILENO);
    static std::istream ingresso(&tasti);
    Console console{ingresso, std::cout, Clear, [] { return tasti.errore(); }};
    switch (aspetto.forma) {
    case Forma::completo:
        console.vista = Vista_Completa(aspetto.colori ? Segni::colori : Segni::numeri);
        break;
    case Forma::compatto:
        console.vista = Vista_Compatta(aspetto.colori);
        static Tasti_Osservati osservati(tasti, *filtro);
        ingresso.rdbuf(&osservati);
        console.pulisci = [] {
            Clear();
            filtro->inizio_riga();
        };
        break;
    case Forma::testo:
        console.vista = Vista_Testo();
        console.pulisci = [] {};  // the text reads top to bottom
        righe_chiuse = true;
        break;
    }
    return console;
}

void Chiudi_Uscita(Console& console)
{
    if (righe_chiuse && console.uscita.rdbuf() == filtro) {
        filtro->chiudi_riga();
    }
    Scarica(console.uscita);
}

void Scarica(std::ostream& uscita)
{
    if (uscita) {
        errno = 0;
        uscita.flush();
    }
    if (!uscita) {
        // errno is cleared at each flush, so a write that failed since (a full
        // buffer written out midway) has left its own number there.
        throw Uscita_Fallita{errno != 0 ? errno : EIO};
    }
}

void Pulisci_Schermo(Console& console)
{
    Scarica(console.uscita);
    console.pulisci();
}

namespace {

using Tratti = std::char_traits<char>;

// The blanks that separate words: those of the C locale.
bool Spazio(Tratti::int_type c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// True at the end of the input, which the stream then records too.
bool Fine_Del_Testo(Console& console, Tratti::int_type c)
{
    if (!Tratti::eq_int_type(c, Tratti::eof())) {
        return false;
    }
    console.ingresso.setstate(std::ios::eofbit);
    return true;
}

[[noreturn]] void Input_Finito(Console& console)
{
    // A name prompt may have left the terminal in a player's colour.
    console.uscita << RESET;
    Fine_Riga(console.uscita);
    throw Fine_Input{console.errore_lettura ? console.errore_lettura() : 0};
}

}  // namespace

void Attendi_Invio(Console& console)
{
    Scarica(console.uscita);
    std::streambuf& tasti = *console.ingresso.rdbuf();
    Tratti::int_type c = tasti.sbumpc();
    if (Fine_Del_Testo(console, c)) {
        Input_Finito(console);
    }
    // Whatever was typed before ENTER belongs to this one wait.
    while (!Tratti::eq_int_type(c, '\n')) {
        c = tasti.sbumpc();
        if (Fine_Del_Testo(console, c)) {
            return;  // the next read meets the end
        }
    }
}

void Doppia_Attesa(Console& console)
{
    Attendi_Invio(console);
    Attendi_Invio(console);
}

std::string Leggi_Parola(Console& console)
{
    Scarica(console.uscita);
    std::streambuf& tasti = *console.ingresso.rdbuf();
    Tratti::int_type c = tasti.sgetc();
    while (!Fine_Del_Testo(console, c) && Spazio(c)) {
        c = tasti.snextc();
    }
    if (Fine_Del_Testo(console, c)) {
        Input_Finito(console);
    }
    std::string parola;
    // A word cut short by the end of input still counts; the next read meets the end.
    while (!Fine_Del_Testo(console, c) && !Spazio(c)) {
        if (parola.size() < PAROLA_MASSIMA) {
            parola += Tratti::to_char_type(c);
        }
        c = tasti.snextc();
    }
    return parola;
}

void Fine_Riga(std::ostream& uscita)
{
    uscita << '\n';
    Scarica(uscita);
}

const char* Codice_Colore(const std::string& colore)
{
    const int riga = Indice_Colore(colore);
    return riga < 0 ? "" : TABELLA_COLORI[riga].sequenza;
}
