// Maronda: a race board game for two to six players at one terminal.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "Maronda.h"
#include "esterno.h"
#include "lingua.h"
#include "riga_di_comando.h"
#include "salvataggio/archivio.h"
#include "salvataggio/righe.h"
#include "scelta_vista.h"
#include "schermo/vista.h"
#include "stanza/atrio.h"
#include "stanza/invitato.h"
#include "stanza/ospite.h"
#include "stanza/postazioni.h"
#include "stanza/ritorno.h"
#include "stanza/salvata.h"
#include "stanza/stanza.h"
#include "terminale/console.h"
#include "terminale/eco.h"
#include "terminale/interruzione.h"
#include "terminale/pulizia.h"
#include "terminale/sfondo.h"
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

// What around the game bears on its view: NO_COLOR, TERM, the window.
Ambiente_Vista Ambiente_Della_Vista()
{
    const char* no_color = std::getenv("NO_COLOR");
    return {no_color != nullptr && *no_color != '\0', Terminale_Senza_Colori(std::getenv("TERM")),
            Dimensioni_Terminale(STDOUT_FILENO)};
}

// The view as this terminal shows it: without colour the pawns are in
// reverse video where the terminal has it. Colours are those of `tavolozza`,
// the background's.
Aspetto Aspetto_Mostrato(Aspetto aspetto, Tavolozza tavolozza)
{
    aspetto.video_inverso = !aspetto.colori && Ha_Video_Inverso(STDOUT_FILENO);
    aspetto.tavolozza = aspetto.colori ? tavolozza : Tavolozza::scura;
    return aspetto;
}

// The colours for the terminal's background, which --background tells, else
// COLORFGBG, else the terminal itself: asked once, and only where the view
// `mostrato` has colour and the keys come from the terminal it is shown on.
// The keys typed while it answers go to `tasti`.
Tavolozza Tavolozza_Scelta(const Opzioni& opzioni, const Aspetto& mostrato, std::string& tasti)
{
    if (!mostrato.colori || mostrato.forma == Aspetto::Forma::testo) {
        return Tavolozza::scura;
    }
    std::optional<bool> chiaro = opzioni.sfondo_chiaro;
    if (!chiaro) {
        chiaro = Sfondo_Da_Colorfgbg(std::getenv("COLORFGBG"));
    }
    if (!chiaro && Stesso_Terminale(STDIN_FILENO, STDOUT_FILENO)) {
        chiaro = Chiedi_Sfondo(STDIN_FILENO, STDOUT_FILENO, tasti);
    }
    return chiaro.value_or(false) ? Tavolozza_Per(true, Colori_Terminale(STDOUT_FILENO))
                                  : Tavolozza::scura;
}

// The save to resume, or the status to end with and its line already written.
struct Ripresa {
    std::optional<Partita_Salvata> partita;
    std::optional<Stanza_Salvata> stanza;  // a room's save: the room and its game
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
        return {std::nullopt, std::nullopt, 1};
    }
    if (!caricamento.errore.empty()) {
        std::cerr << "maronda: "
                  << Riempi(_("impossibile riprendere la partita: %s: %s"),
                            Testo_Esterno(caricamento.dove), caricamento.errore)
                  << "\n";
        return {std::nullopt, std::nullopt, 1};
    }
    return {caricamento.partita, caricamento.stanza, 0};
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

