#!/usr/bin/env bash
# Play: installs what building the game needs if it is missing (cmake, a C++
# compiler, make, pkg-config, the libraries the game links (utf8proc,
# ncurses' terminfo library), gettext for its catalogues and the common
# terminal descriptions), builds the game alone (no tests, no GoogleTest) and
# starts it, its input the terminal this runs in, on a cleared screen when its
# output is a terminal (the build's lines go). Arguments go to the game, and
# the language is the player's: LANGUAGE=en bash comandi/gioca.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

bash comandi/installa_mancanti.sh cmake g++ make pkg-config libutf8proc-dev libncurses-dev \
  gettext ncurses-base
cmake -S . -B build
cmake --build build -j2 --target maronda
if [ -t 1 ]; then
  clear 2>/dev/null || tput clear 2>/dev/null || true
fi
exec build/maronda "$@"
