# Each media test's timeout in seconds, by a regular expression on its name (the first row that
# matches holds); a test no row matches keeps the folder's 240 s.
set(VSYNTH_TIMEOUTS
  # Two thousand opens and closes of a camera, each open waiting for the last close's 150 ms pause
  # (300 s at the least): 343 s at load 50.
  "^CameraCloses\\." 1800
)
