// The platform layer in one include: windows and main loop, logging, files, JSON, random numbers.
#pragma once
#include "platform/ofAppRunner.h"
#include "platform/ofBaseApp.h"
#include "platform/ofFileUtils.h"
#include "platform/ofJson.h"
#include "platform/ofLog.h"
#include "platform/ofMath.h"
