// The room's messages and their framing: one line of text each, "M1" (the
// version), the kind and its fields, parted by single blanks, at most
// MESSAGGIO_MASSIMO bytes with its line end. No field is empty or holds a
// blank or a control byte, so a name (one word of the name rule) is a field.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

constexpr const char* VERSIONE_MESSAGGI = "M1";
constexpr std::size_t MESSAGGIO_MASSIMO = 4096;
// The host's notice that it closes the room, whole, as Codifica writes it:
// sent from a signal's handler, which can build nothing.
constexpr const char* MESSAGGIO_CHIUSA = "M1 chiusa\n";

struct Messaggio {
    std::string tipo;
    std::vector<std::string> campi;
};

bool operator==(const Messaggio& a, const Messaggio& b);

// The line of `messaggio`, its line end included.
std::string Codifica(const Messaggio& messaggio);

// One line (without its line end) read back: the message, or nothing when
// it is not one of this version's (unknown kind, wrong count of fields, a
// byte no field holds, too long).
std::optional<Messaggio> Decodifica(const std::string& riga);

// The bytes of one connection, made messages as they come. A fault (an
// oversize line, one that is no message) is final: the peer is dropped.
class Decodificatore {
public:
    // Takes `n` bytes. False once the input is at fault.
    bool aggiungi(const char* dati, std::size_t n);
    // The next whole message, if one has come.
    std::optional<Messaggio> prossimo();
    bool guasto() const { return guasto_; }
    // What is at fault, for the host's line.
    const std::string& perche() const { return perche_; }

private:
    std::string attesa_;  // bytes of lines not yet taken
    std::size_t inizio_ = 0;
    bool guasto_ = false;
    std::string perche_;
};
