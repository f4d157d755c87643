#!/usr/bin/env bash
# A game dropped with its terminal and taken up again, in a real terminal:
# tmux, 110 columns by 87 lines, the real "clear". A seeded game plays a few
# turns; its window is closed (the game gets SIGHUP); `maronda --resume` in a
# new window shows at once, with no set-up, the size warning, the board as
# the saved turn left it and the saved turn's player's prompt under it
# (--full: 87 lines would otherwise get the compact board), and the game
# goes on and saves again. Dropped again, a new game in English asks about
# it with (y/n), and YES takes it up on the English board (compact there,
# as the window is smaller than the full board).
# Usage: ripresa_terminale.sh MARONDA
# Exit 77 (skipped) where tmux, clear or pgrep is missing.
set -u

maronda=$(realpath "$1")

programmi=(tmux clear pgrep)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
salvataggio=$cartella/maronda/partita
mostra_altro() {
  echo "--- save ---"
  cat "$salvataggio" 2>/dev/null | cut -c1-80
}

turno_salvato() { sed -n 's/^turno //p' "$salvataggio" 2>/dev/null; }
salvato_almeno() { [[ $(turno_salvato) -ge $1 ]] 2>/dev/null; }

# A window that outlives the game's, so that closing the game's keeps tmux up.
tm new-session -d -s gioco -x 110 -y 87 "sleep 600" || fallisci "tmux would not start"
avvia() {
  tm new-window -t gioco \
    "env TERM=xterm-256color XDG_STATE_HOME='$cartella' $(printf '%q' "$maronda") $*; sleep 600"
}

avvia --seed=7
attendi "Quanti giocatori vogliono giocare? (MIN: 2, MAX: 6):"
tm send-keys -t gioco "2 bruno Anna" Enter
attendi "Premere INVIO per iniziare il gioco..."
tm send-keys -t gioco Enter
for _ in $(seq 1 40); do
  salvato_almeno 5 && break
  tm send-keys -t gioco Enter
  sleep 0.1
done
entro_20_secondi salvato_almeno 5 || fallisci "no save after a few turns"
# The game saves before the prompt to the next turn, where it now waits.
attendi "Premere INVIO per passare al turno successivo..."
sleep 0.5
turno=$(turno_salvato)
prossimo=$(sed -n 's/^prossimo //p' "$salvataggio")
nomi=(Anna bruno)
atteso="${nomi[$prossimo]}"

tm kill-window -t gioco
entro_20_secondi [ -f "$salvataggio" ] || fallisci "the save went with the window"
[[ $(turno_salvato) == "$turno" ]] || fallisci "the save changed after the hang-up"

avvia --resume --full
attendi "$atteso: Premi INVIO per lanciare i dadi..."
sullo_schermo "Quanti giocatori" && fallisci "the resumed game asked for the set-up"
# 87 lines are too few for the full board's longest screens: the warning
# stands under the resumed game's first clear, on the screen while the game
# waits, above the board, whose last band and whose pawns are there too.
sullo_schermo "maronda: il percorso richiede" ||
  fallisci "the size warning is not on the resumed game's screen"
sullo_schermo "ARRIVO" || fallisci "no board on the resumed game's first screen"
sullo_schermo "●" || fallisci "no pawn on the resumed game's board"
for _ in $(seq 1 40); do
  salvato_almeno $((turno + 2)) && break
  tm send-keys -t gioco Enter
  sleep 0.1
done
entro_20_secondi salvato_almeno $((turno + 2)) || fallisci "the resumed game did not go on saving"

# Dropped again, and found by a new game in English: the question shows the
# English short answers, "YES" takes the game up, and it comes back on the
# English board. The new game starts once the old one is gone with its lock.
gioco=$(pgrep -P "$(tm display-message -p -t gioco '#{pane_pid}')" -x "$(basename "$maronda")")
tm kill-window -t gioco
finito() { ! kill -0 "$gioco" 2>/dev/null; }
entro_20_secondi finito || fallisci "the game outlived its window"
tm new-window -t gioco \
  "env LANGUAGE=en TERM=xterm-256color XDG_STATE_HOME='$cartella' $(printf '%q' "$maronda"); sleep 600"
attendi "Resume it? (y/n):"
tm send-keys -t gioco "YES" Enter
attendi "Press ENTER to roll the dice..."
sullo_schermo "FINISH" || fallisci "no English board on the game taken up again"
sullo_schermo "ARRIVO" && fallisci "the Italian board in an English game"
echo "PASSED: resumed at turn $turno with $atteso, saved again at turn $(turno_salvato)," \
  "taken up again in English"
