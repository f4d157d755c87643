#!/usr/bin/env bash
# In slow turns, where a turn has many waits: a joiner's terminal killed at
# one of Bruno's waits in the middle of a turn, then --join again: the new
# terminal plays the turn's answers so far at once and shows the host's
# screen (but for the lines of whose key it is and who is gone); the game
# ends with the winner the same seed gives a lone game.
# Usage: stanza_ritorno_lento_terminale.sh MARONDA
# Exit 77 (skipped) where tmux or clear is missing.
set -u

maronda=$1

programmi=(tmux clear)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
# shellcheck source=stanza_comune.sh
source "$(dirname "$0")/stanza_comune.sh"
altre_finestre=(bruno bruno2)
# The last two lines (the host's may name a gone player under whose key it is).
ultime() { schermo "$1" | grep -v '^ *$' | tail -n 2; }

# The lone game's winner, every wait answered by a line of its input.
vincitore=$(vincitore_da_solo --seed=11)
[[ -n $vincitore ]] || fallisci "no winner in the lone game"

anna_e_bruno lento "--seed=11 2>'$cartella/ospite.err'" bruno ""
tm send-keys -t gioco Enter

# ENTER at the host at each new screen of a wait of Anna's, and at $1's at
# each new screen of a wait of Bruno's (the other's screen names whose key
# it is), until $2 is on the host's screen or Bruno has pressed $3 times
# and the host waits for him once more with $4 on its screen.
premuti=0
gioca() {
  local finestra=$1 fine=$2 volte=$3 dove=$4 limite=$((SECONDS + 120)) prima="" ora prima_b="" ora_b
  premuti=0
  until contiene gioco "$fine"; do
    ((SECONDS < limite)) || fallisci "\"$fine\" never came"
    ora=$(schermo gioco)
    if [[ $(ultime gioco) == *"Si attende il tasto di Bruno"* ]]; then
      if ((premuti >= volte)) && [[ $ora == *"$dove"* ]]; then
        return 0
      fi
      ora_b=$(schermo "$finestra")
      if [[ $ora_b != "$prima_b" ]]; then
        prima_b=$ora_b
        premuti=$((premuti + 1))
        tm send-keys -t "$finestra" Enter
      fi
    elif [[ $ora != "$prima" && $(ultima "$finestra") == *"Si attende il tasto di Anna"* ]]; then
      prima=$ora
      tm send-keys -t gioco Enter
    fi
    sleep 0.05
  done
}

# Past a few of Bruno's waits, to one after his dice were shown.
gioca bruno "IL VINCITORE" 6 "Il risulato ottenuto dai dadi lanciati"
((premuti >= 6)) || fallisci "the game ended before Bruno's waits"
for processo in $(pgrep -x maronda); do
  if tr '\0' ' ' <"/proc/$processo/cmdline" 2>/dev/null | grep -qF -- "--join=lento"; then
    kill -KILL "$processo"
  fi
done
attendi "Bruno non è più collegato: INVIO per giocare al suo posto"
apri bruno2 110x90 "'$maronda' --join=lento"
entro_20_secondi stesso_schermo bruno2 ||
  fallisci "the joiner that came back is not at the host's screen: $(diff <(comune gioco) <(comune bruno2))"
gioca bruno2 "IL VINCITORE" 100000 ""
contiene gioco "$vincitore" || fallisci "the room's winner is not the lone game's \"$vincitore\""
attendi_in bruno2 "$vincitore"
! grep -qF "non segue più" "$cartella/ospite.err" || fallisci "a terminal went astray"
echo "PASSED"
