#include "terminale/filtro.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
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

// Whether the `quanti` bytes at `testo` are all ASCII: eight at a time.
bool Solo_Ascii(const char* testo, std::size_t quanti)
{
    std::uint64_t alti = 0;
    std::size_t i = 0;
    for (; i + 8 <= quanti; i += 8) {
        std::uint64_t otto = 0;
        std::memcpy(&otto, testo + i, 8);
        alti |= otto;
    }
    for (; i < quanti; ++i) {
        alti |= static_cast<unsigned char>(testo[i]);
    }
    return (alti & 0x8080808080808080ULL) == 0;
}

// An ASCII letter, digit or sign: one column, and no blank.
bool Stampabile(char c)
{
    return c > ' ' && c < 0x7F;
}

bool Parametro(char c)
{
    return (c >= '0' && c <= '9') || c == ';';
}

// Bytes of the whole "\033[" sequence at `testo`, as the steps byte by byte
// end it (digits and ';', then any one byte); 0 for no such sequence, or one
// cut short by the end of the `quanti` bytes.
std::size_t Lunghezza_Sequenza(const char* testo, std::size_t quanti)
{
    if (quanti < 3 || testo[1] != '[') {
        return 0;
    }
    std::size_t fine = 2;
    while (fine < quanti && Parametro(testo[fine])) {
        ++fine;
    }
    return fine == quanti ? 0 : fine + 1;
}

}  // namespace

// The bytes of the whole escape at `testo` that the reshaping keeps and that
// ends where the steps byte by byte end it ("\033[", digits and ';', a final
// letter or sign); 0 for any other.
std::size_t Uscita_Filtrata::fuga_tenuta(const char* testo, std::size_t quanti) const
{
    const std::size_t lunghezza = Lunghezza_Sequenza(testo, quanti);
    if (lunghezza == 0 || testo[lunghezza - 1] < 0x40 || testo[lunghezza - 1] > 0x7E ||
        tolta(std::string_view(testo, lunghezza)) ||
        ritinta(std::string_view(testo, lunghezza)) != nullptr) {
        return 0;
    }
    return lunghezza;
}

const char* Uscita_Filtrata::ritinta(std::string_view sequenza) const
{
    return regole_.tavolozza == Tavolozza::scura || regole_.togli_colori
               ? nullptr
               : Tinta_Chiara(sequenza, regole_.tavolozza);
}

bool Uscita_Filtrata::tolta(std::string_view sequenza) const
{
    return regole_.togli_colori && sequenza.size() > 2 && sequenza.back() == 'm' &&
           !Video_Inverso(sequenza);
}

std::size_t Uscita_Filtrata::colonne_al_piu(const char* testo, std::size_t quanti)
{
    std::size_t colonne = 0;
    for (std::size_t i = 0; i < quanti;) {
        if (i + 8 <= quanti && Solo_Ascii(testo + i, 8)) {
            colonne += 8;  // eight ASCII bytes at once: a column each
            i += 8;
            continue;
        }
        const auto byte = static_cast<unsigned char>(testo[i]);
        const std::size_t lunghezza = byte >= 0x80 ? Lunghezza_Carattere(byte) : 1;
        if (lunghezza == 1 || i + lunghezza > quanti ||
            !Continuazioni(testo + i + 1, lunghezza - 1)) {
            ++colonne;  // ASCII, or a byte of no whole character: one column at most
            ++i;
            continue;
        }
        colonne += static_cast<std::size_t>(colonne_carattere(testo + i, lunghezza));
        i += lunghezza;
    }
    return colonne;
}

// Sends on what is reshaped, once this much has collected.
constexpr std::size_t PRONTO_MASSIMO = 8192;

Uscita_Filtrata::Uscita_Filtrata(std::streambuf& destinazione, Regole_Filtro regole,
                                 std::size_t raccolta)
    : destinazione_(destinazione), regole_(regole), entrata_(raccolta)
{
    setp(entrata_.data(), entrata_.data() + entrata_.size());
    pronto_.reserve(PRONTO_MASSIMO + raccolta);
}

void Uscita_Filtrata::elabora(bool a_fine)
{
    const auto quanti = static_cast<std::size_t>(pptr() - pbase());
    if (quanti > 0) {
        setp(entrata_.data(), entrata_.data() + entrata_.size());
        rimodella(entrata_.data(), quanti, a_fine);
    }
}

