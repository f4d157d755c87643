// The room's place: a Unix socket named after the room, in a folder of the
// user's own that nobody else may enter.
#pragma once

#include <cstddef>
#include <string>

#include <sys/types.h>

// The room of --host, --join and --watch given no name.
constexpr const char* STANZA_PREDEFINITA = "maronda";
// The longest room name: it is typed in a command, and stands in a socket's path.
constexpr std::size_t NOME_STANZA_MASSIMO = 32;

// A room's name: 1 to NOME_STANZA_MASSIMO letters, digits, '-' and '_' of
// ASCII (here, as the command line reads it too).
inline bool Nome_Stanza_Valido(const std::string& nome)
{
    if (nome.empty() || nome.size() > NOME_STANZA_MASSIMO) {
        return false;
    }
    for (const char c : nome) {
        const bool buono = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!buono) {
            return false;
        }
    }
    return true;
}

struct Posto_Stanza {
    std::string sopra;     // the folder above, never made here
    std::string cartella;  // the rooms' own folder, made 0700 when missing
    std::string nome;      // the room's name, the socket's in the folder
    std::string percorso;  // cartella/nome
};

// $XDG_RUNTIME_DIR/maronda/ROOM for an absolute XDG_RUNTIME_DIR, else
// maronda-UID/ROOM under the system's temporary folder ($TMPDIR when
// absolute, else /tmp).
Posto_Stanza Posto_Della_Stanza(const std::string& nome, const char* xdg_runtime_dir,
                                const char* tmpdir, uid_t utente);

// The rooms' folder, opened: made first (0700) when `crea`, then checked to
// be a folder, no symlink, this user's, and closed to everyone else. The
// descriptor, or -1 with `errore` saying why.
int Apri_Cartella_Stanze(const Posto_Stanza& posto, bool crea, std::string& errore);
