#!/usr/bin/env bash
# Test of frame_bench's program mode (run by ctest under a display): the real program runs in the
# bench's process, ends by itself through the main loop's normal exit once the seconds after its
# first picture have passed, and prints its rows in order; one of the bench's own parameter sets is
# loaded through the program's preset loader. It checks no time.
#   bench/program_mode_test.sh FRAME_BENCH
set -uo pipefail
bench="$1"
out="$("$bench" --program 1 --size 160x90 --parameters heavy 2>/dev/null)"
status=$?
fail() {
  echo "FAILED: $1"
  echo "--- frame_bench printed:"
  echo "$out"
  exit 1
}
[ "$status" -eq 0 ] || fail "frame_bench --program ended with status $status"
# The rows, in this order. A window row carries its frame count; how many frames a window draws in
# the second depends on the machine's load, so a row of two or more frames carries a rate, a median
# and a slowest frame, and a row of fewer carries "-" in their places.
window='[0-9]+ \| ([0-9.]+ \| [0-9.]+ \| [0-9.]+ \(at [0-9.]+ s\)|- \| - \| -) \| '
expected=(
  '^load average before: '
  '^the real program in this process, ended 1 s after its first picture; processing 160 x 90; preset: heavy preset$'
  "^\\| output \\| $window"
  "^\\| control \\| $window"
  '^first picture: [0-9.]+ s after start$'
  '^resident memory: peak [0-9]+ MiB, at the end [0-9]+ MiB$'
  '^load average after: '
)
# A window row's figures agree with its frame count.
checkWindowRow() {
  local row="$1" frames
  frames="$(sed -E 's/^\| [a-z]+ \| ([0-9]+) \|.*/\1/' <<<"$row")"
  if [ "$frames" -ge 2 ]; then
    grep -q -E '^\| [a-z]+ \| [0-9]+ \| [0-9.]+ \|' <<<"$row" || fail "a row of $frames frames without a rate: $row"
  else
    grep -q -E '^\| [a-z]+ \| [0-9]+ \| - \|' <<<"$row" || fail "a row of $frames frames with a rate: $row"
  fi
}
rest="$out"
for pattern in "${expected[@]}"; do
  line="$(grep -n -m1 -E "$pattern" <<<"$rest")" || fail "no line matching /$pattern/ (in order)"
  if [[ "$pattern" == '^\|'* ]]; then checkWindowRow "${line#*:}"; fi
  rest="$(tail -n +"$((${line%%:*} + 1))" <<<"$rest")"
done
echo "frame_bench --program 1 ended by itself and printed its rows"
