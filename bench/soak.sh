#!/usr/bin/env bash
# The one-hour soak: starts a JACK dummy server of its own and a virtual display, runs soak_bench
# (LFOs, the demo movie, a MIDI flood, a preset recalled every second) and stops the server again.
#   bench/soak.sh [--minutes M | --seconds S] [--size W H]     (default: 60 minutes at 1280 x 720)
# Build first: cmake --build build --target soak_bench
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="${SOAK_BENCH:-$root/build/bench/soak_bench}"
[ -x "$bench" ] || { echo "soak.sh: build $bench first (cmake --build build --target soak_bench)"; exit 1; }

name="vsynth-soak-$$"
log="$(mktemp)"
jackd -n "$name" -r -t 10000 -d dummy -r 48000 -p 256 > "$log" 2>&1 &
jack_pid=$!
trap 'kill "$jack_pid" 2>/dev/null; wait "$jack_pid" 2>/dev/null; rm -f "$log"' EXIT
sleep 2
export JACK_DEFAULT_SERVER="$name" JACK_NO_START_SERVER=1
xvfb-run -a -s "-screen 0 1920x1080x24" "$bench" "$@" 2>/dev/null
