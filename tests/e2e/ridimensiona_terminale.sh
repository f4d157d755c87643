#!/usr/bin/env bash
# A resize in a real terminal: tmux at 80x24, the real "clear", the compact
# board. A half-typed name outlives a resize; mid-game the window shrinks to
# 60x16 (the size line comes back on standard error under the screen) and
# grows back to 80x24: the screen after the redraw is the screen before it.
# Usage: ridimensiona_terminale.sh MARONDA
# Exit 77 (skipped) where tmux or clear is missing.
set -u

maronda=$1

programmi=(tmux clear)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"

tm new-session -d -s gioco -x 80 -y 24 \
  "env TERM=xterm-256color '$maronda' --compact --seed=7; echo FINE \$?; sleep 600" ||
  fallisci "tmux would not start"

stato() { tm display-message -p -t gioco '#{cursor_y} #{cursor_x} #{history_size}'; }
schermo() { tm capture-pane -p -t gioco; }
dimensione() { tm resize-window -t gioco -x "$1" -y "$2"; }

# True when the screen is no longer $prima and the cursor stands at the end
# of a prompt ("..." or "!" and perhaps a blank).
in_attesa() {
  local y x
  read -r y x _ < <(stato)
  local adesso
  adesso=$(schermo)
  [[ $adesso != "$prima" ]] || return 1
  mapfile -t righe <<<"$adesso"
  local riga=${righe[y]:-}
  riga=${riga%" "}
  ((x == ${#riga} || x == ${#riga} + 1)) && [[ $riga == *... || $riga == *! ]]
}
# The size line, whatever the width wraps it at.
riga_dimensioni() { tm capture-pane -p -J -t gioco | grep -qF -- "ne ha $1 e $2:"; }
uguale_a_prima() { [[ $(schermo) == "$prima" ]]; }

attendi "Quanti giocatori vogliono giocare? (MIN: 2, MAX: 6):"
tm send-keys -t gioco "3" Enter
attendi "Inserisci nome giocatore 1:"
# Half a name, a resize to a size too small, then the rest of the name.
tm send-keys -t gioco "Zo"
entro_20_secondi sullo_schermo "Zo" || fallisci "the typed letters never showed"
dimensione 80 23
entro_20_secondi riga_dimensioni 80 23 || fallisci "no size line at 80x23"
dimensione 80 24
senza_riga() { ! riga_dimensioni 80 23; }
entro_20_secondi senza_riga || fallisci "no redraw when the window grew back"
sullo_schermo "Inserisci nome giocatore 1:" || fallisci "the prompt is gone after the redraw"
tm send-keys -t gioco "e" Enter
attendi "Inserisci nome giocatore 2:"
tm send-keys -t gioco "Anna" Enter
attendi "Inserisci nome giocatore 3:"
tm send-keys -t gioco "Bruno" Enter
attendi "Premere INVIO per iniziare il gioco..."

# Some turns in, on a board screen.
prima=$(schermo)
for ((passo = 0; passo < 12; passo++)); do
  tm send-keys -t gioco Enter
  entro_20_secondi in_attesa || fallisci "the game stopped waiting at a prompt after $passo keys"
  prima=$(schermo)
done
while [[ $prima != GIOCATORI:* ]]; do
  tm send-keys -t gioco Enter
  entro_20_secondi in_attesa || fallisci "the game stopped waiting at a prompt"
  prima=$(schermo)
  passo=$((passo + 1))
  ((passo < 200)) || fallisci "no board screen after $passo keys"
done
read -r y_prima x_prima _ < <(stato)
# The keys typed before the first resize were kept (the redraw showed only the
# game's own text, not them).
[[ ${prima%%$'\n'*} == *" Zoe"* ]] || fallisci "the name typed across a resize is not Zoe"

dimensione 60 16
entro_20_secondi riga_dimensioni 60 16 || fallisci "no size line at 60x16"
dimensione 80 24
# The redraw clears the screen: the size line goes with it.
entro_20_secondi uguale_a_prima || {
  echo "--- before ---"
  printf '%s\n' "$prima"
  fallisci "the screen after the redraw is not the screen before it"
}
read -r y x storia < <(stato)
((y == y_prima && x == x_prima)) || fallisci "the cursor moved: $y,$x for $y_prima,$x_prima"
((storia == 0)) || fallisci "$storia lines left in the history"

# The wait goes on: the next ENTER plays on.
tm send-keys -t gioco Enter
entro_20_secondi in_attesa || fallisci "the game does not go on after the resize"

echo "passed: a half-typed name and a board screen through two resizes"
exit 0
