// The built game's views: without colour, compact and plain, each against
// the default output of the same game.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "processo.h"
#include "testi.h"

namespace e2e {
namespace {

// Six players, so that every colour is on the board, bianco's bare dot too;
// the clock gives a long game with full squares (as in the whole-game tests).
const std::vector<std::string> NOMI = {"zoe", "Anna", "bruno", "3D", "Èlia", "anna"};
constexpr long TEMPO = 1000000017;

Esito Partita(const std::vector<std::string>& argomenti,
              const std::vector<std::string>& ambiente = {})
{
    std::string tasti = std::to_string(NOMI.size()) + "\n";
    for (const std::string& nome : NOMI) {
        tasti += nome + "\n";
    }
    tasti += "\n" + std::string(30000, '\n') + "2\n";
    Opzioni opzioni;
    opzioni.tempo = TEMPO;
    opzioni.argomenti = argomenti;
    opzioni.ambiente = ambiente;
    const Esito esito = Esegui(tasti, opzioni);
    EXPECT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.errori, "");
    return esito;
}

void Sostituisci(std::string& testo, const std::string& da, const std::string& a)
{
    for (std::size_t i = 0; (i = testo.find(da, i)) != std::string::npos; i += a.size()) {
        testo.replace(i, da.size(), a);
    }
}

std::string Senza_Colori(const std::string& testo)
{
    std::string pulito;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (testo.compare(i, 2, "\033[") == 0) {
            const std::size_t fine = testo.find_first_not_of("0123456789;", i + 2);
            if (fine != std::string::npos && testo[fine] == 'm') {
                i = fine;
                continue;
            }
        }
        pulito += testo[i];
    }
    return pulito;
}

// The default output as it should look without colour: the board's pawns and
// the legend's dots become the players' numbers, in the legend's order, and
// then every colour sequence goes. Only the board's lines start with three
// blanks and a mark; the dice start with eleven.
std::string Senza_Colori_Da(const std::string& predefinita)
{
    // The legend of the first board tells whose each colour is.
    std::map<std::string, std::string> numeri;  // colour sequence -> number
    std::size_t voce = predefinita.find(INTESTAZIONE);
    for (int k = 1; k <= 6; ++k) {
        voce = predefinita.find("\n   \033[", voce);
        const std::size_t fine = predefinita.find('m', voce);
        numeri[predefinita.substr(voce + 4, fine + 1 - voce - 4)] = std::to_string(k);
        voce = fine;
    }
    std::istringstream righe(predefinita);
    std::string risultato;
    for (std::string riga; std::getline(righe, riga);) {
        if (riga.size() > 3 && riga.compare(0, 3, "   ") == 0 && riga[3] != ' ') {
            for (const auto& [colore, numero] : numeri) {
                Sostituisci(riga, colore + "• ", colore + numero + " ");
                Sostituisci(riga, colore + "●" + RESET, numero);
            }
            Sostituisci(riga, "●", numeri["\033[1;37m"]);  // bianco's pawn is bare
        }
        risultato += riga + "\n";
    }
    if (!predefinita.empty() && predefinita.back() != '\n') {
        risultato.pop_back();
    }
    return Senza_Colori(risultato);
}

TEST(SenzaColori, LUscitaPredefinitaSenzaColoriEConINumeriAlPostoDellePedine)
{
    const Esito predefinita = Partita({});
    ASSERT_NE(predefinita.uscita.find("IL VINCITORE"), std::string::npos);
    const std::string attesa = Senza_Colori_Da(predefinita.uscita);
    // Some pawns of every colour were drawn, bianco's too, so the check bites.
    ASSERT_NE(attesa, Senza_Colori(predefinita.uscita));
    EXPECT_EQ(Partita({"--no-color"}).uscita, attesa);
    EXPECT_EQ(Partita({}, {"NO_COLOR=1"}).uscita, attesa);
    // An empty NO_COLOR asks for nothing.
    EXPECT_EQ(Partita({}, {"NO_COLOR="}).uscita, predefinita.uscita);
}

TEST(Testo, NessunaSequenzaNessunDisegnoEOgniRigaChiusa)
{
    const Esito esito = Partita({"--plain"});
    const std::string& testo = esito.uscita;
    ASSERT_NE(testo.find("IL VINCITORE"), std::string::npos);
    for (const char c : testo) {
        ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n')
            << "byte " << static_cast<int>(c);
    }
    EXPECT_EQ(testo.find(CLEAR), std::string::npos) << "the text form never clears";
    EXPECT_EQ(testo.find("●"), std::string::npos);
    EXPECT_EQ(testo.find("GIOCATORI"), std::string::npos);
    EXPECT_EQ(testo.back(), '\n');
    // Each roll said as a sentence, its total as the game says it.
    int lanci = 0;
    for (std::size_t i = 0; (i = testo.find("\nI dadi: ", i)) != std::string::npos; ++i) {
        const int primo = testo[i + 9] - '0';
        const int secondo = testo[i + 13] - '0';
        ASSERT_EQ(testo.substr(i + 9, 21), std::to_string(primo) + " e " + std::to_string(secondo) +
                                               ".\n" + stranezze::RISULATO.substr(0, 14));
        const std::string totale = stranezze::RISULATO + std::to_string(primo + secondo) + "\n";
        EXPECT_EQ(testo.substr(i + 16, totale.size()), totale);
        ++lanci;
    }
    EXPECT_GT(lanci, 50);
}

}  // namespace
}  // namespace e2e
