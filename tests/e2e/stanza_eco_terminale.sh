#!/usr/bin/env bash
# The terminal's echo in a room, in tmux: the host (Anna, full board) and a
# joiner (Bruno, plain text, where nothing is ever cleared away). A line
# typed at Bruno's terminal at a wait of Anna's leaves no trace there and
# moves nothing; "?" there shows its own rules, its line echoed; the game
# goes on to the winner a lone game with the same seed has. The end menu is
# the host's text, echoed as typed. After the game's end, a Ctrl-C and the
# end of input at a joiner, a SIGTERM and a SIGHUP at a host, each
# terminal's settings are those it had before the game (stty -g), its echo
# on. Ctrl-Z at a joiner gives the shell its echo; after fg the game's is
# off again.
# Usage: stanza_eco_terminale.sh MARONDA
# Exit 77 (skipped) where tmux, clear or bash is missing.
set -u

maronda=$(realpath "$1")

programmi=(tmux clear bash)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
# shellcheck source=stanza_comune.sh
source "$(dirname "$0")/stanza_comune.sh"
altre_finestre=(ospite)
# The last line of a screen that is not blank; a pane's whole history.
storia() { tm capture-pane -p -S - -t "$1"; }

# The game under a shell that outlives its Ctrl-C, then says whether the
# terminal's settings are those it had before, and whether it echoes.
avvolto=$cartella/avvolto
cat >"$avvolto" <<'EOF'
trap : INT
prima=$(stty -g)
if [ -n "${ERRORI-}" ]; then "$@" 2>"$ERRORI"; else "$@"; fi
stato=$?
[ "$(stty -g)" = "$prima" ] && echo "STTY COME PRIMA"
stty -a | tr ' ;' '\n\n' | grep -qx echo && echo "ECO ACCESA"
echo "FINE $stato"
sleep 600
EOF
# As apri, the game in $avvolto.
apri_avvolto() {
  local nome=$1 dimensioni=$2
  shift 2
  tm new-session -d -s "$nome" -x "${dimensioni%x*}" -y "${dimensioni#*x}" \
    "exec env TERM=xterm-256color ASAN_OPTIONS=verify_asan_link_order=0 $*" ||
    fallisci "tmux would not start"
}
# Both lines of a terminal given back as it was, then "FINE $2".
come_prima() {
  attendi_in "$1" "FINE $2"
  contiene "$1" "STTY COME PRIMA" || fallisci "$1's terminal settings are not those it had"
  contiene "$1" "ECO ACCESA" || fallisci "$1's terminal does not echo after the game"
}

# The lone game's winner.
vincitore=$(vincitore_da_solo --seed=11 --fast)
[[ -n $vincitore ]] || fallisci "no winner in the lone game"

apri_avvolto gioco 110x90 "ERRORI='$cartella/ospite.err' bash '$avvolto' '$maronda' --host=eco --seed=11 --fast"
attendi "Quanti giocatori a questo terminale? (da 0 a 6):"
# The lobby's answers are the players' text: echoed as typed.
tm send-keys -t gioco "1" Enter
attendi "(da 0 a 6): 1"
tm send-keys -t gioco "Anna" Enter
attendi "1 Anna (qui)"
apri_avvolto ospite 110x200 "bash '$avvolto' '$maronda' --join=eco --plain"
attendi_in ospite "(da 1 a 6):"
tm send-keys -t ospite "1" Enter
attendi_in ospite "Inserisci nome giocatore 1:"
tm send-keys -t ospite "Bruno" Enter
attendi "2 Bruno (terminale 1)"
contiene ospite "Inserisci nome giocatore 1: Bruno" || fallisci "the joiner's name was not echoed"
tm send-keys -t gioco Enter

# Every ENTER at the terminal of the player the game waits for, up to the
# winner; at Anna's first wait, first a line and "?" at Bruno's terminal.
provato=0
prova_il_terminale_sbagliato() {
  provato=1
  entro_20_secondi bash -c "[[ \$(tmux -L '$socket' capture-pane -p -t ospite | grep -v '^ *\$' | tail -n 1) == *'Si attende il tasto di Anna'* ]]" ||
    fallisci "Bruno's terminal never waited for Anna"
  tm send-keys -t ospite "sbagliato" Enter "  ?" Enter
  attendi_in ospite "REGOLE DELLE CASELLE"
  tm send-keys -t ospite Enter
  entro_20_secondi bash -c "[[ \$(tmux -L '$socket' capture-pane -p -t ospite | grep -v '^ *\$' | tail -n 1) == *'Si attende il tasto di Anna'* ]]" ||
    fallisci "Bruno's terminal did not come back to Anna's wait"
  ! storia ospite | grep -q "sbagliato" || fallisci "a line at the wrong terminal left a trace there"
  storia ospite | grep -q "regole)\.  ?$" || fallisci "the \"?\" line was not echoed as typed"
  [[ $(schermo gioco) == "$ora" ]] || fallisci "a key at the wrong terminal moved the game"
  return 1
}
gioca_fino_al_vincitore prova_il_terminale_sbagliato
((provato == 1)) || fallisci "Anna never had a wait to try the wrong terminal at"
contiene gioco "$vincitore" || fallisci "the room's winner is not the lone game's \"$vincitore\""
attendi_in ospite "$vincitore"
if contiene gioco "Si attende il tasto di"; then
  tm send-keys -t ospite Enter
