// A whole seeded game played in memory, as a test drives it: the keys
// given, where each wait stood in the output, the saves it made, the dice
// generator as the game left it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "giocatore.h"
#include "schermo/vista.h"
#include "supporto/finto.h"
#include "turno/dadi.h"
#include "turno/turno.h"

namespace giocata {

// Keys handed out one at a time, noting where in the output each line began
// to be read: where each wait of the game stood.
class Tasti_Contati : public std::streambuf {
public:
    Tasti_Contati(std::string tasti, std::ostringstream& uscita)
        : tasti_(std::move(tasti)), uscita_(uscita)
    {
    }
    std::vector<std::size_t> inizi;               // output length at the first key of each line
    std::size_t letti() const { return posto_; }  // the keys handed out so far

protected:
    int_type underflow() override
    {
        if (posto_ >= tasti_.size()) {
            return traits_type::eof();
        }
        if (posto_ == 0 || tasti_[posto_ - 1] == '\n') {
            inizi.push_back(static_cast<std::size_t>(uscita_.tellp()));
        }
        tasto_ = tasti_[posto_++];
        setg(&tasto_, &tasto_, &tasto_ + 1);
        return traits_type::to_int_type(tasto_);
    }

private:
    std::string tasti_;
    std::ostringstream& uscita_;
    std::size_t posto_ = 0;
    char tasto_ = 0;
};

// How the terminal keeps the screen: as one that clears and is painted
// again, as one that clears and keeps nothing, or as one that cannot clear.
enum class Schermo { tenuto, non_tenuto, senza_pulizia };

struct Partita_Giocata {
    std::string uscita;
    std::optional<Fine_Partita> fine;
    Stato_Partita finale;
    std::vector<std::size_t> attese;
    std::vector<std::string> salvati;
    std::mt19937_64 generatore;
};

inline std::string Descrivi(const Stato_Partita& stato)
{
    std::ostringstream testo;
    testo << stato.numero_turno << " " << stato.prossimo;
    for (int i = 0; i < stato.numero_giocatori; ++i) {
        const giocatore& g = stato.giocatori[i];
        testo << " " << g.nome << ":" << g.posizione << "," << g.fermo << g.imprigionato << ","
              << g.casella_sosta << "," << g.attesa;
    }
    return testo.str();
}

inline Partita_Giocata Gioca_Seme(std::uint64_t seme, int numero, const Vista& vista,
                                  Schermo schermo, const std::string& tasti, bool veloce = false,
                                  const std::vector<std::string>& nomi = {})
{
    std::ostringstream uscita;
    Tasti_Contati contati(tasti, uscita);
    std::istream ingresso(&contati);
    Console console{ingresso, uscita, [&] {
                        if (schermo != Schermo::senza_pulizia) {
                            uscita << finto::PULITO;
                        }
                    }};
    if (schermo == Schermo::tenuto) {
        console.schermata = [&] {
            const std::string tutto = uscita.str();
            const std::size_t pulito = tutto.rfind(finto::PULITO);
            return pulito == std::string::npos ? tutto
                                               : tutto.substr(pulito + finto::PULITO.size());
        };
        console.riscrivi = [&](const std::string& schermata) {
            uscita << finto::PULITO << schermata;
        };
    }
    Stato_Partita stato;
    const char* const predefiniti[] = {"Anna", "Bruno", "Carla", "Dario", "Elena", "Fabio"};
    for (int i = 0; i < MAX_GIOCATORI; ++i) {
        stato.giocatori[i].colore = TABELLA_COLORI[i].nome;
        if (i < numero) {
            stato.giocatori[i].nome =
                static_cast<std::size_t>(i) < nomi.size() ? nomi[i] : predefiniti[i];
        }
    }
    stato.numero_giocatori = numero;
    Partita_Giocata giocata{"", std::nullopt, {}, {}, {}, std::mt19937_64(seme)};
    Dadi dadi = Dadi_Con_Seme(giocata.generatore);
    giocata.fine = Lancia_Dadi(
        console, dadi, stato,
        [&](const Stato_Partita& dopo) { giocata.salvati.push_back(Descrivi(dopo)); }, vista,
        veloce);
    giocata.finale = stato;
    giocata.uscita = uscita.str();
    giocata.attese = contati.inizi;
    return giocata;
}

}  // namespace giocata
