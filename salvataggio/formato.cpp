#include "salvataggio/formato.h"

#include <algorithm>
#include <cstdint>
#include <locale>
#include <sstream>
#include <vector>

#include "Maronda.h"
#include "caselle.h"
#include "lingua.h"
#include "nome.h"
#include "salvataggio/righe.h"

namespace {

// The words of the dice generator's state; after them, where it stands in
// them, from 0 to all of them used (a fresh generator).
constexpr std::size_t PAROLE_GENERATORE = std::mt19937_64::state_size;

std::string Generatore_In_Testo(const std::mt19937_64& generatore)
{
    std::ostringstream testo;
    testo.imbue(std::locale::classic());
    testo << generatore;
    return testo.str();
}

// The values a seeded game has drawn, `inizio` of them before it began or
// was taken up: within what a save may hold, and within what its turns so
// far draw at most. Checked before any is discarded.
std::string Errore_Tratti(std::uint64_t inizio, std::uint64_t tratti, std::int64_t numero_turno)
{
    const std::uint64_t turni = static_cast<std::uint64_t>(numero_turno);
    if (tratti > TRATTI_MASSIMI || inizio > tratti ||
        (turni < TRATTI_MASSIMI && tratti - inizio > TRATTI_PER_TURNO * turni)) {
        return _("più valori dei dadi di quanti la partita ne possa avere tratti");
    }
    return "";
}

// ----- Which states a game reaches between two turns -----

bool Trattenuta(int casella)
{
    return Effetto_Di(casella) == Effetto::trattenuta;
}

// Where a pawn can stand when a turn is over. Never on 90 (the game is won),
// the maze or the skeleton (they send it back at once); on a bonus square only
// by a bounce from the finish, which reaches 79 and 83 but no lower bonus
// square, because no roll links four bonus squares and the bonus repeats
// three times.
bool Casella_Di_Sosta(int casella)
{
    if (casella < caselle::PRIMA || casella >= caselle::ARRIVO) {
        return false;
    }
    const Effetto effetto = Effetto_Di(casella);
    if (effetto == Effetto::rimando) {
        return false;
    }
    return effetto != Effetto::bonus || casella >= 79;
}

// The squares where a pawn sent back by the maze or the skeleton goes
// however many stand there.
bool Di_Riserva(int casella)
{
    for (const Casella_Speciale& speciale : CASELLE_SPECIALI) {
        if (speciale.effetto == Effetto::rimando && speciale.riserva == casella) {
            return true;
        }
    }
    return false;
}

std::string Giocatore_N(int i)
{
    return Riempi(_("giocatore %d: "), i + 1);
}

// One player's square, stop and hold. `ha_giocato` says whether its first turn is over.
std::string Errore_Giocatore(const Stato_Partita& stato, int i, bool ha_giocato)
{
    const giocatore& g = stato.giocatori[i];
    // Formatted only for an error: every save checks every player.
    const auto chi = [i] { return Giocatore_N(i); };
    if (!ha_giocato) {
        // Nothing happens to a pawn before its first roll.
        if (g.posizione != caselle::PARTENZA || g.fermo || g.imprigionato || g.casella_sosta != 0 ||
            g.attesa != 0) {
            return chi() + _("la pedina si è mossa prima del suo primo turno");
        }
        return "";
    }
    if (!Casella_Di_Sosta(g.posizione)) {
        return chi() +
               Riempi(_("posizione %d dove nessuna partita lascia una pedina"), g.posizione);
    }
    if (g.casella_sosta != 0 && g.casella_sosta != caselle::PONTE &&
        g.casella_sosta != caselle::CASA) {
        return chi() + _("casella di sosta non valida");
    }
    if (Trattenuta(g.posizione)) {
        // Held alone, or freed by the newcomer that is held beside it.
        if (g.fermo != g.imprigionato) {
            return chi() + _("pedina ferma ma non imprigionata, o il contrario");
        }
        if (g.attesa < 1 || g.attesa >= stato.numero_turno) {
            return chi() + _("turno di arrivo nella casella fuori dai limiti");
        }
        return "";
    }
    if (g.imprigionato) {
        return chi() + _("imprigionata fuori dal pozzo e dalla prigione");
    }
    if (g.fermo) {
        const int massima = g.posizione == caselle::CASA ? 2 : 0;
        if ((g.posizione != caselle::PONTE && g.posizione != caselle::CASA) ||
            g.casella_sosta != g.posizione || g.attesa < 0 || g.attesa > massima) {
            return chi() + _("sosta che nessuna partita dà");
        }
        return "";
    }
    // A stop run out leaves -1, a cancelled one 1 or 3, a hold its turn.
    if (g.attesa < -1 || g.attesa > std::max<std::int64_t>(3, stato.numero_turno - 1)) {
        return chi() + _("attesa fuori dai limiti");
    }
    return "";
}

// The well and the prison: one pawn held, or two with the first arrived
// freed and the newcomer held; with two players, never one pawn in each.
std::string Errore_Trattenute(const Stato_Partita& stato)
{
    const int n = stato.numero_giocatori;
    for (int j = 0; j < n; ++j) {
        for (int k = j + 1; k < n; ++k) {
            const giocatore& a = stato.giocatori[j];
            const giocatore& b = stato.giocatori[k];
            if (!Trattenuta(a.posizione) || !Trattenuta(b.posizione)) {
                continue;
            }
            if (a.posizione != b.posizione) {
                if (n == 2) {
                    return _(
                        "due giocatori trattenuti nel pozzo e nella prigione: la partita "
                        "era finita");
                }
                continue;
            }
            const giocatore& primo = a.attesa < b.attesa ? a : b;
            const giocatore& secondo = a.attesa < b.attesa ? b : a;
            if (a.attesa == b.attesa || primo.fermo || !secondo.fermo) {
                return Riempi(_("due pedine sulla casella %d che nessuna partita lascia così"),
                              a.posizione);
            }
        }
    }
    for (int j = 0; j < n; ++j) {
        const giocatore& g = stato.giocatori[j];
        if (!Trattenuta(g.posizione) || g.fermo) {
            continue;
        }
        bool trattenuta_accanto = false;
        for (int k = 0; k < n; ++k) {
            trattenuta_accanto =
                trattenuta_accanto ||
                (k != j && stato.giocatori[k].fermo && stato.giocatori[k].posizione == g.posizione);
        }
        if (!trattenuta_accanto) {
            return Giocatore_N(j) + _("liberata senza che un'altra pedina l'abbia raggiunta");
        }
    }
    return "";
}

}  // namespace

