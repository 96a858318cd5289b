#!/usr/bin/env bash
# Checks that every C++ file in the repository follows .clang-format (clang-format 14); lists the
# files that don't and fails. Hand-aligned tables are fenced with "// clang-format off" / "on".
# With --fix it formats them in place instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tool="$(command -v clang-format-14 || command -v clang-format)"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
# The files are checked over the machine's cores, each answering "ok FILE" or "bad FILE"; on a busy
# machine this takes a minute or more, so the count checked so far is said every 10 seconds.
cores="$(nproc 2>/dev/null || echo 2)"
echo "formatting: checking ${#files[@]} files on $cores cores"
bad=()
last=$SECONDS
checked=0
while read -r answer file; do
  checked=$((checked + 1))
  [ "$answer" = ok ] || bad+=("$file")
  if [ $((SECONDS - last)) -ge 10 ]; then
    echo "formatting: $checked of ${#files[@]} files checked"
    last=$SECONDS
  fi
done < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$cores" sh -c 'if "$0" --dry-run --Werror "$1" >/dev/null 2>&1; then echo "ok $1"; else echo "bad $1"; fi' "$tool")
mapfile -t bad < <(printf '%s\n' "${bad[@]}" | sed '/^$/d' | sort)
if [ ${#bad[@]} -ne 0 ]; then
  echo "not formatted (run scripts/check-format.sh --fix):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "formatting: every C++ file follows .clang-format"
