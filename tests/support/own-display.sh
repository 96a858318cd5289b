#!/usr/bin/env bash
# Runs one command on an X display of its own: a fresh Xvfb (1920 x 1080, 24 bits, no key
# autorepeat, so that a key held across slow frames never repeats) that picks a free display number
# itself (-displayfd, so tests started at the same moment never race for one), gone again when the
# command ends. ctest starts every test that opens windows through it, so that tests running in
# parallel share no pointer, focus, screen or window places.
#   tests/support/own-display.sh COMMAND [ARGS...]
# The command's exit status is this script's; a display that does not come up within 60 s fails
# with a line saying so.
#
# The command's temporary directory (TMPDIR) is a folder of its own, removed when the script ends,
# also when it is stopped by TERM, INT or HUP, which it passes on to the command at once. Should
# the script be killed outright, the command and Xvfb get TERM (a parent-death signal) and the next
# run of the script removes the folder. VSYNTH_KEEP_DIR names the temporary directory outside it,
# where a failed test keeps what it shows.
set -u
outer="${TMPDIR:-/tmp}"
alive() {
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
  stat="${stat##*) }"
  [ "${stat%% *}" != Z ]
}
# The folders of runs that were killed outright: their script (named in the folder) is gone.
for stale in "$outer"/vsynth-test-*; do
  [ -d "$stale" ] || continue
  owner="${stale##*/vsynth-test-}"
  owner="${owner%%-*}"
  alive "$owner" || rm -rf "$stale" 2>/dev/null
done
own="$(mktemp -d "$outer/vsynth-test-$$-XXXXXX")"

server=""
command=""
cleanup() {
  trap '' TERM INT HUP
  if [ -n "$command" ] && alive "$command"; then
    kill -TERM "$command" 2>/dev/null
    for _ in $(seq 1 100); do
      alive "$command" || break
      sleep 0.1
    done
    kill -KILL "$command" 2>/dev/null
  fi
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  # The programs a killed test started end on their parent's death, a moment after it.
  rm -rf "$own" 2>/dev/null || { sleep 1; rm -rf "$own"; }
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# Xvfb writes the display number and a newline to fd 3 once it takes connections. The file is
# read through a descriptor of its own and unlinked at once.
numberFile="$own/display"
exec 3>"$numberFile" 4<"$numberFile"
rm -f "$numberFile"
setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset -r >/dev/null 2>&1 &
server=$!
exec 3>&-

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
# The command runs in the background, so that a signal to this script reaches it at once. A
# background command of a script starts with SIGINT and SIGQUIT ignored; env sets every signal back
# to its default action, as a user's shell starts a program, so that a program without a handler of
# its own ends on Ctrl-C under test as it does for a user.
DISPLAY=":$number" TMPDIR="$own" VSYNTH_KEEP_DIR="${VSYNTH_KEEP_DIR:-$outer}" \
  env --default-signal setpriv --pdeathsig TERM "$@" &
command=$!
wait "$command"
status=$?
command=""
exit "$status"
