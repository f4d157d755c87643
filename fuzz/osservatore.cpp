#include "osservatore.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "colonne.h"
#include "terminale/console.h"

namespace fuzz {

namespace {

// The board's width, and that of every line the game writes but two.
constexpr int LARGHEZZA = 104;

// The two lines wider than the board, both in the words of the rules: the
// square a pawn goes to when the one it was sent back to, or the one it
// bounced back to, is full. Each is as wide as its text, the square's number
// (two digits at most) and the full stop.
const char* const RIGHE_LUNGHE[] = {
    "Non è possibile posizionare una terza pedina sulla stessa casella, pertanto verrà "
    "spostata alla casella ",
    "   Non è possibile posizionare una terza pedina sulla stessa casella, pertanto verrà "
    "spostata alla casella ",
};
constexpr int CIFRE_E_PUNTO = 3;

constexpr int MAX_PEDINE_DISEGNATE = 5;

const char* const DOMANDA_NUMERO = "Quanti giocatori vogliono giocare? (MIN: 2, MAX: 6): ";
const char* const DOMANDA_MENU = "Inserire una risposta: ";

// The name prompt of player k, ending in the colour the name is typed in.
const std::string& Domanda_Nome(int k)
{
    static const auto domande = [] {
        std::array<std::string, MAX_GIOCATORI> testi;
        for (int i = 0; i < MAX_GIOCATORI; ++i) {
            testi[static_cast<std::size_t>(i)] = "Inserisci nome giocatore " +
                                                 std::to_string(i + 1) + ": " +
                                                 TABELLA_COLORI[i].sequenza;
        }
        return testi;
    }();
    return domande[static_cast<std::size_t>(k - 1)];
}

// Columns of a text without escape sequences: one for every UTF-8 character.
int Colonne_Righe_Lunghe(const char* testo)
{
    int colonne = 0;
    for (; *testo != '\0'; ++testo) {
        colonne += (static_cast<unsigned char>(*testo) & 0xC0) != 0x80 ? 1 : 0;
    }
    return colonne;
}

// The blanks that separate the words of an answer.
bool Spazio(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void Guasto(const std::string& quale)
{
    std::fprintf(stderr, "maronda_fuzz: %s\n", quale.c_str());
    std::abort();
}

Tasti::Tasti(const char* tasti, std::size_t quanti) : totale_(quanti)
{
    // Only ever read: a get area needs a pointer to non-const.
    char* inizio = const_cast<char*>(tasti);
    setg(inizio, inizio, inizio);
}

Tasti::int_type Tasti::underflow()
{
    // Here a terminal would keep the game waiting, the end of input included.
    if (schermo_ != nullptr) {
        schermo_->attesa();
    }
    if (letti() == totale_) {
        return traits_type::eof();
    }
    setg(eback(), gptr(), gptr() + 1);
    if (*gptr() == '\n' && eco_) {
        eco_();
    }
    return traits_type::to_int_type(*gptr());
}

// Bytes of the screen kept: more than any record of it the game keeps.
constexpr std::size_t SCHERMATA_TENUTA = std::size_t{256} * 1024;

// Bytes of a line kept for its measure: far past the widest line that fits.
constexpr std::size_t RIGA_MISURATA = 4096;

Schermo_Controllato::Schermo_Controllato(const Tasti& tasti, Controlli controlli)
    : tasti_(tasti), controlli_(controlli)
{
    Fine_Riga();
}

void Schermo_Controllato::scritto()
{
    letture();
    dopo_scarico_ = false;
}

void Schermo_Controllato::pulito()
{
    letture();
    dopo_scarico_ = false;
    Fine_Riga();
    righe_ = 0;
    if (tieni_) {
        precedente_.swap(schermata_);
        schermata_.clear();
    }
}

void Schermo_Controllato::ridisegnato(const std::string& schermata, std::size_t massimo)
{
    // The screen the help's clear took away.
    const std::string atteso = std::move(precedente_);
    pulito();
    if (tieni_) {
        std::string_view prima = atteso;
        if (!prima.empty() && prima.back() == '\n') {
            prima.remove_suffix(1);
        }
        const bool uguale = prima.size() <= massimo
                                ? schermata == prima
                                : schermata.size() <= massimo &&
                                      prima.substr(prima.size() - schermata.size()) == schermata;
        if (!uguale) {
            Guasto("the screen painted again is not the one the player was at:\n" + schermata +
                   "\n--- instead of ---\n" + std::string(prima));
        }
        schermata_ = schermata;
    }
    Schermo_Scartato::xsputn(schermata.data(), static_cast<std::streamsize>(schermata.size()));
    righe_ = static_cast<int>(std::count(schermata.begin(), schermata.end(), '\n'));
    eco_ = false;
}

void Schermo_Controllato::attesa() const
{
    if (!dopo_scarico_) {
        Guasto(
            "the game waited for a key while something written was not yet flushed to the "
            "screen");
    }
    // The cursor stands on the row after the last line end: one more would
    // have pushed the top row off the screen.
    if (righe_massime_ > 0 && righe_ >= righe_massime_) {
        Guasto("a screen of more than " + std::to_string(righe_massime_) +
               " rows before a wait: " + std::to_string(righe_ + 1));
    }
}

void Schermo_Controllato::nomi(const giocatore* giocatori, int numero_giocatori)
{
    numero_nomi_ = numero_giocatori;
    for (int i = 0; i < numero_giocatori; ++i) {
        nomi_[i] = giocatori[i].nome;
    }
}

void Schermo_Controllato::nuova_impostazione()
{
    numero_giocatori_.clear();
    for (std::string& nome : nomi_letti_) {
        nome.clear();
    }
    nomi_chiesti_ = 0;
    risposta_menu_.clear();
    numero_nomi_ = 0;
}

void Schermo_Controllato::letture()
{
    const std::size_t ora = tasti_.letti();
    if (ora == letti_) {
        return;
    }
    // Nothing has been written since: the screen still shows the question.
    domanda_ = Domanda_In_Corso(giocatore_chiesto_);
    Controlla_Lettura(letti_, ora);
    letti_ = ora;
}

std::streamsize Schermo_Controllato::xsputn(const char* testo, std::streamsize n)
{
    // Past a reshaping, the game's writes are told by what stands before it.
    if (domande_ == this) {
        scritto();
    }
    dopo_scarico_ = false;
    const auto quanti = static_cast<std::size_t>(n);
    if (tieni_) {
        // Only its end is ever compared: a flood of lines costs no more.
        schermata_.append(testo, quanti);
        if (schermata_.size() > 2 * SCHERMATA_TENUTA) {
            schermata_.erase(0, schermata_.size() - SCHERMATA_TENUTA);
        }
    }
    bool nome = false;
    for (int i = 0; i < numero_nomi_ && controlli_.tavola && !nome; ++i) {
        nome = nomi_[i].size() == quanti && std::memcmp(nomi_[i].data(), testo, quanti) == 0;
    }
    if (nome) {
        byte_pallino_ = 0;
        eco_ = false;
    } else {
        Scritto(testo, quanti);
    }
    return Schermo_Scartato::xsputn(testo, n);
}

int Schermo_Controllato::sync()
{
    // The reads are checked at the next write: a flush may come in the middle
    // of a word, when the next key is not typed yet.
    dopo_scarico_ = true;
    return 0;
}

void Schermo_Controllato::Scritto(const char* testo, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(testo[i]);
        if (in_sequenza_) {
            // "\033[", parameters and a final byte; or the escape and one byte.
            if (sequenza_.size() < 16) {
                sequenza_ += static_cast<char>(c);
            }
            in_sequenza_ = sequenza_.size() == 1 ? c == '[' : (c < 0x40 || c > 0x7E);
            if (!in_sequenza_ && !controlli_.colori && c == 'm' && sequenza_ != "[7m" &&
                sequenza_ != "[27m") {
                Guasto("a colour on a screen without colour: \\033" + sequenza_);
            }
            continue;
        }
        if (c == 033) {
            in_sequenza_ = true;
            sequenza_.clear();
            continue;
        }
        eco_ = false;  // a byte that shows, after the echo
        if (c == '\n') {
            Fine_Riga();
            ++righe_;
            continue;
        }
        if (controlli_.larghezza > 0 && riga_.size() < RIGA_MISURATA) {
            riga_ += static_cast<char>(c);
        }
        if (!controlli_.tavola) {
            continue;
        }
        if (lunghezza_inizio_ < INIZIO_RIGA) {
            inizio_riga_[lunghezza_inizio_++] = static_cast<char>(c);
        }
        if ((c & 0xC0) == 0x80) {
            // A pawn is "●", E2 97 8F: counted once its last byte is in.
            if (byte_pallino_ == 1 && c == 0x97) {
                byte_pallino_ = 2;
            } else if (byte_pallino_ == 2 && c == 0x8F) {
                byte_pallino_ = 0;
                if (++pallini_ > MAX_PEDINE_DISEGNATE) {
                    Guasto("a square drawn with more than five pawns: " + Inizio_Riga());
                }
            } else {
                byte_pallino_ = 0;
            }
            continue;
        }
        byte_pallino_ = c == 0xE2 ? 1 : 0;
        if (c == '|') {
            pallini_ = 0;  // the wall of the next square
        }
        if (++colonne_ > limite_) {
            Troppo_Larga();
        }
    }
}

void Schermo_Controllato::Fine_Riga()
{
    if (controlli_.larghezza > 0 && Colonne(riga_) > controlli_.larghezza) {
        Guasto("a line wider than " + std::to_string(controlli_.larghezza) + " columns: " + riga_);
    }
    riga_.clear();
    colonne_ = 0;
    limite_ = LARGHEZZA;
    lunghezza_inizio_ = 0;
    byte_pallino_ = 0;
    pallini_ = 0;
}

void Schermo_Controllato::Troppo_Larga()
{
    if (limite_ == LARGHEZZA) {
        for (const char* lunga : RIGHE_LUNGHE) {
            const std::size_t confronto = std::min(lunghezza_inizio_, std::strlen(lunga));
            if (std::memcmp(inizio_riga_.data(), lunga, confronto) == 0) {
                limite_ = Colonne_Righe_Lunghe(lunga) + CIFRE_E_PUNTO;
                break;
            }
        }
    }
    if (colonne_ > limite_) {
        Guasto("a line wider than " + std::to_string(limite_) + " columns: " + Inizio_Riga());
    }
}

Domanda Schermo_Controllato::Domanda_In_Corso(int& k) const
{
    if (domande_->termina_con(DOMANDA_MENU)) {
        return Domanda::menu;
    }
    if (domande_->termina_con(DOMANDA_NUMERO)) {
        return Domanda::numero_giocatori;
    }
    for (k = 1; k <= MAX_GIOCATORI; ++k) {
        if (domande_->termina_con(Domanda_Nome(k).c_str())) {
            return Domanda::nome;
        }
    }
    return Domanda::invio;
}

void Schermo_Controllato::Controlla_Lettura(std::size_t da, std::size_t a)
{
    const bool alla_fine = a == tasti_.totale();
    if (domanda_ == Domanda::invio) {
        // One line: up to and including its line end, or to the end of the
        // keys. Right after a word, the two waits of a double wait: the rest
        // of the word's line, then one line.
        const bool dopo_parola = da > 0 && tasti_.byte(da - 1) != '\n';
        const std::size_t attese = dopo_parola ? 2 : 1;
        std::size_t fini = 0;
        for (std::size_t i = da; i < a; ++i) {
            fini += tasti_.byte(i) == '\n' ? 1 : 0;
        }
        if (fini > attese) {
            Guasto("an ENTER wait took more than one line");
        }
        if (!alla_fine && (fini < attese || tasti_.byte(a - 1) != '\n')) {
            Guasto("an ENTER wait stopped before the end of its line");
        }
        return;
    }
    // One word: the blanks before it, then up to the blank after it, left unread.
    std::size_t i = da;
    while (i < a && Spazio(tasti_.byte(i))) {
        ++i;
    }
    const std::size_t inizio = i;
    while (i < a && !Spazio(tasti_.byte(i))) {
        ++i;
    }
    if (i != a) {
        Guasto("an answer took more than one word");
    }
    if (!alla_fine && (inizio == a || !Spazio(tasti_.byte(a)))) {
        Guasto("an answer stopped before the end of its word");
    }
    std::string parola;
    for (std::size_t j = inizio; j < a && parola.size() < PAROLA_MASSIMA; ++j) {
        parola += tasti_.byte(j);
    }
    switch (domanda_) {
    case Domanda::numero_giocatori:
        numero_giocatori_ = parola;
        break;
    case Domanda::nome:
        nomi_letti_[giocatore_chiesto_ - 1] = parola;
        nomi_chiesti_ = std::max(nomi_chiesti_, giocatore_chiesto_);
        break;
    case Domanda::menu:
        risposta_menu_ = parola;
        break;
    case Domanda::invio:
        break;
    }
}

std::streamsize Scritti_Del_Gioco::xsputn(const char* testo, std::streamsize n)
{
    schermo_.scritto();
    Schermo_Scartato::xsputn(testo, n);
    return destinazione_.sputn(testo, n);
}

int Scritti_Del_Gioco::sync()
{
    const int esito = destinazione_.pubsync();
    schermo_.scaricato_tutto();
    return esito;
}

}  // namespace fuzz
