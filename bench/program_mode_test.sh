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
# The rows, in this order; a window row carries a frame count and a rate, not "-".
expected=(
  '^load average before: '
  '^the real program in this process, ended 1 s after its first picture; processing 160 x 90; preset: heavy preset$'
  '^\| output \| [0-9]+ \| [0-9.]+ \| [0-9.]+ \| [0-9.]+ \(at [0-9.]+ s\) \| '
  '^\| control \| [0-9]+ \| [0-9.]+ \| [0-9.]+ \| [0-9.]+ \(at [0-9.]+ s\) \| '
  '^first picture: [0-9.]+ s after start$'
  '^resident memory: peak [0-9]+ MiB, at the end [0-9]+ MiB$'
  '^load average after: '
)
rest="$out"
for pattern in "${expected[@]}"; do
  line="$(grep -n -m1 -E "$pattern" <<<"$rest")" || fail "no line matching /$pattern/ (in order)"
  rest="$(tail -n +"$((${line%%:*} + 1))" <<<"$rest")"
done
echo "frame_bench --program 1 ended by itself and printed its rows"
