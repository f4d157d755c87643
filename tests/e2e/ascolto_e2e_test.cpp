// The plain view as a screen reader says it: how long a whole game takes to
// hear, and that it says the same facts as the full board.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "partita_sei.h"
#include "processo.h"

namespace e2e {
namespace {

const std::vector<std::string> NOMI = {"a", "b", "c", "d", "e", "f"};

std::string Tasti()
{
    std::string tasti = "6";
    for (const std::string& nome : NOMI) {
        tasti += " " + nome;
    }
    return tasti + "\n" + std::string(4000, '\n') + "2\n";
}

std::vector<std::string> Righe(const std::string& testo)
{
    std::vector<std::string> righe;
    std::istringstream flusso(testo);
    for (std::string riga; std::getline(flusso, riga);) {
        righe.push_back(riga);
    }
    return righe;
}

// A language as the game speaks it: the last line of the set-up, and the
// word between the two dice of a roll.
struct Lingua {
    const char* nome;
    std::vector<std::string> ambiente;
    const char* voce;  // espeak-ng's
    const char* inizio;
    const char* tra_i_dadi;
};

const Lingua ITALIANO{"it", {}, "it", "Premere INVIO per iniziare il gioco...", " e "};
const Lingua INGLESE{"en", {"LANGUAGE=en"}, "en", "Press ENTER to start the game...", " and "};

// Everything written past the set-up.
std::string Dopo_L_Impostazione(const std::string& uscita, const Lingua& lingua)
{
    const std::size_t inizio = uscita.find(lingua.inizio);
    EXPECT_NE(inizio, std::string::npos);
    return inizio == std::string::npos ? "" : uscita.substr(inizio);
}

// The lines that say a roll: a die, the word between, the other die.
int Lanci(const std::string& testo, const Lingua& lingua)
{
    const std::string tra = lingua.tra_i_dadi;
    int lanci = 0;
    for (const std::string& riga : Righe(testo)) {
        const bool dado = riga.size() > tra.size() + 2 && riga[0] >= '1' && riga[0] <= '6';
        const char secondo = dado ? riga[1 + tra.size()] : '0';
        lanci += dado && riga.compare(1, tra.size(), tra) == 0 && secondo >= '1' &&
                         secondo <= '6' && riga[2 + tra.size()] == ' '
                     ? 1
                     : 0;
    }
    return lanci;
}

std::uint32_t Parola(const std::string& byte, std::size_t dove, int quanti)
{
    std::uint32_t valore = 0;
    for (int i = quanti - 1; i >= 0; --i) {
        valore = valore << 8 | static_cast<unsigned char>(byte[dove + static_cast<std::size_t>(i)]);
    }
    return valore;
}

// The seconds of a WAV file: its sound's bytes over its bytes a second.
double Secondi_Wav(const std::string& wav)
{
    std::uint32_t al_secondo = 0;
    for (std::size_t i = 12; i + 8 <= wav.size();) {
        const std::string nome = wav.substr(i, 4);
        std::uint32_t lunghezza = Parola(wav, i + 4, 4);
        if (nome == "fmt " && i + 20 <= wav.size()) {
            al_secondo = Parola(wav, i + 16, 4);
        } else if (nome == "data" && al_secondo > 0) {
            // A header written before the sound's end may leave its length open.
            if (lunghezza == 0 || lunghezza > wav.size() - i - 8) {
                lunghezza = static_cast<std::uint32_t>(wav.size() - i - 8);
            }
            return static_cast<double>(lunghezza) / al_secondo;
        }
        i += 8 + lunghezza + (lunghezza & 1);
    }
    ADD_FAILURE() << "no sound in the WAV file";
    return 0;
}

bool C_E_Espeak()
{
    return std::system("command -v espeak-ng >/dev/null 2>&1") == 0;
}

// Without espeak-ng: an estimate fitted to espeak-ng on whole games of this
// view and of the one before it (within 3 %): 0.14 s a group of vowels (a
// byte of an accented letter among them), 0.35 s a digit, 0.4 s a pause mark.
double Secondi_Stimati(const std::string& testo)
{
    const auto vocale = [](char c) {
        return std::strchr("aeiouyAEIOUY", c) != nullptr || static_cast<unsigned char>(c) >= 0x80;
    };
    double secondi = 0;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const char c = testo[i];
        if (vocale(c) && (i == 0 || !vocale(testo[i - 1]))) {
            secondi += 0.14;
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            secondi += 0.35;
        } else if (std::strchr(".,:;!?", c) != nullptr) {
            secondi += 0.4;
        }
    }
    return secondi;
}

// Seconds of speech: espeak-ng at its default rate, or the estimate.
double Secondi_Di_Parlato(const std::string& testo, const Lingua& lingua)
{
    if (!C_E_Espeak()) {
        return Secondi_Stimati(testo);
    }
    char cartella[] = "/tmp/maronda-ascolto-XXXXXX";
    EXPECT_NE(mkdtemp(cartella), nullptr);
    const std::string testo_file = std::string(cartella) + "/testo.txt";
    const std::string wav_file = std::string(cartella) + "/parlato.wav";
    std::ofstream(testo_file, std::ios::binary) << testo;
    const std::string comando = std::string("espeak-ng -v ") + lingua.voce + " -w " + wav_file +
                                " -f " + testo_file + " 2>/dev/null";
    EXPECT_EQ(std::system(comando.c_str()), 0) << comando;
    std::ifstream letto(wav_file, std::ios::binary);
    const std::string wav((std::istreambuf_iterator<char>(letto)), {});
    std::remove(testo_file.c_str());
    std::remove(wav_file.c_str());
    rmdir(cartella);
    return Secondi_Wav(wav);
}

struct Budget {
    const Lingua* lingua;
    bool veloce;
    double secondi_a_lancio;
};

TEST(Ascolto, UnLancioSiSenteInPochiSecondi)
{
    for (const Budget& caso : {Budget{&ITALIANO, false, 10}, Budget{&ITALIANO, true, 6},
                               Budget{&INGLESE, false, 10}, Budget{&INGLESE, true, 6}}) {
        std::vector<std::string> argomenti = {"--plain", "--seed=7"};
        if (caso.veloce) {
            argomenti.emplace_back("--fast");
        }
        Opzioni opzioni;
        opzioni.argomenti = argomenti;
        opzioni.ambiente = caso.lingua->ambiente;
        const std::string testo =
            Dopo_L_Impostazione(Esegui(Tasti(), opzioni).uscita, *caso.lingua);
        const int lanci = Lanci(testo, *caso.lingua);
        ASSERT_GT(lanci, 40) << caso.lingua->nome << " " << caso.veloce;
        const double secondi = Secondi_Di_Parlato(testo, *caso.lingua);
        EXPECT_LE(secondi / lanci, caso.secondi_a_lancio)
            << caso.lingua->nome << (caso.veloce ? " fast" : " slow") << ": " << secondi << " s, "
            << lanci << " rolls";
    }
}

// ---------------------------------------------------------------------------
// The same game on the full board and in plain text.

// One kind of fact: where the full board says it and where the plain text
// does. What the fact carries (a number, a name) follows right after, the
// letters and digits there; with `chi`, the first word of the line (whose
// turn it is) comes before it.
struct Fatto {
    const char* nome;
    const char* completo;
    const char* testo;
    bool chi = false;
};

const Fatto FATTI[] = {
    {"total", "dai dadi lanciati è: ", " fa "},
    {"bonus", "PUOI AVANZARE DI ALTRE ", "Bonus di "},
    {"bridge", "SULLA CASELLA PONTE, RIMANI", "PONTE: ferma per 1 turno."},
    {"house", "SULLA CASELLA CASA, RIMANI", "CASA: ferma per 3 turni."},
    {"well", "SULLA CASELLA POZZO, RIMANI", "POZZO: ferma finché"},
    {"prison", "SULLA CASELLA PRIGIONE, RIMANI", "PRIGIONE: ferma finché"},
    {"maze", "LABIRINTO, DEVI TORNARE ALLA CASELLA ", "LABIRINTO: torni a "},
    {"skeleton", "SCHELETRO, DEVI TORNARE ALLA CASELLA ", "SCHELETRO: torni a "},
    {"full", "La posizione ", "La "},
    {"moved aside", "verrà spostata alla casella ", "è piena: vai a "},
    {"roll again", "terza pedina sulla stessa casella.", " e rilanci."},
    {"bounce", "eccedeva di ", "Rimbalzo di "},
    {"stopped", ": Sei ancora imprigionato per ", " ferma ancora ", true},
    {"held", ": Sei ancora imprigionato, devi", " trattenuta.", true},
    {"winner", "IL VINCITORE È: ", "IL VINCITORE È: "},
};

// The facts of a game's text in the order said, one kind at a time. The
// lines of positions are no fact of a turn.
std::map<std::string, std::vector<std::string>> Fatti(const std::string& testo, bool completo)
{
    std::map<std::string, std::vector<std::string>> fatti;
    for (const Fatto& fatto : FATTI) {
        fatti[fatto.nome];
    }
    for (const std::string& riga : Righe(testo)) {
        if (riga.rfind("Posizioni ", 0) == 0) {
            continue;
        }
        for (const Fatto& fatto : FATTI) {
            const std::string cercato = completo ? fatto.completo : fatto.testo;
            const std::size_t dove = riga.find(cercato);
            if (dove == std::string::npos) {
                continue;
            }
            std::size_t fine = dove + cercato.size();
            while (fine < riga.size() && std::isalnum(static_cast<unsigned char>(riga[fine]))) {
                ++fine;
            }
            std::string detto = riga.substr(dove + cercato.size(), fine - dove - cercato.size());
            if (fatto.chi) {
                detto = riga.substr(0, riga.find_first_of(": ")) + " " + detto;
            }
            fatti[fatto.nome].push_back(detto);
        }
    }
    return fatti;
}

// Follows each pawn through the plain text's sentences, from the roll's
// prompt that names the player: each roll starts where the pawn stands, each
// line of positions agrees. Returns the squares.
std::map<std::string, int> Segui_Le_Pedine(const std::string& testo)
{
    std::map<std::string, int> caselle;
    for (const std::string& nome : NOMI) {
        caselle[nome] = 0;
    }
    std::string corrente;
    for (const std::string& riga : Righe(testo)) {
        int da = 0;
        int a = 0;
        int letti = 0;
        if (riga.size() == 6 && riga.compare(1, 5, " tira") == 0) {
            corrente = riga.substr(0, 1);
        } else if (std::sscanf(riga.c_str(), "%*d e %*d fa %*d da %d a %d.%n", &da, &a, &letti) ==
                       2 &&
                   letti == static_cast<int>(riga.size())) {
            EXPECT_EQ(da, caselle[corrente]) << riga;
            caselle[corrente] = a;
        } else if (std::sscanf(riga.c_str(), "%*d e %*d fa %*d da %d oltre%n", &da, &letti) == 1 &&
                   letti > 0) {
            EXPECT_EQ(da, caselle[corrente]) << riga;
        } else if (std::sscanf(riga.c_str(), "%*d e %*d fa %*d dalla partenza a %d.%n", &a,
                               &letti) == 1 &&
                   letti == static_cast<int>(riga.size())) {
            EXPECT_EQ(caselle[corrente], 0) << riga;
            caselle[corrente] = a;
        } else if (riga.rfind("Posizioni ", 0) == 0) {
            std::istringstream parole(riga.substr(10));
            std::string nome;
            std::string dove;
            while (parole >> nome >> dove) {
                if (caselle.count(nome) == 1 && std::isdigit(static_cast<unsigned char>(dove[0]))) {
                    EXPECT_EQ(std::stoi(dove), caselle[nome]) << riga;
                }
            }
        } else if (riga.rfind("Bonus di ", 0) == 0 || riga.rfind("Rimbalzo di ", 0) == 0 ||
                   riga.find("torni a ") != std::string::npos ||
                   riga.find("vai a ") != std::string::npos) {
            caselle[corrente] = std::stoi(riga.substr(riga.rfind(" a ") + 3));
        }
    }
    return caselle;
}

TEST(Ascolto, IFattiSonoQuelliDelPercorsoCompleto)
{
    std::map<std::string, int> visti;
    for (const long seme : {5L, 22L, 25L}) {
        for (const bool veloce : {false, true}) {
            Opzioni completo;
            completo.argomenti = {"--seed=" + std::to_string(seme)};
            Opzioni testo = completo;
            testo.argomenti.emplace_back("--plain");
            if (veloce) {
                testo.argomenti.emplace_back("--fast");
            }
            const std::string del_completo = Senza_Colori(Esegui(Tasti(), completo).uscita);
            const std::string del_testo = Esegui(Tasti(), testo).uscita;
            const auto fatti = Fatti(del_testo, false);
            EXPECT_EQ(fatti, Fatti(del_completo, true)) << "seed " << seme << " fast " << veloce;
            for (const auto& [nome, detti] : fatti) {
                visti[nome] += static_cast<int>(detti.size());
            }
            const std::map<std::string, int> caselle = Segui_Le_Pedine(del_testo);
            ASSERT_EQ(fatti.at("winner").size(), 1u);
            EXPECT_EQ(caselle.at(fatti.at("winner")[0]), 90) << "seed " << seme;
            // No blank line: a screen reader says each as a pause.
            EXPECT_EQ(del_testo.find("\n\n"), std::string::npos);
        }
    }
    for (const Fatto& fatto : FATTI) {
        EXPECT_GT(visti[fatto.nome], 0) << fatto.nome << ": the seeds should meet it";
    }
}

// A pawn freed from the well or the prison is named, once, on the turn
// another pawn lands there.
TEST(Ascolto, LaPedinaLiberataENominata)
{
    Opzioni opzioni;
    opzioni.argomenti = {"--plain", "--seed=25"};
    const std::vector<std::string> righe = Righe(Esegui(Tasti(), opzioni).uscita);
    int liberate = 0;
    for (std::size_t i = 1; i < righe.size(); ++i) {
        if (righe[i].size() > 10 && righe[i].compare(1, std::string::npos, " è libera.") == 0) {
            EXPECT_TRUE(righe[i - 1] == "PRIGIONE: ferma finché non arriva un'altra pedina." ||
                        righe[i - 1] == "POZZO: ferma finché non arriva un'altra pedina.")
                << righe[i - 1];
            ++liberate;
        }
    }
    EXPECT_EQ(liberate, 2);
}

}  // namespace
}  // namespace e2e
