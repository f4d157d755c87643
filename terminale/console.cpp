#include "terminale/console.h"

#include <cerrno>
#include <iostream>
#include <memory>
#include <streambuf>
#include <utility>

#include <termios.h>
#include <unistd.h>

#include "giocatore.h"
#include "terminale/eco.h"
#include "terminale/filtro.h"
#include "terminale/ingresso.h"
#include "terminale/interruzione.h"
#include "terminale/pausa.h"
#include "terminale/terminale.h"
#include "terminale/uscita.h"

namespace {

// The reshaping of standard output, for as long as the program runs; none
// for the full board in colour.
Uscita_Filtrata* filtro = nullptr;
// The game's buffer over standard output, once Console_Standard has made it.
Uscita_Descrittore* schermo_standard = nullptr;
bool righe_chiuse = false;  // the text form ends its last line

}  // namespace

Regole_Filtro Regole_Di(const Aspetto& aspetto)
{
    Regole_Filtro regole;
    regole.togli_colori = !aspetto.colori || aspetto.forma == Aspetto::Forma::testo;
    if (aspetto.forma == Aspetto::Forma::compatto) {
        regole.larghezza = 80;
    }
    if (!regole.togli_colori) {
        regole.tavolozza = aspetto.tavolozza;
    }
    // Neither a small screen nor a listener has room for blank lines.
    regole.senza_righe_vuote = aspetto.forma != Aspetto::Forma::completo;
    return regole;
}

namespace {

Ingresso_Fd& Tasti_Standard()
{
    static Ingresso_Fd tasti(STDIN_FILENO);
    return tasti;
}

Uscita_Descrittore& Schermo_Standard()
{
    static Uscita_Descrittore schermo(STDOUT_FILENO);
    return schermo;
}

// The clear's bytes, looked up if they are not known yet; the record of
// the screen, kept meanwhile with none to look for, learns them.
const std::string& Sequenza_Di(Pulizia_Schermo& pulizia)
{
    const bool nuova = !pulizia.nota();
    const std::string& sequenza = pulizia.sequenza();
    if (nuova) {
        Schermo_Standard().pulizia_trovata(sequenza);
    }
    return sequenza;
}

}  // namespace

const std::string& Pulizia_Schermo::sequenza()
{
    if (!sequenza_) {
        sequenza_ = cerca_ ? cerca_() : std::string();
        cerca_ = nullptr;
    }
    return *sequenza_;
}

void Tasti_Anticipati(const std::string& tasti)
{
    Tasti_Standard().anticipa(tasti);
}

