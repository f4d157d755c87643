// A stream buffer between the game and its terminal that reshapes what
// passes through: colour sequences dropped, long lines wrapped at the last
// blank, blank lines dropped. The game writes the same texts whatever the
// view; the compact and the plain views reshape them here.
#pragma once

#include <streambuf>
#include <string>
#include <string_view>

struct Regole_Filtro {
    // Every "\033[...m" dropped but reverse video on and off ("\033[7m",
    // "\033[27m"), which is no colour.
    bool togli_colori = false;
    int larghezza = 0;  // columns a line may take; 0 for no wrapping
    bool senza_righe_vuote = false;
};

class Uscita_Filtrata : public std::streambuf {
public:
    Uscita_Filtrata(std::streambuf& destinazione, Regole_Filtro regole);

    // The screen was cleared, or the player's ENTER was echoed: the next text
    // starts at the beginning of a line.
    void inizio_riga();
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
    // Whole runs of the text, past the byte-by-byte steps, where no line is
    // wrapped or the bytes are plain ASCII letters; how many bytes it took.
    std::size_t tratto(const char* testo, std::size_t quanti);

    std::streambuf& destinazione_;
    Regole_Filtro regole_;
    bool fallita_ = false;    // a write to the destination failed
    int colonna_ = 0;         // columns written on the current line
    int spazi_ = 0;           // blanks held back before the next word
    std::string parola_;      // the word being written, held back
    int colonne_parola_ = 0;  // columns it takes
    // Bytes still to come of a character whose first bytes are in the word,
    // and where it starts there.
    std::size_t mancanti_ = 0;
    std::size_t inizio_carattere_ = 0;
    std::string sequenza_;  // an escape sequence not finished yet
    char ultimo_ = '\n';    // the last byte written to the destination
};
