# Each end-to-end test's timeout in seconds, by a regular expression on its name (the first row that
# matches holds). Each bound is at least ten times the test's time on a machine at load 50, and never
# under 5 minutes, so that it holds at load 60 and above while a hang still ends in minutes.
set(VSYNTH_TIMEOUTS
  # Started, checked and ended in a few seconds on a quiet machine.
  "^DataFolder\\." 300
  "^ControlWindow\\." 300
  "^FirstStart\\." 300
  "^ProgramStart\\." 300
  "^ProcessingSize\\." 300
  "^WindowGeometry\\." 300
  "^EndSignals\\.EachEnds" 300
  # Tens of seconds on a quiet machine: a display ended, a save held up, a MIDI port, a movie.
  "^DisplayLoss\\.EndingTheXServerWhileTheWindowsAreMade" 400
  "^EndSignals\\.ASigtermDuringASave" 400
  "^DisplayLoss\\.EndingTheXServerEnds" 600
  "^MacroAssignment\\." 600
  "^SettingsMediaE2e\\." 600
  # Two programs side by side, each window given 300 s for its frames.
  "^LongPresetName\\." 900
  # Dozens of clicks and typed text, each waited for on the program's window.
  "^FirstSave\\." 900
  "^PresetPanelE2e\\." 900
  "^PresetMergeE2e\\." 900
  "^FileSizeLimit\\." 900
  # Two dozen real clicks, each waited for on the program's window; drawn by Mesa's slowest
  # renderer, at about 3 frames a second, they took 163 s on a quiet machine and 954 s at load
  # 100-150.
  "^TabJumpE2e\\..*ThreeFrames" 1800
  "^TabJumpE2e\\." 900
  # A dozen drags or four double clicks, each waited for on the program's window; at about 3
  # frames a second with Mesa's slowest renderer.
  "^PointerE2e\\..*ThreeFrames" 1800
  "^PointerE2e\\." 900
  # 150 frames drawn at 1920 x 1080 in a limited address space, given 600 s.
  "^Limits/LowMemory\\." 900
  # Twenty starts on one camera, or ten rounds of camera changes by clicks: 25-55 s each at load
  # 44-68.
  "^Camera(E2e|ClicksE2e)\\." 900
)
