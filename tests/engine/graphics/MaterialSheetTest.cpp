// The viewer's material sheet as the build packs it: each sphere's material,
// read with its textures, selects the feature shaders its name spells.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/components/ResourceSystem.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace qvl {
namespace {

// The members are built before SetUp runs, so the graphics systems are there before the pack
// folder is mounted.
class MaterialSheetTest : public ::testing::Test {
 protected:
  void SetUp() override { MountManager_c::Create()->Mount("/", &data, true); }
  // The mount manager was given the address of a member, so the folder is unmounted before the
  // fixture is destroyed.
  void TearDown() override { MountManager_c::GetInstance()->RemoveFileSystem(&data); }

  Win7FileSystem_c data{VORSK_BINARY_DIR "/packdata"};
  NullGraphics graphics;
};

TEST_F(MaterialSheetTest, EverySphereSelectsTheShadersOfItsFeatures) {
  Mesh_c* sheet = graphics.resources->LoadMesh("Meshes/Materials/sheet.qvlmesh");
  ASSERT_NE(sheet, nullptr) << "the build makes the pack folder " VORSK_BINARY_DIR "/packdata";
  const auto& items = sheet->GetDrawItems();
  // The floor and 56 spheres, each with its shadow copy.
  ASSERT_EQ(items.Count(), 2 * 57);
  std::set<std::string> pixelShaders;
  // The shadow copies fill the second half of the list, so the first half covers each material
  // once.
  for (std::int32_t i = 0; i < items.Count() / 2; ++i) {
    const Material_c* material = items[i].material;
    ASSERT_NE(material, nullptr);
    const std::string name = material->GetName().Text();
    // Keeps what follows the last slash; without a slash, npos + 1 wraps to 0 and the whole name
    // is used.
    const std::string features = name.substr(name.rfind('/') + 1);
    if (features == "Floor") continue;
    const std::vector<FeatureShaderPaths_s> passes =
        SelectFeatureShaderPaths(material->GetRenderState(), false, Material_c::s_shadowFeature);
    ASSERT_FALSE(passes.empty());
    EXPECT_EQ(passes[0].pixel, "Shaders/Materials/ps_" + features + ".hlsl");
    for (const FeatureShaderPaths_s& pass : passes) {
      // Selecting a path only builds a name. A null program here means the pass has no shader to
      // draw with.
      EXPECT_NE(material->GetShaderProgram(pass.pass), nullptr) << pass.pixel;
    }
    pixelShaders.insert(passes[0].pixel);
  }
  // The set drops duplicates, so 56 entries mean that no two spheres share a pixel shader.
  EXPECT_EQ(pixelShaders.size(), 56u);
  sheet->Release();
}

}  // namespace
}  // namespace qvl
