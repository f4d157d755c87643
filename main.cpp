// Maronda: a race board game for two to six players at one terminal.
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

    Prepara_Interruzioni();
    // Looked up once: every clear of the game writes these bytes.
    std::optional<std::string> pulizia = Sequenza_Pulizia(STDOUT_FILENO);
    // Said once, before the title: on a narrow terminal every board line
    // wraps, and where nothing clears the screen the screens pile up.
    std::cerr << Avviso_Larghezza(Colonne_Terminale(STDOUT_FILENO));
    if (!pulizia && isatty(STDOUT_FILENO) != 0) {
        std::cerr << Avviso_Pulizia(std::getenv("TERM"));
    }
    Console console = Console_Standard(std::move(pulizia).value_or(""));
    std::mt19937_64 generatore(opzioni.seme.value_or(0));
    Dadi dadi = opzioni.seme ? Dadi_Con_Seme(generatore) : Dadi_Standard();
    try {
        return Gioca(console, dadi);
    } catch (const Uscita_Fallita& fallita) {
        std::cerr << "maronda: impossibile scrivere sull'uscita standard: "
                  << std::strerror(fallita.errore) << "\n";
        return 1;
    }
}
