#!/usr/bin/env bash
# A joiner's terminal killed in the middle of a seeded game, then --join
# again from another terminal, each in tmux: the new terminal takes Bruno
# back by itself and shows the screen the game stands at (the host's, but
# for the lines naming whose key the game waits for and who is gone), and a
# watcher that comes in then shows it too. The game goes on; Bruno's
# terminal is killed again, the host gives him to the computer for a few
# turns, and --join again takes him back from the computer. The game ends
# with the winner that the same seed gives a lone game. Then two players
# of one terminal, gone together, come back at two terminals, the first
# asked which of them sit there.
# Usage: stanza_ritorno_terminale.sh MARONDA
# Exit 77 (skipped) where tmux or clear is missing.
set -u

maronda=$1

programmi=(tmux clear)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
# shellcheck source=stanza_comune.sh
source "$(dirname "$0")/stanza_comune.sh"
altre_finestre=(bruno bruno2 bruno3 guarda coppia primo carla bruno4)

# The lone game's winner.
vincitore=$(vincitore_da_solo --seed=11 --fast)
[[ -n $vincitore ]] || fallisci "no winner in the lone game"

anna_e_bruno ritorno "--seed=11 --fast 2>'$cartella/ospite.err'" bruno ""
tm send-keys -t gioco Enter

# The ENTERs of Anna at the host and of Bruno at $1 (empty: none), once a
# screen each, until $2 is on the host's screen or Bruno has pressed $3 more
# times and waits again at $1 (at most 90 s).
premuti=0
gioca() {
  local finestra=$1 fine=$2 volte=$3 limite=$((SECONDS + 90)) prima="" ora prima_b="" ora_b
  premuti=0
  until contiene gioco "$fine"; do
    ((SECONDS < limite)) || fallisci "\"$fine\" never came"
    ora=$(schermo gioco)
    if [[ $ora != "$prima" && $(ultima gioco) == *"Anna"*"Premi"* ]]; then
      prima=$ora
      tm send-keys -t gioco Enter
    fi
    if [[ -n $finestra ]]; then
      ora_b=$(schermo "$finestra")
      if [[ $ora_b != "$prima_b" && $(ultima "$finestra") == *"Bruno"*"Premi"* ]]; then
        ((premuti < volte)) || return 0
        prima_b=$ora_b
        premuti=$((premuti + 1))
        tm send-keys -t "$finestra" Enter
      fi
    fi
    sleep 0.05
  done
}
# The process of the joiner started with $1 (a unique part of its command).
processo_di() {
  local processo
  for processo in $(pgrep -x maronda); do
    if tr '\0' ' ' <"/proc/$processo/cmdline" 2>/dev/null | grep -qF -- "$1"; then
      echo "$processo"
    fi
  done
}

# Two of Bruno's waits answered; at the third his terminal is killed.
gioca bruno "IL VINCITORE" 2
((premuti == 2)) || fallisci "the game ended before Bruno's third wait"
kill -KILL "$(processo_di "--join=ritorno")"
attendi "Bruno non è più collegato: INVIO per giocare al suo posto"

# Back: the only gone player is taken back by himself, at the screen the
# game stands at; a watcher that comes in now shows it too.
apri bruno2 110x90 "'$maronda' --join=ritorno"
attendi_in bruno2 "Bruno"
entro_20_secondi stesso_schermo bruno2 || fallisci "the joiner that came back is not at the host's screen"
[[ $(ultima bruno2) == *"Bruno"*"Premi"* ]] || fallisci "the joiner that came back is not at Bruno's wait"
grep -qF "Bruno è di nuovo collegato" "$cartella/ospite.err" || fallisci "no line about Bruno's return on the host's standard error"
apri guarda 110x90 "'$maronda' --watch=ritorno"
entro_20_secondi stesso_schermo guarda || fallisci "the watcher that came in is not at the host's screen"