std::string Errore_Stato(const Stato_Partita& stato, bool nomi_buoni)
{
    const int n = stato.numero_giocatori;
    if (n < 2 || n > MAX_GIOCATORI) {
        return _("numero di giocatori fuori dai limiti");
    }
    // Saved at the end of a turn, so never before the second, or after a
    // roll, from the first on; and far from the counter's end, so that the
    // game counts on without overflowing.
    const std::int64_t primo_turno = stato.lanci.empty() ? 2 : 1;
    if (stato.numero_turno < primo_turno || stato.numero_turno >= TURNO_MASSIMO) {
        return _("contatore dei turni fuori dai limiti");
    }
    if (stato.prossimo != (stato.numero_turno - 1) % n) {
        return _("il turno non tocca a quel giocatore");
    }
    // A stopped player's turn rolls no dice.
    if (!stato.lanci.empty() && stato.giocatori[stato.prossimo].fermo) {
        return _("lanci nel turno di un giocatore fermo");
    }
    if (stato.lanci.size() > LANCI_MASSIMI ||
        std::any_of(stato.lanci.begin(), stato.lanci.end(), [](const Tiro& tiro) {
            return tiro.primo < 1 || tiro.primo > 6 || tiro.secondo < 1 || tiro.secondo > 6;
        })) {
        return _("lanci non validi");
    }
    bool colore_usato[MAX_GIOCATORI] = {};
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        const giocatore& g = stato.giocatori[i];
        const int colore = Indice_Colore(g.colore);
        if (i >= n) {
            // Nobody's records stay as the set-up leaves them.
            const bool come_lasciato = g.nome.empty() && colore == i && g.posizione == 0 &&
                                       !g.fermo && !g.imprigionato && g.casella_sosta == 0 &&
                                       g.attesa == 0;
            if (!come_lasciato) {
                return _("record oltre i giocatori non vuoto");
            }
            continue;
        }
        if (colore < 0 || colore >= n || colore_usato[colore]) {
            return Giocatore_N(i) + _("colore non valido");
        }
        colore_usato[colore] = true;
        if (!nomi_buoni && (!Nome_Valido(g.nome) || g.nome.find(' ') != std::string::npos)) {
            return Giocatore_N(i) + _("nome non valido");
        }
        // The set-up refuses a name the players cannot tell from another.
        bool ripetuto = false;
        for (int j = 0; j < i && !nomi_buoni; ++j) {
            ripetuto = ripetuto || Stesso_Nome(stato.giocatori[j].nome, g.nome);
        }
        if (ripetuto || (i > 0 && !(stato.giocatori[i - 1].nome < g.nome))) {
            return Giocatore_N(i) + _("nomi ripetuti o fuori dall'ordine di gioco");
        }
        const bool ha_giocato = stato.numero_turno - 1 > i;
        std::string errore = Errore_Giocatore(stato, i, ha_giocato);
        if (!errore.empty()) {
            return errore;
        }
    }
    int sulla_casella[caselle::ARRIVO] = {};
    for (int i = 0; i < n; ++i) {
        const int casella = stato.giocatori[i].posizione;
        if (casella != caselle::PARTENZA && ++sulla_casella[casella] > 2 && !Di_Riserva(casella)) {
            return Riempi(_("più di due pedine sulla casella %d"), casella);
        }
    }
    return Errore_Trattenute(stato);
}

