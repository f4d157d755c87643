#!/usr/bin/env bash
# What the game costs as a player runs it, against what it could cost at
# least: a game that ends at once against a C++ hello world built and linked
# as the game is, and whole seeded games of two and six players against cat
# of the very bytes they write. Instructions counted by callgrind (where
# valgrind is installed), which no noise changes, and CPU time: medians of
# runs taken in turn, pinned to two cores. Saving is off (no HOME), the
# terminal an xterm's, the output a pipe.
#
#     bash comandi/prezzo.sh [BUILD_DIR [ROUNDS]]
#
# BUILD_DIR (build by default) is configured if it is not yet; ROUNDS is 41.
set -euo pipefail
cd "$(dirname "$0")/.."

cartella=${1:-build}
giri=${2:-41}
if [ ! -f "$cartella/CMakeCache.txt" ]; then
  cmake -S . -B "$cartella" -DMARONDA_TESTS=OFF > /dev/null
fi
cmake --build "$cartella" -j2 --target maronda maronda_ciao maronda_ciao_condiviso \
  maronda_corse > /dev/null

lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
gioco=$cartella/maronda
ciao=$cartella/maronda_ciao
ambiente=(env -i TERM=xterm-256color PATH=/usr/bin:/bin)
printf '2\nAnna\nbruno\n%300s2\n' '' | tr ' ' '\n' > "$lavoro/tasti2"
printf '6\nAnna\nbruno\ncarla\nZoe\n3D\nAnn\n%400s2\n' '' | tr ' ' '\n' > "$lavoro/tasti6"
for n in 2 6; do
  "${ambiente[@]}" "$gioco" --seed=3 < "$lavoro/tasti$n" > "$lavoro/byte$n"
  if ! grep -q 'Inserire una risposta' "$lavoro/byte$n"; then
    echo "prezzo.sh: the game of $n players did not reach its menu" >&2
    exit 1
  fi
done

# "what: A / B = R.RRx", A and B with their unit.
rapporto() {
  awk -v che="$1" -v a="$2" -v b="$3" -v unita="$4" -v limite="${5:-}" 'BEGIN {
    printf "%s: %s%s / %s%s = %.2fx%s\n", che, a, unita, b, unita, a / b,
      limite == "" ? "" : " (at most " limite "x)" }'
}

if command -v valgrind > /dev/null; then
  # Instructions of one run: input, then the command.
  istruzioni() {
    local ingresso=$1
    shift
    "${ambiente[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
      < "$ingresso" 2>&1 > /dev/null | sed -n 's/.*Collected : //p'
  }
  avvio=$(istruzioni /dev/null "$gioco")
  rapporto "start-up, instructions: maronda < /dev/null / hello world linked alike" \
    "$avvio" "$(istruzioni /dev/null "$ciao")" "" 1.25
  rapporto "start-up, instructions: maronda < /dev/null / hello world, C++ library shared" \
    "$avvio" "$(istruzioni /dev/null "$cartella/maronda_ciao_condiviso")" ""
  for n in 2 6; do
    rapporto "$n players, instructions: game / cat of its $(wc -c < "$lavoro/byte$n") bytes" \
      "$(istruzioni "$lavoro/tasti$n" "$gioco" --seed=3)" \
      "$(istruzioni "$lavoro/byte$n" /bin/cat)" ""
  done
else
  echo "no valgrind: no instruction counts"
fi

nuclei=
if command -v taskset > /dev/null && [ "$(nproc)" -ge 4 ]; then
  nuclei="taskset -c 2,3"
fi
$nuclei "${ambiente[@]}" "$cartella/maronda_corse" "$giri" \
  /dev/null "$gioco" ";;" /dev/null "$ciao" ";;" \
  "$lavoro/tasti2" "$gioco" --seed=3 ";;" "$lavoro/byte2" /bin/cat ";;" \
  "$lavoro/tasti6" "$gioco" --seed=3 ";;" "$lavoro/byte6" /bin/cat > "$lavoro/cpu"
mapfile -t ms < <(cut -d' ' -f1 "$lavoro/cpu")
echo "CPU, medians of $giri runs in turn${nuclei:+ on cores 2 and 3}:"
rapporto "start-up, CPU: maronda < /dev/null / hello world linked alike" "${ms[0]}" "${ms[1]}" " ms"
rapporto "2 players, CPU: game / cat of its bytes" "${ms[2]}" "${ms[3]}" " ms" 1.5
rapporto "6 players, CPU: game / cat of its bytes" "${ms[4]}" "${ms[5]}" " ms" 1.5
