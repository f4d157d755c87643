// Whole games driven by arbitrary bytes. The first byte picks how the games
// are shown (Modo_Da): the full board, the compact one or the plain text,
// with colour or without, reverse video where there is none, slow turns or
// fast, and whether the saves carry the dice of a seeded game. The second
// byte says how many of the bytes after it are dice; the rest are what the
// players type. Each input plays game after game until its keys run out or
// the end-of-game menu gets "2", and every game is checked as it goes: the
// screen and the reads as they stream through (osservatore.h), past the
// view's own reshaping as a terminal gets them; the rules after every turn
// by the referee the soak test uses too; the save of every turn, written as
// the game writes it and read back, which must load and hold the very game
// the turn left; and the menu's way out. A "?" at a wait shows the help
// screen, in every view, as the players' keys ask.
//
// The set-up and the menu are the game's own; the turns in between are
// played here one by one, as the game loop plays them, so that the referee
// sees the records after each.
//
// The seeds in corpus/, all shown on the full board in colour with slow
// turns but the last seven: two and six players; a refused count, a name
// given twice, names refused (too long, a control character, broken UTF-8),
// names that hide (a bidi override, a zero width, a blank letter, a tag, a
// name equal to another once composed); the menu refused, then a new game; a
// pawn freed from the prison that rolls 9 and rides the three bonus squares
// 61, 70 and 79 to 88, which random dice almost never find; and three games
// played to their end: two players with names of 64 characters winning
// through the maze, the skeleton, the bridge, the house, the well and the
// bounce from 90; six players crowding full squares, up to the two lines the
// rules make wider than the board; GAME OVER, the menu refused, then a new
// game cut short. Then the help asked for at the waits of fast turns on the
// full board, of slow and fast turns on the compact board, of slow ones
// without colour, and of the plain text; the end of the keys at a compact
// prompt painted back after the help; and a game won in fast compact turns,
// with seeded saves.
#include <fcntl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "Maronda.h"
#include "osservatore.h"
#include "salvataggio/formato.h"
#include "schermo/compatto.h"
#include "schermo/vista.h"
#include "supporto/arbitro.h"
#include "terminale/console.h"
#include "terminale/filtro.h"
#include "terminale/uscita.h"
#include "turno/dadi.h"
#include "turno/stato.h"
#include "turno/turno.h"

namespace {

// Every write to both.
class Due_Uscite : public std::streambuf {
public:
    Due_Uscite(std::streambuf& prima, std::streambuf& seconda) : prima_(prima), seconda_(seconda) {}

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char carattere = traits_type::to_char_type(c);
            xsputn(&carattere, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* testo, std::streamsize n) override
    {
        prima_.sputn(testo, n);
        return seconda_.sputn(testo, n);
    }
    int sync() override
    {
        const int prima = prima_.pubsync();
        return seconda_.pubsync() == 0 ? prima : -1;
    }

private:
    std::streambuf& prima_;
    std::streambuf& seconda_;
};

// The clear the screen's record looks for.
constexpr const char* PULIZIA = "\033[H\033[2J";

// Nowhere, for the game's own output buffer: the fuzzer keeps only its
// record of the screen.
int Da_Nessuna_Parte()
{
    static const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        fuzz::Guasto("/dev/null cannot be opened");
    }
    return fd;
}

// How the games of one input are shown and saved.
struct Modo {
    Aspetto aspetto;
    bool veloce = false;
    bool con_seme = false;  // the saves hold the dice generator of a seeded game
};

// Every combination from the byte's low values up: 0 is the full board in
// colour with slow turns, as the game starts with no option.
Modo Modo_Da(std::uint8_t byte)
{
    Modo modo;
    switch (byte % 3) {
    case 0:
        modo.aspetto.forma = Aspetto::Forma::completo;
        break;
    case 1:
        modo.aspetto.forma = Aspetto::Forma::compatto;
        break;
    default:
        modo.aspetto.forma = Aspetto::Forma::testo;
        break;
    }
    // The text form has no colour, whatever is asked.
    modo.aspetto.colori = (byte / 3) % 2 == 0 && modo.aspetto.forma != Aspetto::Forma::testo;
    modo.veloce = (byte / 6) % 2 == 1;
    modo.con_seme = (byte / 12) % 2 == 1;
    modo.aspetto.video_inverso = !modo.aspetto.colori && (byte / 24) % 2 == 1;
    return modo;
}

// What the screen must show in `modo`, beyond what every view keeps to.
fuzz::Controlli Controlli_Di(const Modo& modo)
{
    fuzz::Controlli controlli;
    controlli.colori = modo.aspetto.colori;
    // The board's columns are counted as the full board in colour writes
    // them, each name in a write of its own; with no reshaping in between.
    controlli.tavola =
        modo.aspetto.forma == Aspetto::Forma::completo && modo.aspetto.colori && !modo.veloce;
    if (modo.aspetto.forma == Aspetto::Forma::compatto) {
        controlli.larghezza = Regole_Di(modo.aspetto).larghezza;
    }
    return controlli;
}

