#!/usr/bin/env bash
# One game on four terminals of the same user, each in tmux: the host's on
# the full board in Italian (Anna), a joiner's on the compact board in
# English (Bruno), another's in plain text in Italian (Carla), and a
# watcher's in plain text. The seeded game is played
# to the victory, each ENTER at the terminal whose player the game waits
# for; a line and a "?" typed at the wrong terminal change nothing there but
# that terminal's own help, and the rules on the host's screen at Bruno's
# wait hold nobody up: his ENTER moves his game on meanwhile. At the
# victory, each screen is the one a lone game shows with the same seed, view
# and language, but for the line naming whose key the game waits for. A new
# game from the host's menu brings the room back to its lobby, still
# joined; after it, leaving ends every terminal with status 0. No turn's
# digest differs from the host's.
# Usage: stanza_terminale.sh MARONDA
# Exit 77 (skipped) where tmux or clear is missing.
set -u

maronda=$1

programmi=(tmux clear)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
# shellcheck source=stanza_comune.sh
source "$(dirname "$0")/stanza_comune.sh"
altre_finestre=(ospite carla guarda solo_it solo_en)

# The screen without the line naming whose key the game waits for, and
# without the blank lines at its foot.
senza_attesa() {
  schermo "$1" | grep -vF -e "Si attende il tasto di" -e "Waiting for the key of" |
    sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}

# The lone games: the same seed, views and languages, every ENTER pressed.
apri solo_it 110x90 "'$maronda' --seed=11 --fast"
apri solo_en 80x24 "LANGUAGE=en '$maronda' --seed=11 --fast --compact"
for finestra in solo_it solo_en; do
  entro_20_secondi contiene $finestra ": " || fallisci "no set-up in $finestra"
  tm send-keys -t $finestra "3 Anna Bruno Carla" Enter Enter
done
# ENTER at each change of the screen, up to the winner's line.
gioca_da_solo() {
  local finestra=$1 vittoria=$2 prima="" ora
  local limite=$((SECONDS + 60))
  while ((SECONDS < limite)); do
    ora=$(schermo "$finestra")
    [[ $ora == *"$vittoria"* ]] && return 0
    if [[ $ora != "$prima" && $ora == *"..."* ]]; then
      prima=$ora
      tm send-keys -t "$finestra" Enter
    fi
    sleep 0.05
  done
  fallisci "no winner in $finestra"
}
gioca_da_solo solo_it "IL VINCITORE"
gioca_da_solo solo_en "THE WINNER IS"

# The room.
apri gioco 110x90 "'$maronda' --host=prova --seed=11 --fast 2>'$cartella/ospite.err'"
attendi "Quanti giocatori a questo terminale? (da 0 a 6):"
[[ -S $XDG_RUNTIME_DIR/maronda/prova ]] || fallisci "no socket at the host's first prompt"
[[ $(stat -c %a "$XDG_RUNTIME_DIR/maronda") == 700 && $(stat -c %a "$XDG_RUNTIME_DIR/maronda/prova") == 600 ]] ||
  fallisci "the room's folder or socket is open to others"
attendi "maronda --join=prova"
attendi "ssh -t $(uname -n) maronda --join=prova"
tm send-keys -t gioco "1 Anna" Enter
attendi "1 Anna (qui)"
apri ospite 80x24 "LANGUAGE=en '$maronda' --join=prova --compact"
attendi_in ospite "(1 to 6):"
tm send-keys -t ospite "1 Anna" Enter
attendi_in ospite "That name is already taken"
tm send-keys -t ospite Enter "Bruno" Enter
apri carla 80x200 "'$maronda' --join=prova --plain"
attendi_in carla "(da 1 a 6):"
tm send-keys -t carla "1 Carla" Enter
apri guarda 80x200 "'$maronda' --watch=prova --plain"
attendi "2 Bruno (terminale 1)"
attendi "3 Carla (terminale 2)"
attendi_in guarda "ospite inizi la partita"
tm send-keys -t gioco Enter

