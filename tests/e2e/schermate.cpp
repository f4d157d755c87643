/*
 * Reads the captured terminal output of a finished dice-and-board game and checks it turn by turn,
 * reporting faults as GoogleTest failures instead of throwing. Verifica_Partita cuts the text at
 * the end-of-game menu, splits it into turns at the next-turn prompt, and splits each turn into
 * screens at the clear sequence. Boards go through Leggi_Tabellone, which walks the lines with a
 * Lettore and takes pawn positions from the square line of each band; roll screens go through the
 * die and total readers. The readers share no error code: callers notice a fault by comparing the
 * running test's failure count with an earlier one. Squares, fixed board text and dice are carried
 * from turn to turn so that moves, drawing and random draws can be cross-checked.
 */
#include "schermate.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "processo.h"
#include "testi.h"

namespace e2e {

namespace {

// Takes several bytes in UTF-8 but one screen column, so byte offsets and column numbers have to
// be counted separately wherever a line is scanned.
const std::string PEDINA = "●";

// The bound on `pos` matters because compare throws when the start lies past the end. A prefix
// longer than what remains simply compares unequal.
bool Inizia_Con(const std::string& testo, std::size_t pos, const std::string& prefisso)
{
    return pos <= testo.size() && testo.compare(pos, prefisso.size(), prefisso) == 0;
}

// Square shown as the k-th from the left (1 to 10) in band b (1 to 9): the
// bands run in a serpentine, left to right in the odd ones.
int Casella(int banda, int k)
{
    // In band 1, k = 3 gives square 3; in band 2, k = 1 gives 20 and k = 10 gives 11, so the
    // numbering turns back at each band's end.
    return banda % 2 == 1 ? 10 * (banda - 1) + k : 10 * banda + 1 - k;
}

// The bars of the eleven walls, in columns 3, 13, ... 103.
bool Muri_Allineati(const std::vector<std::string>& colonne)
{
    for (int muro = 3; muro <= 103; muro += 10) {
        // The size test comes first so that a short line counts as misaligned instead of being
        // indexed past its end.
        if (colonne.size() <= static_cast<std::size_t>(muro) || colonne[muro] != "|") {
            return false;
        }
    }
    return true;
}

// Row of COLORI of the pawn mark that starts at byte `i`, -1 if the mark is
// not one the game draws. The bianco pawn is a bare dot; the others are
// wrapped in their colour and the reset.
int Colore_Pedina(const std::string& riga, std::size_t i)
{
    // A colour sequence is seven bytes: the five compared here, one digit and the 'm'. Requiring i
    // >= 7 keeps the subtraction from wrapping below zero.
    const bool colorata = i >= 7 && riga.compare(i - 7, 5, "\033[1;3") == 0 && riga[i - 1] == 'm';
    const bool chiusa = riga.compare(i + PEDINA.size(), RESET.size(), RESET) == 0;
    if (!colorata && !chiusa) {
        // Row 5 is the uncoloured pawn, which is why the search below covers rows 0 to 4 only.
        return 5;
    }
    // A colour without its reset, or a reset without a colour, falls through to -1, as does a
    // digit that belongs to none of the five rows.
    if (colorata && chiusa) {
        for (int colore = 0; colore < 5; ++colore) {
            if (riga.compare(i - 7, 7, COLORI[colore].sequenza) == 0) {
                return colore;
            }
        }
    }
    return -1;
}

// Reads the pawns off a band's square line into `tabellone`. False on a fault.
bool Leggi_Pedine(const std::string& riga, int banda, const std::vector<Giocatore>& in_ordine,
                  Tabellone& tabellone, bool& affollata)
{
    // The scan runs left to right, so each square's list is already sorted by column; the two-pawn
    // check below relies on that.
    std::map<int, std::vector<std::pair<int, int>>> per_casella;  // k -> (column, colour)
    int colonna = 0;
    for (std::size_t i = 0; i < riga.size();) {
        if (riga[i] == '\033') {
            i = riga.find('m', i) + 1;
            continue;
        }
        if (Inizia_Con(riga, i, PEDINA)) {
            const int colore = Colore_Pedina(riga, i);
            if (colore < 0) {
                ADD_FAILURE() << "band " << banda << ": a pawn mark in no colour of the game at "
                              << "column " << colonna << ":\n"
                              << riga;
                return false;
            }
            // Columns 4 to 13 give k = 1, 14 to 23 give k = 2, and so on up to 10. Columns 0 to 3
            // give 0 and 104 onwards gives 11, both rejected below.
            per_casella[(colonna + 6) / 10].push_back({colonna, colore});
        }
        const unsigned char c = static_cast<unsigned char>(riga[i]);
        // The lead byte tells the length of a UTF-8 character. The whole character is skipped and
        // counted as one column, so a pawn mark advances `colonna` by one only.
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++colonna;
    }
    for (const auto& [k, pedine] : per_casella) {
        if (k < 1 || k > 10) {
            ADD_FAILURE() << "band " << banda << ": a pawn outside the squares:\n" << riga;
            return false;
        }
        const int casella = Casella(banda, k);
        // Square k has its left wall at column 10 * k - 7, so for k = 1 the interior is columns 4
        // to 12 and the middle one is 8.
        if (pedine.size() == 1 && pedine[0].first != 10 * k - 2) {
            ADD_FAILURE() << "square " << casella << ": a lone pawn off the middle column:\n"
                          << riga;
            return false;
        }
        // For k = 1 the pair must stand at columns 6 and 9, with the lower row of COLORI on the
        // left.
        if (pedine.size() == 2 && (pedine[0].first != 10 * k - 4 || pedine[1].first != 10 * k - 1 ||
                                   pedine[0].second > pedine[1].second)) {
            ADD_FAILURE() << "square " << casella
                          << ": two pawns not in the third and sixth columns, in table order:\n"
                          << riga;
            return false;
        }
        // Three or more pawns get no position check, as they shift the line; the flag tells the
        // caller to drop its width check too. It is only ever raised here, so the caller must
        // start it at false.
        affollata = affollata || pedine.size() > 2;
        for (const auto& [colonna_pedina, colore] : pedine) {
            bool in_gioco = false;
            for (const Giocatore& giocatore : in_ordine) {
                in_gioco = in_gioco || giocatore.colore == colore;
            }
            // `caselle` is filled across all nine bands, so this also catches a pawn drawn in two
            // different bands, not just twice in one line.
            if (!in_gioco || tabellone.caselle.count(colore) != 0) {
                ADD_FAILURE() << "the " << COLORI[colore].nome << " pawn is "
                              << (in_gioco ? "drawn twice" : "nobody's") << ", on square "
                              << casella;
                return false;
            }
            tabellone.caselle[colore] = casella;
        }
    }
    return true;
}

// The value of the die face at `pos`, which then moves past it; 0 if none.
int Leggi_Faccia(const std::string& schermo, std::size_t& pos)
{
    // `pos` stays put when no face matches, and 0 can stand for failure because real values start
    // at 1.
    for (int valore = 1; valore <= 6; ++valore) {
        if (Inizia_Con(schermo, pos, Faccia(valore))) {
            pos += Faccia(valore).size();
            return valore;
        }
    }
    return 0;
}

// The total of the dice on the line at `pos`, which then moves past it; -1 if none.
int Leggi_Totale(const std::string& schermo, std::size_t& pos)
{
    if (!Inizia_Con(schermo, pos, TOTALE)) {
        return -1;
    }
    std::size_t p = pos + TOTALE.size();
    int totale = 0;
    const std::size_t cifre = p;
    // Stopping after three digits bounds the number; a fourth digit then fails the line-end test
    // below, so a longer total is refused and not truncated.
    while (p < schermo.size() && schermo[p] >= '0' && schermo[p] <= '9' && p - cifre < 3) {
        totale = totale * 10 + (schermo[p++] - '0');
    }
    if (p == cifre || p >= schermo.size() || schermo[p] != '\n') {
        return -1;
    }
    // Written only on success, past the line end, so the second die face is read from the start of
    // the next line.
    pos = p + 1;
    return totale;
}

// The excess told by the two texts of a bounce from the finish, -1 if `testo`
// is not those texts.
int Eccesso_Rimbalzo(const std::string& testo)
{
    // The largest excess is 11: a pawn on 89 that rolls 12 reaches 101, and 101 - 90 = 11.
    // Rebuilding the whole text for each value also ensures that both numbers in it agree.
    for (int eccesso = 1; eccesso <= 11; ++eccesso) {
        const std::string numero = std::to_string(eccesso);
        if (testo == RIMBALZO_1 + "\n\n   Siccome il tuo tiro eccedeva di " + numero +
                         " casella/e rispetto all'arrivo, sei retrocesso di " + numero +
                         " posto/i.") {
            return eccesso;
        }
    }
    return -1;
}

// Failures of the running test so far.
int Guasti()
{
    // A passing EXPECT records no part, so a growing count means a failure was added. It needs a
    // running test, because current_test_info() is null outside one.
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// A cursor over text it does not own: `testo` must outlive it. Once `ok` turns false nothing sets
// it back, so one fault ends the reading of the board.
struct Lettore {
    const std::string& testo;
    std::size_t pos;
    bool ok = true;

    // The next line, without its line end.
    std::string Riga()
    {
        // A last line with no line end counts as cut off, even if its visible text is complete;
        // `pos` then stays where it was.
        const std::size_t fine = testo.find('\n', pos);
        if (fine == std::string::npos) {
            ADD_FAILURE() << "the board breaks off: " << testo.substr(pos);
            ok = false;
            return {};
        }
        std::string riga = testo.substr(pos, fine - pos);
        pos = fine + 1;
        return riga;
    }

    // Appends the line to `fisso` as read, matching or not. When Riga has already failed, `ok` is
    // false and no second mismatch is reported for the same line.
    bool Attesa(const std::string& attesa, const std::string& cosa, std::string& fisso)
    {
        const std::string riga = Riga();
        fisso += riga + "\n";
        if (ok && riga != attesa) {
            ok = false;
            // The lines are known to differ here; EXPECT_EQ is used because it prints both of
            // them.
            EXPECT_EQ(riga, attesa) << cosa;
        }
        return ok;
    }
};

}  // namespace

// Splits a line into visible characters, one element per column, dropping colour sequences. The
// index of an element is therefore its screen column, which is what the wall check needs.
std::vector<std::string> Colonne(const std::string& riga)
{
    std::vector<std::string> colonne;
    for (std::size_t i = 0; i < riga.size();) {
        if (riga[i] == '\033') {
            const std::size_t fine = riga.find('m', i);
            // An escape sequence with no 'm' swallows the rest of the line, which keeps the loop
            // moving forward to its end.
            i = fine == std::string::npos ? riga.size() : fine + 1;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(riga[i]);
        const std::size_t lunghezza = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        colonne.push_back(riga.substr(i, lunghezza));
        i += lunghezza;
    }
    return colonne;
}

// On a fault the board comes back partly filled and `fine` still equals `inizio`, so the caller
// must look at the failure count before using either.
Tabellone Leggi_Tabellone(const std::string& testo, std::size_t inizio,
                          const std::vector<Giocatore>& in_ordine, std::size_t& fine)
{
    Tabellone tabellone;
    std::string& fisso = tabellone.fisso;
    Lettore lettore{testo, inizio};
    fine = inizio;
    // The || chain stops at the first line that differs, so later lines are not compared against a
    // text already out of step.
    if (!lettore.Attesa("", "first line", fisso) || !lettore.Attesa("", "second line", fisso) ||
        !lettore.Attesa(INTESTAZIONE, "heading", fisso) ||
        !lettore.Attesa("", "line under the heading", fisso)) {
        return tabellone;
    }
    for (const Giocatore& giocatore : in_ordine) {
        if (!lettore.Attesa(Voce_Legenda(giocatore.colore, giocatore.nome), "legend", fisso)) {
            return tabellone;
        }
    }
    if (!lettore.Attesa("", "line under the legend", fisso)) {
        return tabellone;
    }
    for (int banda = 1; banda <= 9; ++banda) {
        SCOPED_TRACE("band " + std::to_string(banda));
        // Band 1 has nothing above it; each later band is preceded by a blank line and an arrow
        // line whose form alternates with the band's parity.
        if (banda > 1 &&
            (!lettore.Attesa("", "line above the arrow", fisso) ||
             !lettore.Attesa(banda % 2 == 0 ? FRECCIA_DESTRA : FRECCIA_SINISTRA, "arrow", fisso))) {
            return tabellone;
        }
        for (int linea = 1; linea <= 6 && lettore.ok; ++linea) {
            const std::string riga = lettore.Riga();
            const std::vector<std::string> colonne = Colonne(riga);
            bool affollata = false;
            // The fourth line of a band holds the pawns and changes as they move, so it stays out
            // of `fisso`. The other lines go in, which lets the caller demand that they be
            // identical on every board.
            if (linea == 4) {
                if (!Leggi_Pedine(riga, banda, in_ordine, tabellone, affollata)) {
                    return tabellone;
                }
            } else {
                fisso += riga + "\n";
            }
            if (linea == 1) {
                // The top border is 103 columns wide, one less than the other lines, and has no
                // bars, so it is compared as text with its colours removed.
                const std::string bordo = "    " + std::string(99, '_');
                std::string visibile;
                for (const std::string& colonna : colonne) {
                    visibile += colonna;
                }
                if (visibile != bordo) {
                    EXPECT_EQ(visibile, bordo) << "top border: 4 blanks, 99 underscores";
                    return tabellone;
                }
            } else if (!affollata && (colonne.size() != 104 || !Muri_Allineati(colonne))) {
                // Three pawns on one square push the rest of the square line right.
                ADD_FAILURE() << "line " << linea << " is " << colonne.size()
                              << " columns with its walls "
                              << (Muri_Allineati(colonne) ? "in place" : "out of place")
                              << ", not 104 with a bar every ten columns from column 3:\n"
                              << riga;
                return tabellone;
            }
        }
    }
    fine = lettore.pos;
    return tabellone;
}

// `in_ordine` is the order of play and must not be empty, since the turn index is taken modulo its
// size. After a fault the result holds just the turns stored until then.
Partita Verifica_Partita(const std::string& testo, const std::vector<Giocatore>& in_ordine,
                         const std::vector<long>& valori_rand)
{
    Partita partita;
    const int numero = static_cast<int>(in_ordine.size());
    // Faults found here, not before: a faulty turn stops the reading.
    const int guasti_prima = Guasti();
    const auto nuovi_guasti = [&] { return Guasti() > guasti_prima; };

    const std::size_t vittoria = testo.find(CLEAR + "\n\nOPERAZIONI POSSIBILI:");
    const std::size_t game_over = testo.find(CLEAR + "\n\nGAME OVER");
    // npos is the largest size_t, so min picks whichever ending was found, or the earlier of two,
    // and gives npos only when both are missing.
    const std::size_t fine_gioco = std::min(vittoria, game_over);
    if (fine_gioco == std::string::npos) {
        ADD_FAILURE() << "the game never reaches the end-of-game menu";
    } else {
        partita.menu = testo.substr(fine_gioco);
        partita.finale = game_over < vittoria ? Finale::game_over : Finale::vittoria;
    }
    const std::string gioco = testo.substr(0, fine_gioco);

    // One piece per turn: the prompt for the next turn closes every turn but the last.
    std::vector<std::string> pezzi;
    for (std::size_t pos = 0;;) {
        const std::size_t prompt = gioco.find(TURNO_SUCCESSIVO, pos);
        // Without a further prompt, `prompt - pos` is a huge count that substr clamps to the rest
        // of the text, so the last turn is stored before the loop ends.
        pezzi.push_back(gioco.substr(pos, prompt - pos));
        if (prompt == std::string::npos) {
            break;
        }
        pos = prompt + TURNO_SUCCESSIVO.size();
    }

    std::map<int, int> prima;  // colour -> square at the end of the previous turn
    // Taken from the first board of the game and then compared with each later one.
    std::string fisso;
    std::vector<std::pair<int, int>> dadi;
    for (std::size_t t = 0; t < pezzi.size() && !nuovi_guasti(); ++t) {
        SCOPED_TRACE("turn " + std::to_string(t + 1));
        const bool ultimo = t + 1 == pezzi.size();
        const std::string& pezzo = pezzi[t];
        Turno turno;
        if (!Inizia_Con(pezzo, 0, CLEAR)) {
            ADD_FAILURE() << "the turn does not start on a cleared screen: "
                          << pezzo.substr(0, 200);
            break;
        }
        for (int g = 0; g < numero; ++g) {
            if (Inizia_Con(pezzo, CLEAR.size(),
                           Riga_Nome(in_ordine[g].colore, in_ordine[g].nome) + ":")) {
                turno.giocatore = g;
            }
        }
        // Turns rotate strictly: with three players, t = 4 belongs to player 1. A skipped turn
        // still takes its place in the rotation.
        const int atteso = static_cast<int>(t % in_ordine.size());
        if (turno.giocatore != atteso) {
            ADD_FAILURE() << "the turn should be " << in_ordine[atteso].nome
                          << "'s: " << pezzo.substr(0, 200);
            break;
        }
        const Giocatore& giocatore = in_ordine[turno.giocatore];
        const std::string riga_nome = Riga_Nome(giocatore.colore, giocatore.nome);
        for (int g = 0; g < numero; ++g) {
            if (g != turno.giocatore &&
                pezzo.find(Riga_Nome(in_ordine[g].colore, in_ordine[g].nome) + ":") !=
                    std::string::npos) {
                ADD_FAILURE() << in_ordine[g].nome << " speaks in " << giocatore.nome << "'s turn";
            }
        }

        // The screens of the turn, one per clear.
        std::string coda;               // what stands under the last board
        bool chiude_tabellone = false;  // the turn's last screen is a board
        // When no clear follows, `fine` is the piece's size, so the next `pos` lands beyond it and
        // ends the loop.
        for (std::size_t pos = CLEAR.size(); pos <= pezzo.size();) {
            std::size_t fine = pezzo.find(CLEAR, pos);
            if (fine == std::string::npos) {
                fine = pezzo.size();
            }
            const std::string schermo = pezzo.substr(pos, fine - pos);
            pos = fine + CLEAR.size();
            if (schermo.empty()) {
                continue;  // cleared twice in a row: after a skipped turn's wait, say
            }
            // Both values describe the latest non-empty screen only. Blank screens are skipped
            // before this point and leave them as they were.
            coda.clear();
            chiude_tabellone = Inizia_Con(schermo, 0, "\n\n" + INTESTAZIONE);
            if (chiude_tabellone) {
                std::size_t dopo = 0;
                turno.tabelloni.push_back(Leggi_Tabellone(schermo, 0, in_ordine, dopo));
                // This break leaves only the loop over screens; the same test after that loop is
                // what stops the turns.
                if (nuovi_guasti()) {
                    break;
                }
                if (fisso.empty()) {
                    fisso = turno.tabelloni.back().fisso;
                } else if (turno.tabelloni.back().fisso != fisso) {
                    ADD_FAILURE() << "a board whose lines other than the square lines changed";
                    break;
                }
                coda = schermo.substr(dopo);
            } else if (Inizia_Con(schermo, 0, riga_nome + LANCIA + "\n")) {
                std::size_t p = riga_nome.size() + LANCIA.size() + 1;
                const int primo = Leggi_Faccia(schermo, p);
                // Each read runs only if the one before succeeded, and any failure ends up as
                // `secondo` == 0, so a single test covers all three.
                const int somma = primo != 0 ? Leggi_Totale(schermo, p) : -1;
                const int secondo = somma >= 0 ? Leggi_Faccia(schermo, p) : 0;
                if (secondo == 0 || !Inizia_Con(schermo, p, SPOSTA_SUL_PERCORSO)) {
                    ADD_FAILURE() << "not a die face, the total line, a die face and the "
                                     "prompt to move:\n"
                                  << schermo.substr(0, 1200);
                    break;
                }
                if (primo + secondo != somma) {
                    ADD_FAILURE() << "the total " << somma << " between a " << primo << " and a "
                                  << secondo;
                    break;
                }
                turno.dadi.push_back({primo, secondo});
            } else if (Inizia_Con(schermo, 0, riga_nome + ":\033[1;m Sei ancora imprigionato")) {
                // Only the name is stripped, so the rest still begins with the colon and is
                // compared whole, including the prompt that closes the sentence.
                const std::string resto = schermo.substr(riga_nome.size());
                bool fermo = resto == ANCORA_IMPRIGIONATO + VISUALIZZA_POSIZIONE;
                for (int turni = 1; turni <= 3; ++turni) {
                    fermo = fermo || resto == ANCORA_FERMO + std::to_string(turni) + " turno/i. " +
                                                  VISUALIZZA_POSIZIONE;
                }
                if (!fermo) {
                    ADD_FAILURE() << "a skipped turn that says: " << resto;
                    break;
                }
                turno.saltato = true;
            } else {
                ADD_FAILURE() << "a screen that is neither a board nor the start of "
                              << giocatore.nome << "'s roll:\n"
                              << schermo.substr(0, 1200);
                break;
            }
        }
        if (nuovi_guasti()) {
            break;
        }
        if (!chiude_tabellone) {
            ADD_FAILURE() << "a turn that ends without a board";
            break;
        }
        // A skipped turn shows exactly one board; having none was already ruled out by the check
        // above.
        if (turno.saltato && (!turno.dadi.empty() || turno.tabelloni.size() != 1)) {
            ADD_FAILURE() << "a skipped turn with dice or more than one board";
            break;
        }
        if (!turno.saltato && turno.dadi.empty()) {
            ADD_FAILURE() << "a turn with neither dice nor the sentence of a stopped pawn";
            break;
        }

        // The pawns at the end of the turn: only the current one may have moved.
        const std::map<int, int>& dopo = turno.tabelloni.back().caselle;
        for (int g = 0; g < numero; ++g) {
            const int colore = in_ordine[g].colore;
            // A pawn not drawn on the board counts as being on square 0, so a first roll of 3 and
            // 4 must put it on 7.
            const int era = prima.count(colore) != 0 ? prima.at(colore) : 0;
            const int ora = dopo.count(colore) != 0 ? dopo.at(colore) : 0;
            // A skipped player is held to the same rule as the waiting ones: the pawn must stay
            // where it was.
            if (g != turno.giocatore || turno.saltato) {
                EXPECT_EQ(ora, era)
                    << in_ordine[g].nome << "'s pawn moved in " << giocatore.nome << "'s turn";
            } else if (turno.dadi.size() == 1 && turno.tabelloni.size() == 1) {
                // One roll and no other board: no bonus, no special square, no bounce.
                EXPECT_EQ(ora, era + turno.dadi[0].first + turno.dadi[0].second)
                    << giocatore.nome << "'s pawn did not move by the total of the dice";
            }
        }
        prima = dopo;
        dadi.insert(dadi.end(), turno.dadi.begin(), turno.dadi.end());

        // What stands under the last board.
        const int casella_finale =
            dopo.count(giocatore.colore) != 0 ? dopo.at(giocatore.colore) : 0;
        const int eccesso = Eccesso_Rimbalzo(coda);
        if (!ultimo && eccesso > 0) {
            // Bounced back from the finish onto a square with room: as far back as past it.
            EXPECT_EQ(casella_finale, 90 - eccesso) << giocatore.nome << "'s pawn after the bounce";
        } else if (!ultimo) {
            EXPECT_EQ(coda, "") << "under the board at the end of the turn";
            EXPECT_NE(casella_finale, 90) << "the game went on with a pawn on 90";
        } else if (partita.finale == Finale::vittoria) {
            EXPECT_EQ(coda, "\n\n" + VINCITORE + COLORI[giocatore.colore].sequenza +
                                giocatore.nome + RESET + CONTINUA)
                << "the winner's line";
            EXPECT_EQ(casella_finale, 90) << "the winner's pawn is not shown on 90";
            partita.vincitore = turno.giocatore;
        } else if (partita.finale == Finale::game_over) {
            EXPECT_EQ(coda, "") << "GAME OVER comes right after the board";
            std::vector<int> caselle;
            for (const auto& voce : dopo) {
                caselle.push_back(voce.second);
            }
            // `dopo` is ordered by colour, not by square, so sorting makes the comparison
            // independent of who stands where. It also requires exactly two pawns on the board.
            std::sort(caselle.begin(), caselle.end());
            EXPECT_EQ(caselle, (std::vector<int>{30, 52}))
                << "GAME OVER without one pawn in the well and the other in the prison";
        }
        // Moved only at the end, because `dopo` refers to a board inside `turno`. A turn whose
        // EXPECTs failed is still stored before the loop stops.
        partita.turni.push_back(std::move(turno));
    }

    // Every roll is two draws of the generator, first die first.
    if (!nuovi_guasti()) {
        std::vector<std::pair<int, int>> attesi;
        // Draws 7 and 12 make the pair 2 and 1. The `i + 1` bound leaves out an unpaired last
        // draw, which the parity check reports separately.
        for (std::size_t i = 0; i + 1 < valori_rand.size(); i += 2) {
            attesi.push_back({static_cast<int>(valori_rand[i] % 6 + 1),
                              static_cast<int>(valori_rand[i + 1] % 6 + 1)});
        }
        EXPECT_EQ(valori_rand.size() % 2, 0u) << "an odd number of draws";
        EXPECT_EQ(dadi, attesi) << "the dice shown are not rand() % 6 + 1, first die first";
    }
    return partita;
}

}  // namespace e2e
