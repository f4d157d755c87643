// A whole six-player game of the built game through a pipe, shared by the
// tests that compare its views and colours, and the bytes of a text with its
// colours taken out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processo.h"

namespace e2e {

// Six players, so that every colour is on the board, bianco's bare dot too;
// the clock gives a long game with full squares (as in the whole-game tests).
inline const std::vector<std::string> NOMI_SEI = {"zoe", "Anna", "bruno", "3D", "Èlia", "anna"};
constexpr long TEMPO_SEI = 1000000017;

// That game to its end and the menu's "2", with the game's arguments and
// environment entries (as in Opzioni::ambiente).
inline Esito Partita_Sei(const std::vector<std::string>& argomenti,
                         const std::vector<std::string>& ambiente = {})
{
    std::string tasti = std::to_string(NOMI_SEI.size()) + "\n";
    for (const std::string& nome : NOMI_SEI) {
        tasti += nome + "\n";
    }
    tasti += "\n" + std::string(30000, '\n') + "2\n";
    Opzioni opzioni;
    opzioni.tempo = TEMPO_SEI;
    opzioni.argomenti = argomenti;
    opzioni.ambiente = ambiente;
    const Esito esito = Esegui(tasti, opzioni);
    EXPECT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.errori, "");
    return esito;
}

// `testo` without its "\033[...m" sequences.
inline std::string Senza_Colori(const std::string& testo)
{
    std::string senza;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (testo.compare(i, 2, "\033[") == 0) {
            const std::size_t fine = testo.find_first_not_of("0123456789;", i + 2);
            if (fine != std::string::npos && testo[fine] == 'm') {
                i = fine;
                continue;
            }
        }
        senza += testo[i];
    }
    return senza;
}

}  // namespace e2e
