// The player's language: every text the game shows goes through gettext, in
// the text domain "maronda", with the Italian text as its own key. Without
// a catalogue for the player's language the Italian text comes back as it is.
#pragma once

#include <libintl.h>

// A text to translate where it is shown.
#define _(testo) gettext(testo)
// A text kept in a table and translated where it is shown: marked here so
// that xgettext finds it, looked up with _() at the point of use.
#define N_(testo) testo
