// The game's standard input: the keys a block at a time, the end of input
// final, and a failed read told apart from the end.
#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

#include <sys/types.h>

class Ingresso_Fd : public std::streambuf {
public:
    explicit Ingresso_Fd(int fd) : fd_(fd) {}

    // The error number of the read that failed, 0 while none has.
    int errore() const { return errore_; }

    // From now on a resize of the terminal while the keys are awaited runs
    // `ridisegna` (see Prepara_Ridimensionamenti); the wait then goes on,
    // and no key typed is lost.
    void al_ridimensionamento(std::function<void()> ridisegna)
    {
        ridisegna_ = std::move(ridisegna);
    }

    // `tasti`, read by other means, come before what is left to read.
    void anticipa(std::string_view tasti);

protected:
    int_type underflow() override;

private:
    static constexpr int BLOCCO = 65536;
    // One read of the keys; a resize before or during it runs `ridisegna_`.
    ssize_t leggi();

    int fd_;
    int errore_ = 0;
    std::function<void()> ridisegna_;
    // Once a read has met the end (Ctrl-D on a terminal, the end of a file)
    // or failed, every later read meets it too without reading again: after
    // a word typed without ENTER, the Ctrl-D that hands the word over and
    // one more end the game, as the end of a pipe does.
    bool finito_ = false;
    char blocco_[BLOCCO];
};

// The keys on their way to the game, one at a time: every ENTER the game
// reads is told to `a_capo`, since the terminal has echoed it and its cursor
// stands at the start of a line.
class Tasti_Osservati : public std::streambuf {
public:
    Tasti_Osservati(std::streambuf& sorgente, std::function<void()> a_capo);

protected:
    std::streamsize showmanyc() override;
    int_type underflow() override;

private:
    std::streambuf& sorgente_;
    std::function<void()> a_capo_;
    char tasto_ = 0;
};
