// vorsk-mesh: writes meshes from the shape tables.
//
//   vorsk-mesh make-fixtures <tests dir> <biped.hkx>
//       writes <tests dir>/fixtures/gfx/meshes and the seeds of fuzz_qvlmesh
//       under <tests dir>/fuzz/seeds; the skinned meshes carry the skeleton
//       of the kit file
//
// A file that cannot be read or written gives a line on stderr and
// exit status 1.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/vorsk-mesh/Fixtures.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: vorsk-mesh make-fixtures <tests dir> <biped.hkx>\n");
  return 2;
}

bool readFile(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool writeAll(const std::filesystem::path& dir, const std::vector<vorskmesh::File>& files) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  for (const vorskmesh::File& file : files) {
    std::ofstream out(dir / file.name, std::ios::binary | std::ios::trunc);
    out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "vorsk-mesh: %s: cannot be written\n", (dir / file.name).c_str());
      return false;
    }
  }
  return true;
}

int makeFixtures(const std::filesystem::path& tests, const std::filesystem::path& bipedPath) {
  std::string skin;
  if (!readFile(bipedPath, skin) || skin.empty()) {
    std::fprintf(stderr, "vorsk-mesh: %s: cannot be read\n", bipedPath.c_str());
    return 1;
  }
  if (!writeAll(tests / "fixtures" / "gfx" / "meshes", vorskmesh::meshFixtures(skin))) return 1;
  return writeAll(tests / "fuzz" / "seeds" / "fuzz_qvlmesh", vorskmesh::meshSeeds(skin)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "make-fixtures") return makeFixtures(args[1], args[2]);
  return usage();
}
