#!/usr/bin/env bash
# A room joined through a real OpenSSH server, as a friend with no account
# of their own joins: the test starts its own sshd on 127.0.0.1 (a free high
# port, a throwaway host key, no password, an authorized_keys of its own
# whose one key is forced to `MARONDA --join=prova` with `restrict,pty`, the
# README's line). A host in one tmux pane and `ssh -t` in another play a
# seeded game to the victory, each ENTER at the terminal whose player the
# game waits for: the joiner's screen at the victory is the host's but for
# the line naming whose key the game waits for; leaving from the host's menu
# ends both with status 0. The same key asking for another command still
# gets the game, and port forwarding is refused.
# Usage: stanza_ssh_terminale.sh MARONDA
# Exit 77 (skipped) where tmux, clear, sshd, ssh or ssh-keygen is missing.
set -u

maronda=$1
sshd=/usr/sbin/sshd

programmi=(tmux clear ssh ssh-keygen)
if [[ ! -x $sshd ]]; then
  echo "SKIPPED: $sshd is not installed (Debian's openssh-server)"
  exit 77
fi
# shellcheck source=tmux_comune.sh
source "$(dirname "$0")/tmux_comune.sh"
# shellcheck source=stanza_comune.sh
source "$(dirname "$0")/stanza_comune.sh"
altre_finestre=(ospite)
chiavi=$cartella/ssh
mkdir -m 700 "$chiavi"
registro=$cartella/sshd.log

mostra_stanza() {
  echo "--- sshd ---"
  cat "$registro" 2>/dev/null
}

# sshd goes when the script ends, after tmux (whose ssh clients' sessions
# then end with them).
pid_sshd=""
ferma_sshd() {
  [[ -n $pid_sshd ]] || return 0
  kill "$pid_sshd" 2>/dev/null
  wait "$pid_sshd" 2>/dev/null
  pid_sshd=""
}
trap 'tm kill-server >/dev/null 2>&1; ferma_sshd; cleanup' EXIT

# The keys: the server's, and the friend's, whose every session is the game.
ssh-keygen -q -t ed25519 -N "" -C host -f "$chiavi/host" || fallisci "ssh-keygen failed"
ssh-keygen -q -t ed25519 -N "" -C amico -f "$chiavi/amico" || fallisci "ssh-keygen failed"
printf 'command="%s --join=prova",restrict,pty %s\n' "$maronda" "$(cat "$chiavi/amico.pub")" \
  >"$chiavi/authorized_keys"
chmod 600 "$chiavi/authorized_keys"

# As root, sshd's unprivileged half needs its empty folder, as Debian's
# service makes it.
if [[ $(id -u) -eq 0 && ! -d /run/sshd ]]; then
  mkdir -m 755 /run/sshd || fallisci "no /run/sshd"
fi

# The server, on a free high port: tried on a few until one binds. The
# room's folder comes to the session by SetEnv, the server's own setting,
# which a client cannot override (the key's environment= would need
# PermitUserEnvironment). StrictModes off: the keys' folder sits under the
# world-writable temporary folder, though it is 0700 and ours.
utente=$(id -un)
ascolta() { grep -qF "Server listening on 127.0.0.1 port $candidata" "$registro"; }
ascolta_o_finisce() { ascolta || ! kill -0 "$pid_sshd" 2>/dev/null; }
porta=""
for _ in $(seq 1 10); do
  candidata=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
  cat >"$chiavi/sshd_config" <<EOF
ListenAddress 127.0.0.1:$candidata
HostKey $chiavi/host
PidFile $chiavi/sshd.pid
AuthorizedKeysFile $chiavi/authorized_keys
AuthorizedPrincipalsFile none
AllowUsers $utente
PermitRootLogin forced-commands-only
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PrintMotd no
PrintLastLog no
LoginGraceTime 20
SetEnv XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR XDG_STATE_HOME=$XDG_STATE_HOME
EOF
  "$sshd" -D -e -f "$chiavi/sshd_config" 2>"$registro" &
  pid_sshd=$!
  entro_20_secondi ascolta_o_finisce || fallisci "sshd neither listened nor ended"
  if ascolta; then
    porta=$candidata
    break
  fi
  grep -qiE "bind|address already in use" "$registro" || fallisci "sshd would not start"
  wait "$pid_sshd" 2>/dev/null
  pid_sshd=""
