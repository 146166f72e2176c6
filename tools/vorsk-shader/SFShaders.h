// The UI renderer's shaders: one file for every name its program table
// holds, under "Shaders/SFShaders/". Each file is the #define lines its name
// spells (VCOL, TEXTURE, TEXTURE2, EALPHA, CXFORM, MUL, A8, WS), the
// annotations of the constants it reads and one #include of the shared
// source of its stage ("SFVertex.hlsl" or "SFPixel.hlsl" in the same
// folder).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/vorsk-shader/FeatureShaders.h"

namespace vorskshader {

constexpr const char* kSFSources[] = {"Shaders/SFShaders/SFVertex.hlsl",
                                      "Shaders/SFShaders/SFPixel.hlsl"};

// Every file of the table, in name order; false, with the name in error,
// when a name holds a word this writer does not know.
bool makeSFShaders(std::vector<FeatureShaderFile>& files, std::string& error);

// The vertex and pixel path of every filled cell of both tables, each pair
// once, in order.
std::vector<std::pair<std::string, std::string>> sfPrograms();

}  // namespace vorskshader
