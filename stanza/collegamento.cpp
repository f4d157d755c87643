/*
 * Carries messages over Unix stream sockets without blocking, and opens or joins the socket file
 * of a room. Outgoing messages are encoded into a queue from which the kernel takes what it can,
 * and the rest waits for a later call; incoming bytes go into the link's input buffer. On a link,
 * a failure leaves its reason in `perche` and no exception is thrown. Ascolta and Collegati
 * instead return -1 with `errore` filled, or a non-blocking descriptor that the caller then owns.
 */
#include "stanza/collegamento.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lingua.h"
#include "terminale/interruzione.h"

// Can be called again on a closed link: `fd` is -1 by then, so no descriptor is closed twice.
// Callers set `perche` first.
void Chiudi(Collegamento& collegamento)
{
    if (collegamento.fd >= 0) {
        // Forgotten before close, since the system may give the same number to the next descriptor
        // opened.
        if (collegamento.avvisa) {
            Dimentica_Presa(collegamento.fd);
        }
        close(collegamento.fd);
        collegamento.fd = -1;
    }
    collegamento.chiuso = true;
}

// Sends from the front of the queue until it is empty, the socket is full or the link fails. After
// a partial send only the accepted bytes are erased: with 100 queued and 60 taken, the last 40
// stay for the next call.
void Scrivi_In_Sospeso(Collegamento& collegamento)
{
    while (!collegamento.chiuso && !collegamento.muto && !collegamento.uscita.empty()) {
        const ssize_t scritti = send(collegamento.fd, collegamento.uscita.data(),
                                     collegamento.uscita.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (scritti > 0) {
            collegamento.uscita.erase(0, static_cast<std::size_t>(scritti));
        } else if (scritti < 0 && errno == EINTR) {
            continue;
        } else if (scritti < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else if (collegamento.legge_fino_alla_fine) {
            collegamento.perche = Testo_Errore(errno);
            collegamento.uscita.clear();
            collegamento.muto = true;
        } else {
            collegamento.perche = Testo_Errore(errno);
            Chiudi(collegamento);
        }
    }
    if (collegamento.avvisa && !collegamento.chiuso) {
        Nota_Presa(collegamento.fd, collegamento.uscita.empty());
    }
}

void Invia(Collegamento& collegamento, const Messaggio& messaggio)
{
    if (collegamento.chiuso || collegamento.muto) {
        return;
    }
    // Appended behind any unsent bytes, so messages leave whole and in order.
    collegamento.uscita += Codifica(messaggio);
    Scrivi_In_Sospeso(collegamento);
    // The limit is on what is left after the attempt to send, so it is a peer that stops reading
    // that gets closed. Testing `chiuso` keeps the reason of a failure just met in the send.
    if (!collegamento.chiuso && collegamento.uscita.size() > USCITA_MASSIMA) {
        collegamento.perche = _("non legge più");
        Chiudi(collegamento);
    }
}

// Reads until nothing more is waiting or the link closes. A return of 0 is the other side's
// orderly end; input that the buffer refuses closes the link too, with the buffer's own reason.
void Leggi_Arrivati(Collegamento& collegamento)
{
    char blocco[4096];
    while (!collegamento.chiuso) {
        const ssize_t letti = recv(collegamento.fd, blocco, sizeof blocco, MSG_DONTWAIT);
        if (letti > 0) {
            if (!collegamento.ingresso.aggiungi(blocco, static_cast<std::size_t>(letti))) {
                collegamento.perche = collegamento.ingresso.perche();
                Chiudi(collegamento);
            }
        } else if (letti < 0 && errno == EINTR) {
            continue;
        } else if (letti < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            collegamento.perche = letti == 0 ? _("collegamento chiuso") : Testo_Errore(errno);
            Chiudi(collegamento);
        }
    }
}

// Asks the kernel who is at the other end, so the answer does not rest on anything the peer says.
// A failed query counts as another user.
bool Stesso_Utente(int fd)
{
    ucred credenziali{};
    socklen_t lunghezza = sizeof credenziali;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credenziali, &lunghezza) == 0 &&
           lunghezza == sizeof credenziali && credenziali.uid == geteuid();
}

namespace {

bool Indirizzo(const std::string& percorso, sockaddr_un& indirizzo, std::string& errore)
{
    indirizzo = sockaddr_un{};
    indirizzo.sun_family = AF_UNIX;
    // The terminating zero must fit as well: with a 108-byte `sun_path`, the longest path accepted
    // is 107 bytes.
    if (percorso.size() >= sizeof indirizzo.sun_path) {
        errore = Testo_Errore(ENAMETOOLONG);
        return false;
    }
    std::memcpy(indirizzo.sun_path, percorso.c_str(), percorso.size() + 1);
    return true;
}

int Presa()
{
    return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Connects the non-blocking socket `fd`: a Unix socket connects at once or
// is refused, but a full backlog asks to wait, which the joiner may.
int Connetti(int fd, const sockaddr_un& indirizzo)
{
    if (connect(fd, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) == 0) {
        return 0;
    }
    return errno;
}

}  // namespace

// A socket file outlives its process, and bind refuses a path that exists, so a leftover must be
// told from an open room by trying to connect to it.
int Ascolta(const std::string& percorso, std::string& errore)
{
    sockaddr_un indirizzo{};
    if (!Indirizzo(percorso, indirizzo, errore)) {
        return -1;
    }
    struct stat info {};
    if (lstat(percorso.c_str(), &info) == 0) {
        // The folder is this user's alone, so what stands there is this
        // user's doing: a socket of a room still open, or of one whose host is gone.
        if (!S_ISSOCK(info.st_mode)) {
            errore = _("c'è già qualcosa che non è una stanza");
            return -1;
        }
        const int prova = Presa();
        const int esito = prova < 0 ? errno : Connetti(prova, indirizzo);
        if (prova >= 0) {
            close(prova);
        }
        // EAGAIN means a full backlog, so someone is listening there as much as when the
        // connection succeeds.
        if (esito == 0 || esito == EAGAIN) {
            errore = _("la stanza è già aperta");
            return -1;
        }
        unlink(percorso.c_str());
    }
    const int fd = Presa();
    if (fd < 0) {
        errore = Testo_Errore(errno);
        return -1;
    }
    // Made 0600 at once: nobody is ever let near it, not even for an instant.
    const mode_t maschera = umask(0177);
    const int legato = bind(fd, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo);
    // Kept because `errno` may change before it is read; listen runs only if bind succeeded, hence
    // the choice between the two errors below.
    const int errore_bind = errno;
    // The mask belongs to the whole process, so it is put back whether or not bind worked.
    umask(maschera);
    if (legato != 0 || listen(fd, 16) != 0) {
        errore = Testo_Errore(legato != 0 ? errore_bind : errno);
        close(fd);
        return -1;
    }
    return fd;
}

int Collegati(const std::string& percorso, std::string& errore)
{
    sockaddr_un indirizzo{};
    if (!Indirizzo(percorso, indirizzo, errore)) {
        return -1;
    }
    struct stat info {};
    if (lstat(percorso.c_str(), &info) != 0) {
        errore = errno == ENOENT ? _("nessuna stanza aperta con questo nome") : Testo_Errore(errno);
        return -1;
    }
    if (!S_ISSOCK(info.st_mode) || info.st_uid != geteuid()) {
        errore = _("non è una stanza di questo utente");
        return -1;
    }
    // Left blocking, unlike Presa, so that connect waits for a place in a full backlog; it is made
    // non-blocking once connected.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        errore = Testo_Errore(errno);
        return -1;
    }
    int esito = 0;
    do {
        esito = Connetti(fd, indirizzo);
    } while (esito == EINTR);
    if (esito != 0) {
        // The file is there but nobody listens, as after a host that ended without removing it: to
        // the joiner this is the same as no room.
        errore = esito == ECONNREFUSED ? _("nessuna stanza aperta con questo nome")
                                       : Testo_Errore(esito);
        close(fd);
        return -1;
    }
    if (!Stesso_Utente(fd)) {
        errore = _("la stanza è di un altro utente");
        close(fd);
        return -1;
    }
    const int modi = fcntl(fd, F_GETFL);
    if (modi < 0 || fcntl(fd, F_SETFL, modi | O_NONBLOCK) != 0) {
        errore = Testo_Errore(errno);
        close(fd);
        return -1;
    }
    return fd;
}
