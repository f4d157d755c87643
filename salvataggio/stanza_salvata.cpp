/*
 * Turns a room's game into text, reads it back and checks it. Scrivi_Stanza puts four header lines
 * and a line for each entry in front of the lone game's text; Leggi_Stanza takes them off in the
 * same order and hands the rest to Leggi_Partita. Errore_Stanza ties the entries to the game's
 * players, so the reader runs it last, once both halves are in place. Each line is known by its
 * position and its key, so a change to its form has to be made in the writer and the reader alike.
 */
#include "salvataggio/stanza_salvata.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "lingua.h"
#include "salvataggio/righe.h"

namespace {

// A room's name as the command line takes it: 1 to 32 letters, digits, '-'
// and '_' of ASCII.
bool Nome_Di_Stanza(std::string_view nome)
{
    // The ranges are spelled out so that the locale has no say; a blank or a newline, which would
    // break the name's line, is refused with the rest.
    return !nome.empty() && nome.size() <= 32 && std::all_of(nome.begin(), nome.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

// A count as the writer writes it: digits, no leading zero, at most `massimo`.
std::optional<std::int64_t> Conta(std::string_view testo, std::int64_t massimo)
{
    // 19 digits are as many as the largest int64 has; "0" passes, "07" and the empty text don't.
    if (testo.empty() || testo.size() > 19 || (testo[0] == '0' && testo.size() > 1)) {
        return std::nullopt;
    }
    std::int64_t valore = 0;
    for (const char c : testo) {
        // Tested before multiplying, so valore * 10 can't overflow. With massimo 999999, "1000000"
        // stops at its seventh digit, as 100000 is over 99999.
        if (c < '0' || c > '9' || valore > massimo / 10) {
            return std::nullopt;
        }
        valore = valore * 10 + (c - '0');
    }
    // The loop lets the last digit overshoot: with massimo 25, "27" passes it (2 is not over 2)
    // and is refused here.
    if (valore > massimo) {
        return std::nullopt;
    }
    return valore;
}

// The value of the line "<chiave> <valore>", or nothing.
std::optional<std::string_view> Valore(std::string_view riga, std::string_view chiave)
{
    // The length is compared first, so that riga[chiave.size()] exists. "voci 3" gives "3"; "voci
    // " gives an empty text, left to the caller to refuse.
    if (riga.size() <= chiave.size() || riga.substr(0, chiave.size()) != chiave ||
        riga[chiave.size()] != ' ') {
        return std::nullopt;
    }
    return riga.substr(chiave.size() + 1);
}

std::string Riga_Sbagliata(std::size_t riga, const std::string& cosa)
{
    return Riempi(_("riga %d: %s"), static_cast<long long>(riga), cosa);
}

}  // namespace

// Writes the fields as they stand, unchecked: a stanza that Errore_Stanza faults still gives a
// text, but one Leggi_Stanza may refuse.
std::string Scrivi_Stanza(const Stanza_Salvata& stanza)
{
    std::string testo;
    testo.reserve(1536);
    testo.append(INTESTAZIONE_STANZA).append(" ").append(std::to_string(VERSIONE_STANZA));
    testo.append("\nstanza ").append(stanza.nome);
    testo.append("\nattese ").append(std::to_string(stanza.attese));
    testo.append("\nvoci ").append(std::to_string(stanza.voci.size())).append("\n");
    for (const Voce_Salvata& voce : stanza.voci) {
        // The name last, as in the game's own lines.
        testo.append("voce ")
            .append(voce.terminale == TERMINALE_SALVATO_COMPUTER ? "pc"
                                                                 : std::to_string(voce.terminale))
            .append(" ")
            .append(voce.nome)
            .append("\n");
    }
    return testo + Scrivi_Partita(stanza.partita);
}

// Stops at the first fault found. The room's own rules come first and the whole game's last, with
// `nomi_buoni` passed on to it.
std::string Errore_Stanza(const Stanza_Salvata& stanza, bool nomi_buoni)
{
    if (!Nome_Di_Stanza(stanza.nome)) {
        return _("nome della stanza non valido");
    }
    if (stanza.attese < 0 || stanza.attese >= TURNO_MASSIMO) {
        return _("attese fuori dai limiti");
    }
    // Every terminal of a room draws the same dice from the room's seed.
    if (!stanza.partita.generatore || !stanza.partita.generatore->seme) {
        return _("dadi senza il seme della stanza");
    }
    const Stato_Partita& stato = stanza.partita.stato;
    // With the counts equal, distinct entries that each match a player leave no player without
    // one.
    if (stanza.voci.size() != static_cast<std::size_t>(stato.numero_giocatori)) {
        return _("una voce della stanza per ogni giocatore");
    }
    for (const Voce_Salvata& voce : stanza.voci) {
        if (voce.terminale < TERMINALE_SALVATO_COMPUTER ||
            voce.terminale >= TERMINALE_SALVATO_MASSIMO) {
            return _("terminale di una voce fuori dai limiti");
        }
        // Each entry is one of the game's players, once, the computer's as such.
        const auto stesso = [&voce](const Voce_Salvata& altra) { return altra.nome == voce.nome; };
        const auto giocatore =
            std::find_if(stato.giocatori.begin(), stato.giocatori.begin() + stato.numero_giocatori,
                         [&voce](const struct giocatore& g) { return g.nome == voce.nome; });
        // Two players A and B with the entries A and A pass the count above, but A is found twice
        // here.
        if (std::count_if(stanza.voci.begin(), stanza.voci.end(), stesso) != 1 ||
            giocatore == stato.giocatori.begin() + stato.numero_giocatori) {
            return _("le voci della stanza non sono i giocatori della partita");
        }
        // Refuses both mismatches: a computer's player with a terminal number, and a person marked
        // as the computer's.
        if (giocatore->computer != (voce.terminale == TERMINALE_SALVATO_COMPUTER)) {
            return _("un giocatore del computer non è segnato come tale");
        }
    }
    return Errore_Partita(stanza.partita, nomi_buoni);
}

// Fills `stanza` only when every check passes; otherwise `errore` tells the first fault. Names are
// copied out of `testo`, so the result doesn't depend on it afterwards.
Lettura_Stanza Leggi_Stanza(std::string_view testo)
{
    Lettura_Stanza lettura;
    if (testo.size() > SALVATAGGIO_MASSIMO) {
        lettura.errore = _("più grande di 64 KB");
        return lettura;
    }
    // The room's lines, each read off the front; the rest is the game.
    std::string_view resto = testo;
    std::size_t numero_riga = 0;
    const auto prossima = [&resto, &numero_riga]() -> std::optional<std::string_view> {
        const std::size_t fine = resto.find('\n');
        if (fine == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view riga = resto.substr(0, fine);
        resto.remove_prefix(fine + 1);
        ++numero_riga;
        return riga;
    };
    const std::string versione =
        std::string(INTESTAZIONE_STANZA) + " " + std::to_string(VERSIONE_STANZA);
    const std::optional<std::string_view> prima = prossima();
    if (!prima || *prima != versione) {
        // The right key with another number is a save of a version not known here; anything else
        // is no room's save at all.
        lettura.errore = prima && Valore(*prima, INTESTAZIONE_STANZA)
                             ? _("versione del formato sconosciuta")
                             : _("non è la partita salvata di una stanza");
        return lettura;
    }
    Stanza_Salvata stanza;
    const std::optional<std::string_view> riga_nome = prossima();
    const std::optional<std::string_view> nome =
        riga_nome ? Valore(*riga_nome, "stanza") : std::nullopt;
    if (!nome || !Nome_Di_Stanza(*nome)) {
        lettura.errore = Riga_Sbagliata(numero_riga, _("nome della stanza non valido"));
        return lettura;
    }
    stanza.nome = std::string(*nome);
    const std::optional<std::string_view> riga_attese = prossima();
    const std::optional<std::string_view> valore_attese =
        riga_attese ? Valore(*riga_attese, "attese") : std::nullopt;
    // The same limit as in Errore_Stanza, which refuses TURNO_MASSIMO itself.
    const std::optional<std::int64_t> attese =
        valore_attese ? Conta(*valore_attese, TURNO_MASSIMO - 1) : std::nullopt;
    if (!attese) {
        lettura.errore = Riga_Sbagliata(numero_riga, _("attese fuori dai limiti"));
        return lettura;
    }
    stanza.attese = *attese;
    const std::optional<std::string_view> riga_voci = prossima();
    const std::optional<std::string_view> valore_voci =
        riga_voci ? Valore(*riga_voci, "voci") : std::nullopt;
    const std::optional<std::int64_t> voci =
        valore_voci ? Conta(*valore_voci, MAX_GIOCATORI) : std::nullopt;
    if (!voci || *voci < 2) {
        lettura.errore = Riga_Sbagliata(numero_riga, _("numero di voci fuori dai limiti"));
        return lettura;
    }
    for (std::int64_t i = 0; i < *voci; ++i) {
        const std::optional<std::string_view> riga = prossima();
        const std::optional<std::string_view> valore = riga ? Valore(*riga, "voce") : std::nullopt;
        // Split at the first blank only, so a name with blanks stays whole: "voce 2 Anna Maria"
        // gives "2" and "Anna Maria". A missing line or a wrong key ends up as npos too.
        const std::size_t spazio = valore ? valore->find(' ') : std::string_view::npos;
        if (spazio == std::string_view::npos) {
            lettura.errore = Riga_Sbagliata(numero_riga, _("voce della stanza incompleta"));
            return lettura;
        }
        const std::string_view terminale = valore->substr(0, spazio);
        Voce_Salvata voce;
        voce.nome = std::string(valore->substr(spazio + 1));
        if (terminale == "pc") {
            // "pc" is the one spelling for the computer: Conta takes digits only, so "-1" is
            // refused.
            voce.terminale = TERMINALE_SALVATO_COMPUTER;
        } else if (const std::optional<std::int64_t> numero =
                       Conta(terminale, TERMINALE_SALVATO_MASSIMO - 1)) {
            voce.terminale = static_cast<int>(*numero);
        } else {
            lettura.errore =
                Riga_Sbagliata(numero_riga, _("terminale di una voce fuori dai limiti"));
            return lettura;
        }
        stanza.voci.push_back(std::move(voce));
    }
    // The game as a lone save holds it; its errors name its own lines.
    Lettura partita = Leggi_Partita(resto);
    if (!partita.partita) {
        lettura.errore = Riempi(_("la partita dopo la riga %d: %s"),
                                {std::to_string(numero_riga), partita.errore});
        return lettura;
    }
    // Moved in before the check below, which looks for the entries among this game's players.
    stanza.partita = std::move(*partita.partita);
    // The names were checked by the game's reader; the entries against them.
    lettura.errore = Errore_Stanza(stanza, true);
    if (lettura.errore.empty()) {
        lettura.stanza = std::move(stanza);
    }
    return lettura;
}