void Uscita_Filtrata::manda()
{
    if (pronto_.empty()) {
        return;
    }
    const auto lunghezza = static_cast<std::streamsize>(pronto_.size());
    if (destinazione_.sputn(pronto_.data(), lunghezza) != lunghezza) {
        fallita_ = true;
    }
    pronto_.clear();
}

void Uscita_Filtrata::inizio_riga()
{
    elabora(true);
    scrivi_parola();  // what came before the clear or the ENTER stays before it
    colonna_ = 0;
    spazi_ = 0;
}

void Uscita_Filtrata::ridipinta(std::string_view schermata)
{
    elabora(true);
    scrivi_parola();
    const std::size_t a_capo = schermata.rfind('\n');
    const std::string_view riga =
        a_capo == std::string_view::npos ? schermata : schermata.substr(a_capo + 1);
    // The line's columns, its escapes left out.
    std::string visibile;
    for (std::size_t i = 0; i < riga.size(); ++i) {
        if (riga[i] != '\033') {
            visibile += riga[i];
            continue;
        }
        if (i + 1 < riga.size() && riga[i + 1] == '[') {
            for (i += 2; i < riga.size() && (riga[i] < 0x40 || riga[i] > 0x7E); ++i) {
            }
        } else {
            ++i;
        }
    }
    colonna_ = Colonne(visibile);
    spazi_ = 0;
    if (!schermata.empty()) {
        ultimo_ = schermata.back();
    }
}

void Uscita_Filtrata::chiudi_riga()
{
    elabora(true);
    scrivi_parola();
    if (ultimo_ != '\n') {
        scrivi("\n", 1);
    }
    manda();
}

std::streambuf& Uscita_Filtrata::libera()
{
    elabora(true);
    scrivi_parola();
    manda();
    colonna_ = 0;
    spazi_ = 0;
    return destinazione_;
}

void Uscita_Filtrata::scrivi(const char* testo, std::size_t quanti)
{
    if (quanti == 0) {
        return;
    }
    pronto_.append(testo, quanti);
    ultimo_ = testo[quanti - 1];
}

