// How a colour the game writes reads on white: its WCAG 2 contrast against
// white on xterm's palette, worked out here from the palette's own rules and
// not from the game's table.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace supporto {

struct Rgb {
    int r, g, b;
};

// xterm's 256 colours: its sixteen, the 6x6x6 cube on the levels 0, 95,
// 135, 175, 215, 255, and the 24 greys from 8 in steps of 10.
inline Rgb Colore_Xterm(int indice)
{
    static const Rgb SEDICI[16] = {
        {0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
        {0, 0, 238},     {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
        {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
    if (indice < 16) {
        return SEDICI[indice];
    }
    if (indice < 232) {
        const int livelli[6] = {0, 95, 135, 175, 215, 255};
        const int n = indice - 16;
        return {livelli[n / 36], livelli[n / 6 % 6], livelli[n % 6]};
    }
    const int grigio = 8 + 10 * (indice - 232);
    return {grigio, grigio, grigio};
}

inline double Luminanza(Rgb colore)
{
    const auto lineare = [](int c) {
        const double s = c / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineare(colore.r) + 0.7152 * lineare(colore.g) + 0.0722 * lineare(colore.b);
}

// The contrast against white of the text colour that the whole sequence
// "\033[...m" sets, on xterm's palette with its defaults (black text on
// white; bold lightens the eight colours to their bright forms); nothing
// for a sequence that sets no text colour (the reset, reverse video).
inline std::optional<double> Contrasto_Su_Bianco(std::string_view sequenza)
{
    if (sequenza.size() < 3 || sequenza.substr(0, 2) != "\033[" || sequenza.back() != 'm') {
        return std::nullopt;
    }
    std::vector<int> parametri;
    std::string numero;
    for (const char c : sequenza.substr(2, sequenza.size() - 3)) {
        if (c == ';') {
            parametri.push_back(numero.empty() ? 0 : std::stoi(numero));
            numero.clear();
        } else {
            numero += c;
        }
    }
    parametri.push_back(numero.empty() ? 0 : std::stoi(numero));
    bool grassetto = false;
    std::optional<Rgb> testo;
    for (std::size_t i = 0; i < parametri.size(); ++i) {
        const int p = parametri[i];
        if (p == 0) {
            grassetto = false;
            testo.reset();
        } else if (p == 1) {
            grassetto = true;
        } else if (p >= 30 && p <= 37) {
            testo = Colore_Xterm(p - 30 + (grassetto ? 8 : 0));
        } else if (p == 39) {
            testo = Rgb{0, 0, 0};  // the terminal's own text colour
        } else if (p == 38 && i + 2 < parametri.size() && parametri[i + 1] == 5) {
            testo = Colore_Xterm(parametri[i + 2]);
            i += 2;
        }
    }
    if (!testo) {
        return std::nullopt;
    }
    return 1.05 / (Luminanza(*testo) + 0.05);
}

}  // namespace supporto
