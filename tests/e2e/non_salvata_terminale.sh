#!/usr/bin/env bash
# A game that cannot save, in a real terminal: tmux, 110 columns by 90 lines,
# the real "clear". Another game holds the lock on the save's folder; the line
# that says this game is not being saved stands on its first screen, under
# the clear that wipes the start-up lines, and on the help screen of "?".
# Usage: non_salvata_terminale.sh MARONDA
# Exit 77 (skipped) where tmux, clear or flock is missing.
set -u

maronda=$1

programmi=(tmux clear flock)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"

riga="La partita non viene salvata: un'altra partita sta già salvando."

# The other game: a lock on the folder, held until the script ends.
mkdir -m 700 "$cartella/maronda"
exec {serratura}<"$cartella/maronda"
flock -n "$serratura" || fallisci "the lock could not be taken"

tm new-session -d -s gioco -x 110 -y 90 \
  "env TERM=xterm-256color ASAN_OPTIONS=verify_asan_link_order=0 \
   '$maronda' --seed=5; sleep 600" ||
  fallisci "tmux would not start"

attendi "Quanti giocatori vogliono giocare? (MIN: 2, MAX: 6):"
tm send-keys -t gioco "2 Anna Bruno" Enter
attendi "Premere INVIO per iniziare il gioco..."
tm send-keys -t gioco Enter
attendi "Anna: Premi INVIO per lanciare i dadi..."
sullo_schermo "maronda: $riga" || fallisci "no line on the first screen"
sullo_schermo "Impostazioni generali" && fallisci "the set-up is still on the screen"

tm send-keys -t gioco "?" Enter
attendi "Premere INVIO per tornare alla partita..."
sullo_schermo "REGOLE DELLE CASELLE:" || fallisci "no rules"
sullo_schermo "$riga" || fallisci "no line on the help screen"
[ ! -e "$cartella/maronda/partita" ] || fallisci "the game saved past the lock"
echo "PASSED: the line on the first screen and on the help screen"
