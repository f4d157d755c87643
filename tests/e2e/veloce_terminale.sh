#!/usr/bin/env bash
# Fast turns on the full board in a real terminal: tmux at 104 columns by 88
# lines, the real "clear", six players of 64-column names (two of them CJK).
# At every wait of the first turns the screen is read back: nothing has
# scrolled into the pane's history, the cursor stands at the end of the
# prompt, and a roll's screen shows the legend's heading and the total on its
# first line, both dice side by side under it; a turn too long for one
# screen (the seed has one in its first turns) goes on after "Premere INVIO
# per continuare...".
# Usage: veloce_terminale.sh MARONDA [en]
# Exit 77 (skipped) where tmux or clear is missing.
set -u

maronda=$1
lingua=${2:-it}

programmi=(tmux clear)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
if [[ $lingua == en ]]; then
  export LANGUAGE=en
  domanda="How many players want to play?" inizio="Press ENTER to start the game..."
  lancio="Press ENTER to roll the dice..." continua="Press ENTER to continue..."
  totale="The dice you rolled add up to: " legenda="PLAYERS:"
else
  domanda="Quanti giocatori vogliono giocare?" inizio="Premere INVIO per iniziare il gioco..."
  lancio="Premi INVIO per lanciare i dadi..." continua="Premere INVIO per continuare..."
  totale="Il risulato ottenuto dai dadi lanciati è: " legenda="GIOCATORI:"
fi

tm new-session -d -s gioco -x 104 -y 88 \
  "env TERM=xterm-256color ASAN_OPTIONS=verify_asan_link_order=0 \
   '$maronda' --fast --seed=15; echo FINE \$?; sleep 600" ||
  fallisci "tmux would not start"

nomi=()
for iniziale in A B C D; do
  nomi+=("$(printf "%063d" 0 | tr 0 "$iniziale")z")
done
nomi+=("$(printf '一%.0s' {1..31})二" "$(printf '山%.0s' {1..31})川")

# The cursor and the screen, as one text.
schermo() {
  tm display-message -p -t gioco '#{cursor_y} #{cursor_x} #{history_size}'
  tm capture-pane -p -t gioco
}
# The cursor at the end of a prompt, on a screen that is not $1; its line
# in `riga`, the screen in `righe`, the history's lines in `storia`.
in_attesa() {
  local ora y x
  ora=$(schermo)
  [[ $ora != "$1" ]] || return 1
  read -r y x storia <<<"${ora%%$'\n'*}"
  mapfile -t righe <<<"${ora#*$'\n'}"
  riga=${righe[y]:-}
  riga=${riga%" "}
  [[ $riga == *"$lancio" || $riga == *"$continua" ]] && ((x >= ${#riga}))
}

attendi "$domanda"
tm send-keys -t gioco "6" Enter
for nome in "${nomi[@]}"; do
  tm send-keys -t gioco -l "$nome"
  tm send-keys -t gioco Enter
done
attendi "$inizio"
tm send-keys -t gioco Enter
prima=""
entro_20_secondi in_attesa "$prima" || fallisci "no roll prompt"

lanci=0
pagine=0
seguito=0 # the last wait was a full screen's
for passo in $(seq 1 14); do
  prima=$(schermo)
  tm send-keys -t gioco Enter
  entro_20_secondi in_attesa "$prima" || fallisci "step $passo: no prompt"
  ((storia == 0)) || fallisci "step $passo: $storia lines scrolled off the top"
  if [[ ${righe[0]} == *"$totale"[0-9]* ]]; then
    [[ ${righe[0]} == "   $legenda "* ]] || fallisci "step $passo: no legend by the dice"
    [[ ${righe[1]} == *"_____________    _____________" ]] ||
      fallisci "step $passo: the two dice are not side by side"
    lanci=$((lanci + 1))
  elif ((seguito)); then
    pagine=$((pagine + 1))
  else
    fallisci "step $passo: a turn's screen with no total on its first line"
  fi
  seguito=0
  [[ $riga == *"$continua" ]] && seguito=1
done
((lanci >= 10 && pagine >= 1)) || fallisci "$lanci rolls and $pagine further screens seen"
echo "passed: $lanci fast rolls and $pagine further screens on a 104x88 terminal, nothing scrolled"
exit 0
