// Fast turns through the built game: every compact screen within 80x24 with
// the longest names, and a game saved fast resumes fast.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "processo.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string FINE_TURNO = "Premere INVIO per passare al turno successivo...";

// Columns of a line as the compact view counts them: escape sequences none,
// every UTF-8 character one.
int Colonne(const std::string& riga)
{
    int colonne = 0;
    for (std::size_t i = 0; i < riga.size(); ++i) {
        if (riga[i] == '\033') {
            i = riga.find_first_of("mHJ", i);
            if (i == std::string::npos) {
                break;
            }
        } else if ((static_cast<unsigned char>(riga[i]) & 0xC0) != 0x80) {
            ++colonne;
        }
    }
    return colonne;
}

TEST(VeloceCompatto, OgniSchermataStaIn80x24ConSeiNomiDa64Colonne)
{
    std::string tasti = "6\n";
    for (char iniziale = 'A'; iniziale < 'A' + 6; ++iniziale) {
        tasti += std::string(63, iniziale) + "z\n";
    }
    tasti += "\n" + std::string(3000, '\n') + "2\n";
    int schermate = 0;
    for (int seme = 1; seme <= 8; ++seme) {
        SCOPED_TRACE("seed " + std::to_string(seme));
        Opzioni opzioni;
        opzioni.argomenti = {"--compact", "--fast", "--seed=" + std::to_string(seme)};
        const Esito esito = Esegui(tasti, opzioni);
        ASSERT_EQ(esito.stato, 0);
        ASSERT_NE(esito.uscita.find("OPERAZIONI POSSIBILI"), std::string::npos);
        EXPECT_EQ(esito.uscita.find(FINE_TURNO), std::string::npos);
        // From the game's first screen: with no echo the set-up's answers do
        // not show, and its prompts run on one line.
        std::size_t inizio = esito.uscita.find(CLEAR, esito.uscita.find("iniziare il gioco"));
        ASSERT_NE(inizio, std::string::npos);
        inizio += CLEAR.size();
        while (inizio <= esito.uscita.size()) {
            std::size_t fine = esito.uscita.find(CLEAR, inizio);
            fine = fine == std::string::npos ? esito.uscita.size() : fine;
            const std::string schermata = esito.uscita.substr(inizio, fine - inizio);
            std::istringstream righe(schermata);
            int quante = 0;
            for (std::string riga; std::getline(righe, riga);) {
                ++quante;
                EXPECT_LE(Colonne(riga), 80) << riga;
            }
            EXPECT_LE(quante, 24) << schermata;
            ++schermate;
            inizio = fine + CLEAR.size();
        }
    }
    EXPECT_GT(schermate, 300);
}

TEST(VeloceSalvataggio, UnaPartitaVeloceSiRiprendeVeloce)
{
    char modello[] = "/tmp/maronda_veloce_XXXXXX";
    const fs::path cartella = mkdtemp(modello);
    const std::string stato = "XDG_STATE_HOME=" + cartella.string();
    const fs::path salvataggio = cartella / "maronda" / "partita";
    const auto leggi = [&salvataggio] {
        std::ifstream file(salvataggio, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };

    // The input ends after a few rolls: the save stays.
    Opzioni veloce;
    veloce.argomenti = {"--seed=5", "--fast"};
    veloce.ambiente = {stato};
    EXPECT_EQ(Esegui("3 Anna Bruno Carla\n\n" + std::string(6, '\n'), veloce).stato, 0);
    const std::string salvato = leggi();
    EXPECT_NE(salvato.find(" veloce=1\n"), std::string::npos) << salvato;

    // Resumed with no option, it goes on fast, and its saves say so still.
    Opzioni ripresa;
    ripresa.argomenti = {"--resume"};
    ripresa.ambiente = {stato};
    const Esito ripresa_esito = Esegui(std::string(3, '\n'), ripresa);
    EXPECT_EQ(ripresa_esito.stato, 0);
    EXPECT_NE(ripresa_esito.uscita.find("Premi INVIO per lanciare i dadi..."), std::string::npos);
    EXPECT_EQ(ripresa_esito.uscita.find(FINE_TURNO), std::string::npos);
    EXPECT_NE(leggi().find(" veloce=1\n"), std::string::npos);

    // A slow game's save says so.
    Opzioni lenta;
    lenta.argomenti = {"--seed=5"};
    lenta.ambiente = {stato};
    fs::remove(salvataggio);
    EXPECT_EQ(Esegui("3 Anna Bruno Carla\n\n" + std::string(6, '\n'), lenta).stato, 0);
    EXPECT_NE(leggi().find(" veloce=0\n"), std::string::npos);

    std::error_code errore;
    fs::remove_all(cartella, errore);
}

}  // namespace
}  // namespace e2e
