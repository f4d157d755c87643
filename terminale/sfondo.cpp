#include "terminale/sfondo.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <ctime>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The game's colours, "\033[1;3Xm", by X: red, green, yellow, (blue, not
// used), magenta, cyan, white. On a light background, with 256 colours:
// each at least 4.5:1 against white on xterm's palette (green 28 4.7:1, red
// 124 7.4:1, dark orange 130 in place of yellow 4.7:1, blue-green 24 in
// place of cyan 7.0:1, magenta 127 6.1:1), and white the terminal's own
// foreground, bold. With eight colours not all can reach 4.5:1 on white
// (green 2.2:1, cyan 2.0:1): the normal ones, darker than the bold, and
// blue in place of yellow.
struct Tinte {
    char cifra;
    const char* a_256;
    const char* a_8;
};
constexpr Tinte TINTE[] = {
    {'1', "\033[1;38;5;124m", "\033[31m"}, {'2', "\033[1;38;5;28m", "\033[32m"},
    {'3', "\033[1;38;5;130m", "\033[34m"}, {'5', "\033[1;38;5;127m", "\033[35m"},
    {'6', "\033[1;38;5;24m", "\033[36m"},  {'7', "\033[1;39m", "\033[1;39m"},
};

constexpr std::string_view PREFISSO = "\033[1;3";
constexpr std::size_t LUNGHEZZA_COLORE = 7;  // "\033[1;3Xm"

// The queries: the background's colour, then the device attributes, which
// every terminal answers, so that one that knows no colour query costs no wait.
constexpr char DOMANDA[] = "\033]11;?\033\\\033[c";

// At most this much is read while waiting: the answers are a few dozen bytes.
constexpr std::size_t LETTI_MASSIMI = 4096;

long Millisecondi_Ora()
{
    timespec ora{};
    clock_gettime(CLOCK_MONOTONIC, &ora);
    return static_cast<long>(ora.tv_sec) * 1000 + ora.tv_nsec / 1000000;
}

int Cifra_Esadecimale(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// One component of "rgb:", 1 to 4 hex digits, as a fraction of its largest value.
std::optional<double> Componente(std::string_view cifre)
{
    if (cifre.empty() || cifre.size() > 4) {
        return std::nullopt;
    }
    long valore = 0;
    for (const char c : cifre) {
        const int cifra = Cifra_Esadecimale(c);
        if (cifra < 0) {
            return std::nullopt;
        }
        valore = valore * 16 + cifra;
    }
    const long massimo = (1L << (4 * cifre.size())) - 1;
    return static_cast<double>(valore) / static_cast<double>(massimo);
}

// x to the power of 2.4 (12/5), for x in (0, 1]: x squared times the fifth
// root of x squared, which Newton's method finds from above, where each step
// only goes down, until a step no longer does. The C library's pow would
// bring its whole mathematics library into every start for this one use.
double Alla_2_4(double x)
{
    const long double quadrato = static_cast<long double>(x) * x;
    long double radice = 1;
    while (quadrato > 0) {
        const long double quarta = radice * radice * radice * radice;
        const long double prossima = (4 * radice + quadrato / quarta) / 5;
        if (!(prossima < radice)) {
            break;
        }
        radice = prossima;
    }
    return static_cast<double>(quadrato * radice);
}

// sRGB to linear light, as WCAG 2 defines it.
double Lineare(double c)
{
    return c <= 0.03928 ? c / 12.92 : Alla_2_4((c + 0.055) / 1.055);
}

bool Parametro(char c)
{
    return (c >= '0' && c <= '9') || c == ';';
}

}  // namespace

Tavolozza Tavolozza_Per(bool chiaro, int colori)
{
    if (!chiaro) {
        return Tavolozza::scura;
    }
    return colori >= 256 ? Tavolozza::chiara_256 : Tavolozza::chiara_8;
}

const char* Tinta_Chiara(std::string_view sequenza, Tavolozza tavolozza)
{
    if (tavolozza == Tavolozza::scura || sequenza.size() != LUNGHEZZA_COLORE ||
        sequenza.compare(0, PREFISSO.size(), PREFISSO) != 0 || sequenza.back() != 'm') {
        return nullptr;
    }
    for (const Tinte& tinte : TINTE) {
        if (tinte.cifra == sequenza[PREFISSO.size()]) {
            return tavolozza == Tavolozza::chiara_256 ? tinte.a_256 : tinte.a_8;
        }
    }
    return nullptr;
}

const char* Tinta_Mostrata(const char* sequenza, Tavolozza tavolozza)
{
    const char* chiara = sequenza != nullptr ? Tinta_Chiara(sequenza, tavolozza) : nullptr;
    return chiara != nullptr ? chiara : sequenza;
}

std::string Ritinto(std::string_view testo, Tavolozza tavolozza)
{
    std::string ritinto;
    ritinto.reserve(testo.size() + testo.size() / 4);
    std::size_t da = 0;
    for (std::size_t fuga = testo.find('\033'); fuga != std::string_view::npos;
         fuga = testo.find('\033', fuga + 1)) {
        if (const char* chiara = Tinta_Chiara(testo.substr(fuga, LUNGHEZZA_COLORE), tavolozza)) {
            ritinto.append(testo, da, fuga - da).append(chiara);
            da = fuga + LUNGHEZZA_COLORE;
        }
    }
    return ritinto.append(testo, da, std::string_view::npos);
}

std::optional<bool> Sfondo_Da_Colorfgbg(const char* valore)
{
    if (valore == nullptr) {
        return std::nullopt;
    }
    const std::string_view testo(valore);
    const std::size_t ultimo = testo.rfind(';');
    const std::string_view campo =
        ultimo == std::string_view::npos ? testo : testo.substr(ultimo + 1);
    if (campo.empty() || campo.size() > 2) {
        return std::nullopt;
    }
    int numero = 0;
    for (const char c : campo) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        numero = numero * 10 + (c - '0');
    }
    if (numero > 15) {
        return std::nullopt;
    }
    return numero == 7 || numero >= 9;
}

