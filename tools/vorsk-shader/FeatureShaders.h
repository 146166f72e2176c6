// The feature shaders: one vertex and one pixel file for every shader name
// the material feature selection can give. Each file is the #define lines of
// its features and one #include of the shared material source of its stage
// ("MaterialVertex.hlsl" or "MaterialPixel.hlsl" in the same folder).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vorskshader {

// The shared sources the files include, under the data root.
constexpr const char* kMaterialSources[] = {"Shaders/Materials/MaterialVertex.hlsl",
                                            "Shaders/Materials/MaterialPixel.hlsl"};

struct FeatureShaderFile {
  // The path under the data root, "Shaders/Materials/...".
  std::string path;
  std::string text;
};

// Every file feature selection names, in name order; false, with the name
// in error, when a name holds a feature this writer does not know.
bool makeFeatureShaders(std::vector<FeatureShaderFile>& files, std::string& error);

// Every pair of a vertex and a pixel path that one material can get for
// one pass, in name order.
std::vector<std::pair<std::string, std::string>> featurePrograms();

}  // namespace vorskshader
