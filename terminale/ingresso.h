// The game's standard input: the keys a block at a time, the end of input
// final, and a failed read told apart from the end.
#pragma once

#include <streambuf>

class Ingresso_Fd : public std::streambuf {
public:
    explicit Ingresso_Fd(int fd) : fd_(fd) {}

    // The error number of the read that failed, 0 while none has.
    int errore() const { return errore_; }

protected:
    int_type underflow() override;

private:
    static constexpr int BLOCCO = 65536;
    int fd_;
    int errore_ = 0;
    // Once a read has met the end (Ctrl-D on a terminal, the end of a file)
    // or failed, every later read meets it too without reading again: after
    // a word typed without ENTER, the Ctrl-D that hands the word over and
    // one more end the game, as the end of a pipe does.
    bool finito_ = false;
    char blocco_[BLOCCO];
};
