#!/usr/bin/env bash
# The host of a seeded game killed at one of its joiner's waits, each
# terminal in tmux: the joiner and a watcher say they wait for the host; the
# host's pane runs `maronda --host=ROOM --resume`, which takes the room's
# save up; both come back by themselves, and the game goes on to the winner
# that the same seed gives a lone game. The save goes at the victory. In
# fast turns the host is killed at a roll, its save the turn's end before
# it; with "lento", slow turns, at a wait after a roll, its save that roll's.
# Usage: stanza_ripresa_terminale.sh MARONDA [lento]
# Exit 77 (skipped) where tmux or clear is missing.
set -u

maronda=$1
passo=--fast
dopo_un_lancio=false
if [[ ${2:-} == lento ]]; then
  passo=--slow
  dopo_un_lancio=true
fi

programmi=(tmux clear)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
# shellcheck source=stanza_comune.sh
source "$(dirname "$0")/stanza_comune.sh"
altre_finestre=(ospite guarda)
salvataggio=$XDG_STATE_HOME/maronda/stanza-ripresa
mostra_stanza() {
  echo "--- the room's save ---"
  cat "$salvataggio" 2>/dev/null
}
# The last line of a screen that is not blank.

# The lone game's winner.
vincitore=$(vincitore_da_solo --seed=11 --fast)
[[ -n $vincitore ]] || fallisci "no winner in the lone game"

anna_e_bruno ripresa "--seed=11 $passo 2>'$cartella/ospite.err'" ospite ""
apri guarda 110x90 "'$maronda' --watch=ripresa --plain"
attendi_in guarda "ospite inizi la partita"
tm send-keys -t gioco Enter

# Each player's ENTER at their own terminal, once a screen each, at every
# wait of theirs (whose screen does not end on the line of a wait at another
# terminal, or on a joiner's line that it waits for its host), until the
# command "$2..." succeeds (at most $1 seconds). Bruno's are counted, and
# stop at $massimo_bruno.
invii_bruno=0
massimo_bruno=1000
gioca() {
  local limite=$((SECONDS + $1)) prima_gioco="" prima_ospite="" ora
  shift
  until "$@"; do
    ((SECONDS < limite)) || fallisci "never: $* (Bruno pressed $invii_bruno)"
    ora=$(schermo gioco)
    if [[ $ora != "$prima_gioco" && $(ultima gioco) != *"Si attende il tasto di"* &&
      $(ultima gioco) != *"più collegato"* ]]; then
      prima_gioco=$ora
      tm send-keys -t gioco Enter
    fi
    ora=$(schermo ospite)
    if ((invii_bruno < massimo_bruno)) && [[ $ora != "$prima_ospite" &&
      $(ultima ospite) != *"Si attende"* && $(ultima ospite) != *"se n'è andato"* ]]; then
      prima_ospite=$ora
      tm send-keys -t ospite Enter
      ((++invii_bruno))
    fi
    sleep 0.05
  done
}
# A few turns in, at one of Bruno's waits, the host is killed.
al_quinto_di_bruno() {
  ((invii_bruno >= 4)) && [[ $(ultima gioco) == *"Si attende il tasto di Bruno"* ]] &&
    { ! $dopo_un_lancio || grep -q "^lanci [1-6]" "$salvataggio"; }
}
if $dopo_un_lancio; then
  gioca 60 al_quinto_di_bruno
else
  massimo_bruno=4  # else the ENTER at the host's kill moves the game on
  gioca 60 al_quinto_di_bruno
  massimo_bruno=1000
fi
[[ -s $salvataggio ]] || fallisci "the host wrote no room's save"
head -n 1 "$salvataggio" | grep -qx "maronda-stanza 1" || fallisci "the room's save has not its own header"
[[ ! -e $XDG_STATE_HOME/maronda/partita ]] || fallisci "the room's game wrote the lone game's save"
# The host's game is the child of the pane's shell: no other run's is touched.
ospite=$(pgrep -P "$(tm display-message -p -t gioco "#{pane_pid}")" -x maronda)
[[ -n $ospite ]] || fallisci "no host's process to kill"
kill -KILL "$ospite"
attendi_in ospite "L'ospite se n'è andato: si attende che torni"
attendi_in guarda "L'ospite se n'è andato: si attende che torni"
! contiene ospite "FINE" || fallisci "the joiner did not wait for the host"

# The host comes back in its own pane, and the joiner with it.
tm respawn-pane -k -t gioco \
  "env TERM=xterm-256color ASAN_OPTIONS=verify_asan_link_order=0 '$maronda' --host=ripresa --resume 2>'$cartella/ospite.err'; echo FINE \$?; sleep 600"
entro_20_secondi grep -qF "Bruno è di nuovo collegato" "$cartella/ospite.err" ||
  fallisci "the resumed host did not say Bruno is back"
gioca 120 contiene gioco "IL VINCITORE"
contiene gioco "$vincitore" || fallisci "the room's winner is not the lone game's \"$vincitore\""
attendi_in ospite "$vincitore"
attendi_in guarda "$vincitore"
[[ ! -e $salvataggio ]] || fallisci "the room's save stayed after the victory"
echo "PASSED"