std::string Nomi_Di(const Stato_Partita& stato)
{
    std::string nomi;
    for (int i = 0; i < stato.numero_giocatori && i < MAX_GIOCATORI; ++i) {
        nomi.append(stato.giocatori[i].nome).append("\n");
    }
    return nomi;
}

std::string Errore_Partita(const Partita_Salvata& partita, bool nomi_buoni)
{
    std::string errore = Errore_Stato(partita.stato, nomi_buoni);
    if (!errore.empty() || !partita.generatore || !partita.generatore->seme) {
        return errore;
    }
    return Errore_Tratti(partita.generatore->inizio, partita.generatore->tratti,
                         partita.stato.numero_turno);
}

namespace {

// ----- The view's line: "vista" and named keys, "chiave=valore" -----

constexpr const char* FORME[] = {"completo", "compatto", "testo"};
constexpr Aspetto::Forma FORME_ASPETTO[] = {Aspetto::Forma::completo, Aspetto::Forma::compatto,
                                            Aspetto::Forma::testo};

std::string Scrivi_Forma(const Vista_Salvata& vista)
{
    for (std::size_t i = 0; i < std::size(FORME); ++i) {
        if (FORME_ASPETTO[i] == vista.forma) {
            return FORME[i];
        }
    }
    return FORME[0];
}

bool Leggi_Forma(std::string_view valore, Vista_Salvata& vista)
{
    for (std::size_t i = 0; i < std::size(FORME); ++i) {
        if (valore == FORME[i]) {
            vista.forma = FORME_ASPETTO[i];
            return true;
        }
    }
    return false;
}

// A yes or no of the view, written "1" or "0"; any other value is refused.
bool Leggi_Si_No(std::string_view valore, bool& si)
{
    if (valore != "0" && valore != "1") {
        return false;
    }
    si = valore == "1";
    return true;
}

std::string Scrivi_Colori(const Vista_Salvata& vista)
{
    return vista.senza_colori ? "0" : "1";
}

bool Leggi_Colori(std::string_view valore, Vista_Salvata& vista)
{
    bool colori = true;
    if (!Leggi_Si_No(valore, colori)) {
        return false;
    }
    vista.senza_colori = !colori;
    return true;
}

std::string Scrivi_Veloce(const Vista_Salvata& vista)
{
    return vista.veloce ? "1" : "0";
}

bool Leggi_Veloce(std::string_view valore, Vista_Salvata& vista)
{
    return Leggi_Si_No(valore, vista.veloce);
}

// Every key is written every time, in this order. A new key goes at the
// end with the format's new version: a save of an earlier version lacks it
// and keeps Vista_Salvata's default, a save of its version must hold it.
struct Voce_Vista {
    const char* chiave;
    int versione;  // the first version of the format that writes it
    std::string (*scrivi)(const Vista_Salvata&);
    bool (*leggi)(std::string_view, Vista_Salvata&);
};

constexpr Voce_Vista VOCI_VISTA[] = {
    {"forma", 2, Scrivi_Forma, Leggi_Forma},
    {"colori", 2, Scrivi_Colori, Leggi_Colori},
    {"veloce", 3, Scrivi_Veloce, Leggi_Veloce},
};

// The dice: "nessuno" for the C library's, else a seeded game's seed and
// the values drawn before and during this game, or the whole state of a
// generator from a save of an older version, which has no seed.
std::string Dadi_In_Testo(const std::optional<Generatore_Seminato>& generatore)
{
    if (!generatore) {
        return "nessuno";
    }
    if (!generatore->seme) {
        return "stato " + Generatore_In_Testo(generatore->motore);
    }
    return "seme " + std::to_string(*generatore->seme) + " " + std::to_string(generatore->inizio) +
           " " + std::to_string(generatore->tratti - generatore->inizio);
}

// The turn's rolls so far, each "first,second".
std::string Lanci_In_Testo(const std::vector<Tiro>& lanci)
{
    if (lanci.empty()) {
        return "nessuno";
    }
    std::string testo;
    for (const Tiro& tiro : lanci) {
        testo += (testo.empty() ? "" : " ") + std::to_string(tiro.primo) + "," +
                 std::to_string(tiro.secondo);
    }
    return testo;
}

}  // namespace

