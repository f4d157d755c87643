// Loaded ahead of the C library into the game under test, so that its dice
// and its clock are known in advance:
//   MARONDA_TEMPO     what time() gives (default 1000000000);
//   MARONDA_RAND      rand() values, comma-separated, given out in order; once
//                     they run out, a fixed generator seeded by srand();
//   MARONDA_REGISTRO  a file to which every srand() seed and rand() value is
//                     appended, one "srand N" or "rand N" line each.
// Plain C calls only: the library also ends up in the programs that a test
// runs the game under (strace).
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

unsigned long stato_generatore = 1;
const char* prossimo_valore = nullptr;  // rest of MARONDA_RAND
bool valori_letti = false;

void Registra(const char* voce, long numero)
{
    const char* percorso = std::getenv("MARONDA_REGISTRO");
    if (percorso == nullptr || *percorso == '\0') {
        return;
    }
    const int fd = open(percorso, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) {
        return;
    }
    char riga[64];
    const int lunghezza = std::snprintf(riga, sizeof riga, "%s %ld\n", voce, numero);
    if (lunghezza > 0) {
        [[maybe_unused]] const ssize_t scritti = write(fd, riga, static_cast<size_t>(lunghezza));
    }
    close(fd);
}

// The next scripted value, or -1 once the script is used up.
long Valore_Scritto()
{
    if (!valori_letti) {
        valori_letti = true;
        prossimo_valore = std::getenv("MARONDA_RAND");
    }
    while (prossimo_valore != nullptr && *prossimo_valore != '\0') {
        char* fine = nullptr;
        errno = 0;
        const long valore = std::strtol(prossimo_valore, &fine, 10);
        if (fine == prossimo_valore) {
            ++prossimo_valore;  // a stray separator
            continue;
        }
        prossimo_valore = fine;
        if (errno == 0 && valore >= 0 && valore <= RAND_MAX) {
            return valore;
        }
    }
    return -1;
}

}  // namespace

extern "C" {

time_t time(time_t* t) noexcept
{
    const char* testo = std::getenv("MARONDA_TEMPO");
    const time_t adesso = testo != nullptr && *testo != '\0'
                              ? static_cast<time_t>(std::strtoll(testo, nullptr, 10))
                              : static_cast<time_t>(1000000000);
    if (t != nullptr) {
        *t = adesso;
    }
    return adesso;
}

void srand(unsigned int seme) noexcept
{
    stato_generatore = seme;
    Registra("srand", static_cast<long>(seme));
}

int rand(void) noexcept
{
    long valore = Valore_Scritto();
    if (valore < 0) {
        // The same linear congruential steps every run: reproducible games.
        stato_generatore = stato_generatore * 1103515245UL + 12345UL;
        valore = static_cast<long>((stato_generatore / 65536UL) % 32768UL);
    }
    Registra("rand", valore);
    return static_cast<int>(valore);
}

}  // extern "C"
