#!/usr/bin/env bash
# The game's catalogues. Usage: po/cataloghi.sh aggiorna|controlla
#   aggiorna   writes po/maronda.pot from the sources and brings every
#              po/<lang>.po up to it (msgmerge): new texts come in
#              untranslated, changed ones fuzzy, for a translator to finish.
#   controlla  fails, naming each text, when a text the game shows is missing
#              from po/maronda.pot (or one there is no longer shown), when a
#              catalogue has an untranslated or fuzzy entry, or when msgfmt
#              --check finds a fault in one.
set -euo pipefail
cd "$(dirname "$0")/.."

# The game's own sources: not the tests, the fuzzer or the benchmark.
sorgenti() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files '*.cpp' '*.h' ':!tests/' ':!fuzz/' ':!bench/'
  else
    find . -path ./tests -prune -o -path ./fuzz -prune -o -path ./bench -prune -o \
      -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||'
  fi | LC_ALL=C sort
}

# The template as the sources make it, into $1. Locations without line
# numbers, so that moving code leaves it as it is.
estrai() {
  local versione
  versione=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1)
  sorgenti | xargs xgettext --language=C++ --from-code=UTF-8 --keyword=_ --keyword=N_ \
    --keyword=NN_:1,2 --add-comments=TRANSLATORS: --add-location=file --no-wrap \
    --package-name=maronda --package-version="$versione" \
    --copyright-holder='the Maronda developers' -o "$1"
}

# The texts of a catalogue or template, one a line, without its header.
testi() {
  msgattrib --no-location --no-wrap --no-obsolete --sort-output "$1" |
    sed -n '/^msgid /,$p' | grep -E '^msg(id|id_plural) ' | sed 1d
}

lingue() {
  sed -n 's/^set(MARONDA_LINGUE \(.*\))$/\1/p' CMakeLists.txt
}

case ${1:-} in
aggiorna)
  estrai po/maronda.pot
  for lingua in $(lingue); do
    msgmerge --quiet --update --backup=none --no-wrap po/"$lingua".po po/maronda.pot
  done
  echo "po/maronda.pot and the catalogues ($(lingue)) brought up to the sources"
  ;;
controlla)
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  errori=0
  estrai "$tmp/maronda.pot"
  testi po/maronda.pot >"$tmp/nel_modello"
  testi "$tmp/maronda.pot" >"$tmp/nei_sorgenti"
  if ! cmp -s "$tmp/nel_modello" "$tmp/nei_sorgenti"; then
    echo "po/maronda.pot is not up to date with the sources"
    echo "(run: cmake --build build --target maronda_pot, then translate):"
    diff "$tmp/nel_modello" "$tmp/nei_sorgenti" |
      sed -n 's/^> /  shown but missing from po\/maronda.pot: /p; s/^< /  in po\/maronda.pot but no longer shown: /p' ||
      true
    errori=1
  fi
  for lingua in $(lingue); do
    po=po/$lingua.po
    if ! msgfmt --check --output-file=/dev/null "$po"; then
      echo "$po: msgfmt --check fails"
      errori=1
    fi
    # Every text the sources show, with a finished translation: the
    # catalogue brought up to the sources has no entry untranslated (a text
    # new to it, or one left empty) or fuzzy (a text changed since, or marked
    # for review).
    msgmerge --quiet --no-wrap --output-file="$tmp/unito.po" "$po" "$tmp/maronda.pot"
    for tipo in untranslated only-fuzzy; do
      msgattrib --"$tipo" --no-obsolete --no-wrap "$tmp/unito.po" | grep -E '^msgid ' |
        grep -v '^msgid ""$' >"$tmp/$tipo" || true
      if [ -s "$tmp/$tipo" ]; then
        echo "$po: ${tipo#only-} texts, to translate:"
        sed 's/^/  /' "$tmp/$tipo"
        errori=1
      fi
    done
  done
  if [ "$errori" -ne 0 ]; then
    exit 1
  fi
  echo "catalogues whole: po/maronda.pot up to date, $(lingue) translated and checked"
  ;;
*)
  echo "usage: $0 aggiorna|controlla" >&2
  exit 2
  ;;
esac