std::string Scrivi_Partita(const Partita_Salvata& partita)
{
    const Stato_Partita& stato = partita.stato;
    // Written at every roll: one buffer, every piece appended in place.
    std::string testo;
    testo.reserve(1024);
    const auto riga = [&testo](const char* chiave, const std::string& valore) {
        testo.append(chiave).append(" ").append(valore).append("\n");
    };
    riga(INTESTAZIONE, std::to_string(VERSIONE_FORMATO));
    testo += "vista";
    for (const Voce_Vista& voce : VOCI_VISTA) {
        testo.append(" ").append(voce.chiave).append("=").append(voce.scrivi(partita.vista));
    }
    testo += "\n";
    riga("giocatori", std::to_string(stato.numero_giocatori));
    riga("turno", std::to_string(stato.numero_turno));
    riga("prossimo", std::to_string(stato.prossimo));
    for (int i = 0; i < stato.numero_giocatori; ++i) {
        const giocatore& g = stato.giocatori[i];
        // The name last, so that it is the rest of the line whatever it holds.
        testo.append("giocatore ").append(g.colore).append(" ");
        testo.append(std::to_string(g.posizione)).append(g.fermo ? " 1" : " 0");
        testo.append(g.imprigionato ? " 1 " : " 0 ").append(std::to_string(g.casella_sosta));
        testo.append(" ").append(std::to_string(g.attesa)).append(" ").append(g.nome).append("\n");
    }
    testo += "postazioni";
    for (int i = 0; i < stato.numero_giocatori; ++i) {
        testo.append(stato.giocatori[i].computer ? " computer" : " tastiera");
    }
    testo += "\n";
    riga("dadi", Dadi_In_Testo(partita.generatore));
    riga("lanci", Lanci_In_Testo(stato.lanci));
    testo += "fine\n";
    return testo;
}

