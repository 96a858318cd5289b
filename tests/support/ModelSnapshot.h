// Test helper: a readable snapshot of GuiApp's state, for checking that an operation changed
// exactly what it should (or nothing at all).
//
// Each line is "member=value"; floats are written with their bit patterns, so two snapshots are
// equal only when the model is bit-identical. Comparing two snapshots with EXPECT_EQ names the
// members that differ.
#pragma once
#include <string>
#include <vector>

class GuiApp;

// Every parameter group (values, caught flags, MIDI and reset switches), every discrete setting,
// the macros (values, caught flags, labels, selections), the macro-driven delay times, the
// start-up settings members, the request flags and the preset and start-up file state.
std::vector<std::string> modelSnapshot(const GuiApp& app);

// The lines of two snapshots that differ, as "before -> after".
std::vector<std::string> snapshotDifferences(const std::vector<std::string>& before,
                                             const std::vector<std::string>& after);