# Each ENTER at the terminal the game waits at, up to the victory: the
# host's screen names Bruno's key when it is his. With $1, first a line and
# "?" at Bruno's terminal at a wait of Anna's: the first is no key of his,
# the second shows his own help, in English, while the host's screen stays
# as it is.
provato=0
aiuto_ospite=0
gioca_nella_stanza() {
  local prima="" ora limite=$((SECONDS + 90))
  while ((SECONDS < limite)); do
    ora=$(schermo gioco)
    [[ $ora == *"IL VINCITORE"* ]] && return 0
    if [[ $ora == "$prima" || $ora != *"..."* ]]; then
      sleep 0.05
      continue
    fi
    prima=$ora
    if [[ $(ultima gioco) == *"Si attende il tasto di Carla"* ]]; then
      tm send-keys -t carla Enter
      continue
    fi
    if [[ $ora == *"Si attende il tasto di Bruno"* ]]; then
      if [[ ${1:-} == prova ]] && ((aiuto_ospite == 0)); then
        # The rules on the host's screen at Bruno's wait: his ENTER still
        # moves his own terminal's game on meanwhile.
        aiuto_ospite=1
        tm send-keys -t gioco "?" Enter
        attendi "REGOLE DELLE CASELLE"
        entro_20_secondi bash -c "[[ \$(tmux -L '$socket' capture-pane -p -t ospite) != *'Waiting for the key of'* ]]" ||
          fallisci "Bruno's terminal does not wait for him"
        davanti=$(schermo ospite)
        tm send-keys -t ospite Enter
        entro_20_secondi bash -c "[[ \$(tmux -L '$socket' capture-pane -p -t ospite) != \"\$1\" ]]" _ "$davanti" ||
          fallisci "the rules at the host held Bruno's terminal up"
        contiene gioco "REGOLE DELLE CASELLE" || fallisci "the host's rules went away by themselves"
        tm send-keys -t gioco Enter
        continue
      fi
      tm send-keys -t ospite Enter
      continue
    fi
    if [[ ${1:-} == prova ]] && ((provato == 0)); then
      provato=1
      attendi_in ospite "Waiting for the key of Anna"
      tm send-keys -t ospite "x" Enter "?" Enter
      attendi_in ospite "RULES OF THE SQUARES"
      [[ $(schermo gioco) == "$ora" ]] || fallisci "a key at the wrong terminal moved the game"
      tm send-keys -t ospite Enter
      attendi_in ospite "Waiting for the key of Anna"
    fi
    tm send-keys -t gioco Enter
  done
  fallisci "no winner in the room"
}
# The ENTER of the winner's wait, at the winner's terminal.
dopo_la_vittoria() {
  if contiene gioco "Si attende il tasto di Carla"; then
    tm send-keys -t carla Enter
  elif contiene gioco "Si attende il tasto di"; then
    tm send-keys -t ospite Enter
  else
    tm send-keys -t gioco Enter
  fi
  attendi "Inserire una risposta:"
  attendi_in ospite "chooses"
}
gioca_nella_stanza prova
attendi "IL VINCITORE"
attendi_in ospite "THE WINNER IS"
attendi_in guarda "IL VINCITORE"
attendi_in carla "IL VINCITORE"
((provato == 1)) || fallisci "Anna never had a wait to try the wrong terminal at"
((aiuto_ospite == 1)) || fallisci "Bruno never had a wait to show the host's rules at"

[[ $(senza_attesa gioco) == "$(senza_attesa solo_it)" ]] ||
  fallisci "the host's victory is not the lone game's: $(diff <(senza_attesa solo_it) <(senza_attesa gioco))"
# The compact screen is full: the line of whose key may push its first line off.
righe=$(senza_attesa ospite | wc -l)
[[ $(senza_attesa ospite) == "$(senza_attesa solo_en | tail -n "$righe")" ]] ||
  fallisci "the joiner's victory is not the lone game's: $(diff <(senza_attesa solo_en) <(senza_attesa ospite))"
vincitore=$(schermo solo_it | grep -o "IL VINCITORE È: [^ ]*")
contiene guarda "$vincitore" || fallisci "the watcher saw another winner than \"$vincitore\""
contiene carla "$vincitore" || fallisci "the plain joiner saw another winner than \"$vincitore\""

# The menu is the host's: a new game brings every terminal back to the
# lobby, still joined, and the next game is played there too; leaving ends
# every terminal with status 0.
dopo_la_vittoria
tm send-keys -t gioco "1" Enter
attendi "2 Bruno (terminale 1)"
attendi "3 Carla (terminale 2)"
attendi_in ospite "Waiting for the host to start the game"
tm send-keys -t gioco Enter
attendi_in ospite "Waiting for the key of Anna"
gioca_nella_stanza
attendi_in ospite "THE WINNER IS"
dopo_la_vittoria
tm send-keys -t gioco "2" Enter
for finestra in gioco ospite carla guarda; do
  attendi_in "$finestra" "FINE 0"
done
! grep -q "lasciato" "$cartella/ospite.err" || fallisci "the host dropped a terminal"
# Every turn's digest, sent by terminals in other views and languages, is the host's.
! grep -qF "non segue più" "$cartella/ospite.err" || fallisci "a terminal's digest differed from the host's"
[[ ! -e $XDG_RUNTIME_DIR/maronda/prova ]] || fallisci "the room's socket stayed behind"
echo "PASSED"
