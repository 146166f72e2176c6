// The mesh and node hierarchy test fixtures and the seeds of their fuzz
// targets, made from the shape and node tables.
#pragma once

#include <string>
#include <vector>

namespace vorskmesh {

struct File {
  std::string name;
  std::string bytes;
};

// The meshes of tests/fixtures/gfx/meshes with their material files, added
// to files; the soldier carries the skeleton given. False with the reason in
// error when the soldier cannot be bound to it.
bool meshFixtures(const std::string& skin, std::vector<File>& files, std::string& error);
// The fuzz seeds, added to files: static meshes and a coarse soldier whose
// sub-meshes name "body". False as meshFixtures.
bool meshSeeds(const std::string& skin, std::vector<File>& files, std::string& error);
// The seeds of the material fuzz target, whose file system holds the
// texture "Textures/rock.dds".
std::vector<File> materialSeeds();

// The crate model of tests/fixtures/gfx/hier: "crate.qvlhier", a root node
// with the crate's body and two children with its lid and handle, their
// meshes and material files, and "crate_open.qvlanim", ten frames that
// swing the lid open and slide the handle.
std::vector<File> hierFixtures();
// The seeds of the hierarchy fuzz target: the crate and a chain of nodes.
std::vector<File> hierSeeds();
// The seeds of the node animation fuzz target: the crate's animation.
std::vector<File> nodeAnimationSeeds();

}  // namespace vorskmesh
