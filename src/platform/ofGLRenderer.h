// The GL side of the drawing layer, shared by ofGraphics, ofTexture, ofFbo and ofShader only.
//
// It keeps the stack of render targets (the window, framebuffers begun inside one another) with a
// matrix stack each, the shader in use, and per GL context the vertex buffer and the built-in
// flat-colour and texture programs.
#pragma once
#include <string>

class ofShader;
class ofTexture;

namespace ofGLRenderer {

// Makes a framebuffer the render target with a fresh screen view of width x height; popTarget
// restores the previous target, its viewport and its matrices.
void pushTarget(unsigned int framebuffer, int width, int height);
void popTarget();

// The shader that textured draws and shapes go through while it is begun; nullptr for the built-in ones.
void setCurrentShader(const ofShader* shader);
const ofShader* currentShader();

// The current render target's size, and whether draws blend by alpha (ofEnableAlphaBlending).
void currentTarget(int& width, int& height);
bool blending();

// The fixed state of every draw: alpha blending (source alpha over) when asked, no depth test, no
// culling. Touches nothing but the current context, as uploadVertices: both serve a draw on
// another thread's context too (ofShaderBuilder).
void applyDrawState(bool blending);
// Fills the bound vertex buffer with `count` positions (x, y, z, w) followed, when given, by as
// many texture coordinates (s, t), and points the bound vertex array's inputs at them; the colour
// and normal inputs are constant (white, facing the viewer).
void uploadVertices(const float* positions, const float* texcoords, int count);

// Draws the texture's sub-rectangle (sx, sy, sw, sh) in pixels onto (x, y, w, h).
void drawTexture(const ofTexture& texture, float x, float y, float w, float h, float sx, float sy, float sw, float sh);

// Compiles and links a program with the framework's vertex input locations (position 0, color 1,
// normal 2, texcoord 3). Errors go to standard output naming the sources; returns 0 on failure.
unsigned int buildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                          const std::string& vertexName, const std::string& fragmentName);

// Deletes the vertex array, vertex buffer and built-in programs made for the context of this
// window (a GLFWwindow), which must be current; its next draw would make them anew. Called when the
// window goes, so that a later window (which may come at the same address) never uses them.
void releaseContext(void* window);

}  // namespace ofGLRenderer
