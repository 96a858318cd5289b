// Drawing with the framework's screen view: origin top left, y growing downwards, one unit one
// pixel at z = 0 under a 60-degree perspective, on the current render target (the window, or the
// framebuffer between ofFbo::begin and end).
//
// State: a matrix stack (push, pop, translate, rotate in degrees, scale) per render target, the
// drawing colour (multiplies what is drawn; components outside 0..255 are passed on unclamped and
// saturate in the target), fill or outline, and alpha blending (on by default). Lines, circles
// and rectangles draw with a built-in flat-colour program; textured draws (ofTexture::draw,
// ofFbo::draw) go through the shader between ofShader::begin and end, or a built-in one.
//
// Orientation: every texture holds the top row of its picture in row 0, framebuffers included, so
// a framebuffer drawn at its own size into another is a bit-exact copy.
//
// Main thread only, with the target's GL context current.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/ofColor.h"

// ---- matrix stack ------------------------------------------------------------------------------
void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0.0f);
// Rotation by degrees about the axis (ax, ay, az).
void ofRotateDeg(float degrees, float ax, float ay, float az);
void ofRotateXDeg(float degrees);
void ofRotateYDeg(float degrees);
void ofRotateZDeg(float degrees);
void ofScale(float x, float y, float z = 1.0f);

// ---- style -------------------------------------------------------------------------------------
// Components on the 0..255 scale; not clamped.
void ofSetColor(int red, int green, int blue, int alpha = 255);
void ofSetColor(int grey);
void ofSetColor(const ofColor& color);
void ofSetColor(const ofColor& color, int alpha);
void ofFill();
void ofNoFill();
bool ofGetFill();
void ofSetCircleResolution(int segments);
void ofEnableAlphaBlending();
void ofDisableAlphaBlending();

// ---- shapes ------------------------------------------------------------------------------------
void ofDrawLine(float x1, float y1, float x2, float y2);
void ofDrawLine(float x1, float y1, float z1, float x2, float y2, float z2);
void ofDrawCircle(float x, float y, float radius);
void ofDrawCircle(float x, float y, float z, float radius);
void ofDrawRectangle(float x, float y, float width, float height);

// ---- render target -----------------------------------------------------------------------------
// Clears the current target (0..255 components).
void ofClear(int red, int green, int blue, int alpha = 255);
void ofClear(int grey, int alpha = 255);
// Sets the window's drawing area in pixels; the screen view follows it.
void ofViewport(int x, int y, int width, int height);
// Size of the current target's screen view in pixels.
int ofGetViewWidth();
int ofGetViewHeight();
// Largest framebuffer side the GL implementation can allocate and draw into (0 without a context).
int ofGetMaxFramebufferSize();

// ---- read-back (tests, screenshots) ------------------------------------------------------------
// The current window's drawing (its back buffer, multisampling resolved) as RGBA, top row first.
void ofReadScreenPixels(std::vector<uint8_t>& rgba, int& width, int& height);
// The texture name bound as a rectangle texture on a texture unit of the current context.
unsigned int ofGetTextureBoundToUnit(int unit);