namespace {

// A decimal number as the writer writes it: no sign but a minus, no leading
// zero, no blank; in [minimo, massimo].
std::optional<std::int64_t> Numero(std::string_view testo, std::int64_t minimo,
                                   std::int64_t massimo)
{
    const bool negativo = !testo.empty() && testo[0] == '-';
    const std::string_view cifre = negativo ? testo.substr(1) : testo;
    if (cifre.empty() || cifre.size() > 19 || (cifre[0] == '0' && cifre.size() > 1) ||
        (negativo && cifre == "0")) {
        return std::nullopt;
    }
    std::int64_t valore = 0;
    for (const char c : cifre) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Every bound is below 2^62: a number past it stops here, before the
        // sum could overflow.
        if (valore > TURNO_MASSIMO / 10) {
            return std::nullopt;
        }
        valore = valore * 10 + (c - '0');
    }
    valore = negativo ? -valore : valore;
    if (valore < minimo || valore > massimo) {
        return std::nullopt;
    }
    return valore;
}

// The words of a line split at single blanks; the last takes the rest of the
// line when `parole` words are asked for.
std::vector<std::string_view> Parole(std::string_view riga, std::size_t parole)
{
    std::vector<std::string_view> risultato;
    while (risultato.size() + 1 < parole) {
        const std::size_t spazio = riga.find(' ');
        if (spazio == std::string_view::npos) {
            break;
        }
        risultato.push_back(riga.substr(0, spazio));
        riga.remove_prefix(spazio + 1);
    }
    risultato.push_back(riga);
    return risultato;
}

struct Lettore {
    std::vector<std::string_view> righe;
    std::size_t prossima = 0;
    std::string errore;

    // The value of the next line "<chiave> <valore>", or nothing with the error set.
    std::optional<std::string_view> Valore(std::string_view chiave)
    {
        if (!errore.empty()) {
            return std::nullopt;
        }
        const std::string_view riga = righe[prossima++];
        const std::vector<std::string_view> parole = Parole(riga, 2);
        if (parole.size() != 2 || parole[0] != chiave) {
            errore = Riempi(_("riga %d: attesa la voce %s"), static_cast<long long>(prossima),
                            std::string(chiave));
            return std::nullopt;
        }
        return parole[1];
    }

    std::optional<std::int64_t> Intero(std::string_view chiave, std::int64_t minimo,
                                       std::int64_t massimo)
    {
        const std::optional<std::string_view> valore = Valore(chiave);
        if (!valore) {
            return std::nullopt;
        }
        const std::optional<std::int64_t> numero = Numero(*valore, minimo, massimo);
        if (!numero) {
            errore = Riempi(_("riga %d: %s fuori dai limiti"), static_cast<long long>(prossima),
                            std::string(chiave));
        }
        return numero;
    }

    void Sbagliata(const std::string& cosa)
    {
        if (errore.empty()) {
            errore = Riempi(_("riga %d: %s"), static_cast<long long>(prossima), cosa);
        }
    }
};

std::optional<bool> Booleano(std::string_view testo)
{
    if (testo == "0" || testo == "1") {
        return testo == "1";
    }
    return std::nullopt;
}

bool Leggi_Giocatore(Lettore& lettore, giocatore& g)
{
    const std::optional<std::string_view> valore = lettore.Valore("giocatore");
    if (!valore) {
        return false;
    }
    const std::vector<std::string_view> campi = Parole(*valore, 7);
    if (campi.size() != 7) {
        lettore.Sbagliata(_("giocatore incompleto"));
        return false;
    }
    const std::optional<std::int64_t> posizione = Numero(campi[1], 0, caselle::ARRIVO);
    const std::optional<bool> fermo = Booleano(campi[2]);
    const std::optional<bool> imprigionato = Booleano(campi[3]);
    const std::optional<std::int64_t> casella_sosta = Numero(campi[4], 0, caselle::ARRIVO);
    const std::optional<std::int64_t> attesa = Numero(campi[5], -1, TURNO_MASSIMO - 1);
    if (Indice_Colore(std::string(campi[0])) < 0) {
        lettore.Sbagliata(_("colore sconosciuto"));
    } else if (!posizione) {
        lettore.Sbagliata(_("posizione fuori dal percorso"));
    } else if (!fermo || !imprigionato) {
        lettore.Sbagliata(_("fermo e imprigionato vogliono 0 o 1"));
    } else if (!casella_sosta) {
        lettore.Sbagliata(_("casella di sosta fuori dal percorso"));
    } else if (!attesa) {
        lettore.Sbagliata(_("attesa fuori dai limiti"));
    } else {
        g.colore = std::string(campi[0]);
        g.posizione = static_cast<std::int32_t>(*posizione);
        g.fermo = *fermo;
        g.imprigionato = *imprigionato;
        g.casella_sosta = static_cast<std::int32_t>(*casella_sosta);
        g.attesa = *attesa;
        g.nome = std::string(campi[6]);
        return true;
    }
    return false;
}

