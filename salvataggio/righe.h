// The lines the saved games write on standard error, built from a whole
// sentence with its blanks ("%s") filled in order, so that a translation
// keeps the sentence whole and may move the blanks' words.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

inline std::string Riempi(std::string_view modello, std::initializer_list<std::string_view> parti)
{
    std::string riga;
    const auto* parte = parti.begin();
    for (std::size_t i = 0; i < modello.size(); ++i) {
        if (modello.compare(i, 2, "%s") == 0 && parte != parti.end()) {
            riga += *parte++;
            ++i;
        } else {
            riga += modello[i];
        }
    }
    return riga;
}
