// The mesh of the viewer's "materials" scene and its material file: a floor
// with a sheet of spheres on it, one sub-mesh each, whose materials use the
// feature shaders' features one combination per sphere.
#pragma once

#include <vector>

#include "tools/vorsk-mesh/Fixtures.h"

namespace vorskmesh {

// "sheet.qvlmesh" and "sheet.qvlmtl": 8 x 7 spheres of radius 38, 100
// units apart, centred on the origin above a 900 x 800 floor on y = 0.
// The six back rows hold every mix of diffuse map, normal map and
// reflection (across) with no, plain and mapped specular, each without and
// with a light map (down); the front row adds full-bright, emissive, fading
// and shadowed spheres. Each sphere's material is named after its features
// as the pixel shader the feature selection gives it ("Default" for none);
// the floor's, "Floor", receives shadows. The textures are those vorsk-tex
// writes into "Textures/Materials/".
std::vector<File> materialSheet();

}  // namespace vorskmesh
