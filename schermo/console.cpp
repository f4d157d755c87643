#include "schermo/console.h"

#include <cstdlib>
#include <iostream>

#include "giocatore.h"
#include "schermo/interruzione.h"

Console Console_Standard()
{
    return Console{std::cin, std::cout, [] {
                       // A failing "clear" leaves the screen as it is and the game
                       // goes on; a Ctrl-C or Ctrl-\ that ended it ends the game.
                       Esito_Pulizia(std::system("clear"));
                   }};
}

void Pulisci_Schermo(Console& console)
{
    console.uscita.flush();
    console.pulisci();
}

namespace {

[[noreturn]] void Input_Finito(Console& console)
{
    Fine_Riga(console.uscita);
    throw Fine_Input{};
}

}  // namespace

void Attendi_Invio(Console& console)
{
    console.uscita.flush();
    if (console.ingresso.get() == std::istream::traits_type::eof()) {
        Input_Finito(console);
    }
}

void Doppia_Attesa(Console& console)
{
    Attendi_Invio(console);
    Attendi_Invio(console);
}

std::string Leggi_Parola(Console& console)
{
    console.uscita.flush();
    std::string parola;
    // A word cut short by the end of input still counts; the next read meets the end.
    if (!(console.ingresso >> parola)) {
        Input_Finito(console);
    }
    return parola;
}

void Fine_Riga(std::ostream& uscita)
{
    uscita << '\n';
    uscita.flush();
}

const char* Codice_Colore(const std::string& colore)
{
    const int riga = Indice_Colore(colore);
    return riga < 0 ? "" : TABELLA_COLORI[riga].sequenza;
}
