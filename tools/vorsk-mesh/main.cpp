// vorsk-mesh: writes meshes from the shape tables and tells whether the
// engine loads a mesh file.
//
//   vorsk-mesh make-fixtures <tests dir> <biped.hkx>
//       writes <tests dir>/fixtures/gfx/meshes and /hier, and the seeds of
//       fuzz_qvlmesh, fuzz_qvlhier, fuzz_node_animation and fuzz_qvlmtl
//       under <tests dir>/fuzz/seeds; the skinned meshes carry the skeleton
//       of the kit file
//   vorsk-mesh hier <dir>
//       writes the crate model's ".qvlhier" node hierarchy, its meshes and
//       its ".qvlanim" node animation into the folder
//   vorsk-mesh arena <dir>
//       writes the meshes of the viewer's arena scene and their material
//       files into the folder
//   vorsk-mesh units <dir> <biped.hkx>
//       writes the skinned soldier of the viewer's units scene at its three
//       levels of detail, bound to the skeleton of the kit file, and their
//       material files into the folder
//   vorsk-mesh bodies <dir> <biped.hkx>
//       writes the game's unit bodies (each in a folder of its own, at three
//       levels of detail, without a weapon), bound to the skeleton of the
//       kit file, and their material files into the folder
//   vorsk-mesh weapons <dir>
//       writes the game's weapon meshes at three levels of detail and the
//       grenade and rocket projectiles, with their material files, into the
//       folder's "Weapons" folder
//   vorsk-mesh materials <dir>
//       writes the mesh of the viewer's material sheet and its material
//       file into the folder
//   vorsk-mesh wallpanels <dir>
//       writes the wall renderer's 26 wall-panel meshes with their "_LOD1"
//       partners, the zones' beacon box and their material files into the
//       folder
//   vorsk-mesh check <file.qvlmesh>
//       loads the mesh, with the ".qvlmtl" file beside it, on the null
//       device; prints its counts, or the reason it is refused
//
// A file that cannot be read, written or loaded gives a line on stderr and
// exit status 1.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/animation/Havok.h"
#include "engine/animation/HavokAnimSystem.h"
#include "engine/animation/Skeleton.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/SkinMesh.h"
#include "platform/animkit/AnimKit.h"
#include "platform/gfx/NullDevice.h"
#include "tools/vorsk-mesh/ArenaMeshes.h"
#include "tools/vorsk-mesh/Fixtures.h"
#include "tools/vorsk-mesh/MaterialSheet.h"
#include "tools/vorsk-mesh/UnitMeshes.h"
#include "tools/vorsk-mesh/WallPanels.h"
#include "tools/vorsk-mesh/WeaponMeshes.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: vorsk-mesh make-fixtures <tests dir> <biped.hkx>\n"
               "       vorsk-mesh hier <dir>\n"
               "       vorsk-mesh arena <dir>\n"
               "       vorsk-mesh units <dir> <biped.hkx>\n"
               "       vorsk-mesh bodies <dir> <biped.hkx>\n"
               "       vorsk-mesh weapons <dir>\n"
               "       vorsk-mesh materials <dir>\n"
               "       vorsk-mesh wallpanels <dir>\n"
               "       vorsk-mesh check <file.qvlmesh>\n");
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
    std::filesystem::create_directories((dir / file.name).parent_path(), error);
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
  std::vector<vorskmesh::File> meshes, meshSeeds;
  std::string error;
  if (!vorskmesh::meshFixtures(skin, meshes, error) ||
      !vorskmesh::meshSeeds(skin, meshSeeds, error)) {
    std::fprintf(stderr, "vorsk-mesh: %s: %s\n", bipedPath.c_str(), error.c_str());
    return 1;
  }
  const std::filesystem::path seeds = tests / "fuzz" / "seeds";
  const bool written =
      writeAll(tests / "fixtures" / "gfx" / "meshes", meshes) &&
      writeAll(tests / "fixtures" / "gfx" / "hier", vorskmesh::hierFixtures()) &&
      writeAll(seeds / "fuzz_qvlmesh", meshSeeds) &&
      writeAll(seeds / "fuzz_qvlhier", vorskmesh::hierSeeds()) &&
      writeAll(seeds / "fuzz_node_animation", vorskmesh::nodeAnimationSeeds()) &&
      writeAll(seeds / "fuzz_qvlmtl", vorskmesh::materialSeeds());
  return written ? 0 : 1;
}