// What the players are told when the game starts (a resumed game's size
// warning, the compact board a small window gets) goes under its first
// clear, which would otherwise wipe it before the players see it.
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
    const Ambiente_Vista ambiente = Ambiente_Della_Vista();
    Vista_Scelta vista = Scegli_Vista(opzioni, ambiente, nullptr);
    // Only the host of a room saves, in the room's own save beside the lone
    // game's; a joiner and a watcher keep none and ask about none.
    const bool in_stanza = opzioni.stanza != Opzioni::Stanza::nessuna;
    const bool ospita = opzioni.stanza == Opzioni::Stanza::ospita;
    std::optional<Posto> posto =
        in_stanza && !ospita
            ? std::nullopt
            : Posto_Salvataggio(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    if (posto && ospita) {
        posto = Posto_Della_Stanza_Salvata(*posto, opzioni.nome_stanza);
    }
    // Loaded before the room opens, which a save that cannot go on never does.
    Ripresa ripresa;
    if (opzioni.riprendi) {
        ripresa = Da_Riprendere(posto);
        if (ripresa.stato != 0) {
            return ripresa.stato;
        }
        if (ripresa.stanza && ripresa.stanza->nome != opzioni.nome_stanza) {
            // A save copied from another room's name: its terminals are that room's.
            std::cerr << "maronda: "
                      << Riempi(_("impossibile riprendere la partita: %s: è la partita della "
                                  "stanza %s"),
                                {Testo_Esterno(posto->percorso), ripresa.stanza->nome})
                      << "\n";
            return 1;
        }
        vista = Scegli_Vista(opzioni, ambiente, &ripresa.partita->vista);
    }
    Stanza stanza;
    if (in_stanza) {
        stanza.ruolo = opzioni.stanza == Opzioni::Stanza::ospita  ? Ruolo::ospite
                       : opzioni.stanza == Opzioni::Stanza::entra ? Ruolo::invitato
                                                                  : Ruolo::spettatore;
        stanza.posto = Posto_Della_Stanza(opzioni.nome_stanza, std::getenv("XDG_RUNTIME_DIR"),
                                          std::getenv("TMPDIR"), geteuid());
        // Open before the first prompt, and joined before any is shown.
        const std::string errore =
            stanza.ruolo == Ruolo::ospite ? Apri_Stanza(stanza) : Entra_Nella_Stanza(stanza);
        if (!errore.empty()) {
            std::cerr << errore;
            return 1;
        }
        Prepara_Eco();  // the game echoes what it takes at the waits of a game
    }
    const auto avviso_dimensioni = [](const Aspetto& forma) {
        return forma.forma == Aspetto::Forma::testo
                   ? std::string()
                   : Avviso_Dimensioni(Dimensioni_Terminale(STDOUT_FILENO),
                                       forma.forma == Aspetto::Forma::compatto);
    };
    // An interrupted game found at the start is asked about before the title;
    // the lines about the save are said after the size and the clear.
    Archivio archivio;
    std::string avvisi_archivio;
    std::optional<Partita_Salvata> trovata;
    if (posto) {
        avvisi_archivio = Apri_Archivio(archivio, *posto);
        archivio.proprio = opzioni.riprendi;  // a resumed game's save is its own from the start
        if (archivio.attivo && !opzioni.riprendi && !in_stanza) {
            trovata = Esamina_Salvataggio(archivio, avvisi_archivio).partita;
        } else if (archivio.attivo && !opzioni.riprendi) {
            // A room's host is asked nothing: told, before a new game replaces it
            // (one that cannot be loaded is moved aside, as a lone game's is).
            const Caricamento salvata = Esamina_Salvataggio(archivio, avvisi_archivio);
            if (salvata.stanza) {
                avvisi_archivio +=
                    "maronda: " +
                    Riempi(_("c'è una partita salvata della stanza %s, turno %s, che "
                             "'maronda --host=%s --resume' riprende: questa nuova la "
                             "sostituirà"),
                           {opzioni.nome_stanza,
                            std::to_string(salvata.stanza->partita.stato.numero_turno),
                            opzioni.nome_stanza}) +
                    "\n";
            }
        }
    }
    // Said once, before the title and before anything else on standard error:
    // on a small terminal the board wraps or scrolls away. Text has no size.
    // Where the players are asked about an interrupted game it waits for the
    // answer, which may choose another view.
    if (!ripresa.partita && !trovata) {
        std::cerr << avviso_dimensioni(vista.mostrato);
    }
    Prepara_Interruzioni(vista.mostrato.colori && vista.mostrato.forma != Aspetto::Forma::testo);
    // Asked before the title and before any key is read, for the view a new
    // game would have, which has colour wherever a resumed game can.
    std::string tasti;
    const Tavolozza tavolozza = Tavolozza_Scelta(opzioni, vista.mostrato, tasti);
    if (!tasti.empty()) {
        Tasti_Anticipati(tasti);
    }
    // Looked up once: every clear of the game writes these bytes. Where nothing
    // clears the screen the screens pile up: said once, after the size, where
    // the screens are shown on a terminal; elsewhere nothing is said, and the
    // bytes are looked up when the first clear needs them, so that a game that
    // ends before it reads no description at all. A room's lobby asks at once
    // whether the screen is kept. The text form, which is final here (a
    // resumed game can leave no form for it), clears nothing and looks nothing up.
    std::shared_ptr<Pulizia_Schermo> pulizia;
    if (vista.mostrato.forma == Aspetto::Forma::testo) {
        pulizia = std::make_shared<Pulizia_Schermo>(std::string());
    } else if (isatty(STDOUT_FILENO) != 0 || in_stanza) {
        const std::optional<std::string> trovata_ora = Sequenza_Pulizia(STDOUT_FILENO);
        if (!trovata_ora && isatty(STDOUT_FILENO) != 0) {
            std::cerr << Avviso_Pulizia(std::getenv("TERM"));
        }
        pulizia = std::make_shared<Pulizia_Schermo>(trovata_ora.value_or(""));
    } else {
        pulizia = std::make_shared<Pulizia_Schermo>(std::function<std::string()>(
            [] { return Sequenza_Pulizia(STDOUT_FILENO).value_or(""); }));
    }
    Console domanda = Console_Standard(Aspetto_Mostrato(vista.mostrato, tavolozza), pulizia);
    std::cerr << avvisi_archivio;
    bool cambia_aspetto = false;
    if (trovata) {
        try {
            if (Chiedi_Ripresa(domanda, trovata->stato) == Risposta::riprendi) {
                ripresa.partita = std::move(trovata);
                archivio.proprio = true;
                const Vista_Scelta ripresa_vista =
                    Scegli_Vista(opzioni, ambiente, &ripresa.partita->vista);
                cambia_aspetto = ripresa_vista.mostrato.forma != vista.mostrato.forma ||
                                 ripresa_vista.mostrato.colori != vista.mostrato.colori;
                vista = ripresa_vista;
            } else {
                std::cerr << avviso_dimensioni(vista.mostrato);
            }
        } catch (const Fine_Input& fine) {
            // Nothing was played: the save stays as it was.
            domanda.uscita.flush();
            return fine.errore == 0 ? 0 : Lettura_Fallita(fine.errore);
        } catch (const Uscita_Fallita& fallita) {
            return Scrittura_Fallita(fallita.errore);
        }
    }
    if (cambia_aspetto) {
        Prepara_Interruzioni(vista.mostrato.colori &&
                             vista.mostrato.forma != Aspetto::Forma::testo);
    }
    Console console = cambia_aspetto
                          ? Console_Standard(Aspetto_Mostrato(vista.mostrato, tavolozza), pulizia)
                          : domanda;
    // A game that is not saved, for a reason the players did not choose,
    // says so on its own screen too, where the start-up lines are long gone.
    const std::string non_salvata = Riga_Non_Salvata(archivio);
    Avviso_Dopo_La_Pulizia(
        console,
        (ripresa.partita ? avviso_dimensioni(vista.mostrato) : std::string()) +
            (vista.compatto_per_dimensioni ? Avviso_Compatto(ambiente.terminale) : std::string()) +
            (non_salvata.empty() ? std::string() : "maronda: " + non_salvata + "\n"));
    console.nota = [&archivio] { return Riga_Non_Salvata(archivio); };

    // A resumed seeded game goes on with the dice it was saved with.
    Generatore_Seminato generatore(opzioni.seme.value_or(0));
    bool con_seme = opzioni.seme.has_value();
    Memoria memoria;
    memoria.vista = Vista_Di(Aspetto_Mostrato(vista.mostrato, tavolozza));
    memoria.veloce = vista.veloce;
    memoria.computer = opzioni.computer;
    if (ripresa.partita) {
        memoria.ripresa = ripresa.partita->stato;
        if (ripresa.partita->generatore) {
            generatore = *ripresa.partita->generatore;
            con_seme = true;
        }
    }
    if (in_stanza) {
        // Every terminal draws the same dice: the host's seed, chosen here
        // without --seed, and the host's pace.
        con_seme = true;
        stanza.seme = opzioni.seme ? *opzioni.seme : std::random_device{}();
        stanza.veloce = vista.veloce;
        stanza.computer = stanza.ruolo == Ruolo::ospite ? opzioni.computer : 0;
        stanza.al_via = [&generatore, &memoria](std::uint64_t seme, bool veloce, bool prima) {
            if (prima) {
                generatore = Generatore_Seminato(seme);
            }
            memoria.veloce = veloce;
        };
        memoria.computer = 0;
        // A fast turn's screen that fills stops for ENTER where its view's
        // rows run out, which is not where another view's do: in a room,
        // where every terminal waits at the same waits, no view stops so.
        memoria.vista = [vista = memoria.vista](const giocatore* giocatori, int numero) {
            Disegno disegno = vista(giocatori, numero);
            disegno.altezza = 0;
            return disegno;
        };
        memoria.imposta = [&stanza](Console& console, giocatore* giocatori) {
            return Atrio(stanza, console, giocatori);
        };
        memoria.postazioni = Postazioni_Della_Stanza(stanza);
        memoria.menu = [&stanza](Console& console, const std::string& testo_iniziale) {
            return Menu_Della_Stanza(stanza, console, testo_iniziale);
        };
        stanza.generatore = &generatore;
        if (ripresa.stanza) {
            Riprendi_Stanza(stanza, *ripresa.stanza);
        }
    }
    // The count of waits where the turn under way began: a game taken up
    // after a roll plays that turn again from its start, its waits too.
    std::int64_t attese_al_turno = stanza.attese;
    Dadi dadi = con_seme ? Dadi_Con_Seme(generatore) : Dadi_Standard();
    // At the end of every turn, and after every roll before its dice are
    // shown, so that a game dropped anywhere goes on with the same dice.
    const Fine_Del_Turno salva = [&](const Stato_Partita& stato) {
        if (!archivio.attivo) {
            return;  // a game that keeps no save writes none out either
        }
        Partita_Salvata salvata{stato, std::nullopt, vista.salvata};
        if (con_seme) {
            salvata.generatore = generatore;
        }
        // The turn's screen waits in the buffer until the save is on disk,
        // so a hang-up at its prompt finds the turn saved. A line about a
        // failed save must stand under that screen, not before its clear.
        std::string errore;
        if (in_stanza) {
            if (stato.lanci.empty()) {
                attese_al_turno = stanza.attese;  // a turn is over: the next begins here
            } else if (stato.numero_turno == 1) {
                attese_al_turno = 0;  // a new game's first turn
            }
            salvata.vista.veloce = stanza.veloce;
            errore = Salva_Stanza(archivio, {opzioni.nome_stanza, Voci_Salvate(stanza.voci),
                                             attese_al_turno, salvata});
        } else {
            errore = Salva_Partita(archivio, salvata);
        }
        if (!errore.empty()) {
            Scarica(console.uscita);
            std::cerr << errore;
        }
    };
    memoria.fine_del_turno = salva;
    if (in_stanza) {
        // Where each turn leaves the game: kept at the host for a terminal
        // that comes in, told to the host as a digest by the others.
        memoria.fine_del_turno = [&salva, &stanza, &generatore](const Stato_Partita& stato) {
            salva(stato);
            Fine_Turno_Stanza(stanza, stato, generatore);
        };
    }
    if (archivio.attivo) {
        memoria.dopo_il_lancio = salva;
    }
    memoria.partita_finita = [&archivio] { Partita_Chiusa(archivio); };
    try {
        int stato = 0;
        bool ospite_andato = false;
        for (;;) {
            try {
                if (ospite_andato) {
                    // A host killed during a game may come back (--host
                    // --resume): this terminal waits for it, takes its players
                    // back and the game up from the host's state.
                    ospite_andato = false;
                    Rientra_In_Corso(stanza, console, Torna_Dall_Ospite(stanza, console));
                }
                stato = Gioca(console, dadi, memoria);
                break;
            } catch (const Ospite_Andato&) {
                ospite_andato = true;
            } catch (const Ripartenza& ripartenza) {
                // A joiner takes the game up from the host's state, as a
                // resumed game: the room is set for it already.
                memoria.ripresa = ripartenza.partita.stato;
                generatore = *ripartenza.partita.generatore;
                memoria.veloce = stanza.veloce;
            }
        }
        Chiudi_Uscita(console);
        if (stanza.ruolo == Ruolo::ospite && in_stanza) {
            Chiudi_Stanza(stanza);
        }
        return stato;
    } catch (const Stanza_Chiusa& chiusa) {
        console.uscita << RESET << "\n";
        Scarica(console.uscita);
        std::cerr << "maronda: " << chiusa.riga << "\n";
        return 1;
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
