#!/usr/bin/env bash
# Ctrl-Z and fg in a real terminal: tmux, 110 columns by 80 lines, an
# interactive bash that runs the game as a job, no "clear" on its PATH.
# At a name prompt, Ctrl-Z turns the colours off before the shell reports the
# stop, fg brings the player's colour back before the name is typed, and the
# name is taken. During play, the ENTER wait cut by Ctrl-Z and fg still takes
# its key. After each fg the screen is painted again, as after a resize: a
# clear, then the screen as it stood, the shell's lines gone from it. Every
# byte the terminal receives is logged with pipe-pane.
# Usage: sospensione_terminale.sh MARONDA
# Exit 77 (skipped) where tmux or bash is missing.
set -u

maronda=$(realpath "$1")

programmi=(tmux bash)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
registro=$cartella/terminale
mostra_altro() {
  echo "--- bytes received by the terminal ---"
  cat -v "$registro" 2>/dev/null
  echo
}

# The terminal's bytes after the last occurrence of the fixed text $1, in
# $dopo; false while $1 is not there.
dopo_l_ultimo() {
  local tutto
  tutto=$(cat "$registro" 2>/dev/null)
  [[ $tutto == *"$1"* ]] || return 1
  dopo=${tutto##*"$1"}
}
# True once the bytes after the last $1 contain $2.
segue() { dopo_l_ultimo "$1" && [[ $dopo == *"$2"* ]]; }
in_primo_piano() {
  [[ $(tm display-message -p -t gioco '#{pane_current_command}') == "$(basename "$maronda")" ]]
}
# Ctrl-Z: the shell reports the stop, and the reset came before that report,
# after the last output $1 of the game.
sospendi() {
  tm send-keys -t gioco C-z
  attendi "Stopped"
  dopo_l_ultimo "$1"
  [[ ${dopo%%Stopped*} == *"$RESET"* ]] || fallisci "no reset between \"$1\" and the stop"
}
# fg: the next key must reach the game, not the shell.
riprendi() {
  tm send-keys -t gioco "fg" Enter
  entro_20_secondi in_primo_piano || fallisci "fg did not bring the game back"
}
# After fg, the clear and then the screen's last text $1 reached the
# terminal, and the screen shows $1 with no trace of the shell's lines.
ridipinta() {
  dopo_l_ultimo "Stopped" && [[ $dopo == *"$PULIZIA"*"$1"* ]] &&
    sullo_schermo "$1" && ! sullo_schermo "Stopped" && ! sullo_schermo "shell\$"
}

VERDE=$'\e[1;32m'
RESET=$'\e[1;m'
PULIZIA=$(TERM=xterm-256color tput clear) || fallisci "no clear for xterm-256color"

tm new-session -d -s gioco -x 110 -y 80 \
  "env -i PATH='$cartella' TERM=xterm-256color HOME='$cartella' HISTFILE=/dev/null \
   PS1='shell\$ ' $(command -v bash) --norc --noprofile -i" ||
  fallisci "tmux would not start"
tm pipe-pane -t gioco -o "cat >> '$registro'"
attendi "shell\$"
tm send-keys -t gioco -l "$(printf '%q' "$maronda")"
tm send-keys -t gioco Enter

attendi "Quanti giocatori vogliono giocare? (MIN: 2, MAX: 6):"
tm send-keys -t gioco "2" Enter
prompt="Inserisci nome giocatore 1: $VERDE"
entro_20_secondi dopo_l_ultimo "$prompt" || fallisci "no green name prompt"

sospendi "$prompt"

# fg: the green again, before the name is typed.
riprendi
entro_20_secondi segue "Stopped" "$VERDE" || fallisci "fg did not bring the green back"
entro_20_secondi ridipinta "Inserisci nome giocatore 1:" ||
  fallisci "fg at a name prompt did not paint the screen again"
tm send-keys -t gioco "Anna" Enter
attendi "Inserisci nome giocatore 2:"
dopo_l_ultimo "Stopped"
[[ ${dopo%%Anna*} == *"$VERDE"* ]] || fallisci "Anna was echoed before the green came back"

tm send-keys -t gioco "Bruno" Enter
attendi "Premere INVIO per iniziare il gioco..."
tm send-keys -t gioco Enter
attendi "Anna: Premi INVIO per lanciare i dadi..."

# Ctrl-Z during play: the reset, and after fg the wait takes ENTER as before.
sospendi "Premi INVIO per lanciare i dadi..."
riprendi
entro_20_secondi ridipinta "Premi INVIO per lanciare i dadi..." ||
  fallisci "fg during play did not paint the screen again"
tm send-keys -t gioco Enter
attendi "Premere INVIO per spostare la pedina sul percorso..."

echo "passed: Ctrl-Z and fg at a name prompt and during play, the screen painted again"
exit 0
