# What the tests of rooms share, sourced after tmux_comune.sh: a folder of
# rooms of their own, sessions of a given size that say how their game
# ended, and waits on any session's screen. A failure also shows the
# sessions named in `altre_finestre` and the host's standard error
# ($cartella/ospite.err); a script may add to mostra_stanza.

export XDG_RUNTIME_DIR=$cartella/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
altre_finestre=()

mostra_altro() {
  local finestra
  for finestra in "${altre_finestre[@]}"; do
    echo "--- $finestra ---"
    tm capture-pane -p -t "$finestra" 2>/dev/null
  done
  echo "--- the host's standard error ---"
  cat "$cartella/ospite.err" 2>/dev/null
  if declare -F mostra_stanza >/dev/null; then
    mostra_stanza
  fi
}

# Starts `$3...` in a new session $1 of size $2 (COLSxROWS); its last line
# says "FINE <status>" once the game is over.
apri() {
  local nome=$1 dimensioni=$2
  shift 2
  tm new-session -d -s "$nome" -x "${dimensioni%x*}" -y "${dimensioni#*x}" \
    "env TERM=xterm-256color ASAN_OPTIONS=verify_asan_link_order=0 $*; echo FINE \$?; sleep 600" ||
    fallisci "tmux would not start"
}

schermo() { tm capture-pane -p -t "$1"; }
contiene() { schermo "$1" | grep -qF -- "$2"; }
attendi_in() { entro_20_secondi contiene "$1" "$2" || fallisci "\"$2\" never appeared in $1"; }

# The last line of $1's screen that is not blank.
ultima() { schermo "$1" | grep -v '^ *$' | tail -n 1; }
# $1's screen without the lines of whose key it is and who is gone, and
# without the blank lines at its foot; and whether it is the host's so.
comune() {
  schermo "$1" | grep -vF -e "Si attende il tasto di" -e "non è più collegato" |
    sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}
stesso_schermo() { [[ $(comune "$1") == "$(comune gioco)" ]]; }

# The winner of the lone game of Anna and Bruno with the options $@, every
# wait answered by a line of its input, as "IL VINCITORE È: NAME".
vincitore_da_solo() {
  (printf '2\nAnna\nBruno\n' && yes '' | head -n 2000) | "$maronda" "$@" 2>/dev/null |
    sed 's/\x1b\[[0-9;]*m//g' | grep -a -o "IL VINCITORE È: [^ ]*" | head -n 1
}

# Opens the room $1 at session gioco with Anna at the host (its options
# $2, a redirection of its standard error included where wanted), and lets
# Bruno in from session $3 (the joiner's options $4, its size $5, 110x90 by
# default): the host's lobby then lists both.
anna_e_bruno() {
  local stanza=$1 ospite=$2 finestra=$3 invitato=$4 dimensioni=${5:-110x90}
  apri gioco 110x90 "'$maronda' --host=$stanza $ospite"
  attendi "Quanti giocatori a questo terminale? (da 0 a 6):"
  tm send-keys -t gioco "1 Anna" Enter
  attendi "1 Anna (qui)"
  apri "$finestra" "$dimensioni" "'$maronda' --join=$stanza $invitato"
  attendi_in "$finestra" "(da 1 a 6):"
  tm send-keys -t "$finestra" "1 Bruno" Enter
  attendi "2 Bruno (terminale 1)"
}

# After the victory: its ENTER at the winner's terminal (the host's, or the
# joiner's at session $1, "ospite" by default), then leaving from the host's
# menu, which ends the host and that joiner with status 0.
esci_dopo_la_vittoria() {
  local finestra=${1:-ospite}
  if [[ $(ultima gioco) == *"Si attende il tasto di"* ]]; then
    tm send-keys -t "$finestra" Enter
  else
    tm send-keys -t gioco Enter
  fi
  attendi "Inserire una risposta:"
  tm send-keys -t gioco "2" Enter
  attendi "FINE 0"
  attendi_in "$finestra" "FINE 0"
}

# ENTER at the terminal of the player the game waits for (Anna's at the
# host, Bruno's at session ospite) at each new wait on the host's screen,
# up to the winner's line, the joiner's game going on all along. At Anna's first wait the function $1, where
# given, runs first, with the host's screen in $ora; where it has moved the
# game on itself it returns 0, else the loop presses Anna's ENTER.
gioca_fino_al_vincitore() {
  local prima="" ora riga fatto=0 limite=$((SECONDS + 90))
  until contiene gioco "IL VINCITORE"; do
    ((SECONDS < limite)) || fallisci "the game stalled: no winner in the room"
    ! contiene ospite "FINE" || fallisci "the joiner left the game"
    ora=$(schermo gioco)
    # A fast screen may scroll: only a prompt on the last line is a wait.
    riga=$(ultima gioco)
    if [[ $ora == "$prima" || ($riga != *"..." && $riga != *"Si attende il tasto di"*) ]]; then
      sleep 0.05
      continue
    fi
    prima=$ora
    if [[ $riga == *"Si attende il tasto di Bruno"* ]]; then
      tm send-keys -t ospite Enter
      continue
    fi
    if [[ -n ${1:-} ]] && ((fatto == 0)); then
      fatto=1
      if "$1"; then
        prima=""
        continue
      fi
    fi
    tm send-keys -t gioco Enter
  done
}
