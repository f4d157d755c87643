#include "terminale/filtro.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "colonne.h"

namespace {

constexpr char BIANCHI[] = "                                                                ";
constexpr std::size_t QUANTI_BIANCHI = sizeof BIANCHI - 1;

// Reverse video, which a terminal without colour still shows.
bool Video_Inverso(std::string_view sequenza)
{
    return sequenza == "\033[7m" || sequenza == "\033[27m";
}

// Whether the `quanti` bytes at `testo` all continue a UTF-8 character.
bool Continuazioni(const char* testo, std::size_t quanti)
{
    for (std::size_t i = 0; i < quanti; ++i) {
        if ((static_cast<unsigned char>(testo[i]) & 0xC0) != 0x80) {
            return false;
        }
    }
    return true;
}

bool Parametro(char c)
{
    return (c >= '0' && c <= '9') || c == ';';
}

}  // namespace

Uscita_Filtrata::Uscita_Filtrata(std::streambuf& destinazione, Regole_Filtro regole)
    : destinazione_(destinazione), regole_(regole)
{
}

void Uscita_Filtrata::inizio_riga()
{
    scrivi_parola();  // what came before the clear or the ENTER stays before it
    colonna_ = 0;
    spazi_ = 0;
}

void Uscita_Filtrata::chiudi_riga()
{
    scrivi_parola();
    if (ultimo_ != '\n') {
        scrivi("\n", 1);
    }
}

std::streambuf& Uscita_Filtrata::libera()
{
    scrivi_parola();
    colonna_ = 0;
    spazi_ = 0;
    return destinazione_;
}

void Uscita_Filtrata::scrivi(const char* testo, std::size_t quanti)
{
    if (quanti == 0) {
        return;
    }
    const auto lunghezza = static_cast<std::streamsize>(quanti);
    if (destinazione_.sputn(testo, lunghezza) != lunghezza) {
        fallita_ = true;
    }
    ultimo_ = testo[quanti - 1];
}

// The held-back word goes out, on a line of its own when it would pass the
// last column; the blanks before it are dropped at such a break.
void Uscita_Filtrata::scrivi_parola()
{
    if (mancanti_ > 0) {
        // A character cut short in the word: one column, as the terminal shows it.
        ++colonne_parola_;
        mancanti_ = 0;
    }
    scrivi_parola(parola_, colonne_parola_);
    parola_.clear();
    colonne_parola_ = 0;
}

void Uscita_Filtrata::scrivi_parola(std::string_view parola, int colonne_parola)
{
    const bool a_capo = regole_.larghezza > 0 && colonna_ > 0 && colonne_parola > 0 &&
                        colonna_ + spazi_ + colonne_parola > regole_.larghezza;
    if (a_capo) {
        scrivi("\n", 1);
        colonna_ = 0;
        spazi_ = 0;
    }
    if (regole_.larghezza > 0 && colonna_ + spazi_ > regole_.larghezza) {
        spazi_ = regole_.larghezza - colonna_;  // trailing blanks never wrap
    }
    for (int resto = spazi_; resto > 0;) {
        const std::size_t pezzo = std::min(static_cast<std::size_t>(resto), QUANTI_BIANCHI);
        scrivi(BIANCHI, pezzo);
        resto -= static_cast<int>(pezzo);
    }
    scrivi(parola.data(), parola.size());
    colonna_ += spazi_ + colonne_parola;
    spazi_ = 0;
}

void Uscita_Filtrata::fine_sequenza()
{
    const bool colore = sequenza_.back() == 'm' && sequenza_.size() > 2;
    if (!(colore && regole_.togli_colori && !Video_Inverso(sequenza_))) {
        parola_ += sequenza_;  // takes no column
    }
    sequenza_.clear();
}

void Uscita_Filtrata::carattere(char c)
{
    if (!sequenza_.empty()) {
        sequenza_ += c;
        if (sequenza_.size() == 2 ? c == '[' : Parametro(c)) {
            return;  // still inside "\033[...": the letter decides
        }
        fine_sequenza();
        return;
    }
    switch (c) {
    case '\033':
        sequenza_ = c;
        return;
    case '\n': {
        // Blanks at the end of a line are dropped; a colour may stand there.
        const bool vuota = colonna_ == 0 && colonne_parola_ == 0 && mancanti_ == 0;
        if (colonne_parola_ == 0 && mancanti_ == 0) {
            spazi_ = 0;
        }
        scrivi_parola();
        spazi_ = 0;
        if (!(regole_.senza_righe_vuote && vuota)) {
            scrivi("\n", 1);
            colonna_ = 0;
        }
        return;
    }
    case ' ':
        if (regole_.larghezza == 0) {
            break;
        }
        if (!parola_.empty()) {
            scrivi_parola();
        }
        ++spazi_;
        return;
    default:
        break;
    }
    parola_ += c;
    const auto byte = static_cast<unsigned char>(c);
    if (mancanti_ > 0 && (byte & 0xC0) == 0x80) {
        // The character is whole once its last byte is in: then its columns.
        if (--mancanti_ == 0) {
            colonne_parola_ += Colonne(std::string_view(parola_).substr(inizio_carattere_));
        }
    } else {
        if (mancanti_ > 0) {
            ++colonne_parola_;  // a character cut short: one column
        }
        mancanti_ = 0;
        if (byte < 0x80) {
            ++colonne_parola_;
        } else if ((byte & 0xC0) != 0x80) {
            mancanti_ = Lunghezza_Carattere(byte) - 1;
            inizio_carattere_ = parola_.size() - 1;
            if (mancanti_ == 0) {
                ++colonne_parola_;  // no UTF-8: one column
            }
        }
    }
    if (regole_.larghezza == 0) {
        scrivi_parola();  // nothing to wrap: no need to hold it back
    }
}

