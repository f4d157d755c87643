#include "riga_di_comando.h"

#include <getopt.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "esterno.h"
#include "lingua.h"
#include "stanza/posto.h"

namespace {

// Reads the seed's value into `opzioni`; what is wrong with it, if anything.
std::string Applica_Seme(Opzioni& opzioni, const char* valore)
{
    opzioni.seme = Leggi_Seme(valore);
    return opzioni.seme ? ""
                        : Riempi(_("seme non valido: '%s' (da 0 a 18446744073709551615)"),
                                 Testo_Esterno(valore));
}

// The view's options, each setting one field of it to one value.
template <Aspetto::Forma forma>
std::string Applica_Forma(Opzioni& opzioni, const char* /*valore*/)
{
    opzioni.forma = forma;
    return "";
}

template <bool colori>
std::string Applica_Colori(Opzioni& opzioni, const char* /*valore*/)
{
    opzioni.colori = colori;
    return "";
}

template <bool veloce>
std::string Applica_Veloce(Opzioni& opzioni, const char* /*valore*/)
{
    opzioni.veloce = veloce;
    return "";
}

// Reads the background's value into `opzioni`; what is wrong with it, if anything.
std::string Applica_Sfondo(Opzioni& opzioni, const char* valore)
{
    const std::string testo = valore;
    if (testo == "light" || testo == "dark") {
        opzioni.sfondo_chiaro = testo == "light";
        return "";
    }
    return Riempi(_("sfondo non valido: '%s' (light o dark)"), Testo_Esterno(valore));
}

// Reads the number of the computer's players into `opzioni`; what is wrong
// with it, if anything.
std::string Applica_Computer(Opzioni& opzioni, const char* valore)
{
    const std::string testo = valore;
    if (testo.size() == 1 && testo[0] >= '1' && testo[0] <= '6') {
        opzioni.computer = testo[0] - '0';
        return "";
    }
    return Riempi(_("numero di giocatori del computer non valido: '%s' (da 1 a 6)"),
                  Testo_Esterno(valore));
}

// Reads the room of --host, --join or --watch into `opzioni` (the default
// room without a value); what is wrong with it, if anything.
template <Opzioni::Stanza stanza>
std::string Applica_Stanza(Opzioni& opzioni, const char* valore)
{
    const std::string nome = valore != nullptr ? valore : STANZA_PREDEFINITA;
    if (!Nome_Stanza_Valido(nome)) {
        return Riempi(_("stanza non valida: '%s' (lettere, cifre, '-' e '_', al massimo %d)"),
                      {Testo_Esterno(nome), std::to_string(NOME_STANZA_MASSIMO)});
    }
    opzioni.stanza = stanza;
    opzioni.nome_stanza = nome;
    return "";
}

// One option: its names, its value if it takes one, what --help says of it,
// and what it sets: a flag, or through `applica` a field (from its value,
// for an option that takes one). A new option is one row here.
struct Voce {
    const char* lunga;
    char corta;          // 0 for a long name only
    const char* valore;  // the value's name in the help; nullptr for none
    const char* descrizione;
    bool Opzioni::*bandiera;  // set by an option without a value
    // Sets the option from its value; an error message when it is malformed.
    std::string (*applica)(Opzioni& opzioni, const char* valore);
    bool facoltativo = false;  // its value may be left out (`--host` or `--host=ROOM`)
};

const Voce OPZIONI[] = {
    // TRANSLATORS: the option's name is written before it; the help keeps
    // within 80 columns when a description keeps within 58.
    {"seed", 's', "N", N_("dadi riproducibili (N da 0 a 18446744073709551615)"), nullptr,
     Applica_Seme},
    {"full", 0, nullptr, N_("il percorso intero, anche in un terminale più piccolo"), nullptr,
     Applica_Forma<Aspetto::Forma::completo>},
    {"compact", 'c', nullptr, N_("percorso compatto, per un terminale di 80x24"), nullptr,
     Applica_Forma<Aspetto::Forma::compatto>},
    {"plain", 0, nullptr, N_("solo testo, per lettori di schermo e registri"), nullptr,
     Applica_Forma<Aspetto::Forma::testo>},
    {"color", 0, nullptr, N_("i colori, anche con NO_COLOR"), nullptr, Applica_Colori<true>},
    {"no-color", 0, nullptr, N_("niente colori: ogni pedina è il numero del giocatore"), nullptr,
     Applica_Colori<false>},
    {"background", 0, "light|dark", N_("colori per uno sfondo chiaro o scuro"), nullptr,
     Applica_Sfondo},
    {"fast", 'f', nullptr, N_("un solo INVIO a turno, che poi si vede in una schermata"), nullptr,
     Applica_Veloce<true>},
    {"slow", 0, nullptr, N_("ogni attesa del turno, come senza --fast"), nullptr,
     Applica_Veloce<false>},
    {"computer", 'C', "N", N_("N giocatori mossi dal computer (N da 1 a 6)"), nullptr,
     Applica_Computer},
    {"host", 0, "STANZA", N_("apre una stanza: si gioca anche da altri terminali"), nullptr,
     Applica_Stanza<Opzioni::Stanza::ospita>, true},
    {"join", 0, "STANZA", N_("entra nella stanza di un altro terminale, con giocatori"), nullptr,
     Applica_Stanza<Opzioni::Stanza::entra>, true},
    {"watch", 0, "STANZA", N_("guarda la partita di una stanza, senza giocare"), nullptr,
     Applica_Stanza<Opzioni::Stanza::guarda>, true},
    {"resume", 'r', nullptr, N_("riprende la partita interrotta"), &Opzioni::riprendi, nullptr},
    {"help", 'h', nullptr, N_("mostra questo aiuto ed esce"), &Opzioni::aiuto, nullptr},
    {"version", 'V', nullptr, N_("mostra la versione ed esce"), &Opzioni::versione, nullptr},
};

constexpr int PRIMO_SOLO_LUNGO = 256;  // getopt's value for a row without a short name

int Codice(const Voce& voce, std::size_t riga)
{
    return voce.corta != 0 ? voce.corta : PRIMO_SOLO_LUNGO + static_cast<int>(riga);
}

const Voce* Cerca(int codice)
{
    std::size_t riga = 0;
    for (const Voce& voce : OPZIONI) {
        if (Codice(voce, riga++) == codice) {
            return &voce;
        }
    }
    return nullptr;
}

// The option as the player wrote it, for an error: the long form up to its
// "=", or the short letter; shown safe.
std::string Scritta(char* const* argv, int indice, int corta)
{
    const std::string argomento = indice > 0 ? argv[indice - 1] : "";
    if (argomento.rfind("--", 0) == 0) {
        return Testo_Esterno(argomento.substr(0, argomento.find('=')));
    }
    return Testo_Esterno(std::string("-") + static_cast<char>(corta));
}

}  // namespace

