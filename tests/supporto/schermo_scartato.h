// A screen nobody looks at, for games played by the thousand: everything
// written is thrown away but the last few bytes, enough to see whether the
// end-of-game menu is waiting for its answer, and the count of bytes written.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <streambuf>

namespace finto {

class Schermo_Scartato : public std::streambuf {
public:
    // How many of the last bytes written are kept.
    static constexpr std::size_t CODA = 64;

    // Whether the last bytes written, however they were split, are `testo`
    // (at most CODA bytes).
    bool termina_con(const char* testo) const
    {
        const std::size_t n = std::strlen(testo);
        return n <= lunghezza_ && std::equal(testo, testo + n, coda_.data() + lunghezza_ - n);
    }
    std::uint64_t scritti() const { return scritti_; }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char carattere = traits_type::to_char_type(c);
            xsputn(&carattere, 1);
        }
        return traits_type::not_eof(c);
    }

    // Appends to a buffer that keeps its last CODA bytes when it fills up.
    std::streamsize xsputn(const char* testo, std::streamsize n) override
    {
        const std::size_t nuovi = static_cast<std::size_t>(n);
        scritti_ += nuovi;
        if (nuovi >= CODA) {
            std::memcpy(coda_.data(), testo + nuovi - CODA, CODA);
            lunghezza_ = CODA;
            return n;
        }
        if (lunghezza_ + nuovi > coda_.size()) {
            std::memmove(coda_.data(), coda_.data() + lunghezza_ - CODA, CODA);
            lunghezza_ = CODA;
        }
        std::memcpy(coda_.data() + lunghezza_, testo, nuovi);
        lunghezza_ += nuovi;
        return n;
    }

private:
    // Room for many writes between two moves of the tail to the front.
    std::array<char, 64 * CODA> coda_{};
    std::size_t lunghezza_ = 0;
    std::uint64_t scritti_ = 0;
};

}  // namespace finto