std::size_t Uscita_Filtrata::sequenza_intera(const char* testo, std::size_t quanti)
{
    if (quanti < 3 || testo[1] != '[') {
        return 0;
    }
    std::size_t fine = 2;
    while (fine < quanti && Parametro(testo[fine])) {
        ++fine;
    }
    if (fine == quanti) {
        return 0;  // cut short: byte by byte
    }
    const std::string_view sequenza(testo, fine + 1);
    const bool colore = testo[fine] == 'm';
    if (!(colore && regole_.togli_colori && !Video_Inverso(sequenza))) {
        if (regole_.larghezza == 0 && parola_.empty()) {
            scrivi(sequenza.data(), sequenza.size());  // nothing held: straight on
        } else {
            parola_.append(sequenza);  // takes no column
        }
    }
    return sequenza.size();
}

std::size_t Uscita_Filtrata::tratto(const char* testo, std::size_t quanti)
{
    if (!sequenza_.empty() || mancanti_ > 0) {
        return 0;
    }
    if (testo[0] == '\033') {
        return sequenza_intera(testo, quanti);
    }
    if (regole_.larghezza == 0 && !regole_.senza_righe_vuote) {
        // Nothing but the colours to take out: all up to the next escape as it is.
        const void* fuga = std::memchr(testo, '\033', quanti);
        const std::size_t fino =
            fuga != nullptr ? static_cast<std::size_t>(static_cast<const char*>(fuga) - testo)
                            : quanti;
        if (fino > 0) {
            if (!parola_.empty()) {
                scrivi_parola();
            }
            scrivi(testo, fino);
        }
        return fino;
    }
    // Blanks and whole characters (ASCII's letters, digits and signs one
    // column each): a word that ends here is written from the text itself.
    std::size_t fino = 0;
    while (fino < quanti) {
        if (testo[fino] == ' ' && regole_.larghezza > 0) {
            if (!parola_.empty()) {
                scrivi_parola();
            }
            ++spazi_;
            ++fino;
            continue;
        }
        std::size_t fine = fino;
        int colonne = 0;
        while (fine < quanti) {
            const auto byte = static_cast<unsigned char>(testo[fine]);
            if (byte > ' ' && byte < 0x7F) {
                ++fine;
                ++colonne;
                continue;
            }
            // A whole character beyond ASCII goes on the word; one cut short
            // by the end of the write, or a stray byte, one at a time.
            const std::size_t lunghezza = byte >= 0x80 ? Lunghezza_Carattere(byte) : 0;
            if (lunghezza < 2 || fine + lunghezza > quanti ||
                !Continuazioni(testo + fine + 1, lunghezza - 1)) {
                break;
            }
            colonne += Colonne(std::string_view(testo + fine, lunghezza));
            fine += lunghezza;
        }
        if (fine == fino) {
            break;  // a line end, an escape, a character beyond ASCII: one at a time
        }
        const bool intera = fine < quanti && (testo[fine] == ' ' || testo[fine] == '\n');
        if (parola_.empty() && intera) {
            scrivi_parola(std::string_view(testo + fino, fine - fino), colonne);
        } else {
            parola_.append(testo + fino, fine - fino);
            colonne_parola_ += colonne;
            if (regole_.larghezza == 0) {
                scrivi_parola();
            }
        }
        fino = fine;
    }
    return fino;
}

Uscita_Filtrata::int_type Uscita_Filtrata::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    carattere(traits_type::to_char_type(c));
    return fallita_ ? traits_type::eof() : c;
}

std::streamsize Uscita_Filtrata::xsputn(const char* testo, std::streamsize quanti)
{
    const auto tutti = static_cast<std::size_t>(quanti);
    std::size_t i = 0;
    while (i < tutti) {
        const std::size_t presi = tratto(testo + i, tutti - i);
        if (presi > 0) {
            i += presi;
        } else {
            carattere(testo[i++]);
        }
    }
    return fallita_ ? 0 : quanti;
}

int Uscita_Filtrata::sync()
{
    // Before a read or a clear everything written shows, the prompt's last
    // blank included.
    scrivi_parola();
    if (destinazione_.pubsync() != 0) {
        fallita_ = true;
    }
    return fallita_ ? -1 : 0;
}
