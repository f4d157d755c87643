// The plain view as a screen reader says it: how long a whole game takes to
// hear, and that it says the same facts as the full board.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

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

// A language as the game speaks it: the last line of the set-up, and the
// word between the two dice of a roll.
struct Lingua {
    const char* nome;
    std::vector<std::string> ambiente;
    const char* voce;  // espeak-ng's
    const char* inizio;
    const char* tra_i_dadi;
};

const Lingua ITALIANO{"it", {}, "it", "Premere INVIO per iniziare il gioco...", "e"};
const Lingua INGLESE{"en", {"LANGUAGE=en"}, "en", "Press ENTER to start the game...", "and"};

// Everything written past the set-up.
std::string Dopo_L_Impostazione(const std::string& uscita, const Lingua& lingua)
{
    const std::size_t inizio = uscita.find(lingua.inizio);
    EXPECT_NE(inizio, std::string::npos);
    return inizio == std::string::npos ? "" : uscita.substr(inizio);
}

int Lanci(const std::string& testo, const Lingua& lingua)
{
    const std::regex lancio("(^|\n)[1-6] " + std::string(lingua.tra_i_dadi) + " [1-6] ");
    return static_cast<int>(
        std::distance(std::sregex_iterator(testo.begin(), testo.end(), lancio), {}));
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

// Seconds of speech: espeak-ng at its default rate, or, without it, an
// estimate fitted to espeak-ng on whole games of this view and the older one
// (within 3 %): 0.14 s a group of vowels, 0.35 s a digit, 0.4 s a pause mark.
double Secondi_Di_Parlato(const std::string& testo, const Lingua& lingua)
{
    if (!C_E_Espeak()) {
        static const std::regex vocali("[aeiouyAEIOUY\xC3]+"), cifre("[0-9]"), pause("[.,:;!?]");
        const auto quante = [&testo](const std::regex& r) {
            return static_cast<double>(
                std::distance(std::sregex_iterator(testo.begin(), testo.end(), r), {}));
        };
        return 0.14 * quante(vocali) + 0.35 * quante(cifre) + 0.4 * quante(pause);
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

std::string Senza_Colori(const std::string& testo)
{
    static const std::regex colore("\033\\[[0-9;]*m");
    return std::regex_replace(testo, colore, "");
}

// One kind of fact: how the full board says it and how the plain text does,
// each with what the fact carries (a number, a square, a name) as its groups.
struct Fatto {
    const char* nome;
    const char* completo;
    const char* testo;
};

const Fatto FATTI[] = {
    {"total", "dai dadi lanciati è: ([0-9]+)", "^[1-6] e [1-6] fa ([0-9]+) "},
    {"bonus", "BONUS, PUOI AVANZARE DI ALTRE ([0-9]+) CASELLE", "^Bonus di ([0-9]+) a "},
    {"bridge", "CASELLA (PONTE), RIMANI", "^(PONTE): ferma per 1 turno\\."},
    {"house", "CASELLA (CASA), RIMANI", "^(CASA): ferma per 3 turni\\."},
    {"well", "CASELLA (POZZO), RIMANI FERMO FINCH", "^(POZZO): ferma finché"},
    {"prison", "CASELLA (PRIGIONE), RIMANI FERMO FINCH", "^(PRIGIONE): ferma finché"},
    {"maze", "CASELLA LABIRINTO, DEVI TORNARE ALLA CASELLA ([0-9]+)",
     "^LABIRINTO: torni a ([0-9]+)"},
    {"skeleton", "CASELLA SCHELETRO, DEVI TORNARE ALLA CASELLA ([0-9]+)",
     "^SCHELETRO: torni a ([0-9]+)"},
    {"full", "La posizione ([0-9]+) in cui", "^La ([0-9]+) è piena"},
    {"moved aside", "verrà spostata alla casella ([0-9]+)", "^La [0-9]+ è piena: vai a ([0-9]+)"},
    {"roll again",
     "La posizione ([0-9]+) in cui[^\n]*\n+Non è possibile posizionare una terza pedina sulla "
     "stessa casella\\.",
     "^La ([0-9]+) è piena: torni a [0-9]+ e rilanci"},
    {"bounce", "eccedeva di ([0-9]+) casella", "^Rimbalzo di ([0-9]+) a "},
    {"stopped", "^([a-f]): Sei ancora imprigionato per ([0-9]+) turno",
     "^([a-f]) ferma ancora ([0-9]+) turn"},
    {"held", "^([a-f]): Sei ancora imprigionato, devi", "^([a-f]) trattenuta\\."},
    {"winner", "IL VINCITORE È: ([a-f])", "IL VINCITORE È: ([a-f])"},
};

// The facts of a game's text in the order said, one kind at a time.
std::map<std::string, std::vector<std::string>> Fatti(const std::string& testo, bool completo)
{
    std::map<std::string, std::vector<std::string>> fatti;
    for (const Fatto& fatto : FATTI) {
        const std::regex forma(completo ? fatto.completo : fatto.testo, std::regex::multiline);
        std::vector<std::string>& detti = fatti[fatto.nome];
        for (auto i = std::sregex_iterator(testo.begin(), testo.end(), forma);
             i != std::sregex_iterator(); ++i) {
            std::string detto;
            for (std::size_t gruppo = 1; gruppo < i->size(); ++gruppo) {
                detto += (gruppo > 1 ? " " : "") + (*i)[gruppo].str();
            }
            detti.push_back(detto);
        }
    }
    return fatti;
}

// Follows each pawn through the plain text's sentences, from the roll's
// prompt that names the player: each roll starts where the pawn stands, each
// line of positions agrees, and the winner ends on 90. Returns the squares.
std::map<std::string, int> Segui_Le_Pedine(const std::string& testo)
{
    std::map<std::string, int> caselle;
    for (const std::string& nome : NOMI) {
        caselle[nome] = 0;
    }
    const std::regex tira("^([a-f]) tira$"),
        lancio("^[1-6] e [1-6] fa [0-9]+ da ([0-9]+) a ([0-9]+)\\.$"),
        primo("^[1-6] e [1-6] fa [0-9]+ dalla partenza a ([0-9]+)\\.$"),
        oltre("^[1-6] e [1-6] fa [0-9]+ da ([0-9]+) oltre l'arrivo\\.$"),
        verso("(?:Bonus di [0-9]+|torni|vai|Rimbalzo di [0-9]+) a ([0-9]+)"),
        posizione(" ([a-f]) ([0-9]+)");
    std::string corrente;
    std::size_t inizio = 0;
    while (inizio < testo.size()) {
        std::size_t fine = testo.find('\n', inizio);
        if (fine == std::string::npos) {
            fine = testo.size();
        }
        const std::string riga = testo.substr(inizio, fine - inizio);
        inizio = fine + 1;
        std::smatch m;
        if (std::regex_match(riga, m, tira)) {
            corrente = m[1];
        } else if (std::regex_match(riga, m, lancio) || std::regex_match(riga, m, oltre)) {
            EXPECT_EQ(std::stoi(m[1]), caselle[corrente]) << riga;
            if (m.size() > 2 && m[2].matched) {
                caselle[corrente] = std::stoi(m[2]);
            }
        } else if (std::regex_match(riga, m, primo)) {
            EXPECT_EQ(caselle[corrente], 0) << riga;
            caselle[corrente] = std::stoi(m[1]);
        } else if (riga.rfind("Posizioni ", 0) == 0) {
            for (auto i = std::sregex_iterator(riga.begin(), riga.end(), posizione);
                 i != std::sregex_iterator(); ++i) {
                EXPECT_EQ(std::stoi((*i)[2]), caselle[(*i)[1]]) << riga;
            }
        } else if (std::regex_search(riga, m, verso)) {
            caselle[corrente] = std::stoi(m[1]);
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
    const std::string testo = Esegui(Tasti(), opzioni).uscita;
    const std::regex liberata(
        "\n(PRIGIONE|POZZO): ferma finché non arriva un'altra pedina\\.\n([a-f]) è libera\\.\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(testo.begin(), testo.end(), liberata), {}), 2)
        << testo;
}

}  // namespace
}  // namespace e2e
