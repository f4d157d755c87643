#!/usr/bin/env bash
# Players of the computer in a real terminal: tmux at 104x88, the real
# "clear", Anna beside one player of the computer, who plays first. Its
# turn goes on with no key; a "?" typed during it is kept and shows the
# rules at Anna's next wait, whose prompt the ENTER after them paints again,
# on the full board and the compact one. In the text form the computer's
# roll prompt ends its line, no ENTER echoed after it. With nobody at the
# keyboard, a resize during the computer's turn paints the screen again,
# and the end of the input ends the game at once.
# Then, with fast turns, each of Anna's ENTERs is her roll, and the
# computer's turn that follows ends on her next prompt by itself; the end of
# the input ends the game with status 0.
# Usage: computer_terminale.sh MARONDA [en]
# Exit 77 (skipped) where tmux or clear is missing.
set -u

maronda=$1
lingua=${2:-it}

programmi=(tmux clear)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
if [[ $lingua == en ]]; then
  export LANGUAGE=en
  domanda="How many people play? (1 to 5):" inizio="Press ENTER to start the game..."
  lancio="Press ENTER to roll the dice..." ritorno="Press ENTER to go back to the game..."
  regole="RULES OF THE SQUARES:" computer="Alan(PC)" tira="rolls"
  nessuno="How many people play? (0 to 4):" stretto="but the terminal has 90 and 88"
else
  domanda="Quante persone giocano? (da 1 a 5):" inizio="Premere INVIO per iniziare il gioco..."
  lancio="Premi INVIO per lanciare i dadi..." ritorno="Premere INVIO per tornare alla partita..."
  regole="REGOLE DELLE CASELLE:" computer="Aldo(PC)" tira="tira"
  nessuno="Quante persone giocano? (da 0 a 4):" stretto="ma il terminale ne ha 90 e 88"
fi

# Starts a game of the options given, each in a state folder of its own,
# where no game of the one before waits.
partite=0
lancia() {
  partite=$((partite + 1))
  tm kill-session -t gioco >/dev/null 2>&1
  tm new-session -d -s gioco -x 104 -y 88 \
    "env TERM=xterm-256color ASAN_OPTIONS=verify_asan_link_order=0 \
     XDG_STATE_HOME='$cartella/$partite' \
     '$maronda' --seed=3 $*; echo FINE \$?; sleep 600" ||
    fallisci "tmux would not start"
}
# The same with one player of the computer, Anna the only person.
avvia() {
  lancia --computer=1 "$@"
  attendi "$domanda"
  tm send-keys -t gioco "1" Enter
  tm send-keys -t gioco "Anna" Enter
  attendi "$inizio"
  tm send-keys -t gioco Enter
}

# The cursor at the end of the roll prompt of $1, on a screen that is not $2.
al_lancio_di() {
  local ora riga y x
  ora=$(tm display-message -p -t gioco '#{cursor_y} #{cursor_x}'; tm capture-pane -p -t gioco)
  [[ $ora != "${2:-}" ]] || return 1
  read -r y x <<<"${ora%%$'\n'*}"
  riga=$(tm capture-pane -p -t gioco -S "$y" -E "$y")
  riga=${riga%" "}
  [[ $riga == *"$1: $lancio" ]] && ((x >= ${#riga}))
}

for forma in --full --compact; do
  avvia "$forma"
  entro_20_secondi al_lancio_di "$computer" || fallisci "$forma: no roll prompt of the computer's player"
  # Typed while the computer plays: its waits leave it for Anna's.
  tm send-keys -t gioco "?" Enter
  attendi "$ritorno"
  sullo_schermo "$regole" || fallisci "$forma: no rules at Anna's wait"
  tm send-keys -t gioco Enter
  entro_20_secondi al_lancio_di Anna ||
    fallisci "$forma: the rules did not go back to Anna's roll prompt"
done

# The text form: the computer's roll said on its own line, then Anna's prompt.
avvia --plain
attendi "$computer $tira"
entro_20_secondi sullo_schermo "Anna $tira" || fallisci "plain: the computer's turn did not go on"
tm capture-pane -p -t gioco | grep -q "^$computer $tira\$" ||
  fallisci "plain: the computer's roll prompt shares its line"

avvia --fast
entro_20_secondi al_lancio_di "$computer" || fallisci "fast: no roll prompt of the computer's player"
entro_20_secondi al_lancio_di Anna || fallisci "fast: the computer's turn did not go on by itself"
turni=0
for turno in 1 2 3 4 5 6; do
  prima=$(tm display-message -p -t gioco '#{cursor_y} #{cursor_x}'; tm capture-pane -p -t gioco)
  tm send-keys -t gioco Enter
  # Anna's turn, then the computer's, which ends on her prompt again.
  entro_20_secondi al_lancio_di Anna "$prima" || fallisci "fast turn $turno: no roll prompt of Anna"
  turni=$((turni + 1))
done
tm send-keys -t gioco C-d
attendi "FINE 0"
# Nobody at the keyboard: a resize while the computer plays paints the
# screen again and says the terminal is too small, with no key awaited.
lancia --computer=2
attendi "$nessuno"
tm send-keys -t gioco "0" Enter
entro_20_secondi al_lancio_di "$computer" || fallisci "no roll prompt with nobody to play"
tm resize-window -t gioco -x 90 -y 88
attendi "$stretto"
# And the end of the input typed meanwhile ends the game there, as at a wait.
tm send-keys -t gioco C-d
attendi "FINE 0"

echo "passed: \"?\" kept through the computer's turn; $turni fast turns with the computer's by itself;" \
  "a resize and the end of the input during the computer's turn"
exit 0
