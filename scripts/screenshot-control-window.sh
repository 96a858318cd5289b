#!/usr/bin/env bash
# Screenshots of the control window at each block tab, taken under Xvfb.
#
#   scripts/screenshot-control-window.sh [build folder] [output folder]
#
# Runs the built program (default build/videosynth) in a temporary folder with the source tree's
# data folder beside it, waits for the control window's first frame (640 x 480 at the default text
# scale), clicks the tabs BLOCK_1, BLOCK_2 and BLOCK_3 with xdotool and saves
# control-BLOCK_1.png ... control-BLOCK_3.png (default output folder: screenshots/).
# Needs xvfb, xauth, xdotool and imagemagick.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
out="$(mkdir -p "${2:-$here/screenshots}" && cd "${2:-$here/screenshots}" && pwd)"
program="$build/videosynth"
[ -x "$program" ] || { echo "no program at $program (build first)"; exit 1; }

if [ -z "${SCREENSHOT_INNER:-}" ]; then
    SCREENSHOT_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$build" "$out"
fi

work="$(mktemp -d)"
cp "$program" "$work/videosynth"
ln -s "$here/data" "$work/data"
(cd "$work" && exec ./videosynth >"$work/stdout.txt" 2>&1) &
pid=$!
cleanup() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The control window is the second window the program opens.
control=""
for _ in $(seq 1 200); do
    ids=($(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true))
    if [ "${#ids[@]}" -ge 2 ]; then
        control="${ids[1]}"
        eval "$(xdotool getwindowgeometry --shell "$control")"
        [ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] && break
    fi
    sleep 0.5
done
[ -n "$control" ] || { echo "the control window did not appear"; exit 1; }
sleep 1
xdotool windowraise "$control" windowfocus --sync "$control"

# Tab centres at the default text scale (200 %).
declare -A tabX=([BLOCK_1]=60 [BLOCK_2]=172 [BLOCK_3]=283)
for tab in BLOCK_1 BLOCK_2 BLOCK_3; do
    xdotool mousemove --window "$control" "${tabX[$tab]}" 92 click 1
    sleep 1
    xdotool mousemove --window "$control" 630 470
    sleep 0.5
    /usr/bin/import -window "$control" "$out/control-$tab.png"
    echo "$out/control-$tab.png"
done
