#include "schermo/percorso.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "turno/caselle.h"

namespace {

struct Pezzo {
    const char* testo;
    int volte;
};
using Riga = std::vector<Pezzo>;

// One band of ten squares. Five of its six lines never change; the square
// line between them is built from the pawns.
struct Banda {
    int prima;  // the square drawn leftmost
    int passo;  // +1 when the band runs left to right, -1 when right to left
    const char* chiusura;               // closes the square line after pawns on the last square
    const char* chiusura_senza_pedine;  // closes it after the last square's number or word
    Riga bordo_alto;
    Riga etichette;
    Riga vuota_sopra;
    Riga vuota_sotto;
    Riga bordo_basso;
};

const std::vector<Banda>& Bande()
{
    static const std::vector<Banda> bande = {
    // Band 1: squares 1 to 10
    {1, +1, "  |", "  |",
     {{"    \033[1;36m_________\033[1;m", 1}, {"__________", 3}, {"_\033[1;32m_________\033[1;m", 1}, {"_\033[1;31m_________\033[1;m", 1}, {"__________", 2}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 1}},
     {{"   \033[1;36m|         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"\033[1;31m  PONTE  |", 1}, {"\033[1;m         \033[1;m|", 1}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 1}},
     {{"   \033[1;36m|         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"\033[1;31m         |", 1}, {"\033[1;m         |", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 1}},
     {{"   \033[1;36m|         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"\033[1;31m         |\033[1;m", 1}, {"         |", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 1}},
     {{"   \033[1;36m|_________|\033[1;m", 1}, {"_________|", 2}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"\033[1;31m_________|\033[1;m", 1}, {"_________|", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 1}},
    },
    // Band 2: squares 20 to 11
    {20, -1, "   |", "   |",
     {{"    _________", 1}, {"_\033[1;31m_________\033[1;m", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 7}},
     {{"   |         \033[1;31m|", 1}, {"   CASA\033[1;m  \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 7}},
     {{"   |         \033[1;31m|\033[1;m", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 7}},
     {{"   |         \033[1;31m|", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 7}},
     {{"   |_________\033[1;31m|", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 7}},
    },
    // Band 3: squares 21 to 30
    {21, +1, "   |", "   |",
     {{"    _________", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 7}, {"_\033[1;31m_________\033[1;m", 1}},
     {{"   |         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 6}, {"         \033[1;31m|", 1}, {"  POZZO  |\033[1;m", 1}},
     {{"   |         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 6}, {"         \033[1;31m|", 1}, {"         |\033[1;m", 1}},
     {{"   |         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 6}, {"         \033[1;31m|", 1}, {"         |\033[1;m", 1}},
     {{"   |_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 6}, {"_________\033[1;31m|", 1}, {"_________|\033[1;m", 1}},
    },
    // Band 4: squares 40 to 31
    {40, -1, "   |", "   |",
     {{"    _________", 1}, {"__________", 4}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 3}, {"_\033[1;32m_________\033[1;m", 1}},
     {{"   |         |", 1}, {"         |", 3}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}},
     {{"   |         |", 1}, {"         |", 3}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}},
     {{"   |         |", 1}, {"         |", 3}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}},
     {{"   |_________|", 1}, {"_________|", 3}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 2}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}},
    },
    // Band 5: squares 41 to 50
    {41, +1, "   |", "   |",
     {{"    _________", 1}, {"_\033[1;31m_________\033[1;m", 1}, {"__________", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 3}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 2}},
     {{"   |         \033[1;31m|", 1}, {"LABIRINTO|\033[1;m", 1}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 2}},
     {{"   |         \033[1;31m|", 1}, {"         |\033[1;m", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}},
     {{"   |         \033[1;31m|", 1}, {"         |\033[1;m", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 2}},
     {{"   |_________\033[1;31m|", 1}, {"_________|\033[1;m", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 2}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 2}},
    },
    // Band 6: squares 60 to 51
    {60, -1, "   |", "   |",
     {{"    _________", 1}, {"__________", 1}, {"_\033[1;31m_________\033[1;m", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 4}, {"_\033[1;31m_________\033[1;m", 1}, {"__________", 1}},
     {{"   |         |", 1}, {"         \033[1;31m|", 1}, {"SCHELETRO\033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 3}, {"         \033[1;31m|", 1}, {"PRIGIONE |\033[1;m", 1}, {"         |", 1}},
     {{"   |         |", 1}, {"         \033[1;31m|\033[1;m", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 3}, {"         \033[1;31m|", 1}, {"         |\033[1;m", 1}, {"         |", 1}},
     {{"   |         |", 1}, {"         \033[1;31m|", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 3}, {"         \033[1;31m|", 1}, {"         |\033[1;m", 1}, {"         |", 1}},
     {{"   |_________|", 1}, {"_________\033[1;31m|", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 3}, {"_________\033[1;31m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 1}},
    },
    // Band 7: squares 61 to 70
    {61, +1, "   |", "   |",
     {{"    \033[1;32m_________\033[1;m", 1}, {"__________", 8}, {"_\033[1;32m_________\033[1;m", 1}},
     {{"   \033[1;32m|BONUS  X2|\033[1;m", 1}, {"         |", 7}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}},
     {{"   \033[1;32m|         |\033[1;m", 1}, {"         |", 7}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}},
     {{"   \033[1;32m|         |\033[1;m", 1}, {"         |", 7}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}},
     {{"   \033[1;32m|_________|\033[1;m", 1}, {"_________|", 7}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}},
    },
    // Band 8: squares 80 to 71
    {80, -1, "   |", "   |",
     {{"    _________", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 8}},
     {{"   |         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 8}},
     {{"   |         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 8}},
     {{"   |         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 8}},
     {{"   |_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 8}},
    },
    // Band 9: squares 81 to 90
    {81, +1, "   |", "|",
     {{"    _________", 1}, {"__________", 1}, {"_\033[1;32m_________\033[1;m", 1}, {"__________", 6}, {"_\033[1;36m_________\033[1;m", 1}},
     {{"   |         |", 1}, {"         \033[1;32m|", 1}, {"BONUS  X2|\033[1;m", 1}, {"         |", 5}, {"         \033[1;36m|", 1}, {"         |\033[1;m", 1}},
     {{"   |         |", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 5}, {"         \033[1;36m|", 1}, {"         |\033[1;m", 1}},
     {{"   |         |", 1}, {"         \033[1;32m|", 1}, {"         |\033[1;m", 1}, {"         |", 5}, {"         \033[1;36m|", 1}, {"         |\033[1;m", 1}},
     {{"   |_________|", 1}, {"_________\033[1;32m|", 1}, {"_________|\033[1;m", 1}, {"_________|", 5}, {"_________\033[1;36m|", 1}, {"_________|\033[1;m", 1}},
    },
    };
    return bande;
}

const char* const FRECCIA_DESTRA =
    "                                                                                                  "
    "\033[1;33m↓\033[1;m";
const char* const FRECCIA_SINISTRA = "        \033[1;33m↓\033[1;m";

// Pawn marks in colour-table order; the bianco pawn is drawn bare.
const char* const PEDINE[MAX_GIOCATORI] = {
    "\033[1;32m●\033[1;m", "\033[1;31m●\033[1;m", "\033[1;33m●\033[1;m",
    "\033[1;36m●\033[1;m", "\033[1;35m●\033[1;m", "●",
};

const char* Pedina(int riga_colore)
{
    return riga_colore >= 0 && riga_colore < MAX_GIOCATORI ? PEDINE[riga_colore] : "●";
}

const char* Colore_Casella(Effetto effetto)
{
    switch (effetto) {
    case Effetto::nessuno:
        return nullptr;
    case Effetto::bonus:
        return "\033[1;32m";
    case Effetto::via:
    case Effetto::arrivo:
        return "\033[1;36m";
    case Effetto::sosta:
    case Effetto::trattenuta:
    case Effetto::rimando:
        break;
    }
    return "\033[1;31m";
}

void Scrivi_Riga(std::ostream& uscita, const Riga& riga)
{
    for (const Pezzo& pezzo : riga) {
        for (int volta = 0; volta < pezzo.volte; ++volta) {
            uscita << pezzo.testo;
        }
    }
    Fine_Riga(uscita);
}

void Scrivi_Numero(std::ostream& uscita, int casella)
{
    const char* colore = Colore_Casella(Effetto_Di(casella));
    if (casella == caselle::PRIMA) {
        uscita << "   |   " << colore << "VIA" << RESET;
    } else if (casella == caselle::ARRIVO) {
        uscita << "   |  " << colore << "ARRIVO" << RESET << ' ';
    } else if (casella <= 10) {
        // Band 1's one-digit numbers (and 10) keep a blank after them.
        if (colore) {
            uscita << "   |    " << colore << casella << RESET << ' ';
        } else {
            uscita << "   |    " << casella << ' ';
        }
    } else if (!colore) {
        uscita << "   |    " << casella;
    } else if (casella <= 20) {
        // On band 2 the colour of a special square takes in its left bar.
        uscita << "   " << colore << "|    " << casella << RESET;
    } else {
        uscita << "   |" << colore << "    " << casella << RESET;
    }
}

}  // namespace

bool Disegna_Casella(std::ostream& uscita, const giocatore* giocatori, int numero_giocatori,
                     int casella)
{
    int colori[MAX_GIOCATORI];
    int quante = 0;
    for (int i = 0; i < numero_giocatori && quante < MAX_GIOCATORI; ++i) {
        if (giocatori[i].posizione == casella) {
            colori[quante++] = Indice_Colore(giocatori[i].colore);
        }
    }
    if (quante == 0) {
        Scrivi_Numero(uscita, casella);
        return false;
    }
    std::sort(colori, colori + quante);
    if (quante == 1) {
        uscita << "   |    " << Pedina(colori[0]) << ' ';
    } else if (quante == 2) {
        uscita << "   |  " << Pedina(colori[0]) << "  " << Pedina(colori[1]);
    } else {
        // A crowded square keeps its six interior columns: the dots side by side.
        uscita << "   | ";
        for (int i = 0; i < quante; ++i) {
            uscita << Pedina(colori[i]);
        }
        for (int colonna = quante; colonna < 5; ++colonna) {
            uscita << ' ';
        }
    }
    if (casella == 10) {
        uscita << ' ';
    }
    return true;
}

void Genera_Percorso(Console& console, const giocatore* giocatori, int numero_giocatori)
{
    Pulisci_Schermo(console);
    std::ostream& uscita = console.uscita;
    Fine_Riga(uscita);
    Fine_Riga(uscita);
    uscita << "   \033[1;37mGIOCATORI:\033[1;m ";
    Fine_Riga(uscita);
    Fine_Riga(uscita);
    for (int i = 0; i < numero_giocatori; ++i) {
        uscita << "   " << Codice_Colore(giocatori[i].colore) << "• " << giocatori[i].nome << RESET;
        Fine_Riga(uscita);
    }
    Fine_Riga(uscita);

    const Banda* precedente = nullptr;
    for (const Banda& banda : Bande()) {
        if (precedente) {
            // The arrow leads from the last square of one band to the first of the next.
            Fine_Riga(uscita);
            uscita << (precedente->passo > 0 ? FRECCIA_DESTRA : FRECCIA_SINISTRA);
            Fine_Riga(uscita);
        }
        Scrivi_Riga(uscita, banda.bordo_alto);
        Scrivi_Riga(uscita, banda.etichette);
        Scrivi_Riga(uscita, banda.vuota_sopra);
        bool pedine = false;
        for (int k = 0; k < 10; ++k) {
            pedine = Disegna_Casella(uscita, giocatori, numero_giocatori, banda.prima + k * banda.passo);
        }
        uscita << (pedine ? banda.chiusura : banda.chiusura_senza_pedine);
        Fine_Riga(uscita);
        Scrivi_Riga(uscita, banda.vuota_sotto);
        Scrivi_Riga(uscita, banda.bordo_basso);
        precedente = &banda;
    }
}
