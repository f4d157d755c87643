#include "salvataggio/archivio.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "esterno.h"

#ifdef MARONDA_PAUSA_SALVATAGGIO
#include <chrono>
#include <cstdlib>
#include <thread>
#endif

namespace {

// A descriptor above standard input, output and error: one of those closed
// when the game starts must stay closed, never turn into the save.
int Sopra_Gli_Standard(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO) {
        return fd;
    }
    const int alto = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int errore = errno;
    close(fd);
    errno = errore;
    return alto;
}

constexpr const char* NOME_SALVATAGGIO = "partita";
constexpr const char* NOME_TEMPORANEO = "partita.nuova";

bool Cartella_Esistente(const std::string& percorso)
{
    struct stat info {};
    return stat(percorso.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Assoluto(const char* percorso)
{
    return percorso != nullptr && percorso[0] == '/';
}

// Only a build for the crash tests pauses, for MARONDA_PAUSA_SALVATAGGIO
// microseconds at every step of a save, so that a kill lands inside it.
void Pausa()
{
#ifdef MARONDA_PAUSA_SALVATAGGIO
    if (const char* pausa = std::getenv("MARONDA_PAUSA_SALVATAGGIO")) {
        std::this_thread::sleep_for(std::chrono::microseconds(std::atol(pausa)));
    }
#endif
}

#ifdef MARONDA_PAUSA_SALVATAGGIO
constexpr std::size_t PEZZO = 256;  // bytes per write, each followed by a pause
#else
constexpr std::size_t PEZZO = SALVATAGGIO_MASSIMO;
#endif

// 0, or the error number of the first failed step.
int Scrivi_Tutto(int fd, const std::string& testo)
{
    std::size_t scritti = 0;
    while (scritti < testo.size()) {
        const std::size_t quanti = std::min(PEZZO, testo.size() - scritti);
        const ssize_t fatto = write(fd, testo.data() + scritti, quanti);
        if (fatto < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        scritti += static_cast<std::size_t>(fatto);
        Pausa();
    }
    return 0;
}

// 0, or the error number of the step that failed; the old save is untouched
// until the rename, which replaces it whole.
int Scrittura_Atomica(int cartella, const std::string& testo)
{
    // The lock keeps every other game away, so the temporary name is fixed:
    // one left by a killed game is simply replaced.
    if (unlinkat(cartella, NOME_TEMPORANEO, 0) != 0 && errno != ENOENT) {
        return errno;
    }
    const int fd = Sopra_Gli_Standard(openat(
        cartella, NOME_TEMPORANEO, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd < 0) {
        return errno;
    }
    int errore = fchmod(fd, 0600) != 0 ? errno : 0;
    if (errore == 0) {
        errore = Scrivi_Tutto(fd, testo);
    }
    if (errore == 0 && fsync(fd) != 0) {
        errore = errno;
    }
    if (close(fd) != 0 && errore == 0) {
        errore = errno;
    }
    Pausa();
    if (errore == 0 && renameat(cartella, NOME_TEMPORANEO, cartella, NOME_SALVATAGGIO) != 0) {
        errore = errno;
    }
    if (errore != 0) {
        unlinkat(cartella, NOME_TEMPORANEO, 0);
        return errore;
    }
    Pausa();
    // The rename itself reaches the disk only with the folder.
    return fsync(cartella) != 0 ? errno : 0;
}

}  // namespace

std::optional<Posto> Posto_Salvataggio(const char* xdg_state_home, const char* home)
{
    Posto posto;
    if (Assoluto(xdg_state_home)) {
        posto.base = xdg_state_home;
    } else if (Assoluto(home)) {
        posto.base = std::string(home) + "/.local/state";
    } else {
        return std::nullopt;
    }
    if (!Cartella_Esistente(posto.base)) {
        return std::nullopt;
    }
    posto.cartella = posto.base + "/maronda";
    posto.percorso = posto.cartella + "/" + NOME_SALVATAGGIO;
    return posto;
}

std::string Apri_Archivio(Archivio& archivio, const Posto& posto)
{
    archivio.posto = posto;
    if (mkdir(posto.cartella.c_str(), 0700) == 0) {
        chmod(posto.cartella.c_str(), 0700);  // whatever the umask
    } else if (errno != EEXIST) {
        archivio.errore_cartella = errno;
        archivio.attivo = true;  // the first save says why it cannot
        return "";
    }
    archivio.cartella =
        Sopra_Gli_Standard(open(posto.cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (archivio.cartella < 0) {
        archivio.errore_cartella = errno;
        archivio.attivo = true;
        return "";
    }
    // The save itself is replaced at every turn, so the lock is the folder's.
    if (flock(archivio.cartella, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        close(archivio.cartella);
        archivio.cartella = -1;
        return "maronda: un'altra partita sta già salvando in " + Testo_Esterno(posto.percorso) +
               ": questa non sarà salvata\n";
    }
    archivio.attivo = true;
    return "";
}

bool Salvataggio_Presente(const Posto& posto)
{
    struct stat info {};
    return lstat(posto.percorso.c_str(), &info) == 0;
}

std::string Salva(Archivio& archivio, const std::string& testo)
{
    if (!archivio.attivo) {
        return "";
    }
    const int errore = archivio.cartella < 0 ? archivio.errore_cartella
                                             : Scrittura_Atomica(archivio.cartella, testo);
    if (errore == 0) {
        archivio.proprio = true;
        return "";
    }
    if (archivio.segnalato) {
        return "";
    }
    archivio.segnalato = true;
    return "maronda: impossibile salvare la partita: " + Testo_Esterno(archivio.posto.percorso) +
           ": " + std::strerror(errore) + "\n";
}

void Partita_Chiusa(Archivio& archivio)
{
    if (archivio.cartella >= 0 && archivio.proprio) {
        unlinkat(archivio.cartella, NOME_SALVATAGGIO, 0);
        fsync(archivio.cartella);
    }
    archivio.proprio = false;
    archivio.segnalato = false;
}

Caricamento Carica(const Posto& posto)
{
    Caricamento caricamento;
    // Not blocking: a FIFO put there must not hang the game.
    const int fd = Sopra_Gli_Standard(
        open(posto.percorso.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd < 0) {
        caricamento.assente = errno == ENOENT;
        caricamento.errore = std::strerror(errno);
        return caricamento;
    }
    struct stat info {};
    std::string testo;
    if (fstat(fd, &info) != 0) {
        caricamento.errore = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        caricamento.errore = "è una cartella";
    } else if (!S_ISREG(info.st_mode)) {
        caricamento.errore = "non è un file regolare";
    } else if (static_cast<std::size_t>(info.st_size) > SALVATAGGIO_MASSIMO) {
        caricamento.errore = "più grande di 64 KB";
    } else {
        // One byte more than allowed tells a file that grew since.
        testo.resize(SALVATAGGIO_MASSIMO + 1);
        std::size_t letti = 0;
        while (letti < testo.size()) {
            const ssize_t fatto = read(fd, &testo[letti], testo.size() - letti);
            if (fatto < 0 && errno == EINTR) {
                continue;
            }
            if (fatto < 0) {
                caricamento.errore = std::strerror(errno);
                break;
            }
            if (fatto == 0) {
                break;
            }
            letti += static_cast<std::size_t>(fatto);
        }
        testo.resize(letti);
    }
    close(fd);
    if (!caricamento.errore.empty()) {
        return caricamento;
    }
    Lettura lettura = Leggi_Partita(testo);
    caricamento.errore = std::move(lettura.errore);
    caricamento.partita = std::move(lettura.partita);
    return caricamento;
}