done
[[ -n $porta ]] || fallisci "no free port for sshd in ten tries"

# The client trusts only this server's key, offers only the friend's, and
# reads no configuration of whoever runs the test.
printf '[127.0.0.1]:%s %s\n' "$porta" "$(cut -d' ' -f1,2 "$chiavi/host.pub")" >"$chiavi/known_hosts"
ssh_amico=(ssh -F /dev/null -p "$porta" -i "$chiavi/amico" -o IdentitiesOnly=yes -o BatchMode=yes
  -o StrictHostKeyChecking=yes -o UserKnownHostsFile="$chiavi/known_hosts" -o LogLevel=ERROR)
printf -v ssh_riga '%q ' "${ssh_amico[@]}"

tm new-session -d -s gioco -x 110 -y 90 \
  "env TERM=xterm-256color ASAN_OPTIONS=verify_asan_link_order=0 '$maronda' --host=prova --seed=11 --fast \
   2>'$cartella/ospite.err'; echo FINE \$?; sleep 600" || fallisci "tmux would not start"
attendi "Quanti giocatori a questo terminale? (da 0 a 6):"

# The key asking for another command gets the game all the same (here with
# no input: it asks its question and ends); nor does it forward ports.
altro=$(timeout 20 "${ssh_amico[@]}" 127.0.0.1 cat /etc/passwd </dev/null 2>&1)
[[ $altro == *"Quanti giocatori a questo terminale?"* && $altro != *"root:"* ]] ||
  fallisci "another command ran through the forced key: $altro"
entro_20_secondi grep -qF "terminale 1 lasciato" "$cartella/ospite.err" ||
  fallisci "the host never let the joiner with no input go"
if inoltro=$(timeout 20 "${ssh_amico[@]}" -W "127.0.0.1:$porta" 127.0.0.1 </dev/null 2>&1) ||
  [[ $inoltro == *SSH-* ]]; then
  fallisci "a local forward went through the forced key: $inoltro"
fi
# A remote forward (on a port the server would choose) is refused at once,
# so the client gives up by itself.
if remoto=$(timeout 20 "${ssh_amico[@]}" -N -o ExitOnForwardFailure=yes \
  -R "127.0.0.1:0:127.0.0.1:$porta" 127.0.0.1 </dev/null 2>&1) ||
  [[ $remoto != *"remote port forwarding failed"* ]]; then
  fallisci "a remote forward went through the forced key: $remoto"
fi
entro_20_secondi grep -qF "refused local port forward" "$registro" ||
  fallisci "sshd never refused the local forward"

tm send-keys -t gioco "1 Anna" Enter
attendi "1 Anna (qui)"
# The friend asks for no command, as the README says: the key's is run.
tm new-session -d -s ospite -x 110 -y 90 \
  "env TERM=xterm-256color ${ssh_riga}-t 127.0.0.1; echo FINE \$?; sleep 600" ||
  fallisci "tmux would not start"
attendi_in ospite "(da 1 a 6):"
tm send-keys -t ospite "1 Bruno" Enter
attendi "2 Bruno (terminale 2)"
tm send-keys -t gioco Enter

# Each ENTER at the terminal the game waits at, up to the victory.
gioca_fino_al_vincitore
attendi "IL VINCITORE"
vincitore=$(schermo gioco | grep -o "IL VINCITORE È: [^ ]*")
[[ -n $vincitore ]] || fallisci "no winner's line at the host"
attendi_in ospite "$vincitore"

# The same view and language at both ends: the same screen but for the line
# naming whose key the game waits for, and the blank lines at its foot.
senza_attesa() {
  schermo "$1" | grep -vF "Si attende il tasto di" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}
[[ $(senza_attesa ospite) == "$(senza_attesa gioco)" ]] ||
  fallisci "the joiner's victory is not the host's: $(diff <(senza_attesa gioco) <(senza_attesa ospite))"

# The victory's ENTER at the winner's terminal, then leaving from the menu.
esci_dopo_la_vittoria
! grep -qF "terminale 2 lasciato" "$cartella/ospite.err" || fallisci "the host dropped the ssh terminal"

ferma_sshd
grep -qF "Accepted publickey for $utente" "$registro" || fallisci "the joiner came in by no key of the server's"
echo "PASSED"
