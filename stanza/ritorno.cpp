/*
 * Lets a terminal that joins late or goes astray catch up with the host's game. The host keeps the
 * text of a turn's start in stanza.partenza with the answers relayed since, and Manda_Stato sends
 * both; the joiner plays on from there once Prendi_Stato has thrown Ripartenza. To find who went
 * astray, joiners send a digest when a turn ends, and Confronta_Impronta checks it against the
 * host's own. Segna_Inizio or Parti_Da sets the start before answers are relayed, and the count
 * stanza.attese decides when Promuovi moves it forward.
 */
#include "stanza/ritorno.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "lingua.h"
#include "riga_di_comando.h"
#include "stanza/atrio.h"
#include "stanza/invitato.h"
#include "stanza/ospite.h"
#include "stanza/postazioni.h"
#include "turno/postazione.h"

namespace {

// The digests of this many turns' ends are kept at the host: a terminal is
// never further behind its game than a turn or two.
constexpr std::size_t IMPRONTE_TENUTE = 16;
// A terminal sent the state this many times, and still different, is lost.
constexpr int REINVII_MASSIMI = 3;
// A joiner takes the state at most this many times before a turn ends here.
constexpr int RIPARTENZE_MASSIME = 2;

const char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Valore_Base64(char c)
{
    // The search stops at 64 characters, so the array's closing zero is no digit. '=' gives -1
    // too, and Da_Base64 treats it apart.
    const char* dove = std::find(BASE64, BASE64 + 64, c);
    return dove == BASE64 + 64 ? -1 : static_cast<int>(dove - BASE64);
}

std::string Testo(const Stato_Partita& stato, std::optional<Generatore_Seminato> generatore,
                  bool per_impronta)
{
    if (generatore && per_impronta) {
        // Where this terminal's game began or was taken up is its own.
        generatore->inizio = generatore->tratti;
    }
    // The view goes in empty, so nothing of one terminal's own display can make two equal games
    // differ.
    return Scrivi_Partita(Partita_Salvata{stato, generatore, Vista_Salvata{}});
}

std::string In_Esadecimale(std::uint64_t valore)
{
    // Sixteen digits and the closing zero; the zero padding gives the fixed width that
    // Leggi_Impronta demands.
    char testo[17];
    std::snprintf(testo, sizeof testo, "%016llx", static_cast<unsigned long long>(valore));
    return testo;
}

// Once the wait that ends this turn has been answered, the next turn is
// the one in progress, and this one, where it rolled, the one to start from.
void Promuovi(Stanza& stanza)
{
    // Reached or passed: the computer players' waits raise the count without coming through
    // Inoltra_Risposta, so it may be beyond the mark when this next runs.
    if (stanza.prossima_partenza && stanza.attese >= stanza.prossima_partenza->attese) {
        // A turn without a roll is no start: `partenza` then stays at the older turn and goes on
        // gathering answers, so a terminal replays both turns.
        if (stanza.recente.lancio) {
            stanza.partenza = std::move(stanza.recente);
        }
        stanza.recente = std::move(*stanza.prossima_partenza);
        stanza.prossima_partenza.reset();
    }
}

// The start of a game's first turn is no save's (a save never holds a game
// before its first roll): its text is "seme S N", the dice's seed and the
// values drawn from it by then, and the players are those of the start.
constexpr const char* SEME = "seme ";

std::optional<Partita_Salvata> Leggi_Inizio_Partita(Stanza& stanza, const std::string& testo)
{
    // The prefix is five characters long: in "seme 42 7" the second blank is at 7, which gives
    // seed 42 and 7 values drawn. Nothing returned may just mean that the text is a save, which
    // Prendi_Stato tries next.
    const std::size_t blank = testo.find(' ', 5);
    if (testo.compare(0, 5, SEME) != 0 || blank == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> seme = Leggi_Seme(testo.substr(5, blank - 5));
    const std::optional<std::uint64_t> tratti = Leggi_Seme(testo.substr(blank + 1));
    if (!seme || !tratti || *tratti > TRATTI_MASSIMI) {
        return std::nullopt;
    }
    Partita_Salvata partita;
    partita.stato.numero_giocatori = Giocatori_Della_Stanza(stanza, partita.stato.giocatori.data());
    Generatore_Seminato generatore(*seme);
    // The values already drawn are skipped, so the next roll here is the host's next roll. The
    // bound checked above limits how many steps a message can ask for.
    generatore.motore.discard(*tratti);
    generatore.tratti = *tratti;
    generatore.inizio = *tratti;
    partita.generatore = generatore;
    return partita;
}

[[noreturn]] void Inattesa(Stanza& stanza)
{
    throw Stanza_Chiusa{
        Riempi(_("stanza %s: l'ospite ha risposto ciò che non si aspettava"), {stanza.posto.nome})};
}

[[noreturn]] void Perso(Stanza& stanza)
{
    throw Stanza_Chiusa{
        Riempi(_("stanza %s: questo terminale non segue più la partita dell'ospite"),
               {stanza.posto.nome})};
}

}  // namespace

std::string Testo_Di_Partenza(const Stato_Partita& stato,
                              const std::optional<Generatore_Seminato>& generatore)
{
    return Testo(stato, generatore, false);
}

// Each byte is mixed in by xor and then multiplied, so the order of the bytes counts; the unsigned
// product wraps by definition. Without the cast, a byte above 127 would be sign-extended where
// char is signed, and terminals could disagree on the same text.
std::uint64_t Impronta(const std::string& testo)
{
    std::uint64_t valore = 14695981039346656037ULL;
    for (const char c : testo) {
        valore ^= static_cast<unsigned char>(c);
        valore *= 1099511628211ULL;
    }
    return valore;
}

std::string In_Base64(const std::string& testo)
{
    std::string uscita;
    uscita.reserve((testo.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < testo.size(); i += 3) {
        const std::size_t resto = std::min<std::size_t>(3, testo.size() - i);
        std::uint32_t gruppo = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            // A short last group is filled with zero bits on the right, so its real bytes stay at
            // the top.
            gruppo <<= 8U;
            if (j < resto) {
                gruppo |= static_cast<unsigned char>(testo[i + j]);
            }
        }
        for (std::size_t j = 0; j < 4; ++j) {
            // `resto` bytes need `resto` + 1 digits, the rest is '='. For "M" alone the group is
            // 0x4D0000, written "TQ==".
            uscita += j <= resto ? BASE64[(gruppo >> (18 - 6 * j)) & 63U] : '=';
        }
    }
    return uscita;
}

// Strict reading: a length that is no multiple of four, a foreign character or '=' out of place
// refuses the whole text. An empty text gives an empty string, not a refusal.
std::optional<std::string> Da_Base64(const std::string& testo)
{
    if (testo.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string uscita;
    for (std::size_t i = 0; i < testo.size(); i += 4) {
        const bool ultimo = i + 4 == testo.size();
        std::uint32_t gruppo = 0;
        std::size_t pieni = 4;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = testo[i + j];
            int valore = Valore_Base64(c);
            // Padding may stand only in the last group, as its fourth character, or as its third
            // when the fourth is '=' too. Anywhere else '=' keeps the value -1 and is refused
            // below.
            if (c == '=' && ultimo && j >= 2 && (j == 3 || testo[i + 3] == '=')) {
                pieni = std::min(pieni, j);
                valore = 0;
            }
            if (valore < 0 || (c != '=' && pieni < 4)) {
                return std::nullopt;
            }
            gruppo = gruppo << 6U | static_cast<std::uint32_t>(valore);
        }
        // `pieni` digits carry `pieni` - 1 bytes: "TQ==" has two and gives back the single byte
        // "M".
        for (std::size_t j = 0; j + 1 < pieni; ++j) {
            uscita += static_cast<char>((gruppo >> (16 - 8 * j)) & 0xffU);
        }
    }
    return uscita;
}

// Takes just what In_Esadecimale writes: sixteen digits, lower case. Sixteen times four bits fill
// the value exactly, so nothing is shifted out.
std::optional<std::uint64_t> Leggi_Impronta(const std::string& testo)
{
    if (testo.size() != 16) {
        return std::nullopt;
    }
    std::uint64_t valore = 0;
    for (const char c : testo) {
        int cifra = -1;
        if (c >= '0' && c <= '9') {
            cifra = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            cifra = c - 'a' + 10;
        }
        if (cifra < 0) {
            return std::nullopt;
        }
        valore = valore << 4U | static_cast<std::uint64_t>(cifra);
    }
    return valore;
}

Messaggio Messaggio_Stato(const Partenza& partenza)
{
    // Prendi_Stato reads these fields by position: the count of waits first, then the text.
    return {"stato", {std::to_string(partenza.attese), In_Base64(partenza.testo)}};
}

// For a game taken up from a saved state, marked as having a roll so that Promuovi may use it as a
// start. The old digests go, since turn numbers of another game could match.
void Parti_Da(Stanza& stanza, const Partita_Salvata& partita, std::int64_t attese)
{
    stanza.partenza =
        Partenza{Testo_Di_Partenza(partita.stato, partita.generatore), attese, {}, true};
    stanza.recente = stanza.partenza;
    stanza.prossima_partenza.reset();
    stanza.impronte.clear();
}

void Segna_Inizio(Stanza& stanza)
{
    const Generatore_Seminato* generatore = stanza.generatore;
    stanza.partenza = Partenza{};
    // Only a generator with a known seed can be described by "seme S N"; otherwise the text stays
    // empty.
    if (generatore != nullptr && generatore->seme) {
        stanza.partenza.testo =
            SEME + std::to_string(*generatore->seme) + " " + std::to_string(generatore->tratti);
    }
    stanza.recente = stanza.partenza;
    stanza.prossima_partenza.reset();
    stanza.impronte.clear();
    for (Terminale_Remoto& terminale : stanza.terminali) {
        terminale.impronta.reset();
        terminale.reinvii = 0;
    }
}

void Fine_Turno_Stanza(Stanza& stanza, const Stato_Partita& stato,
                       const std::optional<Generatore_Seminato>& generatore)
{
    // Host and joiner both digest the form made for comparing, not the text that is sent as a
    // start.
    const std::uint64_t impronta = Impronta(Testo(stato, generatore, true));
    if (stanza.ruolo != Ruolo::ospite) {
        // A turn ended here, so the joiner may again ask for the state up to the limit.
        stanza.ripartenze = 0;
        Al_Ospite(stanza,
                  {"impronta", {std::to_string(stato.numero_turno), In_Esadecimale(impronta)}});
        return;
    }
    // The wait that closes this turn comes yet: a terminal that joins before
    // it is answered plays this turn from its start.
    const std::int64_t attese =
        stanza.attese + (Attesa_Tenuta(stanza.veloce, Attesa::prossimo) ? 1 : 0);
    // With 41 waits counted and a closing one still to come, the next turn starts at 42. Without a
    // closing wait it starts at 41, and the Promuovi below moves on at once.
    stanza.prossima_partenza =
        Partenza{Testo_Di_Partenza(stato, generatore),
                 attese,
                 {},
                 !stato.giocatori[static_cast<std::size_t>(stato.prossimo)].fermo};
    Promuovi(stanza);
    stanza.impronte.emplace_back(stato.numero_turno, impronta);
    if (stanza.impronte.size() > IMPRONTE_TENUTE) {
        stanza.impronte.pop_front();
    }
    // A joiner may have ended this turn before the host did; its digest was kept and can be
    // compared now.
    for (Terminale_Remoto& terminale : stanza.terminali) {
        Confronta_Impronta(stanza, terminale);
    }
}

void Inoltra_Risposta(Stanza& stanza, const Messaggio& risposta)
{
    // Before the answer is filed: callers raise stanza.attese after this call, so the answer that
    // closes a turn still goes to that turn, and the next one finds the new turn in place. Filed
    // first, it would be missing from the new turn's answers.
    Promuovi(stanza);
    A_Tutti(stanza, risposta);
    // Both lists grow, because `partenza` may be a turn behind `recente` and has to lead up to the
    // present from its own start.
    stanza.partenza.risposte.push_back(risposta);
    stanza.recente.risposte.push_back(risposta);
}

void Manda_Stato(Stanza& stanza, Terminale_Remoto& terminale)
{
    Promuovi(stanza);
    Collegamento& collegamento = terminale.collegamento;
    // The order matters: Prendi_Stato takes the first two messages as a pair, and the answers
    // after them wait in the joiner's queue for the replayed game to reach their waits.
    Invia(collegamento, Messaggio_Inizio(stanza));
    Invia(collegamento, Messaggio_Stato(stanza.partenza));
    for (const Messaggio& risposta : stanza.partenza.risposte) {
        Invia(collegamento, risposta);
    }
    for (std::size_t i = 0; i < stanza.andati.size(); ++i) {
        if (stanza.andati[i]) {
            Invia(collegamento, {"andato", {std::to_string(i)}});
        }
    }
    terminale.fuori = false;
    // While this is set, digests from the terminal are discarded and further requests for the
    // state are ignored.
    terminale.riallineo = true;
}

namespace {

// The state sent again to a terminal that went astray; one that goes astray
// again and again is dropped.
void Rimanda_Stato(Stanza& stanza, Terminale_Remoto& terminale, const std::string& riga)
{
    // Three sendings are allowed, and the fourth need drops the terminal. A digest that matches
    // sets the count back to zero.
    if (++terminale.reinvii > REINVII_MASSIMI) {
        terminale.collegamento.perche = _("non segue la partita");
        Chiudi(terminale.collegamento);
        return;
    }
    Riga_Ospite(riga);
    // An answer still held belongs to the game being left; kept, it could be taken as out of turn
    // and cost the terminal its connection.
    terminale.risposta.reset();
    Manda_Stato(stanza, terminale);
}

}  // namespace

void Stato_Chiesto(Stanza& stanza, Terminale_Remoto& terminale)
{
    if (terminale.riallineo) {
        return;  // the state is on its way already
    }
    Rimanda_Stato(stanza, terminale,
                  Riempi(_("stanza %s: il terminale %d non segue più la partita: gli si "
                           "manda lo stato"),
                         {stanza.posto.nome, std::to_string(terminale.numero)}));
}

void Confronta_Impronta(Stanza& stanza, Terminale_Remoto& terminale)
{
    if (!terminale.impronta || terminale.collegamento.chiuso) {
        return;
    }
    // A copy, so both values outlive the resets of terminale.impronta below.
    const auto [turno, impronta] = *terminale.impronta;
    if (terminale.riallineo) {
        terminale.impronta.reset();  // a turn of the game it is leaving
        return;
    }
    const auto propria =
        std::find_if(stanza.impronte.begin(), stanza.impronte.end(),
                     [turno = turno](const auto& coppia) { return coppia.first == turno; });
    // With turns 5 to 20 kept, a digest for turn 4 is thrown away, while one for turn 21 stays
    // until Fine_Turno_Stanza gets there.
    if (propria == stanza.impronte.end()) {
        if (!stanza.impronte.empty() && turno < stanza.impronte.back().first) {
            terminale.impronta.reset();  // too old to be compared
        }
        return;  // else the host's game has not ended that turn yet
    }
    terminale.impronta.reset();
    if (propria->second == impronta) {
        terminale.reinvii = 0;
        return;
    }
    Rimanda_Stato(
        stanza, terminale,
        Riempi(_("stanza %s: il terminale %d non segue più la partita al turno %s: "
                 "gli si manda lo stato"),
               {stanza.posto.nome, std::to_string(terminale.numero), std::to_string(turno)}));
}

void Prendi_Stato(Stanza& stanza)
{
    // Start and state come as a pair, so this waits without limit until both are in the queue.
    while (stanza.coda.size() < 2) {
        Ascolta_Ospite(stanza, -1, false);
    }
    const Messaggio inizia = std::move(stanza.coda.front());
    stanza.coda.pop_front();
    const Messaggio stato = std::move(stanza.coda.front());
    stanza.coda.pop_front();
    // The dice come from the state, not from the seed of the start.
    stanza.seminata = true;
    // The types are checked first, so Leggi_Inizio changes the room only for a message of the
    // right kind.
    if (inizia.tipo != "inizia" || stato.tipo != "stato" || !Leggi_Inizio(stanza, inizia)) {
        Inattesa(stanza);
    }
    const std::optional<std::uint64_t> attese = Leggi_Seme(stato.campi[0]);
    const std::optional<std::string> testo = Da_Base64(stato.campi[1]);
    // The count travels unsigned but is kept signed, so a value too large for that is refused
    // before the cast.
    if (!attese || *attese > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
        !testo) {
        Inattesa(stanza);
    }
    std::optional<Partita_Salvata> letta = Leggi_Inizio_Partita(stanza, *testo);
    if (!letta) {
        letta = Leggi_Partita(*testo).partita;
    }
    if (!letta || !letta->generatore ||
        letta->stato.numero_giocatori != static_cast<int>(stanza.voci.size())) {
        Inattesa(stanza);
    }
    const Stato_Partita& partita = letta->stato;
    // Seats are found by player name, so each entry of the room must be among the players of the
    // state.
    for (const Voce_Stanza& voce : stanza.voci) {
        if (std::none_of(partita.giocatori.begin(),
                         partita.giocatori.begin() + partita.numero_giocatori,
                         [&voce](const giocatore& g) { return g.nome == voce.nome; })) {
            Inattesa(stanza);
        }
    }
    Prepara_Postazioni(stanza);
    // After Prepara_Postazioni, which sets the count to zero. It must be the host's number,
    // because each answer names its wait by it.
    stanza.attese = static_cast<std::int64_t>(*attese);
    ++stanza.ripartenze;
    Al_Ospite(stanza, {"ripartito", {}});
    // Control leaves the turn in progress here and never returns to the wait that found the
    // difference.
    throw Ripartenza{*letta};
}

void Chiedi_Stato(Stanza& stanza)
{
    // The host has nobody to ask. A joiner that has taken the state twice without ending a turn
    // gives up, rather than circle forever.
    if (stanza.ruolo == Ruolo::ospite || !stanza.in_corso ||
        stanza.ripartenze >= RIPARTENZE_MASSIME) {
        Perso(stanza);
    }
    Al_Ospite(stanza, {"stato?", {}});
    // Left only by an exception, from Prendi_Stato or from listening, as [[noreturn]] requires.
    for (;;) {
        while (stanza.coda.empty()) {
            Ascolta_Ospite(stanza, -1, false);
        }
        // Looked at but not removed, since Prendi_Stato takes this message from the queue itself.
        if (stanza.coda.front().tipo == "inizia") {
            Prendi_Stato(stanza);
        }
        stanza.coda.pop_front();  // what came before the state is in it
    }
}
