#include "terminale/filtro.h"

#include <cstddef>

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
    const bool a_capo = regole_.larghezza > 0 && colonna_ > 0 && colonne_parola_ > 0 &&
                        colonna_ + spazi_ + colonne_parola_ > regole_.larghezza;
    if (a_capo) {
        scrivi("\n", 1);
        colonna_ = 0;
        spazi_ = 0;
    }
    if (regole_.larghezza > 0 && colonna_ + spazi_ > regole_.larghezza) {
        spazi_ = regole_.larghezza - colonna_;  // trailing blanks never wrap
    }
    const std::string bianchi(static_cast<std::size_t>(spazi_), ' ');
    scrivi(bianchi.data(), bianchi.size());
    scrivi(parola_.data(), parola_.size());
    colonna_ += spazi_ + colonne_parola_;
    spazi_ = 0;
    parola_.clear();
    colonne_parola_ = 0;
}

void Uscita_Filtrata::carattere(char c)
{
    if (!sequenza_.empty()) {
        sequenza_ += c;
        const bool parametro = (c >= '0' && c <= '9') || c == ';';
        if (sequenza_.size() == 2 ? c == '[' : parametro) {
            return;  // still inside "\033[...": the letter decides
        }
        if (!(c == 'm' && sequenza_.size() > 2 && regole_.togli_colori)) {
            parola_ += sequenza_;  // takes no column
        }
        sequenza_.clear();
        return;
    }
    switch (c) {
    case '\033':
        sequenza_ = c;
        return;
    case '\n': {
        // Blanks at the end of a line are dropped; a colour may stand there.
        const bool vuota = colonna_ == 0 && colonne_parola_ == 0;
        if (colonne_parola_ == 0) {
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
    // Every UTF-8 character takes one column; its continuation bytes none.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        ++colonne_parola_;
    }
    if (regole_.larghezza == 0) {
        scrivi_parola();  // nothing to wrap: no need to hold it back
    }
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
    for (std::streamsize i = 0; i < quanti; ++i) {
        carattere(testo[i]);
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
