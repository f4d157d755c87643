#!/usr/bin/env bash
# A joiner's terminal killed in the middle of a seeded game, each terminal in
# tmux: the host (Anna) and a watcher each get a line naming Bruno as gone,
# the host's with the keys that stand in for him; "c" gives him to the
# computer, which then answers his waits at the host, and every terminal
# plays on to the winner that the same seed gives a lone game. A line that
# is neither key is no answer. The next game's lobby has Bruno no more.
# Usage: stanza_andato_terminale.sh MARONDA
# Exit 77 (skipped) where tmux or clear is missing.
set -u

maronda=$1

programmi=(tmux clear)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
# shellcheck source=stanza_comune.sh
source "$(dirname "$0")/stanza_comune.sh"
altre_finestre=(ospite guarda)
# The last line of a screen that is not blank.

# The lone game's winner.
vincitore=$(vincitore_da_solo --seed=11 --fast)
[[ -n $vincitore ]] || fallisci "no winner in the lone game"

anna_e_bruno andato "--seed=11 --fast 2>'$cartella/ospite.err'" ospite ""
apri guarda 110x90 "'$maronda' --watch=andato --plain"
attendi_in guarda "ospite inizi la partita"
tm send-keys -t gioco Enter

# Anna's ENTERs, at the host, once a screen each, while $1 is not on the
# host's screen (at most $2 seconds).
gioca_anna() {
  local limite=$((SECONDS + $2)) prima="" ora
  until contiene gioco "$1"; do
    ((SECONDS < limite)) || fallisci "\"$1\" never came"
    ora=$(schermo gioco)
    if [[ $ora != "$prima" && $(ultima gioco) == *"Anna"*"Premi INVIO"* ]]; then
      prima=$ora
      tm send-keys -t gioco Enter
    fi
    sleep 0.05
  done
}
# Up to Bruno's first wait; then his terminal is killed.
gioca_anna "Si attende il tasto di Bruno" 60
partecipante=""
for processo in $(pgrep -x maronda); do
  if tr '\0' ' ' <"/proc/$processo/cmdline" 2>/dev/null | grep -qF -- "--join=andato"; then
    partecipante=$processo
  fi
done
[[ -n $partecipante ]] || fallisci "no joiner's process to kill"
kill -KILL "$partecipante"

attendi "Bruno non è più collegato: INVIO per giocare al suo posto, 'c' e INVIO per farlo giocare al computer."
attendi_in guarda "Bruno non è più collegato: l'ospite può giocare al suo posto."
grep -qF "Bruno non è più collegato" "$cartella/ospite.err" || fallisci "no line about Bruno on the host's standard error"
# A word that is neither key answers nothing: taken for ENTER, it would give
# Bruno to the host's keyboard, whose waits below nobody answers.
tm send-keys -t gioco "forse" Enter "c" Enter

# From here the computer answers Bruno's waits; Anna's ENTERs up to the winner.
gioca_anna "IL VINCITORE" 120
contiene gioco "$vincitore" || fallisci "the room's winner is not the lone game's \"$vincitore\""
attendi_in guarda "$vincitore"
# The winner's wait: Anna's, or the computer's for Bruno.
if [[ $vincitore == *Anna* ]]; then
  tm send-keys -t gioco Enter
fi
attendi "Inserire una risposta:"
# A new game's lobby starts without him; the host's Ctrl-C then closes the
# room, and the watcher says so and ends.
tm send-keys -t gioco "1" Enter
attendi "1 Anna (qui)"
attendi "Giocatori nella stanza:"
! contiene gioco "Bruno" || fallisci "the lobby still has the player whose terminal went away"
tm send-keys -t gioco C-c
attendi_in guarda "FINE 1"
echo "PASSED"
