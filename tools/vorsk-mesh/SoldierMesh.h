// The skinned soldier: a body of closed capsules laid along the bones of the
// skeleton it is bound to, in that skeleton's reference pose, holding a
// rifle on the rifle bone (or empty-handed, for a game body whose weapon is
// a mesh of its own). Each vertex follows up to four of the bones
// nearest to it on its own limb, so that the joints bend smoothly.
#pragma once

#include <string>

#include "tools/vorsk-mesh/MeshWriter.h"

namespace vorskmesh {

struct SoldierDetail {
  // Vertices around each capsule.
  int segments = 12;
  // Rings of each end cap, the pole not counted.
  int capRings = 3;
  // The largest distance between two rings of a capsule's straight part.
  float ringSpacing = 2.0f;
  // Whether the rifle is part of the body.
  bool rifle = true;
  // Whether the torso and shoulders are a sub-mesh of their own, of the
  // team material, after the rest of the body.
  bool teamPart = false;
  // The body's build: the radii of every limb and of the torso are scaled
  // by girth, the head's by head.
  float girth = 1.0f;
  float head = 1.0f;
  const char* bodyMaterial = "body";
  const char* teamMaterial = "team";
};

// The soldier bound to the skeleton of skin (the animation kit's container
// form, embedded as the mesh's skin data), with one sub-mesh of the body
// material (and one of the team material when the detail asks for it) and
// four influences per vertex. False with the reason in error
// when skin holds no skeleton or the skeleton lacks a bone of the body.
bool makeSoldier(const std::string& skin, const SoldierDetail& detail, MeshTable& out,
                 std::string& error);

}  // namespace vorskmesh
