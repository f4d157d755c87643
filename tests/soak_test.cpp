// Thousands of whole games on seeded random dice, two to six players, with
// the rules checked after every turn by the referee the fuzzer uses too:
// where pawns may stand and how many, who is stopped or held and why, the
// turn counter and how a game ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "Maronda.h"
#include "caselle.h"
#include "giocatore.h"
#include "supporto/arbitro.h"
#include "supporto/schermo_scartato.h"
#include "terminale/console.h"
#include "turno/dadi.h"
#include "turno/turno.h"

namespace {

const char* const DOMANDA_MENU = "Inserire una risposta: ";

// The players: ENTER for every wait, and "2" (leave) when the end-of-game
// menu asks. A turn that keeps asking for keys past `limite` meets the end of
// input, which the game reports by throwing Fine_Input.
class Tastiera : public std::streambuf {
public:
    Tastiera(const finto::Schermo_Scartato& schermo, std::size_t limite)
        : schermo_(schermo), limite_(limite)
    {
    }

    void nuovo_turno() { letti_nel_turno_ = 0; }
    int risposte_al_menu() const { return risposte_al_menu_; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (letti_nel_turno_ >= limite_) {
            return traits_type::eof();
        }
        ++letti_nel_turno_;
        // The screen has not changed since the last answer: no second "2".
        if (schermo_.termina_con(DOMANDA_MENU) &&
            schermo_.scritti() != scritti_all_ultima_risposta_) {
            scritti_all_ultima_risposta_ = schermo_.scritti();
            ++risposte_al_menu_;
            setg(esci_, esci_, esci_ + 2);
        } else {
            setg(invio_, invio_, invio_ + 1);
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    const finto::Schermo_Scartato& schermo_;
    std::size_t limite_;
    std::size_t letti_nel_turno_ = 0;
    int risposte_al_menu_ = 0;
    std::uint64_t scritti_all_ultima_risposta_ = ~std::uint64_t{0};
    char invio_[1] = {'\n'};
    char esci_[2] = {'2', '\n'};
};

// What the soak saw, so that it can tell it went through the rare cases.
struct Statistiche {
    int partite = 0;
    long turni = 0;
    int vittorie = 0;
    int game_over = 0;
    arbitro::Visti visti;  // what the referee saw, game after game
};

void Somma(arbitro::Visti& totale, const arbitro::Visti& partita)
{
    totale.liberazioni += partita.liberazioni;
    totale.soste_ponte += partita.soste_ponte;
    totale.soste_casa += partita.soste_casa;
    totale.affollate += partita.affollate;
}

const char* const NOMI[] = {"Anna", "bruno", "carla", "Zoe", "3D", "Ann", "\xC3\x88lia", "anna"};

// Six records as the set-up leaves them: names typed in a random order, each
// with the colour of its prompt, then sorted.
void Prepara(std::mt19937& generatore, giocatore* giocatori, int numero_giocatori)
{
    std::vector<const char*> nomi(std::begin(NOMI), std::end(NOMI));
    std::shuffle(nomi.begin(), nomi.end(), generatore);
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        giocatori[i] = giocatore{};
        giocatori[i].colore = TABELLA_COLORI[i].nome;
        if (i < numero_giocatori) {
            giocatori[i].nome = nomi[static_cast<std::size_t>(i)];
        }
    }
    Ordine_Alfabetico(giocatori, numero_giocatori);
}

// Games that start in the middle of the board: the last two in turn order on
// 39 or 1, where the maze and the skeleton send pawns back; with five or six
// players the two before them on 38 or 2, the squares beside; the others
// roll first, from a few squares before the maze or the skeleton.
void Affolla(std::mt19937& generatore, giocatore* giocatori, int numero_giocatori)
{
    static const std::vector<int> prima_del_labirinto = {28, 29, 32, 33, 34, 36, 37, 40, 41};
    static const std::vector<int> prima_dello_scheletro = {46, 47, 49, 50, 51, 53, 54, 55, 56};
    const bool labirinto = generatore() % 2 == 0;
    const std::vector<int>& partenze = labirinto ? prima_del_labirinto : prima_dello_scheletro;
    const int ritorno = labirinto ? 39 : 1;
    const int accanto = labirinto ? 38 : 2;
    const int in_attesa = numero_giocatori >= 5 ? 4 : 2;
    int sulla_casella[caselle::ARRIVO + 1] = {};
    for (int i = 0; i < numero_giocatori; ++i) {
        int casella = i >= numero_giocatori - 2 ? ritorno : accanto;
        if (i < numero_giocatori - in_attesa) {
            do {
                casella = partenze[generatore() % partenze.size()];
            } while (sulla_casella[casella] == 2);
        }
        ++sulla_casella[casella];
        giocatori[i].posizione = casella;
    }
}

constexpr long MAX_TURNI = 100000;
// Far more keys than any turn needs: a roll takes a handful, and a turn
// repeats its roll only while the square reached is full.
constexpr std::size_t MAX_TASTI_PER_TURNO = 5000;

// Plays one game to its end, checking every turn. Returns false after the
// first broken rule (already reported).
bool Gioca_E_Controlla(std::uint32_t seme, int numero_giocatori, bool affollata,
                       Statistiche& statistiche)
{
    std::mt19937 generatore(seme);
    finto::Schermo_Scartato schermo;
    Tastiera tastiera(schermo, MAX_TASTI_PER_TURNO);
    std::istream ingresso(&tastiera);
    std::ostream uscita(&schermo);
    Console console{ingresso, uscita, [&uscita] { uscita << "<CLEAR>"; }};
    std::vector<int> dadi_del_turno;
    Dadi dadi{[] {},
              [&generatore, &dadi_del_turno] {
                  dadi_del_turno.push_back(static_cast<int>(generatore() % 6) + 1);
                  return dadi_del_turno.back();
              }};

    giocatore giocatori[MAX_GIOCATORI];
    Prepara(generatore, giocatori, numero_giocatori);
    if (affollata) {
        Affolla(generatore, giocatori, numero_giocatori);
    }
    const int n = numero_giocatori;
    Partita partita{console, dadi, giocatori, n};
    arbitro::Arbitro arbitro;

    int corrente = 0;
    for (long turno = 1; turno <= MAX_TURNI; ++turno) {
        const int menu_prima = tastiera.risposte_al_menu();
        std::vector<std::string> errori;
        arbitro::Prima_Del_Turno(arbitro, partita, corrente, errori);

        tastiera.nuovo_turno();
        dadi_del_turno.clear();
        std::optional<Fine_Partita> fine;
        std::optional<Scelta> scelta;
        try {
            fine = Turno(partita, corrente);
            // The game flow's menu, as after a game played from the set-up.
            if (fine) {
                scelta = Menu_Fine_Partita(console, Testo_Iniziale(*fine));
            }
        } catch (const Fine_Input&) {
            errori.push_back("the turn kept waiting for keys: more than " +
                             std::to_string(MAX_TASTI_PER_TURNO) + " of them");
        }
        ++statistiche.turni;
        const bool finita = fine.has_value();

        // The end of the game, and only there, goes through the menu.
        if (tastiera.risposte_al_menu() != menu_prima + (finita ? 1 : 0)) {
            errori.emplace_back(finita ? "the game ended without asking the menu once"
                                       : "the menu was asked in a turn that did not end the game");
        }
        if (finita && scelta != Scelta::esci) {
            errori.emplace_back("the menu's \"2\" did not leave");
        }
        arbitro::Dopo_Il_Turno(arbitro, partita, dadi_del_turno, fine, errori);

        if (!errori.empty()) {
            ADD_FAILURE() << "seed " << seme << ", " << n << " players, turn " << turno << ", "
                          << arbitro::Rapporto(arbitro, partita, errori);
            return false;
        }
        if (finita) {
            Somma(statistiche.visti, arbitro.visti);
            ++statistiche.partite;
            ++(fine->esito == Esito::vittoria ? statistiche.vittorie : statistiche.game_over);
            return true;
        }
        corrente = (corrente + 1) % n;
    }
    ADD_FAILURE() << "seed " << seme << ", " << n << " players: no end after " << MAX_TURNI
                  << " turns";
    return false;
}

void Stampa(const Statistiche& statistiche)
{
    std::cout << "games " << statistiche.partite << ", turns " << statistiche.turni
              << ", victories " << statistiche.vittorie << ", GAME OVER " << statistiche.game_over
              << ", freed " << statistiche.visti.liberazioni << ", bridge "
              << statistiche.visti.soste_ponte << ", house " << statistiche.visti.soste_casa
              << ", crowded 2 or 38 " << statistiche.visti.affollate << "\n";
}

TEST(Maratona, MigliaiaDiPartiteDallaPartenzaRispettanoLeRegoleAOgniTurno)
{
    constexpr int PARTITE_PER_NUMERO = 240;
    Statistiche statistiche;
    for (int numero_giocatori = 2; numero_giocatori <= MAX_GIOCATORI; ++numero_giocatori) {
        for (int partita = 0; partita < PARTITE_PER_NUMERO; ++partita) {
            const auto seme = static_cast<std::uint32_t>(1000 * numero_giocatori + partita);
            ASSERT_TRUE(Gioca_E_Controlla(seme, numero_giocatori, false, statistiche));
        }
    }
    Stampa(statistiche);
    // The soak only proves something if it went through both ways of ending,
    // every kind of stop and the release from a hold.
    EXPECT_EQ(statistiche.partite, 5 * PARTITE_PER_NUMERO);
    EXPECT_GT(statistiche.game_over, 0);
    EXPECT_GT(statistiche.vittorie, 0);
    EXPECT_GT(statistiche.visti.liberazioni, 0);
    EXPECT_GT(statistiche.visti.soste_ponte, 0);
    EXPECT_GT(statistiche.visti.soste_casa, 0);
}

TEST(Maratona, PartiteConLeCaselleDiRitornoPieneRispettanoLeRegoleAOgniTurno)
{
    constexpr int PARTITE_PER_NUMERO = 100;
    Statistiche statistiche;
    for (int numero_giocatori = 3; numero_giocatori <= MAX_GIOCATORI; ++numero_giocatori) {
        for (int partita = 0; partita < PARTITE_PER_NUMERO; ++partita) {
            const auto seme = static_cast<std::uint32_t>(7000 * numero_giocatori + partita);
            ASSERT_TRUE(Gioca_E_Controlla(seme, numero_giocatori, true, statistiche));
        }
    }
    Stampa(statistiche);
    EXPECT_EQ(statistiche.partite, 4 * PARTITE_PER_NUMERO);
    // A pawn sent back to a full 39 or 1 takes 38 or 2 however full it is.
    EXPECT_GT(statistiche.visti.affollate, 0);
}

}  // namespace