std::optional<bool> Sfondo_Da_Colore(std::string_view colore)
{
    constexpr std::string_view RGB = "rgb:";
    if (colore.compare(0, RGB.size(), RGB) != 0) {
        return std::nullopt;
    }
    colore.remove_prefix(RGB.size());
    double luce[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::size_t barra = colore.find('/');
        if ((i < 2) != (barra != std::string_view::npos)) {
            return std::nullopt;  // three components, two slashes
        }
        const std::optional<double> componente = Componente(colore.substr(0, barra));
        if (!componente) {
            return std::nullopt;
        }
        luce[i] = Lineare(*componente);
        colore.remove_prefix(barra == std::string_view::npos ? colore.size() : barra + 1);
    }
    const double luminanza = 0.2126 * luce[0] + 0.7152 * luce[1] + 0.0722 * luce[2];
    // Black on it stands out more than white: (L + 0.05) / 0.05 > 1.05 / (L + 0.05).
    return (luminanza + 0.05) * (luminanza + 0.05) > 0.05 * 1.05;
}

Risposte Separa_Risposte(std::string_view letti)
{
    Risposte risposte;
    std::size_t i = 0;
    while (i < letti.size()) {
        const std::string_view resto = letti.substr(i);
        if (resto[0] != '\033') {
            risposte.tasti += resto[0];
            ++i;
            continue;
        }
        if (resto.size() == 1) {
            break;  // cut short: a reply's start, or an Esc with nothing after it yet
        }
        if (resto[1] == ']') {
            // An operating system command's reply, to BEL or to ST.
            const std::size_t campanello = resto.find('\a', 2);
            const std::size_t st = resto.find("\033\\", 2);
            const std::size_t fine = std::min(campanello, st);
            if (fine == std::string_view::npos) {
                break;
            }
            const std::string_view testo = resto.substr(2, fine - 2);
            constexpr std::string_view COLORE = "11;";
            if (testo.compare(0, COLORE.size(), COLORE) == 0) {
                risposte.chiaro = Sfondo_Da_Colore(testo.substr(COLORE.size()));
            }
            i += fine + (fine == campanello ? 1 : 2);
            continue;
        }
        if (resto[1] == '[' && (resto.size() == 2 || resto[2] == '?')) {
            std::size_t fine = 3;
            while (fine < resto.size() && Parametro(resto[fine])) {
                ++fine;
            }
            if (fine >= resto.size()) {
                break;
            }
            if (resto[fine] == 'c') {
                // The device attributes: the last reply.
                risposte.finite = true;
                i += fine + 1;
                risposte.tasti.append(letti.substr(i));
                return risposte;
            }
        }
        risposte.tasti += resto[0];  // an escape of the player's own (an arrow key)
        ++i;
    }
    return risposte;
}

std::optional<bool> Chiedi_Sfondo(int ingresso, int uscita, std::string& tasti)
{
    termios prima{};
    if (tcgetattr(ingresso, &prima) != 0 || tcgetpgrp(ingresso) != getpgrp()) {
        return std::nullopt;  // no terminal, or the game runs in the background
    }
    // The signals that end or stop the game wait until the modes are back:
    // an interrupt never leaves the terminal without echo.
    sigset_t segnali;
    sigset_t vecchi;
    sigemptyset(&segnali);
    for (const int segnale : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
        sigaddset(&segnali, segnale);
    }
    sigprocmask(SIG_BLOCK, &segnali, &vecchi);
    termios crudo = prima;
    crudo.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    crudo.c_cc[VMIN] = 0;
    crudo.c_cc[VTIME] = 0;
    Risposte risposte;
    if (tcsetattr(ingresso, TCSANOW, &crudo) == 0) {
        std::size_t scritti = 0;
        while (scritti < sizeof DOMANDA - 1) {
            const ssize_t n = write(uscita, DOMANDA + scritti, sizeof DOMANDA - 1 - scritti);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            scritti += static_cast<std::size_t>(n);
        }
        std::string letti;
        const long scadenza = Millisecondi_Ora() + ATTESA_SFONDO_MS;
        for (long resta = ATTESA_SFONDO_MS; scritti == sizeof DOMANDA - 1 && resta > 0;
             resta = scadenza - Millisecondi_Ora()) {
            pollfd attesa{ingresso, POLLIN, 0};
            const int pronti = poll(&attesa, 1, static_cast<int>(resta));
            if (pronti < 0 && errno == EINTR) {
                continue;
            }
            if (pronti <= 0) {
                break;  // the time is up, or the terminal is gone
            }
            char blocco[512];
            const ssize_t n = read(ingresso, blocco, sizeof blocco);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            letti.append(blocco, static_cast<std::size_t>(n));
            risposte = Separa_Risposte(letti);
            if (risposte.finite || letti.size() >= LETTI_MASSIMI) {
                break;
            }
        }
        risposte = Separa_Risposte(letti);
        tcsetattr(ingresso, TCSANOW, &prima);
    }
    sigprocmask(SIG_SETMASK, &vecchi, nullptr);
    tasti = std::move(risposte.tasti);
    return risposte.chiaro;
}

bool Stesso_Terminale(int a, int b)
{
    struct stat primo {};
    struct stat secondo {};
    return isatty(a) != 0 && isatty(b) != 0 && fstat(a, &primo) == 0 && fstat(b, &secondo) == 0 &&
           primo.st_rdev == secondo.st_rdev;
}
