#!/usr/bin/env bash
# The game in a real terminal: tmux, 110 columns by 80 lines, its own
# description (xterm-256color) and no "clear" on PATH; --full, as 80 lines
# would otherwise get the compact board.
# Plays the first turns with typed keys and reads the screen back: the title
# is wiped once the game starts, and the board stands unwrapped, every wall of
# every band in its column.
# Usage: terminale_reale.sh MARONDA DADI_FINTI_SO
# Exit 77 (skipped) where tmux is missing.
set -u

maronda=$1
dadi_finti=$2

programmi=(tmux)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# The dice are fixed: Anna rolls 1 + 2 onto square 3, Bruno 3 + 3 onto 6.
tm new-session -d -s gioco -x 110 -y 80 \
  "env PATH='$cartella' TERM=xterm-256color LD_PRELOAD='$dadi_finti' MARONDA_RAND=0,1,2,2 \
   ASAN_OPTIONS=verify_asan_link_order=0 '$maronda' --full; sleep 600" ||
  fallisci "tmux would not start"

attendi "Quanti giocatori vogliono giocare? (MIN: 2, MAX: 6):"
tm send-keys -t gioco "2" Enter "Anna" Enter "Bruno" Enter
attendi "Premere INVIO per iniziare il gioco..."
tm send-keys -t gioco Enter
attendi "Anna: Premi INVIO per lanciare i dadi..."
schermo=$(tm capture-pane -p -t gioco)
if grep -qF "MARONDA" <<<"$schermo"; then
  fallisci "the title is still on the screen once the game has started"
fi

# Checks the board on the screen: heading on line 3, a band's five lines with
# bars every ten columns from column 3 to 103, no line past 104 columns.
# $1: the square (band 1) where a lone pawn should stand, $2 its line's text.
controlla_tabellone() {
  local schermo riga
  schermo=$(tm capture-pane -p -t gioco)
  mapfile -t righe <<<"$schermo"
  [[ ${righe[2]} == "   GIOCATORI:" ]] || fallisci "the board does not start at the top of the screen"
  grep -qF "ARRIVO" <<<"$schermo" || fallisci "ARRIVO is not visible"
  grep -qF "MARONDA" <<<"$schermo" && fallisci "an earlier screen shows through"
  local barre=0 bordi=0
  for riga in "${righe[@]}"; do
    ((${#riga} <= 104)) || fallisci "a line of ${#riga} columns: $riga"
    if [[ ${riga:3:1} == "|" ]]; then
      local colonna
      for ((colonna = 3; colonna <= 103; colonna += 10)); do
        [[ ${riga:colonna:1} == "|" ]] || fallisci "no wall in column $colonna of: $riga"
      done
      barre=$((barre + 1))
    elif [[ $riga == "    "_* ]]; then
      [[ $riga == "    $(printf '_%.0s' {1..99})" ]] || fallisci "a broken top border: $riga"
      bordi=$((bordi + 1))
    fi
  done
  ((barre == 45)) || fallisci "$barre band lines with their walls in place, not 45"
  ((bordi == 9)) || fallisci "$bordi top borders, not 9"
  # The square line of band 1 is the 4th line of the first band, line 11 with
  # two players (2 empty, heading, empty, 2 legend, empty, border, label, blank).
  local quadrati=${righe[10]}
  local colonna_pedina=$((10 * $1 - 2))
  [[ ${quadrati:colonna_pedina:1} == "●" ]] ||
    fallisci "no pawn in column $colonna_pedina of: $quadrati"
  [[ $quadrati == *"VIA"* ]] || fallisci "VIA is gone: $quadrati"
}

tm send-keys -t gioco Enter
attendi "Premere INVIO per spostare la pedina sul percorso..."
tm send-keys -t gioco Enter
attendi "Premere INVIO per passare al turno successivo..."
controlla_tabellone 3

tm send-keys -t gioco Enter
attendi "Bruno: Premi INVIO per lanciare i dadi..."
tm capture-pane -p -t gioco | grep -qF "GIOCATORI" && fallisci "the board is still on the screen"
tm send-keys -t gioco Enter
attendi "Premere INVIO per spostare la pedina sul percorso..."
tm send-keys -t gioco Enter
attendi "SEI FINITO/A SULLA CASELLA PONTE, RIMANI FERMO/A PER 1 TURNO!"
controlla_tabellone 6

echo "passed: the board stands unwrapped on a 110x80 terminal, cleared between screens"
exit 0
