#!/usr/bin/env bash
# The plain view in a real terminal that echoes each ENTER: tmux, the game
# played a step at a time, "?" once. From the first roll on, not one blank
# line, and each roll one line of its own after its prompt's.
# Usage: testo_terminale.sh MARONDA
# Exit 77 (skipped) where tmux is missing.
set -u

maronda=$1

programmi=(tmux)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"

tm new-session -d -s gioco -x 100 -y 30 \
  "env TERM=xterm-256color ASAN_OPTIONS=verify_asan_link_order=0 \
   '$maronda' --plain --seed=5; echo FINE \$?; sleep 600" ||
  fallisci "tmux would not start"
tm set-option -t gioco history-limit 5000 >/dev/null

# Every line written so far, the history's included, to the cursor's.
tutto() {
  local y
  y=$(tm display-message -p -t gioco '#{cursor_y}')
  tm capture-pane -p -t gioco -S - -E "$y"
}
# The game waits after a prompt: the cursor past the end of a new screen.
in_attesa() {
  local x
  x=$(tm display-message -p -t gioco '#{cursor_x}')
  ((x > 0)) && [[ "$(tutto)" != "$1" ]]
}

attendi "Quanti giocatori vogliono giocare? (MIN: 2, MAX: 6):"
tm send-keys -t gioco "3 Anna Bruno Carla" Enter
attendi "Premere INVIO per iniziare il gioco..."
for passo in $(seq 1 40); do
  prima=$(tutto)
  if ((passo == 20)); then
    tm send-keys -t gioco "?" Enter
    attendi "Premere INVIO per tornare alla partita..."
    prima=$(tutto)
  fi
  tm send-keys -t gioco Enter
  entro_20_secondi in_attesa "$prima" || fallisci "step $passo: no prompt"
done

testo=$(tutto)
partita=${testo#*$'\n'"Premere INVIO per iniziare il gioco..."}
[[ $partita != "$testo" ]] || fallisci "no game"
partita=${partita#$'\n'}
grep -qx "" <<<"$partita" && fallisci "a blank line in the game"
lanci=$(grep -cE '^[1-6] e [1-6] fa [0-9]+ (da|dalla) ' <<<"$partita")
prompt=$(grep -cE '^(Anna|Bruno|Carla) tira$' <<<"$partita")
((lanci >= 8)) || fallisci "only $lanci rolls"
((prompt == lanci || prompt == lanci + 1)) || fallisci "$prompt roll prompts for $lanci rolls"
grep -q "^Posizioni Anna [0-9]* Bruno [0-9]* Carla [0-9]*" <<<"$partita" ||
  fallisci "no positions at the start of a round"
grep -q "^REGOLE DELLE CASELLE:" <<<"$partita" || fallisci "no rules at ?"
echo "passed: 40 plain steps and ? in a real terminal, $lanci rolls, no blank line"
exit 0
