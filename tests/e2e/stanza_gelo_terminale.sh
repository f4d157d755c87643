#!/usr/bin/env bash
# A frozen terminal in a room, in tmux: a host (Anna), a joiner (Bruno) and
# two watchers. One watcher is stopped (SIGSTOP) as soon as it shows the
# game: it reads nothing more, and the host and the joiner play the seeded
# game to the winner a lone game has, and leave, while it stays frozen.
# The other watcher is killed at a wait of Anna's: the host's line about it
# (its standard error is the terminal here) stands on a line of its own
# under the prompt; then Bruno's terminal is stopped too, which holds up
# his own wait only, and resumed. Once resumed (SIGCONT), the frozen watcher catches up
# with the game from what the host sent it, shows the same winner and the
# host's choice to leave, and ends.
# Usage: stanza_gelo_terminale.sh MARONDA
# Exit 77 (skipped) where tmux or clear is missing.
set -u

maronda=$1

programmi=(tmux clear)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
# shellcheck source=stanza_comune.sh
source "$(dirname "$0")/stanza_comune.sh"
altre_finestre=(ospite gelato guarda)
# The game's process whose command line has $1.
processo_di() {
  local processo
  for processo in $(pgrep -x maronda); do
    if tr '\0' ' ' 2>/dev/null <"/proc/$processo/cmdline" | grep -qF -- "$1"; then
      echo "$processo"
    fi
  done
}
gelato=""
cleanup_gelo() {
  [[ -n $gelato ]] && kill -CONT "$gelato" 2>/dev/null
  cleanup
}
trap cleanup_gelo EXIT

# The lone game's winner.
vincitore=$(vincitore_da_solo --seed=11 --fast)
[[ -n $vincitore ]] || fallisci "no winner in the lone game"

anna_e_bruno gelo "--seed=11 --fast" ospite ""
apri gelato 110x90 "'$maronda' --watch=gelo"
# What reaches the frozen watcher's terminal, its screens gone by included.
tm pipe-pane -t gelato "cat >>'$cartella/gelato.log'"
attendi_in gelato "ospite inizi la partita"
apri guarda 110x90 "'$maronda' --watch=gelo --plain"
attendi_in guarda "ospite inizi la partita"
tm send-keys -t gioco Enter
attendi_in gelato "Si attende il tasto di Anna"
gelato=$(processo_di "--watch=gelo" | head -n 1)
[[ $(processo_di "--watch=gelo" | wc -l) == 2 ]] || fallisci "no watchers' processes"
# The first watcher started is the frozen one: its pane's.
if tr '\0' ' ' <"/proc/$gelato/cmdline" | grep -qF -- "--plain"; then
  gelato=$(processo_di "--watch=gelo" | tail -n 1)
fi
kill -STOP "$gelato"
guardone=$(processo_di "--watch=gelo --plain")

# Every ENTER at the terminal of the player the game waits for, up to the
# winner; at Anna's first wait, the plain watcher is killed.
ucciso=0
uccidi_il_guardone() {
  ucciso=1
  kill -KILL "$guardone"
  attendi "lasciato"
  schermo gioco | grep -qx "Anna: Premi INVIO per lanciare i dadi\.\.\. *" ||
    fallisci "the host's line about a watcher gone broke its prompt's line"
  schermo gioco | grep -qx "maronda: stanza gelo: terminale [0-9]* lasciato: .*" ||
    fallisci "the host's line about a watcher gone is not on a line of its own"
  # Bruno's terminal frozen holds his wait only: Anna's ENTER moves the
  # game on to it; resumed, his terminal catches up and his ENTER counts.
  bruno=$(processo_di "--join=gelo")
  kill -STOP "$bruno"
  tm send-keys -t gioco Enter
  attendi "Si attende il tasto di Bruno"
  kill -CONT "$bruno"
}
gioca_fino_al_vincitore uccidi_il_guardone
((ucciso == 1)) || fallisci "Anna never had a wait"
contiene gioco "$vincitore" || fallisci "the room's winner is not the lone game's \"$vincitore\""
attendi_in ospite "$vincitore"
esci_dopo_la_vittoria
[[ $(ps -o stat= -p "$gelato") == T* ]] || fallisci "the frozen watcher did not stay frozen"
! contiene gelato "$vincitore" || fallisci "the frozen watcher went on"

kill -CONT "$gelato"
attendi_in gelato "FINE 0"
# Its colours out, as the screen shows it.
sed 's/\x1b\[[0-9;]*m//g' "$cartella/gelato.log" | grep -qF "$vincitore" || fallisci "the watcher, resumed, did not show the winner"
gelato=""
echo "PASSED"
