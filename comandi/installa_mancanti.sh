#!/usr/bin/env bash
# Installs those of the Debian packages named on the command line that are not
# installed yet: with apt-get as root, or through sudo; failing both, it names
# the packages to install and stops.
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
echo "Installing: ${mancanti[*]}"
"${come_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${come_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${mancanti[@]}"