// What tells state `b` from state `a`, or an empty text when they are the
// same game: the players in it, field by field, the turn and who plays next.
std::string Differenza(const Stato_Partita& a, const Stato_Partita& b)
{
    if (a.numero_giocatori != b.numero_giocatori) {
        return "the number of players";
    }
    if (a.numero_turno != b.numero_turno) {
        return "the turn";
    }
    if (a.prossimo != b.prossimo) {
        return "the next player";
    }
    for (int i = 0; i < a.numero_giocatori; ++i) {
        const giocatore& x = a.giocatori[static_cast<std::size_t>(i)];
        const giocatore& y = b.giocatori[static_cast<std::size_t>(i)];
        if (x.nome != y.nome || x.posizione != y.posizione || x.colore != y.colore ||
            x.fermo != y.fermo || x.imprigionato != y.imprigionato ||
            x.casella_sosta != y.casella_sosta || x.attesa != y.attesa) {
            return "player " + std::to_string(i + 1);
        }
    }
    if (a.lanci.size() != b.lanci.size()) {
        return "number of rolls";
    }
    for (std::size_t i = 0; i < a.lanci.size(); ++i) {
        if (a.lanci[i].primo != b.lanci[i].primo || a.lanci[i].secondo != b.lanci[i].secondo) {
            return "roll " + std::to_string(i + 1);
        }
    }
    return {};
}

void Guasto_Salvataggio(const std::string& quale, const std::string& testo)
{
    fuzz::Guasto("the save of a turn " + quale + ":\n" + testo);
}

// The save of the state a turn left, as the game writes it, read back: it
// must load, give the same game and view, and come back to the same bytes.
void Salva_E_Rileggi(const Partita_Salvata& salvata)
{
    const std::string testo = Scrivi_Partita(salvata);
    const Lettura lettura = Leggi_Partita(testo);
    if (!lettura.partita) {
        Guasto_Salvataggio("does not load: " + lettura.errore, testo);
    }
    const Partita_Salvata& letta = *lettura.partita;
    const std::string differenza = Differenza(salvata.stato, letta.stato);
    if (!differenza.empty()) {
        Guasto_Salvataggio("loads with another " + differenza, testo);
    }
    if (letta.generatore != salvata.generatore) {
        Guasto_Salvataggio("loads with other dice", testo);
    }
    if (letta.vista.forma != salvata.vista.forma ||
        letta.vista.senza_colori != salvata.vista.senza_colori ||
        letta.vista.veloce != salvata.vista.veloce) {
        Guasto_Salvataggio("loads in another view", testo);
    }
    if (Scrivi_Partita(letta) != testo) {
        Guasto_Salvataggio("is written back otherwise once loaded", testo);
    }
}

// Dice from the given bytes, over and over; alternately 3 and 4 when there
// are none.
class Dadi_Da_Byte {
public:
    Dadi_Da_Byte(const std::uint8_t* byte, std::size_t quanti) : byte_(byte), quanti_(quanti) {}

    int lancia()
    {
        const int valore =
            quanti_ == 0 ? 3 + static_cast<int>(prossimo_ % 2) : byte_[prossimo_ % quanti_] % 6 + 1;
        ++prossimo_;
        return valore;
    }

private:
    const std::uint8_t* byte_;
    std::size_t quanti_;
    std::size_t prossimo_ = 0;
};

struct Tavolo {
    Console& console;
    Dadi& dadi;
    fuzz::Schermo_Controllato& schermo;
    std::vector<int>& dadi_del_turno;
    const Modo& modo;
    Generatore_Seminato& generatore;  // what a seeded game's save holds
};

