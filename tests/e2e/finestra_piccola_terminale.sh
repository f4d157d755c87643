#!/usr/bin/env bash
# A window too small for the full board, in a real terminal: tmux, 80 columns
# by 24 lines, the real "clear". With no option the game plays on the compact
# board and says so once, in a line on the screen after the first clear;
# nothing scrolls; the save keeps the full board, so a resume in the same
# window is compact again and says so again. With --full the full board is
# drawn whatever the size, under the size warning, and the line is not there.
# Usage: finestra_piccola_terminale.sh MARONDA [en]
# Exit 77 (skipped) where tmux or clear is missing.
set -u

maronda=$(realpath "$1")
lingua=${2:-it}

programmi=(tmux clear)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
if [[ $lingua == en ]]; then
  export LANGUAGE=en
  domanda="How many players want to play? (MIN: 2, MAX: 6):"
  inizio="Press ENTER to start the game..." legenda="PLAYERS:"
  lancio="Press ENTER to roll the dice..." riga="maronda: the compact board for a terminal of 80x24"
  avviso="maronda: the board needs 104 columns and 88 rows"
else
  domanda="Quanti giocatori vogliono giocare? (MIN: 2, MAX: 6):"
  inizio="Premere INVIO per iniziare il gioco..." legenda="GIOCATORI:"
  lancio="Premi INVIO per lanciare i dadi..." riga="maronda: terminale di 80x24: percorso compatto"
  avviso="maronda: il percorso richiede 104 colonne e 88 righe"
fi
salvataggio=$cartella/maronda/partita
mostra_altro() {
  echo "--- save ---"
  head -2 "$salvataggio" 2>/dev/null
}

# A window that outlives the game's, so that closing the game's keeps tmux up.
tm new-session -d -s gioco -x 80 -y 24 "sleep 600" || fallisci "tmux would not start"
avvia() {
  tm new-window -t gioco \
    "env TERM=xterm-256color XDG_STATE_HOME='$cartella' $(printf '%q' "$maronda") $*; sleep 600"
}
schermo() { tm capture-pane -p -t gioco; }
storia() { tm display-message -p -t gioco '#{history_size}'; }
turno_salvato() { sed -n 's/^turno //p' "$salvataggio" 2>/dev/null; }
salvato_almeno() { [[ $(turno_salvato) -ge $1 ]] 2>/dev/null; }
vista_salvata() { sed -n 2p "$salvataggio"; }

# One ENTER, then a wait for the next screen: another one, ending in a prompt.
cambiato() {
  local ora
  ora=$(schermo)
  [[ $ora != "$1" && $ora == *... ]]
}
passo() {
  local prima
  prima=$(schermo)
  tm send-keys -t gioco Enter
  entro_20_secondi cambiato "$prima" || fallisci "no new screen after ENTER"
}

# ENTER until the compact board's legend heads the screen; that screen within
# 80 columns, nothing scrolled, and the line about the compact board gone.
fino_al_percorso_compatto() {
  local r
  for _ in $(seq 1 20); do
    passo
    mapfile -t righe < <(schermo)
    [[ ${righe[0]} == "$legenda"* ]] && break
  done
  [[ ${righe[0]} == "$legenda"* ]] || fallisci "no compact board after 20 keys"
  for r in "${righe[@]}"; do
    ((${#r} <= 80)) || fallisci "a line of ${#r} columns: $r"
  done
  (($(storia) == 0)) || fallisci "the compact screen scrolled"
  sullo_schermo "$riga" && fallisci "the line about the compact board came back"
  return 0
}

# ENTER until the game has saved turn $1.
fino_al_turno() {
  for _ in $(seq 1 20); do
    salvato_almeno "$1" && return 0
    passo
  done
  fallisci "turn $1 was never saved"
}

avvia --seed=7
attendi "$domanda"
tm send-keys -t gioco "2 bruno Anna" Enter
attendi "$inizio"
tm send-keys -t gioco Enter
attendi "Anna: $lancio"
# The first screen after the first clear: the line, then the prompt under it.
mapfile -t righe < <(schermo)
[[ ${righe[0]} == "$riga"*" (--full "* ]] || fallisci "the first line is not the one about the compact board"
[[ ${righe[1]} == "Anna: $lancio" ]] || fallisci "the prompt is not under the line"
fino_al_percorso_compatto
fino_al_turno 2
[[ $(vista_salvata) == "vista forma=completo colori=1 veloce=0" ]] ||
  fallisci "the window's size reached the save: $(vista_salvata)"

# The same window resumes the game compact, and says so again.
tm kill-window -t gioco
entro_20_secondi [ -f "$salvataggio" ] || fallisci "the save went with the window"
turno=$(turno_salvato)
avvia --resume
attendi "$lancio"
sullo_schermo "$riga" || fallisci "the resumed game does not say it is compact"
sullo_schermo "$avviso" && fallisci "the resumed compact game was warned about the full board"
fino_al_percorso_compatto
fino_al_turno $((turno + 1))
[[ $(vista_salvata) == "vista forma=completo colori=1 veloce=0" ]] ||
  fallisci "the resumed game saved the window's size: $(vista_salvata)"

# --full: the full board, wider than the window, under the size warning.
tm kill-window -t gioco
rm -f "$salvataggio"
avvia --full --seed=7
attendi "$domanda"
sullo_schermo "$avviso" || fallisci "no size warning with --full"
tm send-keys -t gioco "2 bruno Anna" Enter
attendi "$inizio"
tm send-keys -t gioco Enter
attendi "Anna: $lancio"
sullo_schermo "$riga" && fallisci "the line about the compact board with --full"
# The full board's legend heading stands indented; its bands are wrapped.
tutto() { tm capture-pane -p -J -S - -t gioco; }
for _ in $(seq 1 10); do
  passo
  tutto | grep -qE "^   $legenda ?\$" && break
done
tutto | grep -qE "^   $legenda ?\$" || fallisci "no full board with --full"
tutto | awk 'length($0) > 80 { n++ } END { exit !(n > 0) }' ||
  fallisci "no line of the full board is wider than the window"
echo "passed ($lingua): the compact board at 80x24 with its line, twice; --full the full board"
exit 0
