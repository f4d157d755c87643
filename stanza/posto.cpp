/*
 * Works out where a room's socket stands and opens the folder that holds it. Posto_Della_Stanza
 * touches no disk; Apri_Cartella_Stanze takes its result, makes the folder if asked, and hands the
 * caller an open descriptor to close.
 */
#include "stanza/posto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "esterno.h"
#include "lingua.h"
#include "salvataggio/archivio.h"

namespace {

bool Assoluto(const char* percorso)
{
    // Null, empty and relative values all count as unset.
    return percorso != nullptr && percorso[0] == '/';
}

}  // namespace

Posto_Stanza Posto_Della_Stanza(const std::string& nome, const char* xdg_runtime_dir,
                                const char* tmpdir, uid_t utente)
{
    Posto_Stanza posto;
    if (Assoluto(xdg_runtime_dir)) {
        posto.sopra = xdg_runtime_dir;
        posto.cartella = posto.sopra + "/maronda";
    } else {
        posto.sopra = Assoluto(tmpdir) ? tmpdir : "/tmp";
        posto.cartella = posto.sopra + "/maronda-" + std::to_string(utente);
    }
    // The length of `sopra` tells Crea_Cartelle where the folder above ends: "/run/x/" becomes
    // "/run/x", while "/" alone stays.
    while (posto.sopra.size() > 1 && posto.sopra.back() == '/') {
        posto.sopra.pop_back();
    }
    posto.nome = nome;
    posto.percorso = posto.cartella + "/" + nome;
    return posto;
}

int Apri_Cartella_Stanze(const Posto_Stanza& posto, bool crea, std::string& errore)
{
    std::string dove = posto.cartella;
    if (crea) {
        errore = Crea_Cartelle(posto.cartella, posto.sopra.size(), dove);
        if (!errore.empty()) {
            errore = Testo_Esterno(dove) + ": " + errore;
            return -1;
        }
    }
    const Apertura apertura = Apri_Cartella(posto.cartella);
    if (apertura.fd < 0) {
        errore = Testo_Esterno(posto.cartella) + ": " + apertura.perche;
        return -1;
    }
    // Under a shared temporary folder, whoever made it first chose its mode:
    // it is this user's, so nobody else is let in.
    struct stat info {};
    // The mode changes on the open descriptor, not through the path, so it is the folder just
    // checked that changes: 0755 becomes 0700.
    if (fstat(apertura.fd, &info) != 0 ||
        ((info.st_mode & 077) != 0 && fchmod(apertura.fd, info.st_mode & 07700U) != 0)) {
        errore = Testo_Esterno(posto.cartella) + ": " + Testo_Errore(errno);
        close(apertura.fd);
        return -1;
    }
    return apertura.fd;
}
