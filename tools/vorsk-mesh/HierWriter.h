// Writes ".qvlhier" node hierarchies and node animation files from tables
// of nodes and of per-frame keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorskmesh {

struct HierNode {
  std::string name;
  // Relative to the hierarchy file's folder; empty for none.
  std::string mesh;
  // Rows 0 to 3 of the node's matrix, three columns each.
  float matrix[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
  std::vector<HierNode> children;
};

struct NodeKey {
  // x, y, z, w.
  float rotation[4] = {0, 0, 0, 1};
  float translation[3] = {0, 0, 0};
};

struct NodeTrack {
  std::string node;
  std::vector<NodeKey> keys;
};

struct NodeAnimationTable {
  std::uint32_t frameCount = 0;
  std::vector<NodeTrack> tracks;
};

// The node record of the root and, in the same layout, its subtree: name
// hash, mesh name length and bytes, matrix, child count, children.
std::string writeHierarchy(const HierNode& root);

// The frame count, the track count, then per track the node name's hash,
// the key count and the keys of 28 bytes.
std::string writeNodeAnimation(const NodeAnimationTable& animation);

}  // namespace vorskmesh
