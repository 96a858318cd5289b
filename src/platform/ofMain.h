// The platform layer in one include: windows and main loop, logging, files, JSON, random numbers,
// and the GL objects and drawing (textures, framebuffers, shaders, colours, shapes, matrices).
#pragma once
#include "platform/ofAppRunner.h"
#include "platform/ofBaseApp.h"
#include "platform/ofColor.h"
#include "platform/ofFbo.h"
#include "platform/ofFileUtils.h"
#include "platform/ofGraphics.h"
#include "platform/ofJson.h"
#include "platform/ofLog.h"
#include "platform/ofMath.h"
#include "platform/ofShader.h"
#include "platform/ofTexture.h"
