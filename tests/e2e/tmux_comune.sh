# What the tests in a real terminal share, sourced by them: a private tmux
# server in a scratch folder that goes when the script ends, a failure that
# shows the screen, and a wait that polls the screen for a text.
# Set before sourcing: `programmi`, the commands the test needs (exit 77,
# skipped, where one is missing). The pane is the session "gioco". A script
# may define `mostra_altro` to print more on a failure.

for programma in "${programmi[@]}"; do
  if ! command -v "$programma" >/dev/null 2>&1; then
    echo "SKIPPED: $programma is not installed"
    exit 77
  fi
done

# The game speaks Italian here, whatever the language of whoever runs the
# tests; a script that wants another one sets LANGUAGE after this.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE LC_MESSAGES
# Nor the background of whoever runs them: the colours stay those of a dark one.
unset COLORFGBG

cartella=$(mktemp -d)
export TMUX_TMPDIR=$cartella
unset TMUX
socket=maronda_$$
tm() { tmux -L "$socket" -f /dev/null "$@"; }
export XDG_STATE_HOME=$cartella  # the game's save stays in the scratch folder
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$cartella"
}
trap cleanup EXIT

fallisci() {
  echo "FAILED: $*"
  echo "--- screen ---"
  tm capture-pane -p -t gioco 2>/dev/null
  if declare -F mostra_altro >/dev/null; then
    mostra_altro
  fi
  echo "--------------"
  exit 1
}

# Polls (up to 20 s) until the command "$@" succeeds.
entro_20_secondi() {
  local limite=$((SECONDS + 20))
  while ((SECONDS < limite)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

sullo_schermo() { tm capture-pane -p -t gioco 2>/dev/null | grep -qF -- "$1"; }

# Waits until the visible screen contains the fixed string $1.
attendi() { entro_20_secondi sullo_schermo "$1" || fallisci "\"$1\" never appeared on the screen"; }
