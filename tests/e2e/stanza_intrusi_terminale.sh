#!/usr/bin/env bash
# Bad peers at a room's host in tmux, the lobby going on through them all:
# a flood of connections that say nothing (those past 16 refused at once,
# the others dropped after the silence allowed), a line of junk, and a
# message past the size bound, each dropped with a line on the host's
# standard error; then a true joiner comes in and the game starts. With
# "utente", the host runs as nobody and a connection of root's, which the
# folder's mode does not stop, is refused for its user (SO_PEERCRED); a
# joiner refuses a room of another user's. Nobody joins during a game, and
# a joiner ends, saying so, when the host goes.
# Usage: stanza_intrusi_terminale.sh MARONDA [utente]
# Exit 77 (skipped) where tmux, python3 or (with "utente") setpriv is
# missing, or where the unprivileged user cannot run the game.
set -u

maronda=$1
modo=${2:-}

programmi=(tmux clear python3)
[[ $modo == utente ]] && programmi+=(setpriv)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
# shellcheck source=stanza_comune.sh
source "$(dirname "$0")/stanza_comune.sh"
errori=$cartella/ospite.err

# Connects to the room at $1 as `$2` says (junk, oversize, hello, silent)
# and prints CLOSED once the host has closed the connection (at most 15 s).
pari() {
  python3 - "$@" <<'PY'
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.connect(sys.argv[1])
modo = sys.argv[2]
try:
    if modo == "junk":
        s.sendall(b"hello there\n")
    elif modo == "oversize":
        s.sendall(b"M1 nome " + b"x" * 5000)
    elif modo == "hello":
        s.sendall(b"M1 ciao gioca\n")
    s.settimeout(15)
    while s.recv(4096):
        pass
except socket.timeout:
    print("OPEN")
    sys.exit(1)
except OSError:
    pass
print("CLOSED")
PY
}

# Opens $2 connections at once to the room at $1, silent, and waits (at most
# 15 s) until the host has closed all of them.
piena() {
  python3 - "$@" <<'PY'
import select, socket, sys, time
aperte = []
for _ in range(int(sys.argv[2])):
    s = socket.socket(socket.AF_UNIX)
    s.connect(sys.argv[1])
    aperte.append(s)
fine = time.monotonic() + 15
while aperte and time.monotonic() < fine:
    pronte, _, _ = select.select(aperte, [], [], 0.5)
    for s in pronte:
        try:
            dati = s.recv(4096)
        except OSError:
            dati = b""
        if not dati:
            aperte.remove(s)
print("OPEN" if aperte else "CLOSED")
PY
}

riga_di() { entro_20_secondi grep -qF -- "$1" "$errori" || fallisci "no line \"$1\" at the host"; }

if [[ $modo == utente ]]; then
  # The host as nobody, in a folder of nobody's own.
  stanze=$(mktemp -d)
  trap 'cleanup; rm -rf "$stanze"' EXIT
  chown 65534:65534 "$stanze"
  chmod 700 "$stanze"
  if ! setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$maronda"; then
    echo "SKIPPED: the unprivileged user cannot run $maronda"
    exit 77
  fi
  tm new-session -d -s gioco -x 110 -y 90 \
    "setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/nonexistent XDG_RUNTIME_DIR='$stanze' \
     TERM=xterm-256color ASAN_OPTIONS=verify_asan_link_order=0 '$maronda' --host=prova 2>'$errori'; \
     sleep 600" || fallisci "tmux would not start"
  attendi "Quanti giocatori a questo terminale?"
  [[ $(pari "$stanze/maronda/prova" hello) == CLOSED ]] || fallisci "root's connection stayed open"
  riga_di "rifiutato un collegamento di un altro utente"
  # And a joiner goes into no room of another user's.
  if XDG_RUNTIME_DIR=$stanze "$maronda" --join=prova </dev/null >/dev/null 2>"$cartella/join.err"; then
    fallisci "a joiner went into another user's room"
  fi
  grep -qF "appartiene a un altro utente" "$cartella/join.err" ||
    fallisci "the joiner did not say why: $(cat "$cartella/join.err")"
  echo "PASSED"
  exit 0
fi

tm new-session -d -s gioco -x 110 -y 90 \
  "env TERM=xterm-256color ASAN_OPTIONS=verify_asan_link_order=0 '$maronda' --host=prova 2>'$errori'; \
   sleep 600" || fallisci "tmux would not start"
attendi "Quanti giocatori a questo terminale?"
tm send-keys -t gioco "1 Anna" Enter
attendi "1 Anna (qui)"
presa=$XDG_RUNTIME_DIR/maronda/prova

[[ $(piena "$presa" 20) == CLOSED ]] || fallisci "the flood of connections was not all dropped"
riga_di "rifiutato un collegamento: già 16 terminali"
riga_di "non ha detto nulla"
[[ $(pari "$presa" junk) == CLOSED ]] || fallisci "the junk's connection stayed open"
riga_di "messaggio non valido"
[[ $(pari "$presa" oversize) == CLOSED ]] || fallisci "the oversize message's connection stayed open"
riga_di "messaggio troppo lungo"

# Through all of it the room has gone on: a joiner comes in and plays.
tm new-session -d -s ospite -x 110 -y 90 \
  "env TERM=xterm-256color ASAN_OPTIONS=verify_asan_link_order=0 '$maronda' --join=prova; echo FINE \$?; sleep 600"
entro_20_secondi bash -c "tmux -L '$socket' capture-pane -p -t ospite | grep -qF '(da 1 a 6):'" ||
  fallisci "the joiner was not let in"
tm send-keys -t ospite "1 Bruno" Enter
attendi "Bruno (terminale"
tm send-keys -t gioco Enter
attendi "Anna: Premi INVIO per lanciare i dadi..."
entro_20_secondi bash -c "tmux -L '$socket' capture-pane -p -t ospite | grep -qF 'Si attende il tasto di Anna'" ||
  fallisci "the joiner's game did not start"

# With no player gone, no player's terminal comes in during a game.
if "$maronda" --join=prova </dev/null >/dev/null 2>"$cartella/tardi.err"; then
  fallisci "a joiner came in during a game"
fi
grep -qF "una partita è in corso" "$cartella/tardi.err" ||
  fallisci "the late joiner did not say why: $(cat "$cartella/tardi.err")"

# The host gone (Ctrl-C) closes the room, telling every terminal first: the
# joiner says the host has left, and ends, waiting for no host to come back.
tm send-keys -t gioco C-c
entro_20_secondi bash -c "tmux -L '$socket' capture-pane -p -t ospite | grep -qF 'FINE 1'" ||
  fallisci "the joiner did not end with the host"
tm capture-pane -p -t ospite | grep -qF "la stanza prova è stata chiusa: l'ospite è uscito" ||
  fallisci "the joiner did not say the room has closed"
! tm capture-pane -p -t ospite | grep -qF "si attende che torni" ||
  fallisci "the joiner waited for a host that closed the room"
echo "PASSED"
