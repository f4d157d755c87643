// The save on disk: where it lives, the folder that only this user's games
// may use, the lock that lets one game at a time write it, the atomic write,
// the careful read and the removal at the end of a game.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "salvataggio/formato.h"
#include "salvataggio/stanza_salvata.h"

// The save's place: $XDG_STATE_HOME/maronda/partita, or with no absolute
// XDG_STATE_HOME $HOME/.local/state/maronda/partita.
struct Posto {
    std::string base;              // the state folder, made (0700) when missing
    std::string casa;              // HOME when the base lies below it: never made
    std::string cartella;          // base/maronda, the game's own folder
    std::string percorso;          // cartella/nome
    std::string nome = "partita";  // the save's file in the folder
    // A room's save is locked by a file of its own (this name in the folder),
    // so that a lone game and the hosts of other rooms save beside it; empty
    // for the lone game's, whose lock is the folder's.
    std::string blocco;
};

// The place from the two variables' values (nullptr when unset); nothing when
// neither names an absolute folder, and the game keeps no save.
std::optional<Posto> Posto_Salvataggio(const char* xdg_state_home, const char* home);

// The save of the room `stanza` beside the lone game's `posto`: the file
// stanza-ROOM in the same folder, locked by stanza-ROOM.blocco.
Posto Posto_Della_Stanza_Salvata(const Posto& posto, const std::string& stanza);

// Makes, mode 0700 whatever the umask, each missing folder of `percorso`
// after the first `da_non_fare` bytes (a folder there is never made); a
// folder that exists is left as it is. Empty, or what went wrong with
// `dove` set to the folder. The save's folders and the room's are made so.
std::string Crea_Cartelle(const std::string& percorso, std::size_t da_non_fare, std::string& dove);

// A folder of the user's own, opened without following a symlink and used
// only when it belongs to this user.
struct Apertura {
    int fd = -1;
    int errore = 0;      // the error number of a failed open
    std::string perche;  // why the folder cannot be used; empty when it can
};

Apertura Apri_Cartella(const std::string& cartella);

// The save of the game in progress.
struct Archivio {
    Posto posto;
    int cartella = -1;       // the save's folder, locked while the game runs
    int blocco = -1;         // a room's save: its lock file, locked while the game runs
    bool attivo = false;     // this game writes the save
    bool segnalato = false;  // a failed save has said so in this run of the program
    bool proprio = false;    // the save on disk is this game's
    bool fissa_modo = true;  // the umask takes the owner's bits: each save's mode is set
    std::string nomi_buoni;  // the names of the last save written (see Nomi_Di)
    // Why this game is not being saved, in a few words for its own screen;
    // empty while it saves (and where nothing asks it to: no HOME).
    std::string perche;
};

// The line the game's own screen carries while `archivio` does not save:
// the start of a game and the help at a wait; empty while it saves.
std::string Riga_Non_Salvata(const Archivio& archivio);

// Makes the missing folders (mode 0700), opens the game's own folder without
// following a symlink, makes sure it is this user's and closed to others,
// and takes its lock. The game saves only when all of this succeeds;
// otherwise the line for standard error saying why is returned (else "").
std::string Apri_Archivio(Archivio& archivio, const Posto& posto);

// Writes `testo` as the save: a temporary file in the same folder (mode
// 0600), synced, renamed over the save, and the folder synced, so that the
// save is always the old one or the new one whole. A failure leaves the old
// save as it was and returns, the first time in a run of the program, the
// line for standard error; otherwise "".
std::string Salva(Archivio& archivio, const std::string& testo);

// Writes `partita` as the save, as Salva does, while it is one the game
// would load again: a game past what a save may hold (its turn counter at
// TURNO_MASSIMO) saves no more, says so once, and plays on; the last save
// it wrote stays.
std::string Salva_Partita(Archivio& archivio, const Partita_Salvata& partita);

// The same for a room's save: `stanza` with its game.
std::string Salva_Stanza(Archivio& archivio, const Stanza_Salvata& stanza);

// After a victory or GAME OVER: the game's save goes.
void Partita_Chiusa(Archivio& archivio);

// A save read back.
struct Caricamento {
    bool assente = false;  // no save there
    bool file = false;     // a regular file stands at the save's place
    // Its bytes were read whole (or its size alone rules it out): a verdict
    // on the file, not on the reading of it.
    bool letto = false;
    std::optional<Partita_Salvata> partita;
    std::optional<Stanza_Salvata> stanza;  // a room's save: the room and its game (also `partita`)
    std::string dove;                      // the path the error is about
    std::string errore;                    // why it cannot be resumed; empty when it can
};

// Reads the save for --resume without changing anything: the game's own
// folder, checked as Apri_Archivio checks it but never made, and in it a
// regular file (not a symlink) of at most 64 KB whose text is a good save:
// a lone game's at the lone game's place, a room's at a room's.
Caricamento Carica(const Posto& posto);

// What a game that holds the lock finds at the save's place. A regular file
// read whole that cannot be loaded is moved aside to the first free name of
// partita.illeggibile, partita.illeggibile.2, ... partita.illeggibile.10,
// never over another; with none free, or a file that could not be read
// (EACCES, EMFILE, EIO...), or anything else that is not a save, it stays
// where it is and this game saves nothing. The lines for standard error
// about it go to `avvisi`.
Caricamento Esamina_Salvataggio(Archivio& archivio, std::string& avvisi);
