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
#include "esterno.h"
#include "riga_di_comando.h"
#include "salvataggio/archivio.h"
#include "schermo/vista.h"
#include "terminale/interruzione.h"
#include "terminale/pulizia.h"
#include "terminale/terminale.h"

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
// text asks for no colour, as --no-color does, and so does a terminal that
// cannot show it; --plain needs no other option.
Aspetto Aspetto_Chiesto(const Opzioni& opzioni)
{
    Aspetto aspetto;
    const char* no_color = std::getenv("NO_COLOR");
    aspetto.colori = !opzioni.senza_colori && (no_color == nullptr || *no_color == '\0') &&
                     !Terminale_Senza_Colori(std::getenv("TERM"));
    aspetto.video_inverso = !aspetto.colori && Ha_Video_Inverso(STDOUT_FILENO);
    if (opzioni.testo) {
        aspetto.forma = Aspetto::Forma::testo;
    } else if (opzioni.compatto) {
        aspetto.forma = Aspetto::Forma::compatto;
    }
    return aspetto;
}

// The save to resume, or the status to end with and its line already written.
struct Ripresa {
    std::optional<Partita_Salvata> partita;
    int stato = 0;
};

Ripresa Da_Riprendere(const std::optional<Posto>& posto)
{
    const Caricamento caricamento = posto ? Carica(*posto) : Caricamento{true, {}, ""};
    if (caricamento.assente) {
        std::cerr << "maronda: nessuna partita da riprendere\n";
        return {std::nullopt, 1};
    }
    if (!caricamento.errore.empty()) {
        std::cerr << "maronda: impossibile riprendere la partita: "
                  << Testo_Esterno(posto->percorso) << ": " << caricamento.errore << "\n";
        return {std::nullopt, 1};
    }
    return {caricamento.partita, 0};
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
    Prepara_Interruzioni(aspetto.colori && aspetto.forma != Aspetto::Forma::testo);
    const std::optional<Posto> posto =
        Posto_Salvataggio(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    Ripresa ripresa;
    if (opzioni.riprendi) {
        ripresa = Da_Riprendere(posto);
        if (ripresa.stato != 0) {
            return ripresa.stato;
        }
    }
    // Looked up once: every clear of the game writes these bytes. Where nothing
    // clears the screen the screens pile up: said once, after the size.
    std::optional<std::string> pulizia = Sequenza_Pulizia(STDOUT_FILENO);
    if (!pulizia && aspetto.forma != Aspetto::Forma::testo && isatty(STDOUT_FILENO) != 0) {
        std::cerr << Avviso_Pulizia(std::getenv("TERM"));
    }
    Console console = Console_Standard(aspetto, std::move(pulizia).value_or(""));
    Archivio archivio;
    if (posto) {
        std::cerr << Apri_Archivio(archivio, *posto);
        archivio.proprio = opzioni.riprendi;  // a resumed game's save is its own from the start
        if (archivio.attivo && !opzioni.riprendi && Salvataggio_Presente(*posto)) {
            std::cerr << "maronda: c'è una partita interrotta in " << Testo_Esterno(posto->percorso)
                      << ": riprenderla con maronda --resume\n";
        }
    }

    // A resumed seeded game goes on with the dice it was saved with.
    std::mt19937_64 generatore(opzioni.seme.value_or(0));
    bool con_seme = opzioni.seme.has_value();
    Memoria memoria;
    memoria.vista = Vista_Di(aspetto);
    if (ripresa.partita) {
        memoria.ripresa = ripresa.partita->stato;
        if (ripresa.partita->generatore) {
            generatore = *ripresa.partita->generatore;
            con_seme = true;
        }
    }
    Dadi dadi = con_seme ? Dadi_Con_Seme(generatore) : Dadi_Standard();
    memoria.fine_del_turno = [&](const Stato_Partita& stato) {
        if (!archivio.attivo) {
            return;  // a game that keeps no save writes none out either
        }
        Partita_Salvata salvata{stato, std::nullopt};
        if (con_seme) {
            salvata.generatore = generatore;
        }
        // The turn's screen waits in the buffer until the save is on disk,
        // so a hang-up at its prompt finds the turn saved. A line about a
        // failed save must stand under that screen, not before its clear.
        const std::string errore = Salva(archivio, Scrivi_Partita(salvata));
        if (!errore.empty()) {
            Scarica(console.uscita);
            std::cerr << errore;
        }
    };
    memoria.partita_finita = [&archivio] { Partita_Chiusa(archivio); };
    try {
        const int stato = Gioca(console, dadi, memoria);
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
