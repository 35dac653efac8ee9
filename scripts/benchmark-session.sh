#!/usr/bin/env bash
# Measures a long scripted session of build/purlin into a pipe: TABLES on-screen tables of 111
# rows (the first, then menu choice 1 with the same section again and again), beside the floor,
# a minimal program writing the same bytes with one write per record. In one run it reports
# both programs' user-space instructions (valgrind's callgrind), their system calls (strace),
# their wall times into a pipe and into /dev/null (RUNS runs of each in turn, the median of the
# paired ratios), and the heap
# allocations of a 1-table and a 100-table session (valgrind). A tool that is missing leaves
# its lines out.
#
#   scripts/benchmark-session.sh [TABLES] [RUNS]     (defaults 1000 and 5)
#   scripts/benchmark-session.sh --check [TABLES]    (default 100)
#
# --check measures the instructions only, and fails (status 1) when the session's exceed the
# floor's: the test suite runs it. PURLIN and PURLIN_FLOOR name the programs (default: the
# build in build/).
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
tables=${1:-$($check && echo 100 || echo 1000)}
runs=${2:-5}
purlin=${PURLIN:-build/purlin}
floor=${PURLIN_FLOOR:-build/tests/purlin_record_floor}
[ -x "$purlin" ] && [ -x "$floor" ] ||
  { echo "build first: cmake --preset test && cmake --build --preset test" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

session() {  # the answers of a session with $1 tables
  printf '1\n2\nH-300x150\n25\n5000\n400\n\n'
  for ((i = 1; i < $1; i++)); do printf '1\n5000\n400\n\n'; done
  printf '4\n'
}

session "$tables" > "$work/input"
"$purlin" < "$work/input" > "$work/output"
echo "session: $tables tables, $(wc -c < "$work/output") bytes of output, $(date '+%Y-%m-%d')"

run_purlin() { "$purlin" < "$work/input" | cat > /dev/null; }
run_floor() { "$floor" "$work/output" | cat > /dev/null; }

instructions() {  # the user-space instructions of the command given (its output into a pipe)
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 > >(cat > /dev/null) |
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}

if command -v valgrind > /dev/null; then
  program_instructions=$(instructions "$purlin" < "$work/input")
  floor_instructions=$(instructions "$floor" "$work/output")
  awk -v p="$program_instructions" -v f="$floor_instructions" 'BEGIN {
    printf "instructions: purlin %.1f M, floor %.1f M, ratio %.2f\n", p / 1e6, f / 1e6, p / f }'
  if $check; then
    [ "$program_instructions" -le "$floor_instructions" ] ||
      { echo "the session takes more instructions than the floor" >&2; exit 1; }
    exit 0
  fi
elif $check; then
  echo "valgrind is missing" >&2
  exit 2
fi

if command -v strace > /dev/null; then
  system_calls() {  # the system calls of the command given, its children's included
    strace -c -f -o "$work/strace" "$@" > /dev/null
    awk '$NF == "total" { print ($4 ~ /^[0-9]+$/) ? $4 : $3 }' "$work/strace"
  }
  program_calls=$(system_calls "$purlin" < "$work/input")
  floor_calls=$(system_calls "$floor" "$work/output")
  awk -v p="$program_calls" -v f="$floor_calls" 'BEGIN {
    printf "system calls: purlin %d, floor %d, ratio %.3f\n", p, f, p / f }'
fi

seconds() {  # the wall time in seconds of one run of the command given
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ print $2 - $1 }'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
wall_times() {  # $1 what the output goes into; $2 and $3 the runs of the program and the floor
  local ratios=() program_times=() floor_times=() p f
  for ((r = 0; r < runs; r++)); do
    p=$(seconds "$2")
    f=$(seconds "$3")
    program_times+=("$p") floor_times+=("$f")
    ratios+=("$(awk -v p="$p" -v f="$f" 'BEGIN { print p / f }')")
  done
  awk -v p="$(median "${program_times[@]}")" -v f="$(median "${floor_times[@]}")" \
    -v r="$(median "${ratios[@]}")" -v n="$runs" -v into="$1" 'BEGIN {
    printf "wall time into %s (median of %d): purlin %.3f s, floor %.3f s, paired ratio %.2f\n", into, n, p, f, r }'
}
run_purlin_file() { "$purlin" < "$work/input" > /dev/null; }
run_floor_file() { "$floor" "$work/output" > /dev/null; }
wall_times "a pipe" run_purlin run_floor
wall_times /dev/null run_purlin_file run_floor_file

if command -v valgrind > /dev/null; then
  for count in 1 100; do
    session "$count" > "$work/input-$count"
    usage=$(valgrind --tool=memcheck "$purlin" < "$work/input-$count" 2>&1 > /dev/null |
      grep 'total heap usage' | sed 's/.*total heap usage: //')
    echo "heap, $count table(s): $usage"
  done
fi