std::optional<std::uint64_t> Leggi_Seme(const std::string& testo)
{
    if (testo.empty()) {
        return std::nullopt;
    }
    std::uint64_t valore = 0;
    constexpr std::uint64_t MASSIMO = std::numeric_limits<std::uint64_t>::max();
    for (const char c : testo) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const auto cifra = static_cast<std::uint64_t>(c - '0');
        if (valore > (MASSIMO - cifra) / 10) {
            return std::nullopt;
        }
        valore = valore * 10 + cifra;
    }
    return valore;
}

Riga_Di_Comando Leggi_Opzioni(int argc, char* const* argv)
{
    // A leading ':' makes a missing value ':' rather than '?'; getopt's own
    // English messages stay off.
    std::string corte = ":";
    std::vector<option> lunghe;
    std::size_t riga = 0;
    for (const Voce& voce : OPZIONI) {
        const int codice = Codice(voce, riga++);
        if (voce.corta != 0) {
            corte += voce.corta;
            if (voce.valore != nullptr) {
                corte += ':';
            }
        }
        const int valore = voce.valore == nullptr ? no_argument
                           : voce.facoltativo     ? optional_argument
                                                  : required_argument;
        lunghe.push_back({voce.lunga, valore, nullptr, codice});
    }
    lunghe.push_back({nullptr, 0, nullptr, 0});

    Riga_Di_Comando letta;
    opterr = 0;
    optind = 0;  // glibc: start afresh, even after an earlier reading
    for (;;) {
        const int codice = getopt_long(argc, argv, corte.c_str(), lunghe.data(), nullptr);
        if (codice == -1) {
            break;
        }
        if (codice == ':') {
            letta.errore =
                Riempi(_("l'opzione '%s' richiede un valore"), Scritta(argv, optind, optopt));
            return letta;
        }
        const Voce* voce = Cerca(codice);
        if (codice == '?' || voce == nullptr) {
            const std::string scritta = Scritta(argv, optind, optopt);
            const bool con_valore =
                optopt != 0 && std::string(argv[optind - 1]).find('=') != std::string::npos;
            letta.errore = Riempi(
                con_valore ? _("l'opzione '%s' non accetta valori") : _("opzione non valida: '%s'"),
                scritta);
            return letta;
        }
        if (voce->bandiera != nullptr) {
            letta.opzioni.*(voce->bandiera) = true;
        } else {
            letta.errore = voce->applica(letta.opzioni, optarg);
        }
        if (!letta.errore.empty()) {
            return letta;
        }
    }
    if (optind < argc) {
        letta.errore = Riempi(_("argomento inatteso: '%s'"), Testo_Esterno(argv[optind]));
    } else if (letta.opzioni.riprendi && (letta.opzioni.stanza == Opzioni::Stanza::entra ||
                                          letta.opzioni.stanza == Opzioni::Stanza::guarda)) {
        // Only the host keeps a room's save; a joiner's game comes from the host.
        letta.errore = _("--resume vale con --host, non con --join o --watch");
    }
    return letta;
}

