#!/usr/bin/env bash
# Builds the Debian package and proves it: lintian finds no errors in it; apt installs it, so
# its dependencies resolve; the installed /usr/bin/purlin runs a scripted session byte for byte
# as the build tree's program does and finds its printing module; the manual page renders with
# no warnings; `cmake --install` lays out the same files under a prefix of its own, and the
# program runs from there; and the package is removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/purlin ] || { cmake --preset default && cmake --build --preset default; }
cmake --workflow --preset package
deb=$(ls build-package/purlin_*.deb)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

lintian --fail-on error "$deb"

work=$(mktemp -d)
trap 'rm -rf "$work"; "${sudo_cmd[@]}" apt-get remove --purge -y -q purlin > /dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "./$deb"

# A session with a rejected answer, a three-page table on the screen, a new slope and the end.
printf '3\n1\n2\nH-300x150\n25\n5000\n400\n\n2\n30\n\n4\n' > "$work/answers"
same_session() {  # $1: the program under test
  "$1" < "$work/answers" > "$work/out" 2> "$work/err" && status=0 || status=$?
  build/purlin < "$work/answers" > "$work/out.built" 2> "$work/err.built" && built=0 || built=$?
  cmp "$work/out" "$work/out.built" && cmp "$work/err" "$work/err.built" && [ "$status" = "$built" ] ||
    { echo "$1 differs from build/purlin" >&2; exit 1; }
}
# A printout to a print server that is not there is said as such, and kept in the work folder:
# the module was found.
module_found() {  # $1: the program under test
  local said
  said=$(printf '1\n1\nH-300x150\n25\n5000\n400\n\n4\n' |
    CUPS_SERVER="$work/no-server.sock" XDG_DATA_HOME="$work/data" "$1" 2>&1 > /dev/null)
  [[ $said == "purlin: the printout was not printed: no print server answers"*"; it is kept in $work/data/purlin/unprinted/"*".prn" ]] ||
    { echo "$1 printing: $said" >&2; exit 1; }
}
same_session /usr/bin/purlin
module_found /usr/bin/purlin

man -l /usr/share/man/man1/purlin.1.gz > /dev/null
zcat /usr/share/man/man1/purlin.1.gz > "$work/purlin.1"
mandoc -Tlint "$work/purlin.1"
[ -z "$(groff -man -ww -z "$work/purlin.1" 2>&1)" ] || { echo "groff warns about the manual" >&2; exit 1; }

cmake --install build --prefix "$work/prefix" > /dev/null
for file in bin/purlin lib/purlin/purlin-print.so share/man/man1/purlin.1 \
            share/doc/purlin/README.md share/doc/purlin/docs/printout.png \
            share/doc/purlin/docs/chart.png; do
  [ -e "$work/prefix/$file" ] || { echo "cmake --install left out $file" >&2; exit 1; }
done
same_session "$work/prefix/bin/purlin"
module_found "$work/prefix/bin/purlin"

"${sudo_cmd[@]}" apt-get remove --purge -y -q purlin
[ ! -e /usr/bin/purlin ] || { echo "the package was not removed" >&2; exit 1; }
echo "the package $deb installs, runs, renders its manual and removes cleanly"
