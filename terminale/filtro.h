// A stream buffer between the game and its terminal that reshapes what
// passes through: colour sequences dropped, long lines wrapped at the last
// blank, blank lines dropped. The game writes the same texts whatever the
// view; the compact and the plain views reshape them here. What the game
// writes collects before it is reshaped, and what is reshaped before it goes
// on, so that both are done a screen at a time and not a word at a time:
// nothing passes before a flush, `libera` or the end of a line left open.
#pragma once

#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "terminale/sfondo.h"

struct Regole_Filtro {
    // Every "\033[...m" dropped but reverse video on and off ("\033[7m",
    // "\033[27m"), which is no colour.
    bool togli_colori = false;
    int larghezza = 0;  // columns a line may take; 0 for no wrapping
    bool senza_righe_vuote = false;
    // Each of the game's colours swapped for the one of this palette.
    Tavolozza tavolozza = Tavolozza::scura;
};

class Uscita_Filtrata : public std::streambuf {
public:
    // `raccolta`: bytes the game's writes may collect to before they are
    // reshaped; with 0 each write is reshaped as it comes.
    Uscita_Filtrata(std::streambuf& destinazione, Regole_Filtro regole,
                    std::size_t raccolta = 4096);
    Uscita_Filtrata(const Uscita_Filtrata&) = delete;
    Uscita_Filtrata& operator=(const Uscita_Filtrata&) = delete;

    // The screen was cleared, or the player's ENTER was echoed: the next text
    // starts at the beginning of a line.
    void inizio_riga();
    // The screen was painted again past the reshaping, `schermata` last (its
    // bytes as the terminal got them): the cursor stands where its last line
    // ends, so that a line end after it is no blank line and a word after it
    // wraps where that line is full.
    void ridipinta(std::string_view schermata);
    // Ends a line left open (a prompt), so that the output ends with a line end.
    void chiudi_riga();
    // Writes out what is held back (a word, a kept sequence) and gives the
    // destination, for a text already in the reshaped form (no colour to
    // take out, no line to wrap, no blank line) that passes straight to it
    // and leaves the cursor at the start of a line.
    std::streambuf& libera();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* testo, std::streamsize quanti) override;
    int sync() override;

private:
    // Reshapes what has collected; `a_fine` when all of it is to show at
    // once, its last word included.
    void elabora(bool a_fine = false);
    // Sends on what is reshaped.
    void manda();
    void rimodella(const char* testo, std::size_t quanti, bool a_fine = false);
    void carattere(char c);
    void fine_sequenza();
    // A whole "\033[...X" at the start of `testo`, taken at once; its bytes,
    // or 0 when it does not end within `quanti`.
    std::size_t sequenza_intera(const char* testo, std::size_t quanti);
    void scrivi(const char* testo, std::size_t quanti);
    void scrivi_parola();
    // `parola`, of `colonne_parola` columns, after the blanks held back, on a
    // new line when it would pass the last column.
    void scrivi_parola(std::string_view parola, int colonne_parola);
    // The line at the start of `testo`, its line end included, when its
    // bytes alone fit in the columns left (no character takes more columns
    // than bytes) and its escapes are whole and all kept: written as it
    // stands but for the blanks at its end. A line that goes on past the
    // write, in ASCII, is written but for its last word. Its bytes, or 0.
    std::size_t riga_corta(const char* testo, std::size_t quanti, bool a_fine);
    // The bytes of the whole escape at `testo` that the reshaping keeps and
    // that ends where the steps byte by byte end it; 0 for any other.
    std::size_t fuga_tenuta(const char* testo, std::size_t quanti) const;
    // Whether the whole escape `sequenza` is a colour the reshaping takes out.
    bool tolta(std::string_view sequenza) const;
    // What the whole escape `sequenza` is swapped for; nullptr where it stays.
    const char* ritinta(std::string_view sequenza) const;
    // The columns the `quanti` bytes at `testo` take at most, escapes
    // counted a column a byte.
    std::size_t colonne_al_piu(const char* testo, std::size_t quanti);
    // The line at the start of `testo`, to its line end or to the end of
    // the write, reshaped in one pass and wrapped where its words pass the
    // last column, but for its last word when it goes on past the write. Its
    // bytes, or 0 when it holds a control byte, a broken or a cut character,
    // or a word that passes the last column where it cannot wrap.
    std::size_t riga_intera(const char* testo, std::size_t quanti);
    // Columns of the whole character of `lunghezza` bytes (2 to 4) at `testo`.
    int colonne_carattere(const char* testo, std::size_t lunghezza);
    // Whole runs of the text, past the byte-by-byte steps, where no line is
    // wrapped or the bytes are plain ASCII letters; how many bytes it took.
    std::size_t tratto(const char* testo, std::size_t quanti);

    std::streambuf& destinazione_;
    Regole_Filtro regole_;
    std::vector<char> entrata_;  // what the game wrote, not reshaped yet
    std::string pronto_;         // reshaped, not sent on yet
    bool fallita_ = false;       // a write to the destination failed
    int colonna_ = 0;            // columns written on the current line
    int spazi_ = 0;              // blanks held back before the next word
    std::string parola_;         // the word being written, held back
    int colonne_parola_ = 0;     // columns it takes
    // Bytes still to come of a character whose first bytes are in the word,
    // and where it starts there.
    std::size_t mancanti_ = 0;
    std::size_t inizio_carattere_ = 0;
    std::string sequenza_;  // an escape sequence not finished yet
    char ultimo_ = '\n';    // the last byte written to the destination
    // The characters last measured, by their bytes, and their columns: a
    // message holds few characters beyond ASCII, and they come again and
    // again (the pips of the dice, an accented letter).
    static constexpr std::size_t MISURATI = 8;
    std::uint32_t misurato_[MISURATI] = {};
    int colonne_misurato_[MISURATI] = {};
    std::size_t prossimo_misurato_ = 0;  // the one to give way next
};