Console Console_Standard(const Aspetto& aspetto, const std::shared_ptr<Pulizia_Schermo>& pulizia)
{
    // The game's own buffers rather than the C library's: a word or a line is
    // read a block at a time, and a screen is written in one go. Nothing else
    // writes to standard output, and what is still in the buffer when a
    // signal ends the game is never written. The standard streams, which
    // only the lines on standard error use from here on, stay the C
    // library's: parting them from it would allocate six buffers of theirs,
    // 120 KB, at every start.
    static Uscita_Descrittore& schermo = Schermo_Standard();
    static std::ostream uscita(&schermo);
    static Ingresso_Fd& tasti = Tasti_Standard();
    static std::istream ingresso(&tasti);
    schermo_standard = &schermo;

    using Forma = Aspetto::Forma;
    const Regole_Filtro regole = Regole_Di(aspetto);
    // Called again, for a game shown otherwise than the question before it:
    // what the old reshaping holds goes out first, and then what the last call
    // made goes, as nothing holds it once the streams are back on their own
    // buffers.
    uscita.flush();
    const std::unique_ptr<std::streambuf> vecchia_uscita(
        uscita.rdbuf() != &schermo ? uscita.rdbuf(&schermo) : nullptr);
    const std::unique_ptr<std::streambuf> vecchio_ingresso(
        ingresso.rdbuf() != &tasti ? ingresso.rdbuf(&tasti) : nullptr);
    filtro = nullptr;
    righe_chiuse = false;
    tasti.al_ridimensionamento({});
    if (regole.togli_colori || regole.larghezza > 0 || regole.tavolozza != Tavolozza::scura) {
        // Never destroyed: a signal handler or the end of main may still
        // find the stream pointing at it.
        filtro = new Uscita_Filtrata(schermo, regole);
        uscita.rdbuf(filtro);
    }
    // A screen that can be cleared can be painted again: the buffer keeps
    // what it shows, ENTERs echoed on it included. A clear not looked up yet
    // may be there: the screen is kept until it is known.
    const bool registra =
        aspetto.forma != Forma::testo && (!pulizia->nota() || !pulizia->sequenza().empty());
    if (!registra) {
        schermo.registra(std::string());
    } else if (pulizia->nota()) {
        schermo.registra(pulizia->sequenza());
    } else {
        schermo.registra_in_attesa();
    }
    termios modi{};
    const bool eco = tcgetattr(STDIN_FILENO, &modi) == 0 && (modi.c_lflag & ECHO) != 0;
    const bool compatto = aspetto.forma == Forma::compatto;
    // The plain text on a terminal that echoes: the player's ENTER has ended
    // the prompt's line, and the line end the game writes after it would
    // leave a blank line for a screen reader to read.
    const bool testo_a_eco = aspetto.forma == Forma::testo && eco;
    // The cursor at the start of a line that the game did not write.
    const auto a_capo = [compatto, testo_a_eco, registra, eco] {
        if (compatto || testo_a_eco) {
            filtro->inizio_riga();
        }
        if (registra && eco) {
            schermo.invio_eco();
        }
    };
    if (compatto || testo_a_eco || (registra && eco)) {
        // Never destroyed, as the reshaping it watches; made anew when the
        // game is shown otherwise. An ENTER the terminal did not echo (in a
        // room, where the game echoes what it takes) is no line end.
        ingresso.rdbuf(new Tasti_Osservati(tasti, [a_capo] {
            if (!Eco_Del_Gioco()) {
                a_capo();
            }
        }));
    }
    // The clear goes in line with the text, after what the reshaping holds
    // and past it: there is nothing in it to reshape.
    const auto pulisci = [pulizia] {
        const std::string& sequenza = Sequenza_Di(*pulizia);
        std::streambuf& schermo_pulito = filtro != nullptr ? filtro->libera() : *uscita.rdbuf();
        if (schermo_pulito.sputn(sequenza.data(), static_cast<std::streamsize>(sequenza.size())) !=
            static_cast<std::streamsize>(sequenza.size())) {
            uscita.setstate(std::ios::badbit);
        }
    };
    Console console{ingresso, uscita, pulisci, [] { return tasti.errore(); }};
    console.tavolozza = regole.tavolozza;
    if (filtro != nullptr) {
        console.diretta = [] { return &filtro->libera(); };
    }
    if (registra) {
        console.schermata = [pulizia]() -> std::optional<std::string> {
            if (Sequenza_Di(*pulizia).empty()) {
                return std::nullopt;
            }
            return schermo.schermata();
        };
        console.riscrivi = [pulizia](const std::string& schermata) {
            const std::string tutto = Sequenza_Di(*pulizia) + schermata;
            schermo.sputn(tutto.data(), static_cast<std::streamsize>(tutto.size()));
            // The reshaping goes on from where the screen painted again leaves
            // the cursor, not from where the screen it replaced left it.
            if (filtro != nullptr) {
                filtro->ridipinta(schermata);
            }
            uscita.flush();
        };
    }
    switch (aspetto.forma) {
    case Forma::completo:
        break;
    case Forma::compatto:
        console.pulisci = [pulisci] {
            pulisci();
            filtro->inizio_riga();
        };
        break;
    case Forma::testo:
        console.pulisci = [] {};  // the text reads top to bottom
        righe_chiuse = true;
        break;
    }
    std::function<void()> ridisegna;
    if (registra) {
        // A resize while the game waits for a key paints the screen again as
        // the terminal's new width wraps it, and says again if it is too small.
        Prepara_Ridimensionamenti();
        ridisegna = [console, compatto, pulizia]() mutable {
            if (Sequenza_Di(*pulizia).empty()) {
                return;  // looked up only now, and nothing clears
            }
            if (const std::optional<std::string> schermata = Schermata_Corrente(console)) {
                Riscrivi_Schermata(console, *schermata);
            }
            // On a line of its own under the screen, which may end in a prompt.
            const std::string avviso =
                Avviso_Dimensioni(Dimensioni_Terminale(STDOUT_FILENO), compatto);
            if (!avviso.empty()) {
                std::cerr << '\n' << avviso;
            }
        };
        tasti.al_ridimensionamento(ridisegna);
    }
    // Somebody at the keyboard watches the waits that no key answers.
    if (isatty(STDIN_FILENO) != 0) {
        console.eco = [a_capo](const std::string& testo) {
            if (testo.empty()) {
                return;
            }
            uscita.flush();
            // Straight to the terminal as its echo would go: past the
            // reshaping and the record of the screen, where only the line
            // end counts.
            const char* dati = testo.data();
            std::size_t resto = testo.size();
            while (resto > 0) {
                const ssize_t scritti = write(STDOUT_FILENO, dati, resto);
                if (scritti < 0 && errno == EINTR) {
                    continue;
                }
                if (scritti <= 0) {
                    break;  // the next flush finds out what is wrong
                }
                dati += scritti;
                resto -= static_cast<std::size_t>(scritti);
            }
            schermo.segna(testo.back());
            if (testo.back() == '\n') {
                a_capo();
            }
        };
        console.pausa = [ridisegna](int millisecondi) {
            return Pausa_Terminale(tasti, STDIN_FILENO, millisecondi, ridisegna);
        };
    }
    return console;
}

bool Uscita_A_Capo()
{
    return schermo_standard == nullptr || schermo_standard->a_capo();
}

