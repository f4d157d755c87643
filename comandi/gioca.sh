#!/usr/bin/env bash
# Play: installs what building the game needs if it is missing (cmake, a C++
# compiler, make), builds the game alone (no tests, no GoogleTest) and starts
# it, its input the terminal this runs in.
set -euo pipefail
cd "$(dirname "$0")/.."

for comando in cmake c++ make; do
  if ! command -v "$comando" >/dev/null; then
    bash comandi/installa_mancanti.sh cmake g++ make
    break
  fi
done
cmake -S . -B build
cmake --build build -j2 --target maronda
exec build/maronda