// The held-back word goes out, on a line of its own when it would pass the
// last column; the blanks before it are dropped at such a break.
void Uscita_Filtrata::scrivi_parola()
{
    if (parola_.empty() && spazi_ == 0 && mancanti_ == 0 &&
        (regole_.larghezza == 0 || colonna_ <= regole_.larghezza)) {
        return;  // nothing held back: nothing to write, no column to move
    }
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
    if (const char* chiara = ritinta(sequenza_)) {
        parola_ += chiara;
    } else if (!tolta(sequenza_)) {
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
    const std::size_t lunghezza = Lunghezza_Sequenza(testo, quanti);
    if (lunghezza == 0) {
        return 0;  // cut short, or no such sequence: byte by byte
    }
    std::string_view sequenza(testo, lunghezza);
    if (const char* chiara = ritinta(sequenza)) {
        sequenza = chiara;
    }
    if (!tolta(sequenza)) {
        if (regole_.larghezza == 0 && parola_.empty()) {
            scrivi(sequenza.data(), sequenza.size());  // nothing held: straight on
        } else {
            parola_.append(sequenza);  // takes no column
        }
    }
    return lunghezza;
}

int Uscita_Filtrata::colonne_carattere(const char* testo, std::size_t lunghezza)
{
    // A character of two bytes or more is never all zeros: 0 marks a free place.
    std::uint32_t codice = 0;
    for (std::size_t b = 0; b < lunghezza; ++b) {
        codice |= std::uint32_t{static_cast<unsigned char>(testo[b])} << (8 * b);
    }
    for (std::size_t k = 0; k < MISURATI; ++k) {
        if (misurato_[k] == codice) {
            return colonne_misurato_[k];
        }
    }
    const std::size_t k = prossimo_misurato_;
    prossimo_misurato_ = (k + 1) % MISURATI;
    misurato_[k] = codice;
    colonne_misurato_[k] = Colonne(std::string_view(testo, lunghezza));
    return colonne_misurato_[k];
}

std::size_t Uscita_Filtrata::riga_corta(const char* testo, std::size_t quanti, bool a_fine)
{
    const void* a_capo = std::memchr(testo, '\n', quanti);
    const std::size_t lunga =
        a_capo != nullptr ? static_cast<std::size_t>(static_cast<const char*>(a_capo) - testo)
                          : quanti;
    if (colonna_ < 0 || colonna_ > regole_.larghezza) {
        return 0;
    }
    // Its escapes must be whole and all kept; any other byte, a control
    // byte too, goes on as it stands either way.
    std::size_t byte_fughe = 0;
    std::size_t dopo = 0;  // where the last escape ends
    for (const char* fuga = static_cast<const char*>(std::memchr(testo, '\033', lunga));
         fuga != nullptr;) {
        const std::size_t sequenza =
            fuga_tenuta(fuga, lunga - static_cast<std::size_t>(fuga - testo));
        if (sequenza == 0) {
            return 0;
        }
        byte_fughe += sequenza;
        dopo = static_cast<std::size_t>(fuga - testo) + sequenza;
        fuga = static_cast<const char*>(std::memchr(testo + dopo, '\033', lunga - dopo));
    }
    // No character takes more columns than it has bytes, and an escape
    // takes none: the line cannot wrap. Past that, its characters measured
    // one by one (the faces of the dice take three bytes for a column).
    const auto resto = static_cast<std::size_t>(regole_.larghezza - colonna_);
    if (lunga - byte_fughe > resto &&
        (Solo_Ascii(testo, lunga) || colonne_al_piu(testo, lunga) - byte_fughe > resto)) {
        return 0;  // in ASCII a byte is a column
    }
    // A whole line that ends in a letter, digit or sign of its own, not an
    // escape's: no blank to drop at its end, and it is not blank. Most lines
    // of the game are such.
    if (a_capo != nullptr && lunga > dopo && Stampabile(testo[lunga - 1])) {
        pronto_.append(testo, lunga + 1);
        colonna_ = 0;
        ultimo_ = '\n';
        return lunga + 1;
    }
    if (a_capo == nullptr && a_fine) {
        // A line left open with nothing to follow before the screen shows (a
        // prompt): all of it goes, its last word and blanks too, as they
        // would a moment later. In ASCII, so that the bytes count its columns.
        if (lunga == 0 || !Solo_Ascii(testo, lunga)) {
            return 0;
        }
        pronto_.append(testo, lunga);
        colonna_ += static_cast<int>(lunga - byte_fughe);
        ultimo_ = testo[lunga - 1];
        return lunga;
    }
    // The line's last word, after its last blank (an escape has none).
    std::size_t parola = lunga;
    while (parola > 0 && testo[parola - 1] != ' ') {
        --parola;
    }
    std::size_t prima = 0;  // the blanks before it
    while (parola - prima > 0 && testo[parola - prima - 1] == ' ') {
        ++prima;
    }
    std::size_t fughe_parola = 0;
    bool colonna_ascii = false;  // an ASCII byte of the last word, not an escape's
    for (std::size_t j = parola; j < lunga; ++j) {
        if (testo[j] == '\033') {
            // Whole and kept, as every escape of the line.
            const std::size_t sequenza = fuga_tenuta(testo + j, lunga - j);
            fughe_parola += sequenza;
            j += sequenza - 1;
        } else if (static_cast<unsigned char>(testo[j]) < 0x80) {
            colonna_ascii = true;
        }
    }
    // Where a character beyond ASCII may take no column (a combining mark),
    // its bytes do not tell whether the line ends in a word or is blank:
    // only a last word with an ASCII character in it does.
    if ((a_capo == nullptr || !colonna_ascii) && !Solo_Ascii(testo, lunga)) {
        return 0;
    }
    const std::size_t inizio = pronto_.size();
    if (a_capo == nullptr) {
        // The line goes on past this write: its last word, and the blanks
        // before it, wait for what follows. In ASCII, so that the bytes
        // count the columns the line takes so far.
        const std::size_t scritti = parola - prima;
        pronto_.append(testo, scritti);
        colonna_ += static_cast<int>(scritti - (byte_fughe - fughe_parola));
        spazi_ = static_cast<int>(prima);
        parola_.assign(testo + parola, lunga - parola);
        colonne_parola_ = static_cast<int>(lunga - parola - fughe_parola);
    } else {
        // When the last word takes no column, the blanks before it are the
        // line's end and go.
        const bool senza_colonne = fughe_parola == lunga - parola;
        const std::size_t tolti = senza_colonne ? prima : 0;
        if (tolti == 0) {
            pronto_.append(testo, lunga + 1);  // its line end too, taken back if it goes
        } else {
            pronto_.append(testo, parola - tolti).append(testo + parola, lunga - parola) += '\n';
        }
        // Nothing but escapes and the dropped blanks: a blank line.
        const std::size_t davanti = parola - prima;  // before those blanks
        std::size_t fughe_davanti = 0;
        while (fughe_davanti < davanti && testo[fughe_davanti] == '\033') {
            const std::size_t sequenza =
                fuga_tenuta(testo + fughe_davanti, davanti - fughe_davanti);
            if (sequenza == 0) {
                break;
            }
            fughe_davanti += sequenza;
        }
        const bool vuota = colonna_ == 0 && senza_colonne && fughe_davanti == davanti;
        if (regole_.senza_righe_vuote && vuota) {
            pronto_.pop_back();
        } else {
            colonna_ = 0;
        }
    }
    if (pronto_.size() > inizio) {
        ultimo_ = pronto_.back();
    }
    return a_capo != nullptr ? lunga + 1 : lunga;
}

std::size_t Uscita_Filtrata::riga_intera(const char* testo, std::size_t quanti)
{
    // The same steps as byte by byte, with nothing held back but the last
    // word of a line left open: a line that fits has no break to wait for.
    // The text goes on as it stands, but for the colours taken out and the
    // blanks at the line's end.
    int colonna = colonna_;
    int spazi = 0;
    bool aperta = false;  // a word has begun
    int colonne_parola = 0;
    std::size_t bianchi = 0;        // where the last blanks start, in pronto_
    std::size_t inizio_parola = 0;  // and where the word after them starts
    std::size_t da = 0;             // bytes from here on go on as they stand
    const std::size_t inizio = pronto_.size();
    const auto rinuncia = [this, inizio] {
        pronto_.resize(inizio);
        return std::size_t{0};
    };
    std::size_t i = 0;
    const auto apri = [&] {
        if (!aperta) {
            aperta = true;
            inizio_parola = pronto_.size() + (i - da);
        }
    };
    // The word that ends here passes the last column: it goes on a line of
    // its own, a line end in place of the blanks before it. False where the
    // steps byte by byte would do otherwise: a word at the start of a line
    // stays there, and a word of no column has its blanks cut at the last.
    const auto a_capo = [&] {
        if (colonna == 0 || colonne_parola == 0) {
            return false;
        }
        pronto_.append(testo + da, i - da);
        da = i;
        pronto_.replace(inizio_parola - static_cast<std::size_t>(spazi),
                        static_cast<std::size_t>(spazi), 1, '\n');
        colonna = 0;
        spazi = 0;
        return true;
    };
    while (i < quanti) {
        const auto byte = static_cast<unsigned char>(testo[i]);
        if (byte > ' ' && byte < 0x7F) {
            // ASCII's letters, digits and signs: one column each.
            apri();
            const std::size_t lettere = i;
            do {
                ++i;
            } while (i < quanti && Stampabile(testo[i]));
            colonne_parola += static_cast<int>(i - lettere);
            continue;
        }
        if (byte == ' ') {
            if (aperta || spazi == 0) {
                if (colonna + spazi + colonne_parola > regole_.larghezza && !a_capo()) {
                    return rinuncia();
                }
                colonna += spazi + colonne_parola;
                spazi = 0;
                colonne_parola = 0;
                aperta = false;
                bianchi = pronto_.size() + (i - da);
            }
            ++spazi;
            ++i;
            continue;
        }
        if (byte == '\n') {
            pronto_.append(testo + da, i - da);
            da = i;
            if (colonne_parola == 0 && spazi > 0) {
                // Blanks at the end of a line are dropped; a colour may stand there.
                pronto_.erase(bianchi, static_cast<std::size_t>(spazi));
                spazi = 0;
            }
            if (colonna + spazi + colonne_parola > regole_.larghezza && !a_capo()) {
                return rinuncia();
            }
            const bool vuota = colonna == 0 && colonne_parola == 0;
            if (!(regole_.senza_righe_vuote && vuota)) {
                pronto_ += '\n';
            }
            if (pronto_.size() > inizio) {
                ultimo_ = pronto_.back();
            }
            colonna_ = 0;
            spazi_ = 0;
            return i + 1;
        }
        if (byte == '\033') {
            const std::size_t lunghezza = Lunghezza_Sequenza(testo + i, quanti - i);
            if (lunghezza == 0) {
                return rinuncia();
            }
            const std::string_view sequenza(testo + i, lunghezza);
            if (tolta(sequenza)) {
                pronto_.append(testo + da, i - da);  // a colour taken out
                da = i + lunghezza;
            } else if (const char* chiara = ritinta(sequenza)) {
                apri();  // takes no column
                pronto_.append(testo + da, i - da).append(chiara);
                da = i + lunghezza;
            } else {
                apri();  // takes no column
            }
            i += lunghezza;
            continue;
        }
        const std::size_t lunghezza = byte >= 0x80 ? Lunghezza_Carattere(byte) : 0;
        if (lunghezza < 2 || i + lunghezza > quanti ||
            !Continuazioni(testo + i + 1, lunghezza - 1)) {
            return rinuncia();  // a control byte, a broken or a cut character
        }
        apri();
        colonne_parola += colonne_carattere(testo + i, lunghezza);
        i += lunghezza;
    }
    // The line goes on past this write: its last word, and the blanks
    // before it, wait for what follows, as byte by byte.
    pronto_.append(testo + da, quanti - da);
    if (aperta) {
        parola_.assign(pronto_, inizio_parola, std::string::npos);
        colonne_parola_ = colonne_parola;
    }
    pronto_.resize((aperta ? inizio_parola : pronto_.size()) - static_cast<std::size_t>(spazi));
    if (pronto_.size() > inizio) {
        ultimo_ = pronto_.back();
    }
    colonna_ = colonna;
    spazi_ = spazi;
    return quanti;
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
            colonne += colonne_carattere(testo + fine, lunghezza);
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
    elabora();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        const char carattere = traits_type::to_char_type(c);
        if (pptr() != epptr()) {
            *pptr() = carattere;
            pbump(1);
        } else {
            rimodella(&carattere, 1);
        }
    }
    return fallita_ ? traits_type::eof() : traits_type::not_eof(c);
}

