#include "salvataggio/archivio.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "esterno.h"
#include "lingua.h"
#include "salvataggio/righe.h"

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
// Beside a save's own name: the new text before its rename, and a save that
// cannot be loaded, moved aside.
constexpr const char* TEMPORANEO = ".nuova";
constexpr const char* ILLEGGIBILE = ".illeggibile";
constexpr int ILLEGGIBILI_MASSIMI = 10;  // partita.illeggibile, then .2 to .10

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
constexpr std::size_t PEZZO = 64;  // bytes per write, each followed by a pause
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

// How a write of the save went.
struct Scrittura {
    int errore = 0;           // the error number of the first step that failed, or 0
    bool rinominata = false;  // the new save stands at the save's place
    // What the line names: the save (for every step of writing its new
    // text), the temporary name where something there cannot be removed,
    // or (empty) the folder.
    std::string nome;
};

// A new file for the save's text, mode 0600, opened for writing: a file
// left at the temporary name by a killed game is removed first. The lock
// keeps every other game away, so the name is fixed.
int Apri_Temporaneo(int cartella, const std::string& temporaneo, Scrittura& scrittura)
{
    const auto apri = [cartella, &temporaneo] {
        return Sopra_Gli_Standard(openat(cartella, temporaneo.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                         0600));
    };
    int fd = apri();
    if (fd < 0 && errno == EEXIST) {
        if (unlinkat(cartella, temporaneo.c_str(), 0) != 0) {
            scrittura.errore = errno;
            scrittura.nome = temporaneo;  // a folder in the way, say
            return -1;
        }
        fd = apri();
    }
    if (fd < 0) {
        scrittura.errore = errno;
    }
    return fd;
}

// The old save is untouched until the rename, which replaces it whole: the
// rename is the commit, and from then on the save is the game's own. Six
// system calls, each needed for that: open, write, fsync, close, rename and
// the folder's fsync; a seventh, fchmod, only where the umask takes the
// owner's own bits (`fissa_modo`).
Scrittura Scrittura_Atomica(int cartella, const std::string& nome, const std::string& testo,
                            bool fissa_modo)
{
    Scrittura scrittura;
    scrittura.nome = nome;
    const std::string temporaneo = nome + TEMPORANEO;
    const int fd = Apri_Temporaneo(cartella, temporaneo, scrittura);
    if (fd < 0) {
        return scrittura;
    }
    int errore = fissa_modo && fchmod(fd, 0600) != 0 ? errno : 0;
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
    if (errore == 0 && renameat(cartella, temporaneo.c_str(), cartella, nome.c_str()) != 0) {
        errore = errno;
    }
    if (errore != 0) {
        unlinkat(cartella, temporaneo.c_str(), 0);
        scrittura.errore = errore;
        return scrittura;
    }
    scrittura.rinominata = true;
    Pausa();
    // The rename itself reaches the disk only with the folder; a file system
    // that cannot sync a folder (EINVAL) has nothing more to do for it.
    if (fsync(cartella) != 0 && errno != EINVAL) {
        scrittura.errore = errno;
        scrittura.nome.clear();
    }
    return scrittura;
}

// The line for standard error about a folder or a file that keeps the game
// from saving.
std::string Niente_Salvataggio(const std::string& dove, const std::string& perche)
{
    return "maronda: " +
           Riempi(_("impossibile salvare la partita: %s: %s"), {Testo_Esterno(dove), perche}) +
           "\n";
}

}  // namespace

// Makes, mode 0700 whatever the umask, each missing folder of `percorso`
// after the first `da_non_fare` bytes (a folder there is never made); a
// folder that exists is left as it is. Empty, or what went wrong with
// `dove` set to the folder.
std::string Crea_Cartelle(const std::string& percorso, std::size_t da_non_fare, std::string& dove)
{
    for (std::size_t fine = da_non_fare + 1; fine <= percorso.size(); ++fine) {
        if (fine < percorso.size() && percorso[fine] != '/') {
            continue;
        }
        const std::string cartella = percorso.substr(0, fine);
        if (cartella.empty() || cartella.back() == '/') {
            continue;  // the root, or a doubled slash
        }
        if (mkdir(cartella.c_str(), 0700) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            dove = cartella;
            return Testo_Errore(errno);
        }
        // Made here: the umask may have taken the owner's own bits.
        const int fd = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int errore = fd < 0 || fchmod(fd, 0700) != 0 ? errno : 0;
        if (fd >= 0) {
            close(fd);
        }
        if (errore != 0) {
            dove = cartella;
            return Testo_Errore(errore);
        }
    }
    return "";
}

