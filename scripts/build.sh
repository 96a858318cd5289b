#!/usr/bin/env bash
# Configures and builds into a build folder:
#   scripts/build.sh FOLDER [cmake options...]
# Builds every target, or only those named in the environment variable TARGETS.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/build}"
shift || true
jobs="$(nproc 2>/dev/null || echo 2)"
mkdir -p "$folder"
cmake -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > "$folder/configure.log" 2>&1 \
  || { cat "$folder/configure.log"; exit 1; }
if [ -n "${TARGETS:-}" ]; then
  # shellcheck disable=SC2086
  cmake --build "$folder" -j "$jobs" --target $TARGETS
else
  cmake --build "$folder" -j "$jobs"
fi