// The seats' line: one word for each of the `numero` players, in order,
// "tastiera" for the keyboard or "computer".
bool Leggi_Postazioni(Lettore& lettore, giocatore* giocatori, int numero)
{
    const std::optional<std::string_view> valore = lettore.Valore("postazioni");
    if (!valore) {
        return false;
    }
    const std::vector<std::string_view> parole = Parole(*valore, static_cast<std::size_t>(numero));
    bool buone = parole.size() == static_cast<std::size_t>(numero);
    for (std::size_t i = 0; buone && i < parole.size(); ++i) {
        buone = parole[i] == "tastiera" || parole[i] == "computer";
        giocatori[i].computer = parole[i] == "computer";
    }
    if (!buone) {
        lettore.Sbagliata(_("postazioni: una per giocatore, tastiera o computer"));
    }
    return buone;
}

// The generator's state as the standard library writes it; anything that
// does not come back to the very same text is refused.
std::optional<std::mt19937_64> Leggi_Generatore(std::string_view testo)
{
    for (const char c : testo) {
        if ((c < '0' || c > '9') && c != ' ') {
            return std::nullopt;
        }
    }
    std::istringstream ingresso{std::string(testo)};
    ingresso.imbue(std::locale::classic());
    std::mt19937_64 generatore;
    ingresso >> generatore;
    if (!ingresso || Generatore_In_Testo(generatore) != testo) {
        return std::nullopt;
    }
    // No generator reaches a state of all zeros (it would roll 1 and 1
    // forever), nor stands past the end of its words.
    std::vector<std::string_view> parole = Parole(testo, PAROLE_GENERATORE + 2);
    if (parole.size() != PAROLE_GENERATORE + 1 ||
        std::all_of(parole.begin(), parole.end() - 1,
                    [](std::string_view p) { return p == "0"; }) ||
        !Numero(parole.back(), 0, static_cast<std::int64_t>(PAROLE_GENERATORE))) {
        return std::nullopt;
    }
    return generatore;
}

// A seed as the writer writes it: decimal digits, no leading zero, at most
// 2^64 - 1.
std::optional<std::uint64_t> Seme(std::string_view testo)
{
    if (testo.empty() || testo.size() > 20 || (testo[0] == '0' && testo.size() > 1)) {
        return std::nullopt;
    }
    std::uint64_t valore = 0;
    for (const char c : testo) {
        const auto cifra = static_cast<std::uint64_t>(c - '0');
        if (c < '0' || c > '9' || valore > (UINT64_MAX - cifra) / 10) {
            return std::nullopt;
        }
        valore = valore * 10 + cifra;
    }
    return valore;
}

// A seeded game's dice, "<seed> <drawn before> <drawn in this game>": the
// counts checked against the turn before a single value is discarded.
bool Leggi_Seme(Lettore& lettore, std::string_view testo, std::int64_t numero_turno,
                std::optional<Generatore_Seminato>& generatore)
{
    const std::vector<std::string_view> parole = Parole(testo, 4);
    const std::optional<std::uint64_t> seme = parole.size() == 3 ? Seme(parole[0]) : std::nullopt;
    const auto massimo = static_cast<std::int64_t>(TRATTI_MASSIMI);
    const std::optional<std::int64_t> prima =
        parole.size() == 3 ? Numero(parole[1], 0, massimo) : std::nullopt;
    const std::optional<std::int64_t> partita =
        parole.size() == 3 ? Numero(parole[2], 0, massimo) : std::nullopt;
    if (!seme || !prima || !partita) {
        lettore.Sbagliata(_("stato dei dadi non valido"));
        return false;
    }
    const auto inizio = static_cast<std::uint64_t>(*prima);
    const std::uint64_t tratti = inizio + static_cast<std::uint64_t>(*partita);
    const std::string errore = Errore_Tratti(inizio, tratti, numero_turno);
    if (!errore.empty()) {
        lettore.Sbagliata(errore);
        return false;
    }
    generatore.emplace(*seme);
    generatore->motore.discard(tratti);
    generatore->tratti = tratti;
    generatore->inizio = inizio;
    return true;
}

