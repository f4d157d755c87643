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

#include <signal.h>
#include <unistd.h>

#include "Maronda.h"
#include "esterno.h"
#include "lingua.h"
#include "riga_di_comando.h"
#include "salvataggio/archivio.h"
#include "salvataggio/righe.h"
#include "schermo/vista.h"
#include "terminale/interruzione.h"
#include "terminale/pulizia.h"
#include "terminale/terminale.h"

namespace {

// The line for standard input that cannot be read, and the status to end with.
int Lettura_Fallita(int errore)
{
    std::cerr << "maronda: "
              << Riempi(_("impossibile leggere dall'ingresso standard: %s"), Testo_Errore(errore))
              << "\n";
    return 1;
}

// The line for standard output that cannot be written, and the status to end with.
int Scrittura_Fallita(int errore)
{
    std::cerr << "maronda: "
              << Riempi(_("impossibile scrivere sull'uscita standard: %s"), Testo_Errore(errore))
              << "\n";
    return 1;
}

// Writes a text that ends the program (the help, the version): status 0,
// or 1 when it cannot be written.
int Scrivi_Ed_Esci(const std::string& testo)
{
    std::cout << testo << std::flush;
    return std::cout ? 0 : Scrittura_Fallita(errno);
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

// The view as this terminal shows it: one that cannot show colour (TERM
// unset, empty or "dumb") gets none, as with --no-color, though the game
// keeps what the players asked for; without colour the pawns are in reverse
// video where the terminal has it.
Aspetto Aspetto_Mostrato(Aspetto aspetto)
{
    aspetto.colori = aspetto.colori && !Terminale_Senza_Colori(std::getenv("TERM"));
    aspetto.video_inverso = !aspetto.colori && Ha_Video_Inverso(STDOUT_FILENO);
    return aspetto;
}

// A resumed game is shown as it was, unless the command line names a form;
// colour that was off stays off.
Aspetto Aspetto_Ripreso(const Opzioni& opzioni, Aspetto chiesto, const Vista_Salvata& vista)
{
    if (!opzioni.testo && !opzioni.compatto) {
        chiesto.forma = vista.forma;
    }
    chiesto.colori = chiesto.colori && !vista.senza_colori;
    return chiesto;
}

// The save to resume, or the status to end with and its line already written.
struct Ripresa {
    std::optional<Partita_Salvata> partita;
    int stato = 0;
};

Ripresa Da_Riprendere(const std::optional<Posto>& posto)
{
    Caricamento caricamento;
    caricamento.assente = true;
    if (posto) {
        caricamento = Carica(*posto);
    }
    if (caricamento.assente) {
        std::cerr << "maronda: " << _("nessuna partita da riprendere") << "\n";
        return {std::nullopt, 1};
    }
    if (!caricamento.errore.empty()) {
        std::cerr << "maronda: "
                  << Riempi(_("impossibile riprendere la partita: %s: %s"),
                            Testo_Esterno(caricamento.dove), caricamento.errore)
                  << "\n";
        return {std::nullopt, 1};
    }
    return {caricamento.partita, 0};
}

// The players' answer to the question about an interrupted game.
enum class Risposta { riprendi, nuova };

// The answers to it, in the players' language.
// TRANSLATORS: the answers that take the interrupted game up again, in small
// letters, parted by blanks: the game takes each of them in capitals too, and
// the question shows the first. Keep them apart from the answers for a new game.
const char* const RISPOSTE_SI = N_("s si sì");
// TRANSLATORS: the answers that start a new game instead, as above.
const char* const RISPOSTE_NO = N_("n no");

// Asks whether to take up the interrupted game `stato` before a new one
// replaces it. The answer is the first word of a line, and the rest of that
// line goes with it. Throws Fine_Input at the end of the input.
Risposta Chiedi_Ripresa(Console& console, const Stato_Partita& stato)
{
    std::string nomi;
    for (int i = 0; i < stato.numero_giocatori; ++i) {
        nomi += (i > 0 ? ", " : "") + stato.giocatori[i].nome;
    }
    console.uscita << Riempi(_("C'è una partita interrotta: %s, turno %s.\n"),
                             {nomi, std::to_string(stato.numero_turno)});
    const std::string si = _(RISPOSTE_SI);
    const std::string no = _(RISPOSTE_NO);
    // TRANSLATORS: the first answer for yes, then the first for no.
    const char* const modello = _("Riprenderla? (%s/%s): ");
    const std::string domanda = Riempi(modello, {Prima_Parola(si), Prima_Parola(no)});
    while (true) {
        console.uscita << domanda;
        const std::string parola = Leggi_Parola(console);
        Attendi_Invio(console);
        if (Parola_In_Elenco(parola, si)) {
            return Risposta::riprendi;
        }
        if (Parola_In_Elenco(parola, no)) {
            return Risposta::nuova;
        }
    }
}

// The size warning of a resumed game goes under its first clear, which would
// otherwise wipe it before the players see it.
void Avviso_Dopo_La_Pulizia(Console& console, std::string avviso)
{
    if (avviso.empty()) {
        return;
    }
    console.pulisci = [pulisci = console.pulisci, &uscita = console.uscita,
                       avviso = std::move(avviso)]() mutable {
        pulisci();
        if (!avviso.empty()) {
            Scarica(uscita);
            std::cerr << avviso;
            avviso.clear();
        }
    };
}

}  // namespace

int main(int argc, char** argv)
{
    Scegli_Lingua();  // before the first word, an error about the command line included
    const Riga_Di_Comando riga = Leggi_Opzioni(argc, argv);
    if (!riga.errore.empty()) {
        std::cerr << "maronda: " << riga.errore << "\n" << _(SUGGERIMENTO) << "\n";
        return 2;
    }
    const Opzioni& opzioni = riga.opzioni;
    if (opzioni.aiuto) {
        return Scrivi_Ed_Esci(Testo_Aiuto());
    }
    if (opzioni.versione) {
        return Scrivi_Ed_Esci(Testo_Versione());
    }

    // A file grown past `ulimit -f` is a failed save, never a killed game.
    signal(SIGXFSZ, SIG_IGN);
    const Aspetto chiesto = Aspetto_Chiesto(opzioni);
    const std::optional<Posto> posto =
        Posto_Salvataggio(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    Ripresa ripresa;
    if (opzioni.riprendi) {
        ripresa = Da_Riprendere(posto);
        if (ripresa.stato != 0) {
            return ripresa.stato;
        }
    }
    Aspetto aspetto =
        ripresa.partita ? Aspetto_Ripreso(opzioni, chiesto, ripresa.partita->vista) : chiesto;
    const auto avviso_dimensioni = [](const Aspetto& forma) {
        return forma.forma == Aspetto::Forma::testo
                   ? std::string()
                   : Avviso_Dimensioni(Dimensioni_Terminale(STDOUT_FILENO),
                                       forma.forma == Aspetto::Forma::compatto);
    };
    // Said once, before the title and before anything else on standard error:
    // on a small terminal the board wraps or scrolls away. Text has no size.
    if (!ripresa.partita) {
        std::cerr << avviso_dimensioni(aspetto);
    }
    Prepara_Interruzioni(Aspetto_Mostrato(aspetto).colori &&
                         aspetto.forma != Aspetto::Forma::testo);
    // Looked up once: every clear of the game writes these bytes. Where nothing
    // clears the screen the screens pile up: said once, after the size.
    const std::optional<std::string> pulizia = Sequenza_Pulizia(STDOUT_FILENO);
    if (!pulizia && aspetto.forma != Aspetto::Forma::testo && isatty(STDOUT_FILENO) != 0) {
        std::cerr << Avviso_Pulizia(std::getenv("TERM"));
    }
    Console domanda = Console_Standard(Aspetto_Mostrato(aspetto), pulizia.value_or(""));
    Archivio archivio;
    bool cambia_aspetto = false;
    if (posto) {
        std::cerr << Apri_Archivio(archivio, *posto);
        archivio.proprio = opzioni.riprendi;  // a resumed game's save is its own from the start
        if (archivio.attivo && !opzioni.riprendi) {
            std::string avvisi;
            Caricamento trovato = Esamina_Salvataggio(archivio, avvisi);
            std::cerr << avvisi;
            try {
                if (trovato.partita &&
                    Chiedi_Ripresa(domanda, trovato.partita->stato) == Risposta::riprendi) {
                    ripresa.partita = std::move(trovato.partita);
                    archivio.proprio = true;
                    const Aspetto ripreso =
                        Aspetto_Ripreso(opzioni, chiesto, ripresa.partita->vista);
                    cambia_aspetto =
                        ripreso.forma != aspetto.forma || ripreso.colori != aspetto.colori;
                    aspetto = ripreso;
                }
            } catch (const Fine_Input& fine) {
                // Nothing was played: the save stays as it was.
                domanda.uscita.flush();
                return fine.errore == 0 ? 0 : Lettura_Fallita(fine.errore);
            } catch (const Uscita_Fallita& fallita) {
                return Scrittura_Fallita(fallita.errore);
            }
        }
    }
    if (cambia_aspetto) {
        Prepara_Interruzioni(Aspetto_Mostrato(aspetto).colori &&
                             aspetto.forma != Aspetto::Forma::testo);
    }
    Console console = cambia_aspetto
                          ? Console_Standard(Aspetto_Mostrato(aspetto), pulizia.value_or(""))
                          : domanda;
    if (ripresa.partita) {
        Avviso_Dopo_La_Pulizia(console, avviso_dimensioni(aspetto));
    }

    // A resumed seeded game goes on with the dice it was saved with.
    std::mt19937_64 generatore(opzioni.seme.value_or(0));
    bool con_seme = opzioni.seme.has_value();
    Memoria memoria;
    memoria.vista = Vista_Di(Aspetto_Mostrato(aspetto));
    // A game saved fast goes on fast.
    memoria.veloce = opzioni.veloce || (ripresa.partita && ripresa.partita->vista.veloce);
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
        Partita_Salvata salvata{
            stato, std::nullopt, {aspetto.forma, !aspetto.colori, memoria.veloce}};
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
        return Scrittura_Fallita(fallita.errore);
    } catch (const Fine_Input& fine) {
        // The game has ended as at the end of input, the colours reset.
        return Lettura_Fallita(fine.errore);
    } catch (const std::exception& eccezione) {
        // Nothing the game throws of its own gets here; memory running out might.
        std::cerr << "maronda: " << eccezione.what() << "\n";
        return 1;
    }
}
