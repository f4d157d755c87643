#!/usr/bin/env bash
# "?" and fast turns in a real terminal: tmux, 80 columns by 24 lines, the
# real "clear", a compact game with --fast. At each roll prompt "?" shows the
# board and the rules on one screen, and its ENTER paints the screen the
# player was at again, cursor included; each roll's ENTER then shows the
# whole turn on one screen, the next roll prompt under it; the end of the
# input at a prompt painted back ends its line.
# Usage: aiuto_terminale.sh MARONDA
# Exit 77 (skipped) where tmux or clear is missing.
set -u

maronda=$1

programmi=(tmux clear)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"

tm new-session -d -s gioco -x 80 -y 24 \
  "env TERM=xterm-256color ASAN_OPTIONS=verify_asan_link_order=0 \
   '$maronda' --compact --fast --seed=11; echo FINE \$?; sleep 600" ||
  fallisci "tmux would not start"

# The cursor and the screen, as one text.
schermo() {
  tm display-message -p -t gioco '#{cursor_y} #{cursor_x}'
  tm capture-pane -p -t gioco
}
storia() { tm display-message -p -t gioco '#{history_size}'; }
uguale_a() { [[ "$(schermo)" == "$1" ]]; }
# The cursor at the end of a roll prompt, on a screen that is not $1.
al_lancio() {
  local ora riga y x
  ora=$(schermo)
  [[ $ora != "$1" ]] || return 1
  read -r y x <<<"${ora%%$'\n'*}"
  riga=$(tm capture-pane -p -t gioco -S "$y" -E "$y")
  riga=${riga%" "}
  [[ $riga == *"Premi INVIO per lanciare i dadi..." ]] && ((x >= ${#riga}))
}
entro_le_righe() {
  local riga
  while IFS= read -r riga; do
    ((${#riga} <= 80)) || fallisci "a line of ${#riga} columns: $riga"
  done < <(tm capture-pane -p -t gioco)
  (($(storia) == 0)) || fallisci "the screen scrolled"
}

attendi "Quanti giocatori vogliono giocare? (MIN: 2, MAX: 6):"
tm send-keys -t gioco "3 Anna Bruno Carla" Enter
attendi "Premere INVIO per iniziare il gioco..."
tm send-keys -t gioco Enter
entro_20_secondi al_lancio "" || fallisci "no roll prompt"

for turno in 1 2 3 4 5 6 7 8; do
  prima=$(schermo)
  tm send-keys -t gioco "?" Enter
  attendi "Premere INVIO per tornare alla partita..."
  sullo_schermo "REGOLE DELLE CASELLE:" || fallisci "turn $turno: no rules"
  sullo_schermo "  42  LABIRINTO  " || fallisci "turn $turno: no maze in the rules"
  entro_le_righe
  tm send-keys -t gioco Enter
  entro_20_secondi uguale_a "$prima" || fallisci "turn $turno: the screen did not come back"
  tm send-keys -t gioco Enter
  entro_20_secondi al_lancio "$prima" || fallisci "turn $turno: no next roll prompt"
  sullo_schermo "GIOCATORI:" || fallisci "turn $turno: no board on the turn's screen"
  sullo_schermo "Il risulato ottenuto dai dadi lanciati" || fallisci "turn $turno: no dice"
  entro_le_righe
done

# The end of the input at a roll prompt painted back after the help: the
# game ends the prompt's line, so the shell's next words start a line.
prima=$(schermo)
tm send-keys -t gioco "?" Enter
attendi "Premere INVIO per tornare alla partita..."
tm send-keys -t gioco Enter
entro_20_secondi uguale_a "$prima" || fallisci "the screen did not come back before the end"
tm send-keys -t gioco C-d
attendi "FINE 0"
tm capture-pane -p -t gioco | grep -q '^FINE 0$' ||
  fallisci "the end of the input left the prompt's line open"
echo "passed: ? at 9 roll prompts, 8 fast turns on an 80x24 terminal, the end of the input"
exit 0
