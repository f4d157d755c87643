// The game's output buffer over standard output: what the game writes
// collects here and reaches the terminal in one write at each flush, so that
// a screen is painted whole and not piece by piece. It may also keep what
// the screen shows since its last clear, so that the screen can be painted
// again as it stood (after a resize, after a look at the rules).
#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

// Room for the largest screen with plenty to spare: a board of six players
// with the messages under it is a little over 8 KB.
constexpr std::size_t CAPIENZA_USCITA = std::size_t{16} * 1024;

// The most the record of the screen keeps: a few screens of the largest
// board, more than any terminal shows at once. Past it the oldest lines go,
// so that a flood of refused answers costs neither memory nor time.
constexpr std::size_t SCHERMATA_MASSIMA = std::size_t{64} * 1024;

class Uscita_Descrittore : public std::streambuf {
public:
    explicit Uscita_Descrittore(int fd, std::size_t capienza = CAPIENZA_USCITA);

    // From now on keeps what is written after the last `pulizia` (the bytes
    // that clear the screen, not empty).
    void registra(std::string pulizia);
    // From now on keeps all that is written, the clear not known yet: until
    // the game has looked it up it has written none.
    void registra_in_attesa();
    // The clear of a record kept in waiting is `pulizia` (none when empty,
    // which ends the record); nothing changes for any other record.
    void pulizia_trovata(std::string pulizia);
    // The terminal echoed the player's ENTER: its cursor went to a new line
    // that the game did not write.
    void invio_eco();
    // What the screen shows since its last clear, the clear left out; what
    // is still in the buffer included. Empty when nothing is kept.
    std::string schermata() const;
    // Whether the cursor stands at the start of a line as far as this
    // output knows: the last byte it sent is a line end, or nothing has
    // gone yet. `segna` notes the last byte of what reached the same
    // terminal by other means (the game's echo, a line on standard error).
    bool a_capo() const { return ultimo_ == '\n'; }
    void segna(char ultimo) { ultimo_ = ultimo; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Writes out what the buffer holds and empties it; false, with errno
    // set by the failed write, when it cannot.
    bool Svuota();
    // Adds the buffer's bytes not kept yet to what the screen shows; only
    // the bytes it adds are searched for a clear.
    void Registra_Buffer();
    // The bytes in the buffer not yet added to what the screen shows.
    std::string_view Non_Registrati() const;

    int fd_;
    // Left unset until written: zeroing it would cost a game that ends at
    // once more than all it writes.
    std::unique_ptr<char[]> spazio_;
    std::size_t capienza_;
    bool registra_ = false;
    bool in_attesa_ = false;  // registra_ with the clear not known yet
    std::string pulizia_;
    // Since the last clear, the clear left out; at most its last
    // SCHERMATA_MASSIMA bytes, from the start of a line.
    std::string schermata_;
    std::size_t registrati_ = 0;  // bytes at the buffer's start already in schermata_
    char ultimo_ = '\n';          // the last byte sent
};
