/*
 * Words the table CASELLE_SPECIALI as text for the players. Regola picks a sentence by the
 * square's effect, Righe_Regole sets number, name and rule in columns and gathers the bonus
 * squares into one closing line, and Testo_Regole joins those lines under a heading. Nothing is
 * kept between calls: each one goes through the table and looks up its texts again.
 */
#include "schermo/regole.h"

#include <algorithm>
#include <cstddef>

#include "colonne.h"
#include "lingua.h"

namespace {

// `testo` with every `segnaposto` in it replaced by `valore`.
std::string Sostituisci(std::string testo, const std::string& segnaposto, const std::string& valore)
{
    // The search resumes after the inserted value, so a value that holds the placeholder is not
    // replaced again. The placeholder must not be empty: find would match it at every position.
    for (std::size_t dove = testo.find(segnaposto); dove != std::string::npos;
         dove = testo.find(segnaposto, dove + valore.size())) {
        testo.replace(dove, segnaposto.size(), valore);
    }
    return testo;
}

// Columns before a named square's rule: its number, then its name.
constexpr int COLONNA_REGOLA = 17;

}  // namespace

std::string Nome_Casella(const Casella_Speciale& casella)
{
    std::string nome = Traduci(casella.nome);
    // For a name of blanks alone find_last_not_of gives npos, which plus 1 wraps to 0, and the
    // whole name is erased.
    nome.erase(nome.find_last_not_of(' ') + 1);
    return nome;
}

std::string Regola(const Casella_Speciale& casella)
{
    const std::string valore = std::to_string(casella.valore);
    switch (casella.effetto) {
    case Effetto::sosta:
        return Sostituisci(ngettext("fermo/a per {1} turno.", "fermo/a per {1} turni.",
                                    static_cast<unsigned long>(casella.valore)),
                           "{1}", valore);
    case Effetto::trattenuta:
        return _("fermo/a finché arriva un'altra pedina, che ne prende il posto.");
    case Effetto::rimando:
        // The inner call fills both {1}, the outer one {2}: valore 9 and riserva 4 read "casella 9
        // (alla 4 se la 9 è piena)".
        return Sostituisci(Sostituisci(_("si torna alla casella {1} (alla {2} se la {1} è piena)."),
                                       "{1}", valore),
                           "{2}", std::to_string(casella.riserva));
    case Effetto::bonus:
        return _("avanti di nuovo del tiro.");
    case Effetto::arrivo:
        return _("si vince con un tiro esatto; oltre si rimbalza indietro.");
    case Effetto::via:
        return _("la partenza.");
    case Effetto::nessuno:
        break;
    }
    return "";
}

std::vector<std::string> Righe_Regole()
{
    std::vector<std::string> righe;
    std::string numeri_bonus;
    const Casella_Speciale* bonus = nullptr;
    for (const Casella_Speciale& casella : CASELLE_SPECIALI) {
        if (casella.effetto == Effetto::bonus) {
            // `bonus` is still null at the first bonus square, so no blank leads the list; it must
            // be set after this test.
            numeri_bonus += (bonus ? " " : "") + std::to_string(casella.numero);
            bonus = &casella;
        } else if (casella.effetto != Effetto::via) {  // VIA has no rule to tell
            const std::string numero = std::to_string(casella.numero);
            // Numbers end at column 4: "5" gets three blanks, "42" two. The cap of 2 keeps the
            // unsigned subtraction from wrapping on a longer number.
            std::string riga = std::string(4 - std::min<std::size_t>(numero.size(), 2), ' ') +
                               numero + "  " + Nome_Casella(casella);
            // A 5-column name makes 11 columns and gets 6 blanks; a 12-column one makes 18, past
            // the rule's column, and still gets 2.
            riga.append(static_cast<std::size_t>(std::max(2, COLONNA_REGOLA - Colonne(riga))), ' ');
            righe.push_back(riga + Regola(casella));
        }
    }
    if (bonus) {
        righe.push_back(Sostituisci(_("  BONUS X2 su {1}: "), "{1}", numeri_bonus) +
                        Regola(*bonus));
    }
    return righe;
}

std::string Testo_Regole()
{
    std::string testo = std::string("\n\n") + _("REGOLE DELLE CASELLE:");
    for (const std::string& riga : Righe_Regole()) {
        testo += "\n" + riga;
    }
    return testo;
}