using SkinnedMeshes = bool (*)(const std::string&, std::vector<vorskmesh::File>&, std::string&);

int skinned(const std::filesystem::path& dir, const std::filesystem::path& bipedPath,
            SkinnedMeshes make) {
  std::string skin;
  if (!readFile(bipedPath, skin) || skin.empty()) {
    std::fprintf(stderr, "vorsk-mesh: %s: cannot be read\n", bipedPath.c_str());
    return 1;
  }
  std::vector<vorskmesh::File> files;
  std::string error;
  if (!make(skin, files, error)) {
    std::fprintf(stderr, "vorsk-mesh: %s: %s\n", bipedPath.c_str(), error.c_str());
    return 1;
  }
  return writeAll(dir, files) ? 0 : 1;
}

int check(const std::filesystem::path& path) {
  // The engine gives its reasons for refusing a file to the debug log.
  setenv("VORSK_LOG", "1", 1);
  const std::filesystem::path absolute = std::filesystem::absolute(path);
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::Create();
  qvl::ResourceSystem_c* resources = qvl::ResourceSystem_c::Create();
  qvl::Win7FileSystem_c folder(absolute.parent_path().c_str());
  qvl::MountManager_c::Create()->Mount("mesh:", &folder, true);
  qvl::D3DGraphicsSystem_c* graphics = qvl::D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false));
  qvl::Havok_c* kit = qvl::Havok_c::Create(new animkit::AnimKit());
  qvl::HavokAnimSystem_c* animation = qvl::HavokAnimSystem_c::Create();
  int status = 1;
  {
    qvl::SkinMesh_c mesh;
    const std::string name = "mesh:" + absolute.filename().string();
    if (mesh.LoadFromFile(name.c_str())) {
      std::printf("vertices %d\nindices %d\nitems %d\nbones %d\n", mesh.GetVertexCount(),
                  mesh.GetIndexCount(), mesh.GetDrawItems().Count(),
                  mesh.GetSkeleton() ? mesh.GetSkeleton()->GetBoneCount() : 0);
      status = 0;
    } else {
      std::fprintf(stderr, "vorsk-mesh: %s: refused\n", path.c_str());
    }
  }
  delete animation;
  if (kit) {
    kit->Shutdown();
    delete kit;
  }
  delete graphics;
  qvl::MountManager_c::GetInstance()->RemoveFileSystem(&folder);
  resources->Shutdown();
  delete resources;
  config->Shutdown();
  delete config;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "make-fixtures") return makeFixtures(args[1], args[2]);
  if (args.size() == 2 && args[0] == "check") return check(args[1]);
  if (args.size() == 2 && args[0] == "arena") return writeAll(args[1], vorskmesh::arenaMeshes()) ? 0 : 1;
  if (args.size() == 3 && args[0] == "units") return skinned(args[1], args[2], vorskmesh::unitMeshes);
  if (args.size() == 3 && args[0] == "bodies") return skinned(args[1], args[2], vorskmesh::bodyMeshes);
  if (args.size() == 2 && args[0] == "weapons") return writeAll(args[1], vorskmesh::weaponMeshes()) ? 0 : 1;
  if (args.size() == 2 && args[0] == "materials") {
    return writeAll(args[1], vorskmesh::materialSheet()) ? 0 : 1;
  }
  if (args.size() == 2 && args[0] == "wallpanels") return writeAll(args[1], vorskmesh::wallPanelMeshes()) ? 0 : 1;
  if (args.size() == 2 && args[0] == "hier") return writeAll(args[1], vorskmesh::hierFixtures()) ? 0 : 1;
  return usage();
}
