// Shared GStreamer plumbing of the movie player and the camera grabber (platform layer only).
//
// No GLib main loop runs: the callers poll their pipeline's bus and their sinks from the main
// thread, once per frame, and wait for state changes with bounded timeouts.
#pragma once
#include <gst/gst.h>

#include <string>

class ofPixelFrame;

// Starts GStreamer once for the whole program; safe to call from anywhere, any number of times.
void ofGstInit();

// Copies an RGBA video sample into the frame (top row first, the sample's row stride honoured).
// Returns false, leaving the frame as it was, when the sample carries no readable RGBA picture.
bool ofGstCopyVideoSample(GstSample* sample, ofPixelFrame& frame);

// Takes the newest sample waiting in an appsink (dropping older ones) without blocking; nullptr when none.
GstSample* ofGstPullNewestSample(GstElement* appsink);

// The text of an error or warning message, with the name of the element that posted it.
std::string ofGstMessageText(GstMessage* message);

// Moves the pipeline to `target` and waits up to timeoutMs for it to get there. Returns true when
// it did (or, for live sources, when no preroll is needed); false on an error posted on the bus,
// whose message is handed back in *error (the caller unrefs it) and whose text lands in errorText.
// *timedOut (when given) says whether it failed by waiting out timeoutMs.
bool ofGstSetStateAndWait(GstElement* pipeline, GstState target, int timeoutMs, std::string& errorText,
                          GstMessage** error = nullptr, bool* timedOut = nullptr);

// The wait of ofGstSetStateAndWait on its own, for a state change already asked for.
bool ofGstWaitForState(GstElement* pipeline, GstState target, int timeoutMs, std::string& errorText,
                       GstMessage** error = nullptr, bool* timedOut = nullptr);

// Sets every pipeline element of the bin to NULL and drops the reference; nullptr-safe.
void ofGstRelease(GstElement*& pipeline);
