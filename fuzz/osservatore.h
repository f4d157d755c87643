// What a fuzzed game writes and reads, checked as it streams through and
// never kept whole (a game writes megabytes). In every view: everything
// written flushed before the game waits for a key, every ENTER wait taking
// exactly one line and every answer exactly one word, and no colour on a
// screen without colour. As the view asks (Controlli): on the full board
// every line at most 104 columns and no square drawn with more than five
// pawns, where two lines are longer by the rules' own words and a player's
// name, up to 64 characters, is the player's, the only allowances
// (osservatore.cpp); on the compact screens every line at most 80 columns,
// and in fast turns every screen at most 24 rows up to its wait. Where the
// screen is kept for painting it again, the screen painted back after the
// help is the one the player was at.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <streambuf>
#include <string>
#include <utility>

#include "giocatore.h"
#include "supporto/schermo_scartato.h"

namespace fuzz {

// Says which check failed, on standard error, and stops the run there.
[[noreturn]] void Guasto(const std::string& quale);

class Schermo_Controllato;

// The keys the players type: the fuzzer's bytes, given one at a time as they
// are typed, so that the game waits for each; and how many of them the game
// has read so far.
class Tasti : public std::streambuf {
public:
    Tasti(const char* tasti, std::size_t quanti);

    // The screen that must have sent all it was given whenever the game
    // waits for a key.
    void osserva(const Schermo_Controllato& schermo) { schermo_ = &schermo; }
    // Told of every ENTER as the game gets it, which a terminal has echoed.
    void a_capo(std::function<void()> eco) { eco_ = std::move(eco); }

    std::size_t letti() const { return static_cast<std::size_t>(gptr() - eback()); }
    std::size_t totale() const { return totale_; }
    // The byte at `posizione`, which must be below totale().
    char byte(std::size_t posizione) const { return eback()[posizione]; }

protected:
    int_type underflow() override;

private:
    std::size_t totale_;
    const Schermo_Controllato* schermo_ = nullptr;
    std::function<void()> eco_;
};

// What the game is asking when it reads: a word, as the answer to one of its
// questions, or else a press of ENTER.
enum class Domanda { invio, numero_giocatori, nome, menu };

// The checks that hold for what a view draws, beyond those of every view.
struct Controlli {
    bool tavola = false;  // the full board: 104 columns, five pawns a square
    int larghezza = 0;    // columns every line may take as shown; 0 for no limit
    bool colori = true;   // colour sequences may reach the screen
};

class Schermo_Controllato : public finto::Schermo_Scartato {
public:
    Schermo_Controllato(const Tasti& tasti, Controlli controlli);

    // Where the questions are read from: what the game wrote before it was
    // reshaped for the view, when it is (a prompt's last blank may wait in
    // the reshaping for the next word).
    void domande_da(const finto::Schermo_Scartato& scritti) { domande_ = &scritti; }
    // The game wrote, to a reshaping that may hold it or straight past it: the reads before
    // are done, and the screen is not up to date until the next flush.
    void scritto();
    // From now on keeps what the screen shows since its last clear, as a
    // terminal's would be kept for painting it again.
    void tieni_schermata() { tieni_ = true; }
    // The screen was cleared and painted again with `schermata`, lines that
    // were all checked when they were first written: with the screen kept,
    // it must be the one the clear before took away, but for the ENTER
    // echoed last, which the game takes off. A record kept of at most
    // `massimo` bytes may have lost the start of a larger screen.
    void ridisegnato(const std::string& schermata, std::size_t massimo);
    // The terminal echoed an ENTER on the screen kept.
    void eco()
    {
        if (tieni_) {
            schermata_ += '\n';
        }
    }
    // The terminal echoed an ENTER: the cursor is at the start of a line.
    void a_capo()
    {
        Fine_Riga();
        ++righe_;
        eco_ = true;
    }
    // Whether an echoed ENTER came after the last byte written that shows.
    bool dopo_eco() const { return eco_; }
    // Everything written has reached the screen.
    void scaricato_tutto() { dopo_scarico_ = true; }

