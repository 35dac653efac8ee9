#!/usr/bin/env bash
# Times a long scripted session of build/purlin into a pipe: TABLES on-screen tables of 111
# rows (the first, then menu choice 1 with the same section again and again), beside the floor,
# a minimal program writing the same bytes with one write per record. With valgrind present it
# also counts the heap allocations of a 1-table and a 100-table session.
#
#   scripts/benchmark-session.sh [TABLES] [RUNS]     (defaults 1000 and 5)
set -euo pipefail
cd "$(dirname "$0")/.."
tables=${1:-1000}
runs=${2:-5}
build=build
[ -x "$build/purlin" ] && [ -x "$build/tests/purlin_record_floor" ] ||
  { echo "build first: cmake --preset default && cmake --build --preset default" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

session() {  # the answers of a session with $1 tables
  printf '1\n2\nH-300x150\n25\n5000\n400\n\n'
  for ((i = 1; i < $1; i++)); do printf '1\n5000\n400\n\n'; done
  printf '4\n'
}

session "$tables" > "$work/input"
"$build/purlin" < "$work/input" > "$work/output"
echo "session: $tables tables, $(wc -c < "$work/output") bytes of output"

best() {  # the best wall time in seconds of $runs runs of the command given
  local best_time=
  for ((r = 0; r < runs; r++)); do
    local start end
    start=$(date +%s.%N)
    "$@" | cat > /dev/null
    end=$(date +%s.%N)
    best_time=$(echo "$start $end ${best_time:-}" |
      awk '{ t = $2 - $1; if ($3 == "" || t < $3) print t; else print $3 }')
  done
  echo "$best_time"
}

run_purlin() { "$build/purlin" < "$work/input"; }
run_floor() { "$build/tests/purlin_record_floor" "$work/output"; }
program_time=$(best run_purlin)
floor_time=$(best run_floor)
awk -v p="$program_time" -v f="$floor_time" \
  'BEGIN { printf "purlin %.3f s, floor %.3f s, ratio %.2f\n", p, f, p / f }'

if command -v valgrind > /dev/null; then
  for count in 1 100; do
    session "$count" > "$work/input-$count"
    usage=$(valgrind --tool=memcheck "$build/purlin" < "$work/input-$count" 2>&1 > /dev/null |
      grep 'total heap usage' | sed 's/.*total heap usage: //')
    echo "heap, $count table(s): $usage"
  done
fi
