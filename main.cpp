// Maronda: a race board game for two to six players at one terminal.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include <unistd.h>

#include "Maronda.h"
#include "riga_di_comando.h"
#include "schermo/interruzione.h"
#include "schermo/pulizia.h"
#include "schermo/terminale.h"

namespace {

// Writes a text that ends the program (the help, the version): status 0,
// or 1 when it cannot be written.
int Scrivi_Ed_Esci(const std::string& testo)
{
    std::cout << testo << std::flush;
    if (!std::cout) {
        std::cerr << "maronda: impossibile scrivere sull'uscita standard: " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    return 0;
}

// The view the players asked for. A NO_COLOR set to anything but the empty
// text asks for no colour, as --no-color does; --plain needs no other option.
Aspetto Aspetto_Chiesto(const Opzioni& opzioni)
{
    Aspetto aspetto;
    const char* no_color = std::getenv("NO_COLOR");
    aspetto.colori = !opzioni.senza_colori && (no_color == nullptr || *no_color == '\0');
    if (opzioni.testo) {
        aspetto.forma = Aspetto::Forma::testo;
    } else if (opzioni.compatto) {
        aspetto.forma = Aspetto::Forma::compatto;
    }
    return aspetto;
}

}  // namespace

int main(int argc, char** argv)
{
    const Riga_Di_Comando riga = Leggi_Opzioni(argc, argv);
    if (!riga.errore.empty()) {
        std::cerr << "maronda: " << riga.errore << "\n" << SUGGERIMENTO;
        return 2;
    }
    const Opzioni& opzioni = riga.opzioni;
    if (opzioni.aiuto) {
        return Scrivi_Ed_Esci(Testo_Aiuto());
    }
    if (opzioni.versione) {
        return Scrivi_Ed_Esci(Testo_Versione());
    }

    const Aspetto aspetto = Aspetto_Chiesto(opzioni);
    // Said once, before the title and before anything else on standard error:
    // on a small terminal the board wraps or scrolls away. Text has no size.
    if (aspetto.forma != Aspetto::Forma::testo) {
        std::cerr << Avviso_Dimensioni(Dimensioni_Terminale(STDOUT_FILENO),
                                       aspetto.forma == Aspetto::Forma::compatto);
    }
    Prepara_Interruzioni();
    // Looked up once: every clear of the game writes these bytes. Where nothing
    // clears the screen the screens pile up: said once, after the size.
    std::optional<std::string> pulizia = Sequenza_Pulizia(STDOUT_FILENO);
    if (!pulizia && aspetto.forma != Aspetto::Forma::testo && isatty(STDOUT_FILENO) != 0) {
        std::cerr << Avviso_Pulizia(std::getenv("TERM"));
    }
    Console console = Console_Standard(aspetto, std::move(pulizia).value_or(""));
    std::mt19937_64 generatore(opzioni.seme.value_or(0));
    Dadi dadi = opzioni.seme ? Dadi_Con_Seme(generatore) : Dadi_Standard();
    try {
        const int stato = Gioca(console, dadi);
        Chiudi_Uscita(console);
        return stato;
    } catch (const Uscita_Fallita& fallita) {
        std::cerr << "maronda: impossibile scrivere sull'uscita standard: "
                  << std::strerror(fallita.errore) << "\n";
        return 1;
    } catch (const Fine_Input& fine) {
        // The game has ended as at the end of input, the colours reset.
        std::cerr << "maronda: impossibile leggere dall'ingresso standard: "
                  << std::strerror(fine.errore) << "\n";
        return 1;
    } catch (const std::exception& eccezione) {
        // Nothing the game throws of its own gets here; memory running out might.
        std::cerr << "maronda: " << eccezione.what() << "\n";
        return 1;
    }
}