    // The console's clear: what follows starts a line at the top of an empty screen.
    void pulito();
    // The names of the players in the game now. A name is the player's own
    // text, shown as typed: its columns are not the game's, and its dots are
    // no pawns.
    void nomi(const giocatore* giocatori, int numero_giocatori);
    // Checks what the game read since it last wrote, against what the screen
    // asks; to be called once it has stopped, before looking at the answers
    // it read.
    void letture();
    // Whether all that was written has been flushed.
    bool scaricato() const { return dopo_scarico_; }
    // The game waits for a key: the screen must show all it was given.
    void attesa() const;
    // Rows a screen may take from its clear to a wait, 0 for no limit.
    void righe_massime(int righe) { righe_massime_ = righe; }

    // Forgets the answers of the last set-up.
    void nuova_impostazione();
    // The words the game last read for each question: the number of players,
    // the name of player k (1 to 6), the menu answer. As the game keeps them:
    // at most PAROLA_MASSIMA bytes.
    const std::string& numero_giocatori() const { return numero_giocatori_; }
    const std::string& nome(int k) const { return nomi_letti_[k - 1]; }
    int nomi_chiesti() const { return nomi_chiesti_; }
    const std::string& risposta_menu() const { return risposta_menu_; }

protected:
    std::streamsize xsputn(const char* testo, std::streamsize n) override;
    int sync() override;

private:
    void Scritto(const char* testo, std::size_t n);
    void Fine_Riga();
    void Troppo_Larga();
    void Controlla_Lettura(std::size_t da, std::size_t a);
    Domanda Domanda_In_Corso(int& k) const;
    std::string Inizio_Riga() const { return std::string(inizio_riga_.data(), lunghezza_inizio_); }

    // Enough of a line's start to tell it from the two long ones.
    static constexpr std::size_t INIZIO_RIGA = 128;

    const Tasti& tasti_;
    Controlli controlli_;
    const finto::Schermo_Scartato* domande_ = this;

    // The reads: the keys read at the last write, whether all written since
    // has been flushed (only then may the game wait for a key), and what the
    // screen asked when they were read.
    std::size_t letti_ = 0;
    bool dopo_scarico_ = true;
    bool eco_ = false;
    int righe_ = 0;  // line ends since the last clear, ENTERs echoed included
    int righe_massime_ = 0;
    // The screen kept since its last clear, and the one before it.
    bool tieni_ = false;
    std::string schermata_;
    std::string precedente_;
    Domanda domanda_ = Domanda::invio;
    int giocatore_chiesto_ = 0;
    std::string numero_giocatori_;
    std::string nomi_letti_[MAX_GIOCATORI];
    int nomi_chiesti_ = 0;
    std::string risposta_menu_;

    // The names of the players in the game now.
    std::string nomi_[MAX_GIOCATORI];
    int numero_nomi_ = 0;

    // The line being written: its columns, its limit, how it starts (only its
    // visible bytes), and the dots in the square the cursor is in.
    int colonne_ = 0;
    int limite_ = 0;
    std::array<char, INIZIO_RIGA> inizio_riga_{};
    std::size_t lunghezza_inizio_ = 0;
    bool in_sequenza_ = false;  // inside an escape sequence, which takes no column
    std::string sequenza_;      // its bytes after the escape, up to a few
    // With a limit for every line: its visible bytes, up to a bound far
    // past any line that fits, measured as the game measures them.
    std::string riga_;
    int byte_pallino_ = 0;  // bytes of a "●" matched so far
    int pallini_ = 0;
};

// What the game writes, before any reshaping for the view or straight past
// it: passed on to `destinazione` as it comes, its last bytes kept for the
// questions.
class Scritti_Del_Gioco : public finto::Schermo_Scartato {
public:
    Scritti_Del_Gioco(Schermo_Controllato& schermo, std::streambuf& destinazione)
        : schermo_(schermo), destinazione_(destinazione)
    {
    }

protected:
    std::streamsize xsputn(const char* testo, std::streamsize n) override;
    int sync() override;

private:
    Schermo_Controllato& schermo_;
    std::streambuf& destinazione_;
};

}  // namespace fuzz
