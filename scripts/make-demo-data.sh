#!/usr/bin/env bash
# Makes the demo media of the data folder from ffmpeg's own generators, so a new user without a
# camera can pick "media player 1" and see (and hear) something move:
#   data/movies/demo-pattern.mp4  6 s of a moving test pattern with a slow two-tone chord (H.264 + AAC)
#   data/images/gradient.png      a colour gradient still
#   data/images/fractal.jpg       a fractal still
# and, written by the program's own store (tools/demo_settings, built here), the default start-up
# settings file data/initFiles/demo.json and the preset loaded at start, data/presets/demo/slot_0_tunnel.json.
# The files are committed; run this again only to remake them: every run makes the same bytes, so
# `git status` stays clean. Needs ffmpeg (Debian's package).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
movies="$root/data/movies"
images="$root/data/images"
mkdir -p "$movies" "$images"
ff=(ffmpeg -hide_banner -loglevel error -y)

"${ff[@]}" \
  -f lavfi -i "testsrc2=size=320x180:rate=30:duration=6" \
  -f lavfi -i "aevalsrc=0.2*sin(2*PI*220*t)+0.15*sin(2*PI*330*t)*(0.5+0.5*sin(2*PI*0.5*t)):sample_rate=44100:duration=6" \
  -c:v libx264 -preset slow -crf 30 -pix_fmt yuv420p -profile:v main \
  -c:a aac -b:a 48k -ac 1 \
  -movflags +faststart -map_metadata -1 -fflags +bitexact \
  "$movies/demo-pattern.mp4"

# Every choice of the gradient generator is given: a colour left out is ffmpeg's "random" colour,
# drawn anew on every run (the seed does not reach it), and an end point on or past the picture's
# edge (x1 = width) is replaced by one drawn from the seed. Bit-exact output keeps the encoder's
# version out of the PNG.
"${ff[@]}" -f lavfi \
  -i "gradients=size=640x360:n=8:c0=0x1b2a6b:c1=0x2e86ab:c2=0x3bb273:c3=0xe1bc29:c4=0xe15554:c5=0x7768ae:c6=0x4d9de0:c7=0xf18f01:seed=3:x0=0:y0=0:x1=639:y1=359:duration=1" \
  -frames:v 1 -pix_fmt rgb24 -map_metadata -1 -fflags +bitexact -flags +bitexact "$images/gradient.png"

"${ff[@]}" -f lavfi -i "mandelbrot=size=640x360:rate=1" -frames:v 1 -q:v 4 \
  -map_metadata -1 "$images/fractal.jpg"

TARGETS=demo_settings "$root/scripts/build.sh" "$root/build" > /dev/null
rm -f "$root/data/initFiles/demo.json" "$root/data/presets/demo/"*.json
"$root/build/demo_settings" "$root/data" > /dev/null 2>&1

ls -l "$movies" "$images" "$root/data/initFiles" "$root/data/presets/demo"
