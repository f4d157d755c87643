#!/usr/bin/env bash
# Fast turns in a room of terminals in different views, in tmux: the host
# (Anna) on the full board, a joiner (Bruno) on the compact one. With this
# seed a lone game's full board stops once in a fast turn for "Premere
# INVIO per continuare...", where its rows run out, and the compact one does
# not: in a room no view stops so, every terminal keeps to the same waits,
# and the game is played to the same winner as a lone one, both terminals
# ending with status 0.
# Usage: stanza_pagine_terminale.sh MARONDA
# Exit 77 (skipped) where tmux or clear is missing.
set -u

maronda=$1

programmi=(tmux clear)
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
# shellcheck source=stanza_comune.sh
source "$(dirname "$0")/stanza_comune.sh"
altre_finestre=(ospite)

# The lone game's winner, with the seed whose full fast screen fills.
vincitore=$(vincitore_da_solo --seed=20 --fast)
[[ -n $vincitore ]] || fallisci "no winner in the lone game"

anna_e_bruno pagine "--seed=20 --fast 2>'$cartella/ospite.err'" ospite "--compact" 80x24
tm send-keys -t gioco Enter

gioca_fino_al_vincitore
contiene gioco "$vincitore" || fallisci "the room's winner is not the lone game's \"$vincitore\""
attendi_in ospite "$vincitore"
esci_dopo_la_vittoria
echo "PASSED"
