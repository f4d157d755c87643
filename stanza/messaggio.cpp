#include "stanza/messaggio.h"

#include <cstring>

#include "lingua.h"

namespace {

// Each kind with the fewest and the most fields it takes.
struct Tipo {
    const char* nome;
    std::size_t minimo;
    std::size_t massimo;
};

const Tipo TIPI[] = {
    {"ciao", 1, 1},  // a terminal comes in: "gioca" or "guarda"
    // The host's answer: the terminal's number, and "partita" where a game
    // is being played (the terminal takes it up from the state sent next).
    {"benvenuto", 1, 2},
    {"nome", 1, 1},      // a player of that terminal asks for a name
    {"si", 0, 0},        // the name is the player's
    {"preso", 0, 0},     // the name is taken in the room
    {"pieno", 0, 0},     // the room has its six players
    {"in_corso", 0, 0},  // a game is being played: no terminal comes in now
    // The game starts: seed, fast turns (0 or 1), the count, then each
    // player's name and terminal ("pc" for the computer), in order of entry.
    {"inizia", 3 + 2 * 2, 3 + 2 * 6},
    // The answer to a wait: its number in the game's count of waits, its
    // kind and the player's number in order of entry.
    {"risposta", 3, 3},
    {"scelta", 1, 1},  // the host's end menu: "nuova" or "esci"
    // A player's terminal has gone during the game: the player's number in
    // order of entry.
    {"andato", 1, 1},
    // The host closes the room (Ctrl-C, the end of its input, the end of the
    // games): every terminal ends. A host that goes without it (a kill, a
    // hang-up) may come back, and the joiners wait for it.
    {"chiusa", 0, 0},
    // The players whose terminal has gone, by name: a terminal that joins
    // during the game may take them back.
    {"assenti", 1, 6},
    {"riprendo", 1, 6},  // the names of those that sit at the terminal now
    // A gone player is back: the player's number in order of entry, and
    // the terminal's.
    {"tornato", 2, 2},
    // The state a terminal takes the game up from: the players' waits
    // answered by then, and the save's text of the game there in base64.
    // The answers relayed since follow it, as they were sent.
    {"stato", 2, 2},
    {"stato?", 0, 0},     // a terminal that went astray asks for the state
    {"ripartito", 0, 0},  // it plays on from the state sent
    // At the end of a turn: the turn that comes next, and the digest of the
    // game's state there (16 hexadecimal digits).
    {"impronta", 2, 2},
};

const Tipo* Cerca(const std::string& nome)
{
    for (const Tipo& tipo : TIPI) {
        if (nome == tipo.nome) {
            return &tipo;
        }
    }
    return nullptr;
}

bool Byte_Di_Campo(unsigned char c)
{
    return c > ' ' && c != 0x7f;
}

}  // namespace

bool operator==(const Messaggio& a, const Messaggio& b)
{
    return a.tipo == b.tipo && a.campi == b.campi;
}

std::string Codifica(const Messaggio& messaggio)
{
    std::string riga = VERSIONE_MESSAGGI;
    riga += ' ';
    riga += messaggio.tipo;
    for (const std::string& campo : messaggio.campi) {
        riga += ' ';
        riga += campo;
    }
    riga += '\n';
    return riga;
}

std::optional<Messaggio> Decodifica(const std::string& riga)
{
    if (riga.size() >= MESSAGGIO_MASSIMO) {
        return std::nullopt;
    }
    std::vector<std::string> parti;
    std::size_t da = 0;
    for (;;) {
        std::size_t a = da;
        while (a < riga.size() && riga[a] != ' ') {
            if (!Byte_Di_Campo(static_cast<unsigned char>(riga[a]))) {
                return std::nullopt;
            }
            ++a;
        }
        if (a == da) {
            return std::nullopt;  // an empty field, or a doubled blank
        }
        parti.push_back(riga.substr(da, a - da));
        if (a == riga.size()) {
            break;
        }
        da = a + 1;
    }
    if (parti.size() < 2 || parti[0] != VERSIONE_MESSAGGI) {
        return std::nullopt;
    }
    const Tipo* tipo = Cerca(parti[1]);
    const std::size_t campi = parti.size() - 2;
    if (tipo == nullptr || campi < tipo->minimo || campi > tipo->massimo) {
        return std::nullopt;
    }
    Messaggio messaggio{parti[1], {}};
    messaggio.campi.assign(parti.begin() + 2, parti.end());
    return messaggio;
}

bool Decodificatore::aggiungi(const char* dati, std::size_t n)
{
    if (guasto_) {
        return false;
    }
    if (inizio_ > 0) {
        attesa_.erase(0, inizio_);
        inizio_ = 0;
    }
    attesa_.append(dati, n);
    // A line that has not ended within the bound never will be a message.
    const std::size_t fine = attesa_.rfind('\n');
    const std::size_t aperta =
        fine == std::string::npos ? attesa_.size() : attesa_.size() - fine - 1;
    if (aperta >= MESSAGGIO_MASSIMO) {
        guasto_ = true;
        perche_ = _("messaggio troppo lungo");
    }
    return !guasto_;
}

std::optional<Messaggio> Decodificatore::prossimo()
{
    if (guasto_) {
        return std::nullopt;
    }
    const std::size_t fine = attesa_.find('\n', inizio_);
    if (fine == std::string::npos) {
        return std::nullopt;
    }
    const std::string riga = attesa_.substr(inizio_, fine - inizio_);
    inizio_ = fine + 1;
    std::optional<Messaggio> messaggio = Decodifica(riga);
    if (!messaggio) {
        guasto_ = true;
        perche_ = _("messaggio non valido");
    }
    return messaggio;
}
