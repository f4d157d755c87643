// The lines the saved games write on standard error, built from a whole
// sentence with its blanks ("%s") filled in order, so that a translation
// keeps the sentence whole and may move the blanks' words: Riempi, with the
// rest of the player's language.
#pragma once

#include "lingua.h"
