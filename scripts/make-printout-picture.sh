#!/usr/bin/env bash
# Makes docs/printout.png, a picture of a printed page: the program prints a 111-row table to a
# print server of this script's own (a private cupsd with one queue that takes PDF, on A4), and
# the first page of the PDF it sent is turned into a PNG with pdftoppm.
#
#   scripts/make-printout-picture.sh [OUTPUT.png]      (default docs/printout.png)
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/printout.png}
[ -x build/purlin ] || { echo "build first: cmake --preset default && cmake --build --preset default" >&2; exit 2; }

work=$(mktemp -d)
daemon=
cleanup() { [ -n "$daemon" ] && kill "$daemon" 2>/dev/null && wait "$daemon" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
mkdir -p "$work"/{root,spool/tmp,cache,state,log}
cat > "$work/root/cupsd.conf" <<CONF
Listen $work/cups.sock
Browsing No
WebInterface No
PreserveJobFiles Yes
DefaultAuthType None
<Policy default>
<Limit All>
Order allow,deny
Allow all
</Limit>
</Policy>
CONF
cat > "$work/root/cups-files.conf" <<CONF
ServerRoot $work/root
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Printcap $work/state/printcap
FileDevice Yes
CONF
# The tests' driver queue that takes PDF as it is, here on A4.
sed 's/\*DefaultPageSize: Letter/*DefaultPageSize: A4/; s/\*DefaultPageRegion: Letter/*DefaultPageRegion: A4/' \
  tests/support/office.ppd > "$work/office.ppd"

PATH=/usr/sbin:$PATH cupsd -f -c "$work/root/cupsd.conf" -s "$work/root/cups-files.conf" &
daemon=$!
for _ in $(seq 100); do [ -S "$work/cups.sock" ] && break; sleep 0.05; done
export CUPS_SERVER=$work/cups.sock HOME=$work/state
PATH=/usr/sbin:$PATH lpadmin -p office -E -v file:///dev/null -P "$work/office.ppd" 2>/dev/null

printf '1\n1\nH-300x150\n25\n5000\n400\n\n4\n' | LPDEST=office build/purlin > /dev/null
document=$(ls "$work"/spool/d*-001 | head -1)
pdftoppm -png -r 100 -f 1 -l 1 -singlefile "$document" "${output%.png}"
echo "wrote $output from a PDF of $(pdfinfo "$document" | awk '/^Pages:/ { print $2 }') pages"