std::string Testo_Aiuto()
{
    std::string testo = _("Uso: maronda [OPZIONE]...");
    testo += "\n";
    testo += _("Gioco di corsa per due-sei giocatori a un solo terminale.");
    testo += "\n\n";
    testo += _("Opzioni:");
    testo += "\n";
    for (const Voce& voce : OPZIONI) {
        std::string nomi = "  ";
        nomi += voce.corta != 0 ? std::string("-") + voce.corta + ", " : "    ";
        nomi += std::string("--") + voce.lunga;
        if (voce.valore != nullptr) {
            nomi += voce.facoltativo ? std::string("[=") + voce.valore + "]"
                                     : std::string("=") + voce.valore;
        }
        nomi.resize(std::max<std::size_t>(nomi.size() + 2, 22), ' ');
        testo += nomi + _(voce.descrizione) + "\n";
    }
    testo += "\n";
    // TRANSLATORS: four lines of at most 80 columns.
    testo +=
        _("Il percorso richiede un terminale di almeno 104 colonne e 88 righe: in uno più\n"
          "piccolo, se ha almeno 80 colonne e 24 righe, si gioca con quello compatto (salvo\n"
          "--full). Una variabile d'ambiente NO_COLOR non vuota vale come --no-color (salvo\n"
          "--color). Di due opzioni che si contraddicono vale l'ultima.");
    testo += "\n";
    testo += _("Durante la partita, '?' e INVIO a un'attesa mostrano il percorso e le regole.");
    testo += "\n";
    // TRANSLATORS: one line of at most 80 columns; "(PC)" is the mark of the
    // computer's names, as translated there.
    testo += _("I giocatori di --computer hanno (PC) nel nome; le loro attese sono brevi pause.");
    testo += "\n";
    // TRANSLATORS: one line of at most 80 columns; STANZA as in the options above.
    testo += _("Da un altro computer, in una stanza: ssh -t HOST maronda --join=STANZA");
    testo += "\n";
    // TRANSLATORS: one line of at most 80 columns; STANZA as above.
    testo += _("Un terminale caduto torna con --join; l'ospite, con --host=STANZA --resume.");
    testo += "\n";
    testo += _("Per saperne di più: man 6 maronda");
    testo += "\n";
    return testo;
}

std::string Testo_Versione()
{
    return std::string("maronda ") + MARONDA_VERSIONE + "\n" +
           _("Copyright (c) 2026 gli sviluppatori di Maronda.") + "\n" +
           _("Licenza MIT: libero di modificarlo e ridistribuirlo, senza alcuna garanzia.") + "\n";
}