// The dice line's value in a save of `versione`: "nessuno", or for the
// versions before the fourth the generator's whole state, for the fourth on
// "seme ..." or "stato" and that state.
bool Leggi_Dadi(Lettore& lettore, std::string_view valore, int versione, std::int64_t numero_turno,
                std::optional<Generatore_Seminato>& generatore)
{
    if (valore == "nessuno") {
        return true;
    }
    std::string_view stato = valore;
    if (versione >= 4) {
        const std::vector<std::string_view> parole = Parole(valore, 2);
        if (parole.size() == 2 && parole[0] == "seme") {
            return Leggi_Seme(lettore, parole[1], numero_turno, generatore);
        }
        stato = parole.size() == 2 && parole[0] == "stato" ? parole[1] : std::string_view{};
    }
    const std::optional<std::mt19937_64> motore = Leggi_Generatore(stato);
    if (!motore) {
        lettore.Sbagliata(_("stato dei dadi non valido"));
        return false;
    }
    generatore.emplace();
    generatore->motore = *motore;
    return true;
}

// The rolls of the turn in progress: "nessuno", or each "first,second".
bool Leggi_Lanci(Lettore& lettore, std::vector<Tiro>& lanci)
{
    const std::optional<std::string_view> valore = lettore.Valore("lanci");
    if (!valore) {
        return false;
    }
    if (*valore == "nessuno") {
        return true;
    }
    for (const std::string_view parola : Parole(*valore, LANCI_MASSIMI + 2)) {
        if (parola.size() != 3 || parola[1] != ',' || parola[0] < '1' || parola[0] > '6' ||
            parola[2] < '1' || parola[2] > '6' || lanci.size() == LANCI_MASSIMI) {
            lettore.Sbagliata(_("lanci non validi"));
            return false;
        }
        lanci.push_back({parola[0] - '0', parola[2] - '0'});
    }
    return true;
}

// The view's line of a save of `versione`: its keys in order, each with a
// value a game writes, and nothing more.
bool Leggi_Vista(Lettore& lettore, Vista_Salvata& vista, int versione)
{
    const std::optional<std::string_view> valore = lettore.Valore("vista");
    if (!valore) {
        return false;
    }
    const std::vector<std::string_view> coppie = Parole(*valore, valore->size() + 1);
    std::size_t prossima = 0;
    for (const Voce_Vista& voce : VOCI_VISTA) {
        if (voce.versione > versione) {
            continue;
        }
        const std::string_view coppia = prossima < coppie.size() ? coppie[prossima] : "";
        const std::string chiave = std::string(voce.chiave) + "=";
        if (coppia.substr(0, chiave.size()) != chiave) {
            lettore.Sbagliata(Riempi(_("attesa la voce %s della vista"), {voce.chiave}));
            return false;
        }
        if (!voce.leggi(coppia.substr(chiave.size()), vista)) {
            lettore.Sbagliata(Riempi(_("valore non valido per %s"), {voce.chiave}));
            return false;
        }
        ++prossima;
    }
    if (prossima != coppie.size()) {
        lettore.Sbagliata(_("voce della vista in più"));
        return false;
    }
    return true;
}

}  // namespace

