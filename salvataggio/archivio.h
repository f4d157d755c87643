// The save on disk: where it lives, the lock that lets one game at a time
// write it, the atomic write, the careful read and the removal at the end of
// a game.
#pragma once

#include <optional>
#include <string>

#include "salvataggio/formato.h"

// The save's place: $XDG_STATE_HOME/maronda/partita, or with no absolute
// XDG_STATE_HOME $HOME/.local/state/maronda/partita.
struct Posto {
    std::string base;      // the state folder; it must exist already
    std::string cartella;  // base/maronda, made when missing
    std::string percorso;  // cartella/partita
};

// The place from the two variables' values (nullptr when unset); nothing when
// neither names an absolute folder that exists, and the game keeps no save.
std::optional<Posto> Posto_Salvataggio(const char* xdg_state_home, const char* home);

// The save of the game in progress.
struct Archivio {
    Posto posto;
    int cartella = -1;        // the save's folder, locked while the game runs
    bool attivo = false;      // this game writes the save
    int errore_cartella = 0;  // why the folder could not be made, reported by the first save
    bool segnalato = false;   // a failed save has said so in this game
    bool proprio = false;     // the save on disk is this game's
};

// Makes the folder (mode 0700) when missing and takes its lock. The game
// saves when it gets it; when another game holds it, this one saves nothing
// and the line for standard error saying so is returned (otherwise "").
std::string Apri_Archivio(Archivio& archivio, const Posto& posto);

// Whether there is a save (of any kind) at the place.
bool Salvataggio_Presente(const Posto& posto);

// Writes `testo` as the save: a temporary file in the same folder (mode
// 0600), synced, renamed over the save, and the folder synced, so that the
// save is always the old one or the new one whole. A failure leaves the old
// save as it was and returns, the first time in a game, the line for
// standard error; otherwise "".
std::string Salva(Archivio& archivio, const std::string& testo);

// After a victory or GAME OVER: the game's save goes, and the next game may
// report its own failure again.
void Partita_Chiusa(Archivio& archivio);

// A save read back for --resume.
struct Caricamento {
    bool assente = false;  // no save there
    std::optional<Partita_Salvata> partita;
    std::string errore;  // why it cannot be resumed; empty when it can
};

// Reads the save without changing it: a regular file of at most 64 KB whose
// text is a good save.
Caricamento Carica(const Posto& posto);