else
  tm send-keys -t gioco Enter
fi
attendi "Inserire una risposta:"
tm send-keys -t gioco "2" Enter
attendi "Inserire una risposta: 2"
come_prima gioco 0
come_prima ospite 0

# A joiner's Ctrl-C mid-game, and the host's SIGTERM; then the end of a
# joiner's input (Ctrl-D) and a host's SIGHUP.
# $1 the room, $2 the joiner's view: a game up to its first wait.
avvia_partita() {
  tm kill-session -t gioco 2>/dev/null
  tm kill-session -t ospite 2>/dev/null
  apri_avvolto gioco 110x90 "ERRORI='$cartella/ospite.err' bash '$avvolto' '$maronda' --host=$1 --seed=11 --fast"
  attendi "(da 0 a 6):"
  tm send-keys -t gioco "1 Anna" Enter
  attendi "1 Anna (qui)"
  apri_avvolto ospite 110x90 "bash '$avvolto' '$maronda' --join=$1 $2"
  attendi_in ospite "(da 1 a 6):"
  tm send-keys -t ospite "1 Bruno" Enter
  attendi "2 Bruno (terminale 1)"
  tm send-keys -t gioco Enter
  entro_20_secondi bash -c "tmux -L '$socket' capture-pane -p -t gioco | grep -q 'Premi INVIO\|Si attende il tasto di'" ||
    fallisci "no first wait in room $1"
}
# The game's process whose command line has $1.
processo_di() {
  local processo
  for processo in $(pgrep -x maronda); do
    if tr '\0' ' ' 2>/dev/null <"/proc/$processo/cmdline" | grep -qF -- "$1"; then
      echo "$processo"
    fi
  done
}

avvia_partita secondo ""
tm send-keys -t ospite C-c
come_prima ospite 130
kill -TERM "$(processo_di --host=secondo)"
come_prima gioco 143
avvia_partita terzo --compact
tm send-keys -t ospite C-d
come_prima ospite 0
kill -HUP "$(processo_di --host=terzo)"
come_prima gioco 129

# Ctrl-Z at a joiner run by an interactive shell: the shell echoes; after
# fg, a line typed at Anna's wait again reaches the terminal's bytes
# (logged with pipe-pane) not at all, while "?" does.
tm kill-session -t gioco 2>/dev/null
tm kill-session -t ospite 2>/dev/null
apri_avvolto gioco 110x90 "ERRORI='$cartella/ospite.err' bash '$avvolto' '$maronda' --host=quarto --seed=11 --fast"
attendi "(da 0 a 6):"
tm send-keys -t gioco "1 Anna" Enter
attendi "1 Anna (qui)"
tm new-session -d -s ospite -x 110 -y 90 "exec env TERM=xterm-256color PS1='shell\$ ' bash --norc --noprofile -i" ||
  fallisci "tmux would not start"
registro=$cartella/ospite.log
tm pipe-pane -t ospite "cat >>'$registro'"
attendi_in ospite 'shell$'
tm send-keys -t ospite "'$maronda' --join=quarto" Enter
attendi_in ospite "(da 1 a 6):"
tm send-keys -t ospite "1 Bruno" Enter
attendi "2 Bruno (terminale 1)"
tm send-keys -t gioco Enter
attendi_in ospite "Si attende il tasto di Anna"
tm send-keys -t ospite C-z
attendi_in ospite "Stopped"
tm send-keys -t ospite "stty -a | tr ' ;' '\n\n' | grep -qx echo && echo ECO_\$((6 * 7))" Enter
attendi_in ospite "ECO_42"
tm send-keys -t ospite "fg" Enter
# The game back in the foreground paints its screen again.
ripreso() { [[ $(tr -d '\r' <"$registro") == *ECO_42*fg*"Si attende il tasto di Anna"* ]]; }
entro_20_secondi ripreso || fallisci "the joiner's game did not come back after fg"
tm send-keys -t ospite "sbagliato2" Enter "?" Enter
attendi_in ospite "REGOLE DELLE CASELLE"
dopo_fg=$(tr -d '\r' <"$registro")
dopo_fg=${dopo_fg##*fg}
[[ $dopo_fg != *sbagliato2* ]] || fallisci "after fg, a line at the wrong terminal was echoed"
tm send-keys -t ospite Enter
attendi_in ospite "Si attende il tasto di Anna"
tm send-keys -t ospite C-c
attendi_in ospite 'shell$'
tm send-keys -t ospite "stty -a | tr ' ;' '\n\n' | grep -qx echo && echo ECO_\$((6 * 8))" Enter
attendi_in ospite "ECO_48"
echo "PASSED"
