// A clean terminal when the game is interrupted or suspended, and a screen
// painted again when the terminal is resized.
#pragma once

// From now on SIGINT, SIGTERM, SIGHUP and SIGQUIT turn the colours off (the
// reset and a line end, written straight to standard output) and then end
// the program as the signal itself would, so the shell sees the usual status.
// What is still in the output buffer then is dropped, never written after
// the reset. SIGTSTP (Ctrl-Z) writes the reset and stops the program; when
// it is resumed in the foreground, a name prompt gets its colour back (see
// Colore_In_Attesa), and the wait for a key paints the screen again as after
// a resize (see Prepara_Ridimensionamenti). Without `colori` (an output with
// no colour to turn off or back on) an interrupt writes the line end alone,
// and Ctrl-Z and fg no colour. A read interrupted by any of them goes on. A
// signal that is ignored when the game starts stays ignored. Called before
// main does anything that may take time, and again when the game is to be
// shown otherwise.
void Prepara_Interruzioni(bool colori);

// The colour sequence (static text) a name is being typed in, nullptr once
// the name is read. After Ctrl-Z and fg it is written again, so the rest of
// the name is still echoed in the player's colour. Harmless without handlers.
void Colore_In_Attesa(const char* sequenza);

// From now on a resize of the terminal (SIGWINCH) is noted and held back
// until the game waits for a key: only a read between Attesa_Tasti(true) and
// Attesa_Tasti(false) is cut short by it, and nothing else the game does. A
// SIGWINCH ignored when the game starts stays ignored. Called once. The
// return to the foreground after Ctrl-Z is noted in the same way, and cuts
// that read short too.
void Prepara_Ridimensionamenti();

// Opens (true) and closes (false) the wait for a key in which a resize cuts
// the read short. Harmless without Prepara_Ridimensionamenti.
void Attesa_Tasti(bool aperta);

// Whether the terminal was resized, or the game brought back after Ctrl-Z,
// since the last call.
bool Ridimensionato();

// Ctrl-C at the host of a room closes the room for everyone, while a kill
// or a hang-up leaves the joiners waiting for it to come back: on SIGINT,
// each socket noted here is sent `avviso` (a whole message of static text)
// once, never blocking, before the program ends. A socket is noted with
// whether all it was sent so far is whole (a message cut in the middle
// would garble the notice), and forgotten when it closes. At most 32.
void Avviso_Di_Chiusura(const char* avviso);
void Nota_Presa(int fd, bool intera);
void Dimentica_Presa(int fd);
