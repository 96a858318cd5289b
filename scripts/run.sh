#!/usr/bin/env bash
# Sets everything up and runs the program: installs the packages, builds, starts the program
# (inside a virtual display when there is no display).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DVSYNTH_TESTS=OFF -DVSYNTH_BENCH=OFF
cd "$root/build"
if [ -n "${DISPLAY:-}" ]; then
  exec ./videosynth
else
  exec xvfb-run -a -s "-screen 0 1920x1080x24" ./videosynth
fi