Lettura Leggi_Partita(std::string_view testo)
{
    Lettura lettura;
    if (testo.size() > SALVATAGGIO_MASSIMO) {
        lettura.errore = _("più grande di 64 KB");
        return lettura;
    }
    Lettore lettore;
    for (std::size_t inizio = 0; inizio < testo.size();) {
        std::size_t fine = testo.find('\n', inizio);
        fine = fine == std::string_view::npos ? testo.size() : fine;
        lettore.righe.push_back(testo.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
    // A save passed through a tool that ends lines with CR LF reads as
    // itself but for the CRs: say so, not that its version is unknown.
    if (testo.find('\r') != std::string_view::npos) {
        lettura.errore = _("righe terminate da CR");
        return lettura;
    }
    const std::string intestazione = INTESTAZIONE;
    const std::vector<std::string_view> prima =
        Parole(lettore.righe.empty() ? std::string_view{} : lettore.righe[0], 2);
    if (prima.size() != 2 || prima[0] != intestazione) {
        lettura.errore = _("non è una partita salvata di maronda");
        return lettura;
    }
    // Every version up to today's loads; the view's line came with the second.
    const std::optional<std::int64_t> versione = Numero(prima[1], 1, VERSIONE_FORMATO);
    const bool con_vista = versione && *versione >= 2;
    if (!versione) {
        lettura.errore = _("versione del formato sconosciuta");
        return lettura;
    }
    // The end is marked: a file cut anywhere lacks it. Anything after it
    // (a blank line added by an editor) is no cut.
    if (testo.back() != '\n' || lettore.righe.back() != "fine") {
        const auto fine = std::find(lettore.righe.begin(), lettore.righe.end(), "fine");
        lettura.errore = fine != lettore.righe.end() && fine + 1 != lettore.righe.end()
                             ? _("testo dopo la fine")
                             : _("file incompleto");
        return lettura;
    }
    lettore.prossima = 1;

    Partita_Salvata partita;
    Stato_Partita& stato = partita.stato;
    if (con_vista && !Leggi_Vista(lettore, partita.vista, static_cast<int>(*versione))) {
        lettura.errore = lettore.errore;
        return lettura;
    }
    const std::optional<std::int64_t> n = lettore.Intero("giocatori", 2, MAX_GIOCATORI);
    const std::optional<std::int64_t> turno = lettore.Intero("turno", 1, TURNO_MASSIMO - 1);
    const std::optional<std::int64_t> prossimo = lettore.Intero("prossimo", 0, MAX_GIOCATORI - 1);
    if (!n || !turno || !prossimo) {
        lettura.errore = lettore.errore;
        return lettura;
    }
    // The header, the view, n players, their seats, the dice, the rolls and
    // the end.
    const bool con_lanci = *versione >= 4;
    const bool con_postazioni = *versione >= 5;
    if (lettore.righe.size() != lettore.prossima + static_cast<std::size_t>(*n) +
                                    (con_lanci ? 3 : 2) + (con_postazioni ? 1 : 0)) {
        lettura.errore = _("numero di righe sbagliato");
        return lettura;
    }
    stato.numero_giocatori = static_cast<int>(*n);
    stato.numero_turno = *turno;
    stato.prossimo = static_cast<int>(*prossimo);
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        stato.giocatori[i].colore = TABELLA_COLORI[i].nome;
        if (i < *n && !Leggi_Giocatore(lettore, stato.giocatori[i])) {
            lettura.errore = lettore.errore;
            return lettura;
        }
    }
    if (con_postazioni &&
        !Leggi_Postazioni(lettore, stato.giocatori.data(), stato.numero_giocatori)) {
        lettura.errore = lettore.errore;
        return lettura;
    }
    const std::optional<std::string_view> dadi = lettore.Valore("dadi");
    if (!dadi ||
        !Leggi_Dadi(lettore, *dadi, static_cast<int>(*versione), *turno, partita.generatore) ||
        (con_lanci && !Leggi_Lanci(lettore, stato.lanci))) {
        lettura.errore = lettore.errore;
        return lettura;
    }
    lettura.errore = Errore_Partita(partita);
    if (lettura.errore.empty()) {
        lettura.partita = std::move(partita);
    }
    return lettura;
}