Apertura Apri_Cartella(const std::string& cartella)
{
    Apertura apertura;
    apertura.fd =
        Sopra_Gli_Standard(open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (apertura.fd < 0) {
        apertura.errore = errno;
        struct stat info {};
        if ((errno == ELOOP || errno == ENOTDIR) && lstat(cartella.c_str(), &info) == 0) {
            apertura.perche =
                S_ISLNK(info.st_mode) ? _("è un collegamento simbolico") : _("non è una cartella");
        } else {
            apertura.perche = Testo_Errore(apertura.errore);
        }
        return apertura;
    }
    struct stat info {};
    if (fstat(apertura.fd, &info) != 0) {
        apertura.perche = Testo_Errore(errno);
    } else if (info.st_uid != geteuid()) {
        apertura.perche = _("appartiene a un altro utente");
    }
    if (!apertura.perche.empty()) {
        close(apertura.fd);
        apertura.fd = -1;
    }
    return apertura;
}

namespace {

// What stands at the save's place, for the error when it is not a save.
std::string Cosa_Non_Va(mode_t modo)
{
    if (S_ISDIR(modo)) {
        return _("è una cartella");
    }
    if (S_ISLNK(modo)) {
        return _("è un collegamento simbolico");
    }
    return _("non è un file regolare");
}

// Renames `da` to `a` in the folder `cartella` unless `a` exists: 0, or the
// error number (EEXIST when `a` is taken). A file system that cannot rename
// so gets a hard link and the old name's removal, which refuse alike.
int Sposta_Senza_Sostituire(int cartella, const char* da, const char* a)
{
    if (renameat2(cartella, da, cartella, a, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL) {
        return errno;
    }
    if (linkat(cartella, da, cartella, a, 0) != 0) {
        return errno;
    }
    return unlinkat(cartella, da, 0) == 0 ? 0 : errno;
}

// Reads the save `posto` in its open folder `cartella` without changing it.
Caricamento Carica_Da(int cartella, const Posto& posto)
{
    const std::string& percorso = posto.percorso;
    const char* const nome = posto.nome.c_str();
    Caricamento caricamento;
    caricamento.dove = percorso;
    // Not following a symlink, so that what a game finds there and what it
    // loads agree; not blocking, so that a FIFO put there cannot hang it.
    const int fd = Sopra_Gli_Standard(
        openat(cartella, nome, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (fd < 0) {
        const int errore = errno;
        struct stat info {};
        caricamento.assente = errore == ENOENT;
        if (fstatat(cartella, nome, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode)) {
            caricamento.errore = Cosa_Non_Va(info.st_mode);
        } else {
            caricamento.file = !caricamento.assente;
            caricamento.errore = Testo_Errore(errore);
        }
        return caricamento;
    }
    struct stat info {};
    std::string testo;
    if (fstat(fd, &info) != 0) {
        caricamento.errore = Testo_Errore(errno);
    } else if (!S_ISREG(info.st_mode)) {
        caricamento.errore = Cosa_Non_Va(info.st_mode);
    } else if (static_cast<std::size_t>(info.st_size) > SALVATAGGIO_MASSIMO) {
        caricamento.file = true;
        caricamento.letto = true;
        caricamento.errore = _("più grande di 64 KB");
    } else {
        caricamento.file = true;
        // One byte more than allowed tells a file that grew since.
        testo.resize(SALVATAGGIO_MASSIMO + 1);
        std::size_t letti = 0;
        while (letti < testo.size()) {
            const ssize_t fatto = read(fd, &testo[letti], testo.size() - letti);
            if (fatto < 0 && errno == EINTR) {
                continue;
            }
            if (fatto < 0) {
                caricamento.errore = Testo_Errore(errno);
                break;
            }
            if (fatto == 0) {
                caricamento.letto = true;
                break;
            }
            letti += static_cast<std::size_t>(fatto);
        }
        // A file that grew past the limit since its size was taken is as
        // large as one that had it already.
        caricamento.letto = caricamento.letto || letti == testo.size();
        testo.resize(letti);
    }
    close(fd);
    if (!caricamento.errore.empty()) {
        return caricamento;
    }
    if (!posto.blocco.empty()) {
        Lettura_Stanza lettura = Leggi_Stanza(testo);
        caricamento.errore = std::move(lettura.errore);
        if (lettura.stanza) {
            caricamento.partita = lettura.stanza->partita;
            caricamento.stanza = std::move(lettura.stanza);
        }
        return caricamento;
    }
    Lettura lettura = Leggi_Partita(testo);
    caricamento.errore = std::move(lettura.errore);
    caricamento.partita = std::move(lettura.partita);
    return caricamento;
}

}  // namespace

std::optional<Posto> Posto_Salvataggio(const char* xdg_state_home, const char* home)
{
    Posto posto;
    if (Assoluto(xdg_state_home)) {
        posto.base = xdg_state_home;
    } else if (Assoluto(home)) {
        posto.casa = home;
        posto.base = std::string(home) + "/.local/state";
    } else {
        return std::nullopt;
    }
    posto.cartella = posto.base + "/maronda";
    posto.percorso = posto.cartella + "/" + NOME_SALVATAGGIO;
    return posto;
}

Posto Posto_Della_Stanza_Salvata(const Posto& posto, const std::string& stanza)
{
    Posto della_stanza = posto;
    della_stanza.nome = "stanza-" + stanza;
    della_stanza.percorso = posto.cartella + "/" + della_stanza.nome;
    della_stanza.blocco = della_stanza.nome + ".blocco";
    return della_stanza;
}

std::string Apri_Archivio(Archivio& archivio, const Posto& posto)
{
    archivio.posto = posto;
    std::string dove;
    std::string perche = Crea_Cartelle(posto.cartella, posto.casa.size(), dove);
    if (!perche.empty()) {
        archivio.perche = perche;
        return Niente_Salvataggio(dove, perche);
    }
    const Apertura apertura = Apri_Cartella(posto.cartella);
    if (apertura.fd < 0) {
        archivio.perche = apertura.perche;
        return Niente_Salvataggio(posto.cartella, apertura.perche);
    }
    // The folder is the game's own: nobody else is let in, to read the save
    // or to hold its lock.
    struct stat info {};
    if (fstat(apertura.fd, &info) != 0 ||
        ((info.st_mode & 077) != 0 && fchmod(apertura.fd, info.st_mode & 07700U) != 0)) {
        perche = Testo_Errore(errno);
        close(apertura.fd);
        archivio.perche = perche;
        return Niente_Salvataggio(posto.cartella, perche);
    }
    // Read once (umask sets it too, and is set back at once): only a umask
    // that takes the owner's own bits needs every new save's mode set.
    const mode_t maschera = umask(077);
    umask(maschera);
    archivio.fissa_modo = (maschera & 0600U) != 0;
    // The save itself is replaced at every turn, so the lock is the folder's,
    // or for a room's save a file of its own that stays. Only a lock truly
    // held lets the game save.
    int blocco = apertura.fd;
    if (!posto.blocco.empty()) {
        blocco = Sopra_Gli_Standard(openat(apertura.fd, posto.blocco.c_str(),
                                           O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                                           0600));
        if (blocco < 0) {
            perche = Testo_Errore(errno);
            close(apertura.fd);
            archivio.perche = perche;
            return Niente_Salvataggio(posto.cartella + "/" + posto.blocco, perche);
        }
    }
    int esito = 0;
    do {
        esito = flock(blocco, LOCK_EX | LOCK_NB);
    } while (esito != 0 && errno == EINTR);
    if (esito != 0) {
        const int errore = errno;
        if (blocco != apertura.fd) {
            close(blocco);
        }
        close(apertura.fd);
        if (errore == EWOULDBLOCK) {
            archivio.perche = _("un'altra partita sta già salvando");
            return "maronda: " +
                   Riempi(_("un'altra partita sta già salvando in %s: questa non sarà salvata"),
                          {Testo_Esterno(posto.percorso)}) +
                   "\n";
        }
        archivio.perche = Testo_Errore(errore);
        return Niente_Salvataggio(posto.cartella, archivio.perche);
    }
    archivio.cartella = apertura.fd;
    archivio.blocco = blocco != apertura.fd ? blocco : -1;
    archivio.attivo = true;
    return "";
}

std::string Salva(Archivio& archivio, const std::string& testo)
{
    if (!archivio.attivo) {
        return "";
    }
    const Scrittura scrittura =
        Scrittura_Atomica(archivio.cartella, archivio.posto.nome, testo, archivio.fissa_modo);
    archivio.proprio = archivio.proprio || scrittura.rinominata;
    // A save that fails may be followed by one that does: the screen says
    // what the last one did.
    archivio.perche = scrittura.errore == 0 ? "" : Testo_Errore(scrittura.errore);
    if (scrittura.errore == 0 || archivio.segnalato) {
        return "";
    }
    archivio.segnalato = true;
    const Posto& posto = archivio.posto;
    return Niente_Salvataggio(
        !scrittura.nome.empty() ? posto.cartella + "/" + scrittura.nome : posto.cartella,
        Testo_Errore(scrittura.errore));
}

namespace {

// Writes the text `testo` makes as the save, while the reader's own test
// `errore_di` finds nothing in it: a save it would refuse is never written.
// The names, the same all game long, are checked once (the test is told
// whether they are those of the last save).
template <typename Errore, typename Testo>
std::string Salva_Se_Leggibile(Archivio& archivio, const Stato_Partita& stato, Errore errore_di,
                               Testo testo)
{
    if (!archivio.attivo) {
        return "";
    }
    std::string nomi = Nomi_Di(stato);
    const std::string errore = errore_di(nomi == archivio.nomi_buoni);
    if (!errore.empty()) {
        archivio.attivo = false;
        archivio.perche = errore;
        return "maronda: " +
               Riempi(_("la partita non sarà più salvata in %s: %s"),
                      {Testo_Esterno(archivio.posto.percorso), errore}) +
               "\n";
    }
    archivio.nomi_buoni = std::move(nomi);
    return Salva(archivio, testo());
}

}  // namespace

std::string Salva_Partita(Archivio& archivio, const Partita_Salvata& partita)
{
    return Salva_Se_Leggibile(
        archivio, partita.stato,
        [&partita](bool nomi_buoni) { return Errore_Partita(partita, nomi_buoni); },
        [&partita] { return Scrivi_Partita(partita); });
}

std::string Salva_Stanza(Archivio& archivio, const Stanza_Salvata& stanza)
{
    return Salva_Se_Leggibile(
        archivio, stanza.partita.stato,
        [&stanza](bool nomi_buoni) { return Errore_Stanza(stanza, nomi_buoni); },
        [&stanza] { return Scrivi_Stanza(stanza); });
}

std::string Riga_Non_Salvata(const Archivio& archivio)
{
    return archivio.perche.empty()
               ? ""
               : Riempi(_("La partita non viene salvata: %s."), {Testo_Esterno(archivio.perche)});
}

void Partita_Chiusa(Archivio& archivio)
{
    if (archivio.cartella >= 0 && archivio.proprio) {
        unlinkat(archivio.cartella, archivio.posto.nome.c_str(), 0);
        fsync(archivio.cartella);
    }
    archivio.proprio = false;
}

Caricamento Carica(const Posto& posto)
{
    const Apertura apertura = Apri_Cartella(posto.cartella);
    if (apertura.fd < 0) {
        Caricamento caricamento;
        caricamento.assente = apertura.errore == ENOENT;
        caricamento.dove = posto.cartella;
        caricamento.errore = apertura.perche;
        return caricamento;
    }
    Caricamento caricamento = Carica_Da(apertura.fd, posto);
    close(apertura.fd);
    return caricamento;
}

Caricamento Esamina_Salvataggio(Archivio& archivio, std::string& avvisi)
{
    Caricamento caricamento = Carica_Da(archivio.cartella, archivio.posto);
    if (caricamento.assente || caricamento.partita) {
        return caricamento;
    }
    const std::string& percorso = archivio.posto.percorso;
    if (!caricamento.file) {
        // Not the game's to move or replace: this game saves nothing.
        archivio.attivo = false;
        archivio.perche = caricamento.errore;
        avvisi += Niente_Salvataggio(percorso, caricamento.errore);
        return caricamento;
    }
    if (!caricamento.letto) {
        // A good save may stand behind an error of the reading: it stays.
        archivio.attivo = false;
        archivio.perche = caricamento.errore;
        avvisi += Niente_Salvataggio(percorso, caricamento.errore);
        return caricamento;
    }
    // A save no game can take up again is kept for whoever wants to look at
    // it, never replaced by the new game nor by another one moved aside.
    std::string nome;
    int errore = EEXIST;
    for (int numero = 1; numero <= ILLEGGIBILI_MASSIMI && errore == EEXIST; ++numero) {
        nome = archivio.posto.nome + ILLEGGIBILE;
        if (numero > 1) {
            nome += "." + std::to_string(numero);
        }
        errore =
            Sposta_Senza_Sostituire(archivio.cartella, archivio.posto.nome.c_str(), nome.c_str());
    }
    if (errore != 0) {
        archivio.attivo = false;
        archivio.perche = errore == EEXIST
                              ? _("la partita salvata non si può riprendere né mettere da parte")
                              : Testo_Errore(errore);
        const std::string dove = Testo_Esterno(percorso);
        avvisi += "maronda: " +
                  (errore == EEXIST
                       ? Riempi(_("la partita salvata in %s non si può riprendere (%s), e i nomi "
                                  "per metterla da parte sono tutti presi: questa partita non "
                                  "sarà salvata"),
                                {dove, caricamento.errore})
                       : Riempi(_("la partita salvata in %s non si può riprendere (%s), e non "
                                  "si può metterla da parte: %s"),
                                {dove, caricamento.errore, Testo_Errore(errore)})) +
                  "\n";
        return caricamento;
    }
    const std::string accanto = archivio.posto.cartella + "/" + nome;
    fsync(archivio.cartella);
    avvisi += "maronda: " +
              Riempi(_("la partita salvata in %s non si può riprendere (%s): spostata in %s"),
                     {Testo_Esterno(percorso), caricamento.errore, Testo_Esterno(accanto)}) +
              "\n";
    return caricamento;
}
