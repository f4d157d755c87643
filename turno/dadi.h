// Where the dice come from. The shipped game draws them from the C library's
// generator; tests and the fuzzer hand in their own.
#pragma once

#include <functional>

struct Dadi {
    std::function<void()> semina;  // once at the start of every game
    std::function<int()> lancia;   // one die, 1 to 6
};

// Seeded from the clock in seconds, each die rand() % 6 + 1.
Dadi Dadi_Standard();
