#!/usr/bin/env bash
# Installs those of the Debian packages named on the command line that are not
# installed yet: with apt-get as root, or through sudo; failing both, it names
# the packages to install and stops. Another apt-get or dpkg at work holds the
# package manager's lock: both calls wait for it, up to five minutes, rather
# than fail at once.
set -euo pipefail

mancanti=()
for pacchetto in "$@"; do
  stato=$(dpkg-query -W -f='${db:Status-Abbrev}' "$pacchetto" 2>/dev/null || true)
  if [ "$stato" != "ii " ]; then
    mancanti+=("$pacchetto")
  fi
done
if [ ${#mancanti[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  come_root=()
elif command -v sudo >/dev/null; then
  come_root=(sudo)
else
  echo "Missing packages. As root, run: apt-get install ${mancanti[*]}" >&2
  exit 1
fi
apt_get() {
  "${come_root[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C \
    apt-get -o DPkg::Lock::Timeout=300 "$@"
}
echo "Installing: ${mancanti[*]}"
# The lists' lock, which update takes, may not be waited for as dpkg's is:
# tried again every 5 seconds while another holds it, for as long.
for prova in $(seq 1 60); do
  if errori=$(apt_get update -qq 2>&1 >/dev/null); then
    break
  fi
  if [[ $errori != *"Could not get lock"* || $prova -eq 60 ]]; then
    echo "$errori" >&2
    exit 1
  fi
  sleep 5
done
apt_get install -y -qq "${mancanti[@]}"