// One game: the game's own set-up, every turn checked by the referee, then
// the game's own menu; the players' choice in it.
Scelta Una_Partita(Tavolo& tavolo)
{
    fuzz::Schermo_Controllato& schermo = tavolo.schermo;
    schermo.nuova_impostazione();
    giocatore giocatori[MAX_GIOCATORI];
    const int n = Imposta_Partita(tavolo.console, giocatori);
    // As the game loop starts.
    Pulisci_Schermo(tavolo.console);
    tavolo.dadi.semina();
    schermo.letture();

    if (n != Numero_Giocatori(schermo.numero_giocatori()) || n != schermo.nomi_chiesti()) {
        fuzz::Guasto("the set-up asked for " + std::to_string(schermo.nomi_chiesti()) +
                     " names and set up " + std::to_string(n) + " players after the answer \"" +
                     schermo.numero_giocatori() + "\"");
    }
    for (int i = 0; i < n; ++i) {
        // Each name typed plays, in the colour of the prompt it was typed at.
        int k = 1;
        while (k <= n && giocatori[i].nome != schermo.nome(k)) {
            ++k;
        }
        if (k > n || giocatori[i].colore != TABELLA_COLORI[k - 1].nome ||
            (i > 0 && !(giocatori[i - 1].nome < giocatori[i].nome))) {
            fuzz::Guasto("the set-up did not give player " + std::to_string(i + 1) +
                         " the name, colour and place of the names typed");
        }
    }
    schermo.nomi(giocatori, n);

    const Modo& modo = tavolo.modo;
    Partita partita{
        tavolo.console, tavolo.dadi, giocatori, n, 1, Vista_Di(modo.aspetto)(giocatori, n)};
    partita.veloce = modo.veloce;
    // Where the game saves: each turn that goes on tells the state it
    // leaves, once, before its last wait.
    std::optional<Stato_Partita> detto;
    partita.fine_del_turno = [&tavolo, &detto, &modo](const Stato_Partita& stato) {
        if (detto) {
            fuzz::Guasto("a turn told the state it leaves twice");
        }
        detto = stato;
        Partita_Salvata salvata{
            stato, std::nullopt, {modo.aspetto.forma, !modo.aspetto.colori, modo.veloce}};
        if (modo.con_seme) {
            tavolo.generatore();
            salvata.generatore = tavolo.generatore;
        }
        Salva_E_Rileggi(salvata);
    };
    // And after every roll, before its dice show: the state the turn began
    // from, with the turn's rolls, the last of them the dice just drawn.
    partita.dopo_il_lancio = [&tavolo, &modo](const Stato_Partita& stato) {
        const std::vector<int>& dadi = tavolo.dadi_del_turno;
        if (stato.lanci.empty() || dadi.size() < 2 ||
            stato.lanci.back().primo != dadi[dadi.size() - 2] ||
            stato.lanci.back().secondo != dadi.back()) {
            fuzz::Guasto("a roll was told with other dice than those drawn");
        }
        Partita_Salvata salvata{
            stato, std::nullopt, {modo.aspetto.forma, !modo.aspetto.colori, modo.veloce}};
        if (modo.con_seme) {
            salvata.generatore = tavolo.generatore;
        }
        Salva_E_Rileggi(salvata);
    };
    // Each screen of a fast turn on the compact board fits the terminal it
    // is made for.
    if (modo.veloce && modo.aspetto.forma == Aspetto::Forma::compatto) {
        schermo.righe_massime(ALTEZZA_COMPATTA);
    }
    arbitro::Arbitro arbitro;
    for (int corrente = 0;; corrente = (corrente + 1) % n) {
        std::vector<std::string> errori;
        arbitro::Prima_Del_Turno(arbitro, partita, corrente, errori);
        tavolo.dadi_del_turno.clear();
        detto.reset();
        const std::optional<Fine_Partita> fine = Turno(partita, corrente);
        arbitro::Dopo_Il_Turno(arbitro, partita, tavolo.dadi_del_turno, fine, errori);
        if (!errori.empty()) {
            fuzz::Guasto("a turn broke the rules, " + arbitro::Rapporto(arbitro, partita, errori));
        }
        if (!fine) {
            // The state saved is the one the next turn starts from: nothing
            // changed after it was told.
            if (!detto || !Differenza(*detto, Stato_Di(partita, (corrente + 1) % n)).empty()) {
                fuzz::Guasto("a turn went on without telling the state the next one starts from");
            }
            continue;
        }
        if (detto) {
            fuzz::Guasto("a turn that ended the game told a state to go on from");
        }
        schermo.righe_massime(0);
        const Scelta scelta = Menu_Fine_Partita(tavolo.console, Testo_Iniziale(*fine));
        schermo.letture();
        const char* attesa = scelta == Scelta::esci ? "2" : "1";
        if (schermo.risposta_menu() != attesa) {
            fuzz::Guasto(std::string("the menu ") +
                         (scelta == Scelta::esci ? "left the game" : "started a new game") +
                         " on the answer \"" + schermo.risposta_menu() + "\"");
        }
        return scelta;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione)
{
    if (dimensione < 2) {
        return 0;
    }
    const Modo modo = Modo_Da(dati[0]);
    const std::size_t numero_dadi = std::min<std::size_t>(dati[1], dimensione - 2);
    const std::uint8_t* byte_dadi = dati + 2;
    const char* tasti_dati = reinterpret_cast<const char*>(byte_dadi + numero_dadi);

    fuzz::Tasti tasti(tasti_dati, dimensione - 2 - numero_dadi);
    fuzz::Schermo_Controllato schermo(tasti, Controlli_Di(modo));
    tasti.osserva(schermo);

    // As the game's own console puts it together for the view at a terminal
    // that clears and echoes: the reshaping between the game and the screen;
    // the game's own output buffer keeping the record of what the screen
    // shows, which brings it back after the help (its bytes go nowhere, the
    // checks have them); the ENTERs echoed, which the record keeps and
    // which start a line in the compact form; no clear and no record in the
    // text form.
    using Forma = Aspetto::Forma;
    const bool compatto = modo.aspetto.forma == Forma::compatto;
    const bool registra = modo.aspetto.forma != Forma::testo;
    Uscita_Descrittore registro(Da_Nessuna_Parte());
    registro.registra(PULIZIA);
    Due_Uscite terminale(schermo, registro);
    std::streambuf& fondo =
        registra ? static_cast<std::streambuf&>(terminale) : static_cast<std::streambuf&>(schermo);
    const Regole_Filtro regole = Regole_Di(modo.aspetto);
    std::unique_ptr<Uscita_Filtrata> filtro;
    if (regole.togli_colori || regole.larghezza > 0) {
        filtro = std::make_unique<Uscita_Filtrata>(fondo, regole);
    }
    Uscita_Filtrata* const rimodellata = filtro.get();
    fuzz::Scritti_Del_Gioco scritti(
        schermo, rimodellata != nullptr ? static_cast<std::streambuf&>(*rimodellata) : fondo);
    schermo.domande_da(scritti);
    std::ostream uscita(&scritti);
    tasti.a_capo([&registro, &schermo, rimodellata, registra, compatto] {
        if (compatto) {
            rimodellata->inizio_riga();
            schermo.a_capo();
        }
        if (registra) {
            registro.invio_eco();
            schermo.eco();
        }
    });
    std::istream ingresso(&tasti);
    Console console{ingresso, uscita, [&schermo, &registro, rimodellata, compatto] {
                        if (rimodellata != nullptr) {
                            rimodellata->libera();
                        }
                        schermo.pulito();
                        registro.sputn(PULIZIA, static_cast<std::streamsize>(
                                                    std::char_traits<char>::length(PULIZIA)));
                        if (compatto) {
                            rimodellata->inizio_riga();
                        }
                    }};
    if (registra) {
        schermo.tieni_schermata();
        console.schermata = [&registro] { return registro.schermata(); };
        console.riscrivi = [&registro, &schermo, &uscita,
                            rimodellata](const std::string& schermata) {
            const std::string tutto = PULIZIA + schermata;
            registro.sputn(tutto.data(), static_cast<std::streamsize>(tutto.size()));
            schermo.ridisegnato(schermata, SCHERMATA_MASSIMA);
            if (rimodellata != nullptr) {
                rimodellata->ridipinta(schermata);
            }
            uscita.flush();
        };
    } else {
        console.pulisci = [] {};
    }
    fuzz::Scritti_Del_Gioco diretti(schermo, fondo);
    if (rimodellata != nullptr) {
        console.diretta = [rimodellata, &diretti]() -> std::streambuf* {
            rimodellata->libera();
            return &diretti;
        };
    }
    Generatore_Seminato generatore(numero_dadi);

    Dadi_Da_Byte sorgente(byte_dadi, numero_dadi);
    std::vector<int> dadi_del_turno;
    Dadi dadi{[] {},
              [&sorgente, &dadi_del_turno] {
                  dadi_del_turno.push_back(sorgente.lancia());
                  return dadi_del_turno.back();
              }};
    Tavolo tavolo{console, dadi, schermo, dadi_del_turno, modo, generatore};

    // The only ways out: "2" at the menu, or the keys ran out, after which
    // the colour reset and a line end are the last thing written.
    try {
        while (Una_Partita(tavolo) == Scelta::nuova_partita) {
        }
        return 0;
    } catch (const Fine_Input&) {
    }
    schermo.letture();
    if (tasti.letti() != tasti.totale()) {
        fuzz::Guasto("the game stopped for the end of the keys with keys still unread");
    }
    // As the program ends: what the reshaping holds goes out.
    if (modo.aspetto.forma == Forma::testo) {
        rimodellata->chiudi_riga();
    }
    uscita.flush();
    // Where the terminal echoed the last ENTER, a line end after it would
    // be a blank line, which the compact form drops.
    const char* const fine = modo.aspetto.colori ? "\033[1;m" : "";
    if (!schermo.termina_con((fine + std::string("\n")).c_str()) &&
        !(schermo.dopo_eco() && schermo.termina_con(fine))) {
        fuzz::Guasto("the end of the keys did not leave the colours reset and a line ended");
    }
    return 0;
}
