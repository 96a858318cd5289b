// The features of the three shader programs, decided from a pass's uniform values: the lines of
// #define with which a variant of the pass's shader is built (ofShader::selectVariant). A feature
// is off only while its parameters are at their neutral values, so its code can be left out
// without changing a pixel; the shader files test the same conditions at run time when they are
// compiled without these lines. Software GL runs every branch of a shader, so leaving code out
// is what makes an unused feature cost nothing.
#pragma once
#include <string>

#include "output/ShaderValues.h"

// "#define SELECTED_FEATURES\n" and "#define NAME true\n" or "... false\n" for every feature.
std::string pass1Features(const ShaderValueTable& values);
std::string pass2Features(const ShaderValueTable& values);
std::string pass3Features(const ShaderValueTable& values);
