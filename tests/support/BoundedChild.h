// Test helper: runs work that may never end, or may take gigabytes, in a child process, so that a
// fault shows as a failed check instead of a hung or exhausted test program; and the process's peak
// memory, reset before the work, to tell how much the work took.
#pragma once
#include <functional>
#include <optional>
#include <string>

// Runs `work` in a child process and returns the text it returned, or nothing when the child did
// not finish within `boundSeconds` (it is then killed) or died. The child is this test program
// started afresh (a forked copy of a process with threads may only make plain system calls) and
// running only the current test: the test's steps before this call run again there, and there
// this call runs `work`, hands its text back and ends the child. Earlier bounded calls of the same
// test run their work in the child directly. The work must not touch the GL context.
std::optional<std::string> runInBoundedChild(const std::function<std::string()>& work, int boundSeconds = 60);

// Resets the process's peak resident memory to what it holds now (false when the system does not
// let it); peakMemoryGrowthKb then tells by how many kilobytes the peak rose since.
bool resetPeakMemory();
long peakMemoryGrowthKb();