std::streamsize Uscita_Filtrata::xsputn(const char* testo, std::streamsize quanti)
{
    const auto tutti = static_cast<std::size_t>(quanti);
    if (tutti == 0) {
        return 0;
    }
    if (tutti <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), testo, tutti);
        pbump(static_cast<int>(quanti));
    } else {
        elabora();
        rimodella(testo, tutti);
    }
    return fallita_ ? 0 : quanti;
}

void Uscita_Filtrata::rimodella(const char* testo, std::size_t quanti, bool a_fine)
{
    // A line that needs no wrapping goes in one pass; one that does, or that
    // goes on past this write, word by word to its end.
    bool a_inizio_riga = regole_.larghezza > 0;
    std::size_t i = 0;
    while (i < quanti) {
        const bool pulito = spazi_ == 0 && parola_.empty() && sequenza_.empty() && mancanti_ == 0;
        if (pulito && testo[i] == '\n' && colonna_ == 0 && regole_.senza_righe_vuote) {
            ++i;  // a blank line, dropped
            a_inizio_riga = regole_.larghezza > 0;
            continue;
        }
        if (a_inizio_riga && pulito) {
            std::size_t riga = riga_corta(testo + i, quanti - i, a_fine);
            if (riga == 0) {
                riga = riga_intera(testo + i, quanti - i);
            }
            if (riga > 0) {
                i += riga;
                continue;
            }
        }
        const std::size_t presi = tratto(testo + i, quanti - i);
        if (presi > 0) {
            i += presi;
        } else {
            carattere(testo[i++]);
        }
        a_inizio_riga = regole_.larghezza > 0 && testo[i - 1] == '\n';
    }
    if (pronto_.size() >= PRONTO_MASSIMO) {
        manda();
    }
}

int Uscita_Filtrata::sync()
{
    // Before a read or a clear everything written shows, the prompt's last
    // blank included.
    elabora(true);
    scrivi_parola();
    manda();
    if (destinazione_.pubsync() != 0) {
        fallita_ = true;
    }
    return fallita_ ? -1 : 0;
}
