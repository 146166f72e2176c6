// The mesh test fixtures and the seeds of the mesh fuzz target, made from
// the shape tables.
#pragma once

#include <string>
#include <vector>

namespace vorskmesh {

struct File {
  std::string name;
  std::string bytes;
};

// The meshes of tests/fixtures/gfx/meshes with their material files; the
// skinned ones carry the skeleton given.
std::vector<File> meshFixtures(const std::string& skin);
// The fuzz seeds: a static and a skinned mesh whose sub-meshes name "body".
std::vector<File> meshSeeds(const std::string& skin);

}  // namespace vorskmesh
