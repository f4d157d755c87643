#!/usr/bin/env bash
# The compact board in a real terminal: tmux, 80 columns by 24 lines, the real
# "clear". Six players play a whole game with ENTER at every wait; after each
# key the screen is read back: nothing has scrolled into the pane's history,
# no line is wider than 80 columns, and on every board each player's number
# stands at most once, and no pawn that was on the track is missing.
# Usage: compatto_terminale.sh MARONDA DADI_FINTI_SO [en]
# With "en" the game speaks English (LANGUAGE=en), its words no wider.
# Exit 77 (skipped) where tmux or clear is missing.
set -u

maronda=$1
dadi_finti=$2
lingua=${3:-it}

programmi=(tmux clear)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
unset LANGUAGE
if [[ $lingua == en ]]; then
  export LANGUAGE=en
  legenda="PLAYERS:" turno="Now playing: " domanda="How many players want to play? (MIN: 2, MAX: 6):"
  nome_giocatore="Enter the name of player" inizio="Press ENTER to start the game..."
  risposta="Enter your answer: "
else
  legenda="GIOCATORI:" turno="Turno di " domanda="Quanti giocatori vogliono giocare? (MIN: 2, MAX: 6):"
  nome_giocatore="Inserisci nome giocatore" inizio="Premere INVIO per iniziare il gioco..."
  risposta="Inserire una risposta: "
fi

# The dice from the fixed generator, seeded by this clock: a long game.
tm new-session -d -s gioco -x 80 -y 24 \
  "env TERM=xterm-256color LD_PRELOAD='$dadi_finti' MARONDA_TEMPO=1000000017 \
   ASAN_OPTIONS=verify_asan_link_order=0 '$maronda' --compact; echo FINE \$?; sleep 600" ||
  fallisci "tmux would not start"

stato() { tm display-message -p -t gioco '#{cursor_y} #{cursor_x} #{history_size}'; }

# True when the game waits at a prompt: the cursor stands at the end of a
# line that ends with "...", ":" or "!" (and perhaps a blank), and the screen
# is not the one before.
in_attesa() {
  local y x storia
  read -r y x storia < <(stato)
  schermo=$(tm capture-pane -p -J -t gioco)
  [[ "$y $x
$schermo" != "$prima" ]] || return 1
  mapfile -t righe <<<"$schermo"
  local riga=${righe[y]:-}
  riga=${riga%" "}
  ((x == ${#riga} || x == ${#riga} + 1)) && [[ $riga == *... || $riga == *: || $riga == *! ]]
}

pedine_viste=0
controlla() {
  local storia riga
  read -r _ _ storia < <(stato)
  ((storia == 0)) || fallisci "the screen scrolled: $storia lines in the history"
  for riga in "${righe[@]}"; do
    ((${#riga} <= 80)) || fallisci "a line of ${#riga} columns: $riga"
  done
  [[ ${righe[0]} == "$legenda"* ]] || return 0
  [[ ${righe[1]} == "$turno"[1-6]" "* ]] || fallisci "no player's turn under the legend"
  local pedine
  pedine=$(printf '%s\n' "${righe[@]:2:9}" | grep -o '\[[1-6 ]*\]' | tr -d '[] \n')
  local numero
  for numero in 1 2 3 4 5 6; do
    local volte=${pedine//[^$numero]/}
    ((${#volte} <= 1)) || fallisci "pawn $numero drawn ${#volte} times"
  done
  # A pawn leaves the board only for a moment, beyond the finish.
  ((${#pedine} >= pedine_viste - 1)) || fallisci "pawns went missing: $pedine"
  ((${#pedine} > pedine_viste)) && pedine_viste=${#pedine}
  return 0
}

prima=""
attendi "$domanda"
tm send-keys -t gioco "6" Enter
for nome in zoe Anna bruno 3D Elia anna; do
  attendi "$nome_giocatore"
  tm send-keys -t gioco "$nome" Enter
done
attendi "$inizio"

passi=0
tavole=0
while :; do
  read -r y x _ < <(stato)
  prima="$y $x
$(tm capture-pane -p -J -t gioco)"
  if [[ $prima == *"$risposta" ]]; then
    break
  fi
  tm send-keys -t gioco Enter
  entro_20_secondi in_attesa || fallisci "the game stopped waiting at a prompt after $passi keys"
  controlla
  [[ ${righe[0]} == "$legenda"* ]] && tavole=$((tavole + 1))
  passi=$((passi + 1))
  ((passi < 5000)) || fallisci "no end after $passi keys"
done
((pedine_viste == 6)) || fallisci "only $pedine_viste pawns were ever on the board"
tm send-keys -t gioco "2" Enter
attendi "FINE 0"
read -r _ _ storia < <(stato)
((storia == 0)) || fallisci "the screen scrolled at the end"

echo "passed: $passi keys, $tavole boards on an 80x24 terminal, nothing scrolled"
exit 0
