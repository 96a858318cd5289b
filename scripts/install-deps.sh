#!/usr/bin/env bash
# Installs every Debian package the build, the program, the tests and the benchmarks need.
# Idempotent and non-interactive; run as root (or through sudo) on Debian 12.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config git
  # windows, GL, control window
  libglfw3-dev libglew-dev libgl-dev libgl1-mesa-dri libimgui-dev libstb-dev
  # data files, still images
  nlohmann-json3-dev libfreeimage-dev
  # movies with sound, cameras
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-tools
  # MIDI
  librtmidi-dev libjack-jackd2-dev
  # tests: GoogleTest, a display (and Xlib to close a window as a window manager does), a MIDI
  # server, fixture movies, key presses
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils libx11-dev jackd2 ffmpeg xdotool imagemagick
  # the reference GLSL compiler, which checks the shaders as GLSL 1.50
  glslang-tools
  # a user-space camera for the capture tests
  pipewire wireplumber gstreamer1.0-pipewire dbus-daemon libpipewire-0.3-dev
  # sanitizers and fuzzing
  clang libclang-rt-14-dev
  # the formatting check (the version fixes the layout it accepts)
  clang-format-14
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# What apt is doing, from the status lines it writes (APT::Status-Fd) in place of its own output:
# a line each time the download or the installation has come another tenth of the way, naming the
# package or file it is at. Anything else apt prints passes through.
progress() {
  local kind="" tenth=-1 line stage percent what
  while IFS= read -r line; do
    # "dlstatus:ITEM:PERCENT:TEXT" and "pmstatus:PACKAGE[:ARCH]:PERCENT:TEXT"
    if [[ "$line" =~ ^(dl)status:[^:]*:([0-9.]+):(.*)$ || "$line" =~ ^(pm)status:[^:]+(:[a-z0-9]+)?:([0-9.]+):(.*)$ ]]; then
      if [ "${BASH_REMATCH[1]}" = dl ]; then
        stage=downloading percent="${BASH_REMATCH[2]}" what="${BASH_REMATCH[3]}"
      else
        stage=installing percent="${BASH_REMATCH[3]}" what="${BASH_REMATCH[4]}"
      fi
      percent="${percent%%.*}"
      if [ "$stage" != "$kind" ]; then kind="$stage" tenth=-1; fi
      if [ $((percent / 10)) -gt "$tenth" ]; then
        tenth=$((percent / 10))
        echo "install-deps: $stage, $percent %: $what"
      fi
    else
      printf '%s\n' "$line"
    fi
  done
}

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to enable realtime scheduling; answer it in advance.
echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections
echo "install-deps: reading the package lists (apt-get update)"
$SUDO apt-get update -qq
# The status lines go to standard output (sudo passes on no other descriptor); -qq leaves little else there.
$SUDO apt-get install -y -qq --no-install-recommends -o APT::Status-Fd=1 "${missing[@]}" | progress
echo "install-deps: done"
