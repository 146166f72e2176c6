/*
 * Flattens node trees and key tables into byte strings of four-byte little-endian numbers without
 * padding. A node's subtree follows its own record directly, so a reader has to finish one child
 * before it can find the next.
 */
#include "tools/vorsk-mesh/HierWriter.h"

#include <cstring>

#include "engine/core/string/NameHash.h"

namespace vorskmesh {
namespace {

void putU32(std::string& out, std::uint32_t value) {
  // Low byte first whatever the host's order: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putFloat(std::string& out, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  putU32(out, bits);
}

void putNode(std::string& out, const HierNode& node) {
  // The same hash is taken of a track's node name in writeNodeAnimation, so equal names give equal
  // values in both files.
  putU32(out, qvl::hashString(node.name.c_str()));
  putU32(out, static_cast<std::uint32_t>(node.mesh.size()));
  out += node.mesh;
  for (const auto& row : node.matrix) {
    for (float value : row) putFloat(out, value);
  }
  putU32(out, static_cast<std::uint32_t>(node.children.size()));
  for (const HierNode& child : node.children) putNode(out, child);
}

}  // namespace

std::string writeHierarchy(const HierNode& root) {
  std::string out;
  putNode(out, root);
  return out;
}

std::string writeNodeAnimation(const NodeAnimationTable& animation) {
  std::string out;
  putU32(out, animation.frameCount);
  putU32(out, static_cast<std::uint32_t>(animation.tracks.size()));
  for (const NodeTrack& track : animation.tracks) {
    putU32(out, qvl::hashString(track.node.c_str()));
    putU32(out, static_cast<std::uint32_t>(track.keys.size()));
    for (const NodeKey& key : track.keys) {
      for (float value : key.rotation) putFloat(out, value);
      for (float value : key.translation) putFloat(out, value);
    }
  }
  return out;
}

}  // namespace vorskmesh
