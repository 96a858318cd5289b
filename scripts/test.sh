#!/usr/bin/env bash
# Sets everything up and runs every test: installs the packages, builds, runs the whole suite in
# parallel over the machine's cores (each test that opens windows on a virtual display of its own),
# then the unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer, the
# file-loader fuzzer for a bounded time, and the MIDI intake under ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

"$root/scripts/install-deps.sh"

# The tests drive these for real (displays, clicks and screenshots, a MIDI server, fixture movies,
# a user-space camera, the GLSL reference compiler); a missing one fails the run here by name.
for tool in Xvfb xdotool /usr/bin/import /usr/bin/convert /usr/bin/compare jackd ffmpeg \
  pipewire wireplumber gst-launch-1.0 dbus-daemon glslangValidator; do
  command -v "$tool" >/dev/null || { echo "missing: $tool, which the tests need (scripts/install-deps.sh installs it)"; exit 1; }
done

echo "== formatting"
"$root/scripts/check-format.sh"

echo "== build and run all tests"
"$root/scripts/build.sh" "$root/build" -DVSYNTH_TESTS=ON -DVSYNTH_BENCH=ON -DVSYNTH_SANITIZE=OFF -DVSYNTH_TSAN=OFF
# Every test has a timeout of its own (tests/CMakeLists.txt).
(cd "$root/build" && ctest -j "$jobs" --output-on-failure)

# The sanitizer builds take -O1 with line tables only: they build in about two thirds of the time,
# and their reports still name every function, file and line.
sanitizerFlags="-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
TARGETS=unit_tests "$root/scripts/build.sh" "$root/build-asan" -DVSYNTH_SANITIZE=ON -DVSYNTH_BENCH=OFF "$sanitizerFlags"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest -j "$jobs" --output-on-failure -L unit)

echo "== the preset and start-up settings file loaders under libFuzzer, for a bounded time"
TARGETS=store_loaders_fuzz "$root/scripts/build.sh" "$root/build-fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVSYNTH_FUZZ=ON -DVSYNTH_TESTS=OFF -DVSYNTH_BENCH=OFF
# The corpus and any input that makes it fail go to a temporary folder; a failing input is kept.
fuzzwork="$(mktemp -d)"
mkdir "$fuzzwork/corpus" "$fuzzwork/artifacts"
if ! "$root/build-fuzz/tests/fuzz/store_loaders_fuzz" -max_total_time="${VSYNTH_FUZZ_SECONDS:-60}" -rss_limit_mb=2048 \
  -artifact_prefix="$fuzzwork/artifacts/" "$fuzzwork/corpus" "$root/tests/fixtures/store"; then
  echo "the fuzzer found a failing input: kept in $fuzzwork/artifacts/"
  exit 1
fi
rm -rf "$fuzzwork"

echo "== the MIDI intake under ThreadSanitizer"
TARGETS=midi_tests "$root/scripts/build.sh" "$root/build-tsan" -DVSYNTH_TSAN=ON -DVSYNTH_BENCH=OFF "$sanitizerFlags"
# The settings tab's MIDI tests (the MIDI row, a port that goes and comes back) draw real control
# frames on Mesa's software renderer, whose uninstrumented threads ThreadSanitizer misreads; they run
# in the main suite, not here.
(cd "$root/build-tsan" && TSAN_OPTIONS="suppressions=$root/tests/midi/tsan.supp halt_on_error=1" \
  ctest -j "$jobs" --output-on-failure -L midi -E '^(SettingsMidiRow|SettingsMidiPortGone)\.')
