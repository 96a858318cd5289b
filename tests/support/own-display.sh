#!/usr/bin/env bash
# Runs one command on an X display of its own: a fresh Xvfb (1920 x 1080, 24 bits) that picks a free
# display number itself (-displayfd, so tests started at the same moment never race for one), gone
# again when the command ends. ctest starts every test that opens windows through it, so that tests
# running in parallel share no pointer, focus, screen or window places.
#   tests/support/own-display.sh COMMAND [ARGS...]
# The command's exit status is this script's; a display that does not come up within 60 s fails
# with a line saying so.
set -u
# Xvfb writes the display number and a newline to fd 3 once it takes connections. The file is
# read through a descriptor of its own and unlinked at once, so that nothing stays behind in /tmp
# even when ctest kills this script at its timeout.
numberFile="$(mktemp "${TMPDIR:-/tmp}/vsynth-display-XXXXXX")"
exec 3>"$numberFile" 4<"$numberFile"
rm -f "$numberFile"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
exec 3>&-
cleanup() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

number=""
for _ in $(seq 1 600); do
  part=""
  if IFS= read -r -u 4 part; then
    number+="$part"
    break
  fi
  number+="$part"
  if ! kill -0 "$server" 2>/dev/null; then
    echo "own-display: Xvfb ended before it took connections (is the Debian package xvfb installed?)"
    exit 1
  fi
  sleep 0.1
done
exec 4<&-
if [ -z "$number" ]; then
  echo "own-display: Xvfb gave no display number within 60 s"
  exit 1
fi
export DISPLAY=":$number"
"$@"