void Segna_A_Capo()
{
    if (schermo_standard != nullptr) {
        schermo_standard->segna('\n');
    }
}

void Chiudi_Uscita(Console& console)
{
    if (righe_chiuse && console.uscita.rdbuf() == filtro) {
        filtro->chiudi_riga();
    }
    Scarica(console.uscita);
}

namespace {

// Ends the game if a write has failed: playing on blind would only hide it.
void Controlla(std::ostream& uscita)
{
    if (!uscita) {
        throw Uscita_Fallita{errno != 0 ? errno : EIO};
    }
}

}  // namespace

void Scarica(std::ostream& uscita)
{
    if (uscita) {
        errno = 0;
        uscita.flush();
    }
    // errno is cleared at each flush, so a write that failed since (a full
    // buffer written out midway) has left its own number there.
    Controlla(uscita);
}

void Scarica_Prima_Di_Attendere(Console& console)
{
    if (console.ingresso.rdbuf()->in_avail() <= 0) {
        Scarica(console.uscita);
    }
}

std::optional<std::string> Schermata_Corrente(Console& console)
{
    if (!console.schermata) {
        return std::nullopt;
    }
    // Whatever the reshaping still holds belongs to the screen.
    Scarica(console.uscita);
    return console.schermata();
}

void Riscrivi_Schermata(Console& console, const std::string& schermata)
{
    Scarica(console.uscita);
    if (console.riscrivi) {
        console.riscrivi(schermata);
    }
    Controlla(console.uscita);
}

std::streambuf& Uscita_Diretta(Console& console)
{
    return console.diretta ? *console.diretta() : *console.uscita.rdbuf();
}

void Pulisci_Schermo(Console& console)
{
    // No flush: the clear goes with the screen that follows it.
    Controlla(console.uscita);
    console.pulisci();
}

namespace {

using Tratti = std::char_traits<char>;

// The blanks that separate words: those of the C locale.
bool Spazio(Tratti::int_type c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The next key, taken; first the screen, if the player has yet to type it.
Tratti::int_type Prendi(Console& console)
{
    Scarica_Prima_Di_Attendere(console);
    return console.ingresso.rdbuf()->sbumpc();
}

// The next key, left unread; first the screen, if the player has yet to type it.
Tratti::int_type Guarda(Console& console)
{
    Scarica_Prima_Di_Attendere(console);
    return console.ingresso.rdbuf()->sgetc();
}

// Past the key looked at, to the one after it.
Tratti::int_type Avanza(Console& console)
{
    console.ingresso.rdbuf()->sbumpc();
    return Guarda(console);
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

void Pausa(Console& console, int millisecondi)
{
    Scarica(console.uscita);
    if (console.pausa && console.pausa(millisecondi)) {
        console.ingresso.setstate(std::ios::eofbit);
        Input_Finito(console);
    }
}

void Attendi_Invio(Console& console)
{
    Attendi_Invio_O_Domanda(console);
}

bool Attendi_Invio_O_Domanda(Console& console)
{
    std::string riga;
    return Attendi_Invio_O_Domanda(console, riga);
}

void Eco_Della_Attesa(Console& console, const std::string& riga, bool presa)
{
    if (Eco_Del_Gioco() && console.eco) {
        console.eco(Eco_Della_Riga(riga, presa));
    }
}

bool Attendi_Invio_O_Domanda(Console& console, std::string& riga)
{
    riga.clear();
    Tratti::int_type c = Prendi(console);
    if (Fine_Del_Testo(console, c)) {
        Input_Finito(console);
    }
    // Whatever was typed before ENTER belongs to this one wait; only whether
    // it was a lone "?" is kept.
    int domande = 0;
    bool altro = false;
    while (!Tratti::eq_int_type(c, '\n')) {
        if (riga.size() < PAROLA_MASSIMA) {
            riga += Tratti::to_char_type(c);
        }
        if (Tratti::eq_int_type(c, '?')) {
            ++domande;
        } else if (!Tratti::eq_int_type(c, ' ') && !Tratti::eq_int_type(c, '\t')) {
            altro = true;
        }
        c = Prendi(console);
        if (Fine_Del_Testo(console, c)) {
            return false;  // no ENTER ended the line: the next read meets the end
        }
    }
    return domande == 1 && !altro;
}

void Doppia_Attesa(Console& console)
{
    Attendi_Invio(console);
    Attendi_Invio(console);
}

std::string Leggi_Parola(Console& console)
{
    Tratti::int_type c = Guarda(console);
    while (!Fine_Del_Testo(console, c) && Spazio(c)) {
        c = Avanza(console);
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
        c = Avanza(console);
    }
    return parola;
}

void Fine_Riga(std::ostream& uscita)
{
    uscita << '\n';
    Controlla(uscita);
}

const char* Codice_Colore(const std::string& colore)
{
    const int riga = Indice_Colore(colore);
    return riga < 0 ? "" : TABELLA_COLORI[riga].sequenza;
}
