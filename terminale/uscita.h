// The game's output buffer over standard output: what the game writes
// collects here and reaches the terminal in one write at each flush, so that
// a screen is painted whole and not piece by piece.
#pragma once

#include <cstddef>
#include <streambuf>
#include <vector>

// Room for the largest screen with plenty to spare: a board of six players
// with the messages under it is a little over 8 KB.
constexpr std::size_t CAPIENZA_USCITA = std::size_t{16} * 1024;

class Uscita_Descrittore : public std::streambuf {
public:
    explicit Uscita_Descrittore(int fd, std::size_t capienza = CAPIENZA_USCITA);

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Writes out what the buffer holds and empties it; false, with errno
    // set by the failed write, when it cannot.
    bool Svuota();

    int fd_;
    std::vector<char> spazio_;
};
