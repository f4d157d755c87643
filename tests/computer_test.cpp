// Players that the computer plays: the count of the people beside them,
// their names, and their waits, which go on with no key read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "Maronda.h"
#include "supporto/finto.h"
#include "supporto/giocata.h"

namespace {

// One run of games from the set-up to the menu's answer, on seeded dice.
struct Giocata {
    std::string uscita;
    std::vector<std::size_t> letture;  // where each line of keys began to be read
    std::vector<std::size_t> pause;    // where each pause of the computer stood
    std::vector<int> durate;
    std::string non_letto;
};

Giocata Gioca_Seme(std::uint64_t seme, const std::string& tasti, int computer,
                   const Aspetto& aspetto = {}, bool veloce = false)
{
    std::ostringstream uscita;
    giocata::Tasti_Contati contati(tasti, uscita);
    std::istream ingresso(&contati);
    Giocata giocata;
    Console console{ingresso, uscita, [&] { uscita << finto::PULITO; }};
    console.pausa = [&](int millisecondi) {
        giocata.pause.push_back(static_cast<std::size_t>(uscita.tellp()));
        giocata.durate.push_back(millisecondi);
        return false;
    };
    std::mt19937_64 generatore(seme);
    Dadi dadi = Dadi_Con_Seme(generatore);
    Memoria memoria;
    memoria.vista = Vista_Di(aspetto);
    memoria.veloce = veloce;
    memoria.computer = computer;
    EXPECT_EQ(Gioca(console, dadi, memoria), 0);
    giocata.uscita = uscita.str();
    giocata.letture = contati.inizi;
    giocata.non_letto = tasti.substr(contati.letti());
    return giocata;
}

// The output from the first clear on, and the places in it up to the menu
// (where the words' read skips the ENTERs left over) shifted to match.
std::string Dalla_Partita(const Giocata& giocata, std::vector<std::size_t>& posti)
{
    const std::size_t inizio = giocata.uscita.find(finto::PULITO);
    const std::size_t menu = giocata.uscita.find("OPERAZIONI POSSIBILI");
    std::vector<std::size_t> spostati;
    for (const std::size_t posto : posti) {
        if (posto > inizio && posto < menu) {
            spostati.push_back(posto - inizio);
        }
    }
    posti = spostati;
    return giocata.uscita.substr(inizio);
}

const std::string ENTER_A_VOLONTA(4000, '\n');

struct Vista_Provata {
    const char* nome;
    Aspetto aspetto;
    bool veloce;
};

class Computer : public testing::TestWithParam<Vista_Provata> {};

// The same seed with Anna alone beside two players of the computer, and with
// the same three names typed and every ENTER pressed by hand: the same
// screens, and every wait the hand answered is a key read at Anna's waits or
// a pause at the computer's, never both: the ENTERs fed ahead all go to Anna.
TEST_P(Computer, GiocaComeAMano)
{
    const Vista_Provata& vista = GetParam();
    for (const std::uint64_t seme : {3U, 8U, 21U}) {
        const Giocata a_mano =
            Gioca_Seme(seme, "3\nAnna\nAldo(PC)\nBice(PC)\n\n" + ENTER_A_VOLONTA + "2\n", 0,
                       vista.aspetto, vista.veloce);
        const Giocata computer = Gioca_Seme(seme, "1\nAnna\n\n" + ENTER_A_VOLONTA + "2\n", 2,
                                            vista.aspetto, vista.veloce);
        std::vector<std::size_t> attese_a_mano = a_mano.letture;
        std::vector<std::size_t> letture = computer.letture;
        std::vector<std::size_t> pause = computer.pause;
        ASSERT_EQ(Dalla_Partita(computer, letture), Dalla_Partita(a_mano, attese_a_mano))
            << vista.nome << " seed " << seme;
        EXPECT_NE(computer.uscita.find("IL VINCITORE È: "), std::string::npos);
        // The menu's answer is read in both, and no pause comes after it.
        Dalla_Partita(computer, pause);
        std::vector<std::size_t> attese = letture;
        attese.insert(attese.end(), pause.begin(), pause.end());
        std::sort(attese.begin(), attese.end());
        EXPECT_EQ(attese, attese_a_mano) << vista.nome << " seed " << seme;
        EXPECT_GT(pause.size(), 5U);
        EXPECT_GT(letture.size(), 3U);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Viste, Computer,
    testing::Values(Vista_Provata{"completa", {}, false},
                    Vista_Provata{"compatta", {Aspetto::Forma::compatto, true}, false},
                    Vista_Provata{"testo", {Aspetto::Forma::testo, false}, false},
                    Vista_Provata{"veloce", {}, true},
                    Vista_Provata{"veloce_testo", {Aspetto::Forma::testo, false}, true}),
    [](const testing::TestParamInfo<Vista_Provata>& info) { return info.param.nome; });

TEST(Computer, SeiGiocanoDaSoliFinoAlMenu)
{
    for (const bool veloce : {false, true}) {
        const Giocata giocata = Gioca_Seme(5, "2\n", 6, {}, veloce);
        // No question, no name typed, no start prompt: the first key read is
        // the menu's answer, and the game ends on it.
        EXPECT_EQ(giocata.uscita.find("Quant"), std::string::npos);
        EXPECT_EQ(giocata.uscita.find("Premere INVIO per iniziare"), std::string::npos);
        ASSERT_EQ(giocata.letture.size(), 1U);
        const std::size_t menu = giocata.uscita.rfind("Inserire una risposta: ");
        EXPECT_EQ(giocata.letture[0], menu + std::string("Inserire una risposta: ").size());
        EXPECT_NE(giocata.uscita.find("IL VINCITORE È: "), std::string::npos);
        EXPECT_TRUE(giocata.non_letto.empty());
        // A pause at every wait of the turns, the roll's the longest.
        EXPECT_GT(giocata.pause.size(), 30U);
        for (std::size_t i = 0; i < giocata.pause.size(); ++i) {
            EXPECT_LE(giocata.pause[i], menu);
            EXPECT_GE(giocata.durate[i], 300);
            EXPECT_LE(giocata.durate[i], 700);
        }
    }
}

// The count question for each number of the computer's players: its bounds,
// the answers on them taken and those past them refused; not asked where
// only one count can be.
TEST(Computer, LaDomandaContaLePersoneAccanto)
{
    struct Caso {
        int computer, minimo, massimo;
    };
    for (const Caso caso : {Caso{1, 1, 5}, Caso{2, 0, 4}, Caso{3, 0, 3}, Caso{4, 0, 2},
                            Caso{5, 0, 1}, Caso{6, 0, 0}}) {
        const std::string domanda = "Quante persone giocano? (da " + std::to_string(caso.minimo) +
                                    " a " + std::to_string(caso.massimo) + "): ";
        for (int persone = caso.minimo - 1; persone <= caso.massimo + 1; ++persone) {
            // The answer, then names for as many as may be asked, and the start.
            std::string tasti = std::to_string(persone) + "\n\n\n";
            for (const char* nome : {"Pia", "Ugo", "Eva", "Ivo", "Lea"}) {
                tasti += std::string(nome) + "\n";
            }
            finto::Terminale t(tasti + "\n");
            giocatore giocatori[MAX_GIOCATORI];
            int numero = 0;
            try {
                numero = Imposta_Partita(t.console, giocatori, caso.computer);
            } catch (const Fine_Input&) {
                numero = -1;
            }
            const std::string scritto = t.scritto();
            const bool valida = persone >= caso.minimo && persone <= caso.massimo;
            SCOPED_TRACE(std::to_string(caso.computer) + " computer, answer " +
                         std::to_string(persone));
            if (caso.minimo == caso.massimo) {
                EXPECT_EQ(scritto.find("Quant"), std::string::npos);
                EXPECT_EQ(numero, caso.computer);
                continue;
            }
            EXPECT_EQ(scritto.find(domanda), scritto.find("Quant"));
            EXPECT_EQ(scritto.find("non è valida") == std::string::npos, valida);
            if (valida) {
                EXPECT_EQ(numero, persone + caso.computer);
                int del_computer = 0;
                for (int i = 0; i < numero; ++i) {
                    del_computer += giocatori[i].computer ? 1 : 0;
                }
                EXPECT_EQ(del_computer, caso.computer);
            }
        }
    }
}

TEST(Computer, NomiMaiUgualiAQuelliDigitati)
{
    // Anna takes the computer's first name, marks and all; bruno its second
    // name without the mark, which is another name.
    finto::Terminale t("2\nAldo(PC)\nBice\n\n");
    giocatore giocatori[MAX_GIOCATORI];
    ASSERT_EQ(Imposta_Partita(t.console, giocatori, 3), 5);
    std::vector<std::pair<std::string, std::string>> nomi_e_colori;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(giocatori[i].computer, i != 1 && i != 0) << giocatori[i].nome;
        EXPECT_TRUE(Nome_Valido(giocatori[i].nome));
        nomi_e_colori.emplace_back(giocatori[i].nome, giocatori[i].colore);
    }
    // The typed names first in colour, then the computer's; turns by name.
    const std::vector<std::pair<std::string, std::string>> attesi = {{"Aldo(PC)", "verde"},
                                                                     {"Bice", "rosso"},
                                                                     {"Bice(PC)", "giallo"},
                                                                     {"Ciro(PC)", "azzurro"},
                                                                     {"Dora(PC)", "viola"}};
    EXPECT_EQ(nomi_e_colori, attesi);
    EXPECT_NE(t.scritto().find("\nGiocatore 3: \033[1;33mBice(PC)\033[1;m"), std::string::npos);

    // Five people with the list's first five names: the computer takes the sixth.
    finto::Terminale cinque("5 Aldo(PC) Bice(PC) Ciro(PC) Dora(PC) Ezio(PC)\n\n");
    ASSERT_EQ(Imposta_Partita(cinque.console, giocatori, 1), 6);
    EXPECT_EQ(giocatori[5].nome, "Fede(PC)");
    EXPECT_TRUE(giocatori[5].computer);
}

}  // namespace
