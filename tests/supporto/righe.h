// A text cut into its lines, their line ends left out.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace supporto {

inline std::vector<std::string> Righe(const std::string& testo)
{
    std::vector<std::string> righe;
    std::istringstream flusso(testo);
    for (std::string riga; std::getline(flusso, riga);) {
        righe.push_back(riga);
    }
    return righe;
}

}  // namespace supporto