# Two more of his waits, then his terminal goes again: the host gives him
# to the computer, which plays two of Anna's turns' worth of his.
gioca bruno2 "IL VINCITORE" 2
((premuti == 2)) || fallisci "the game ended before Bruno's waits after his return"
kill -KILL "$(processo_di "--join=ritorno")"
attendi "Bruno non è più collegato: INVIO per giocare al suo posto"
tm send-keys -t gioco "c" Enter
anna=0
limite=$((SECONDS + 60))
prima=""
while ((anna < 2)); do
  ((SECONDS < limite)) || fallisci "the computer did not play Bruno's turns"
  ora=$(schermo gioco)
  if [[ $ora != "$prima" && $(ultima gioco) == *"Anna"*"Premi"* ]]; then
    prima=$ora
    anna=$((anna + 1))
    tm send-keys -t gioco Enter
  fi
  sleep 0.05
done
# Anna's next wait: Bruno comes back from the computer.
attende_anna() { [[ $(ultima gioco) == *"Anna"*"Premi"* ]]; }
entro_20_secondi attende_anna || fallisci "no wait of Anna's"
apri bruno3 110x90 "'$maronda' --join=ritorno"
entro_20_secondi stesso_schermo bruno3 || fallisci "the joiner back from the computer is not at the host's screen"
[[ $(ultima bruno3) == *"Anna"* ]] || fallisci "the joiner back from the computer is not at Anna's wait"

# To the end, Bruno's keys at his new terminal: the lone game's winner.
gioca bruno3 "IL VINCITORE" 1000
contiene gioco "$vincitore" || fallisci "the room's winner is not the lone game's \"$vincitore\""
attendi_in bruno3 "$vincitore"
attendi_in guarda "$vincitore"
! grep -qF "non segue più" "$cartella/ospite.err" || fallisci "a terminal went astray"

# Two players at one terminal, gone together: --join again asks which of
# them sit there, as a line of their names; a name that is not a gone
# player's, or one written twice, is said and asked again. The other is
# then taken back by another terminal by himself; with nobody gone a
# terminal is not let in, nor is one that was asked and answers too late.
tm kill-session -t gioco
apri gioco 110x90 "'$maronda' --host=due --seed=5 --fast 2>'$cartella/ospite.err'"
attendi "Quanti giocatori a questo terminale? (da 0 a 6):"
tm send-keys -t gioco "1 Anna" Enter
apri coppia 110x90 "'$maronda' --join=due"
attendi_in coppia "(da 1 a 6):"
tm send-keys -t coppia "2 Bruno Carla" Enter
attendi "3 Carla (terminale 1)"
tm send-keys -t gioco Enter
attendi_in coppia "Anna: Premi INVIO per lanciare i dadi..."
kill -KILL "$(processo_di "--join=due")"
entro_20_secondi grep -qF "terminale 1 lasciato" "$cartella/ospite.err" || fallisci "the host did not see the terminal go"
apri primo 110x90 "'$maronda' --join=due"
attendi_in primo "Non sono più collegati: Bruno Carla."
apri carla 110x90 "'$maronda' --join=due"
attendi_in carla "Non sono più collegati: Bruno Carla."
tm send-keys -t carla "Dario" Enter
attendi_in carla "Dario non è tra i giocatori non più collegati. Premere INVIO per reinserire i nomi..."
tm send-keys -t carla Enter "Carla  Carla" Enter
attendi_in carla "Carla è scritto due volte."
tm send-keys -t carla Enter " Carla" Enter
entro_20_secondi stesso_schermo carla || fallisci "the terminal that took Carla back is not at the host's screen"
apri bruno4 110x90 "'$maronda' --join=due"
entro_20_secondi stesso_schermo bruno4 || fallisci "the terminal that took Bruno back is not at the host's screen"
for riga in "Carla è di nuovo collegato, al terminale 3" "Bruno è di nuovo collegato, al terminale 4"; do
  grep -qF "$riga" "$cartella/ospite.err" || fallisci "the host did not say \"$riga\""
done
# The first terminal asked, answering once both are back, is not let in.
tm send-keys -t primo "Carla" Enter
attendi_in primo "una partita è in corso"
attendi_in primo "FINE 1"
if "$maronda" --join=due </dev/null >/dev/null 2>"$cartella/tardi.err"; then
  fallisci "a terminal came in with nobody gone"
fi
grep -qF "una partita è in corso" "$cartella/tardi.err" || fallisci "the late terminal did not say why"
echo "PASSED"
