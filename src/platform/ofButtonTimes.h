// The X server's time of each mouse button press on GLFW's windows, which GLFW's callbacks do not
// carry: Xlib's conversion of each incoming press is wrapped to note its time, and the callback
// that reports the press takes it.
//
// The time a press is reported (by glfwPollEvents, once per turn of the main loop) can lie a whole
// frame after the press itself, so two presses made quickly can be reported a frame apart; the
// server's times keep the interval the person made.
#pragma once

struct GLFWwindow;

// Starts noting the times on the display of GLFW's windows (GLFW started); a second call on the
// same display does nothing.
void ofWatchButtonPressTimes();
// The server's time, in milliseconds, of the press of this GLFW mouse button on the window that
// GLFW is reporting now (call it from the mouse button callback); false when none was noted, as for
// a press not read from the display.
bool ofTakeButtonPressTime(GLFWwindow* window, int glfwButton, unsigned long& milliseconds);
