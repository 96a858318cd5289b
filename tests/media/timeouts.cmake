# Each media test's timeout in seconds, by a regular expression on its name (the first row that
# matches holds); a test no row matches keeps the folder's 240 s.
set(VSYNTH_TIMEOUTS
  # Two thousand opens and closes of a camera: 20-38 s on a quiet machine, 140 s at load 100-150.
  "^CameraCloses\\." 900
)
