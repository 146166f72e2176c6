/*
 * Tests the visual effects system: its memory sizes, its two ways of advancing effects, its
 * material and image lookup and its camera basis. Update moves effects by frame time, while
 * SetTime drives game time and ticks linkage list 2; TimedEffect records those game-time steps.
 * The second fixture runs the system over the renderer's resources and mounted files, so that
 * materials and images load as they do from the pack folder. Settings must be written before
 * CreateVisualEffects, and the effects system is deleted before the configuration or file systems
 * it was created over.
 */
#include "engine/graphics/VisualEffects.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RgbaImage.h"
#include "engine/graphics/ShaderProgram.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace qvl {
namespace {

// An effect ticked by game time as well: its second linkage sits in list 2.
class TimedEffect : public VfxInstance_c {
 public:
  // The linkage calls Step through a base-class member pointer, so it must be paired with this
  // very object. The steps vector belongs to the test.
  explicit TimedEffect(std::vector<float>* steps) : m_steps(steps) {
    AddLinkage(new VfxInstanceLinkage_c(2, this, static_cast<VfxInstanceLinkage_c::Member_t>(&TimedEffect::Step)));
  }
  void OnRelease() override {}
  void OnKill() override {}

 private:
  void Step(float dt) { m_steps->push_back(dt); }
  std::vector<float>* m_steps;
};

class VisualEffectsTest : public ::testing::Test {
 protected:
  // Effects go before the configuration. Tests that never make a configuration leave it null and
  // skip that part.
  void TearDown() override {
    delete effects;
    if (config) {
      config->Shutdown();
      delete config;
    }
  }
  void create() { effects = CreateVisualEffects(nullptr); }

  ConfigSystem_c* config = nullptr;
  VisualEffects_c* effects = nullptr;
};

TEST_F(VisualEffectsTest, TheSettingsSizeTheEffectMemory) {
  struct Case {
    int memoryMB, scratchKB;
    std::uint32_t blockBytes, scratchBytes;
  };
  // The block size is held between 1 MB and 0x7FFF80, which is 128 bytes short of 8 MB: 4 MB gives
  // 0x400000, 0 is raised to 0x100000, and both 10 and 5000 are cut to the upper limit. Scratch
  // memory has a lower limit of 1 KB, so -5 gives 0x400.
  for (const Case& c : {Case{10, 256, 0x7FFF80, 0x40000}, Case{4, 16, 0x400000, 0x4000},
                        Case{0, -5, 0x100000, 0x400}, Case{5000, 1, 0x7FFF80, 0x400}}) {
    config = ConfigSystem_c::Create();
    config->GetInt("VfxMemoryMB", "VFX", c.memoryMB, true, true)->SetInt(c.memoryMB);
    config->GetInt("VfxScratchMemoryKB", "VFX", c.scratchKB, true, true)->SetInt(c.scratchKB);
    create();
    EXPECT_EQ(effects->GetBlockBytes(), c.blockBytes) << c.memoryMB;
    EXPECT_EQ(effects->GetScratchBytes(), c.scratchBytes) << c.scratchKB;
    EXPECT_TRUE(effects->GetBlockAllocator()->IsValid());
    // The scratch memory is split into two equal halves, so 256 KB gives 0x20000 bytes each.
    EXPECT_EQ(effects->GetScratchBuffer()->GetHalfSize(), c.scratchBytes / 2);
    // Each case needs a fresh configuration and system. The pointers are cleared afterwards
    // because the framework runs TearDown once more at the end and would otherwise delete them
    // twice.
    TearDown();
    effects = nullptr;
    config = nullptr;
  }
}

TEST_F(VisualEffectsTest, GameTimeTicksListTwoByAtMostOneSecondAndGoingBackKills) {
  create();
  std::vector<float> steps;
  VfxHandle_c grouped, spared;
  effects->StartInstance(grouped, new TimedEffect(&steps), 1);
  effects->StartInstance(spared, new TimedEffect(&steps), 2);

  // Brings the clock to a known time; the steps of this first call are not checked.
  effects->SetTime(3.0f);
  steps.clear();
  effects->SetTime(5.0f);
  // Two seconds have passed, but each of the two effects gets one step cut to 1.0.
  EXPECT_EQ(steps, (std::vector<float>{1.0f, 1.0f}));

  steps.clear();
  // Going back gives no step and ends the instance started with 1, whose handle empties itself;
  // the one started with 2 lives on.
  effects->SetTime(3.0f);
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(grouped.IsEmpty());
  EXPECT_FALSE(spared.IsEmpty());
  // A step forward of 0.00005 s is too short to tick.
  effects->SetTime(3.00005f);
  EXPECT_TRUE(steps.empty());
}

TEST_F(VisualEffectsTest, AShortFrameDeletesTheDeadWithoutTicking) {
  create();
  std::vector<float> steps;
  VfxHandle_c living, dying;
  effects->StartInstance(living, new TimedEffect(&steps), 0);
  effects->StartInstance(dying, new TimedEffect(&steps), 0);
  // Update removes the killed instance even though the frame is too short to age the living one.
  dying.Get()->Kill();
  effects->Update(0.00005f);
  EXPECT_EQ(living.Get()->GetAge(), 0.0f);
  EXPECT_EQ(effects->GetInstances().Count(), 1);
  // The scratch buffer has changed its index too, so a short frame still counts as a frame for it.
  EXPECT_EQ(effects->GetScratchBuffer()->GetIndex(), 1);

  effects->Update(0.5f);
  EXPECT_EQ(living.Get()->GetAge(), 0.5f);
}

TEST_F(VisualEffectsTest, MaterialsAreFoundByTheHashOfTheirName) {
  // Without an effects system the static lookup answers null instead of failing.
  EXPECT_EQ(VisualEffects_c::FindMaterial("Smoke"), nullptr);
  create();
  Material_c* smoke = new Material_c();
  Material_c* other = new Material_c();
  smoke->AddRef();
  smoke->AddRef();
  other->AddRef();
  const std::uint32_t hash = hashFnv1String("Smoke", kFnv1OffsetBasis);
  VfxMaterialNode_c* node = effects->AddMaterialNode(hash, smoke);
  ASSERT_NE(node, nullptr);
  // A hash entered twice keeps the first material: the existing node comes back and the second
  // material's count stays at 1.
  EXPECT_EQ(effects->AddMaterialNode(hash, other), node);
  EXPECT_EQ(VisualEffects_c::FindMaterial("Smoke"), smoke);
  EXPECT_EQ(VisualEffects_c::FindMaterial("Tracer"), nullptr);
  // The test holds two references and the node adds the third, which deleting the system gives
  // back.
  EXPECT_EQ(smoke->GetRefCount(), 3);
  EXPECT_EQ(other->GetRefCount(), 1);

  delete effects;
  effects = nullptr;
  EXPECT_EQ(smoke->GetRefCount(), 2);
  EXPECT_EQ(VisualEffects_c::FindMaterial("Smoke"), nullptr);
  // The test made both materials with new, so it deletes them itself once the system has let go.
  delete smoke;
  delete other;
}

TEST_F(VisualEffectsTest, TheCameraRightIsUpCrossForward) {
  create();
  effects->SetCamera({0, 1, 0}, {0, 0, 1}, {4, 5, 6});
  // (0, 1, 0) x (0, 0, 1) = (1, 0, 0); the opposite order would give -1 and mirror camera-facing
  // effects.
  const Vector3_s right = effects->GetCameraRight();
  EXPECT_EQ(right.x, 1.0f);
  EXPECT_EQ(right.y, 0.0f);
  EXPECT_EQ(right.z, 0.0f);
  Vector3_s up, basisRight, forward;
  // The out parameters come in the order up, right, forward.
  effects->GetCameraBasis(up, basisRight, forward);
  EXPECT_EQ(up.y, 1.0f);
  EXPECT_EQ(forward.z, 1.0f);
  EXPECT_EQ(effects->GetCameraPosition().z, 6.0f);
}

// The effects system over the renderer's resources, with the folder the
// build packs (data/ and the files the tools make for it) mounted at "/" and
// a RAM folder at "ram:" for files of a test's own.
class EffectMaterialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MountManager_c::Create()->Mount("/", &data, true);
    MountManager_c::GetInstance()->Mount("ram:", &ram, true);
  }
  // The effects system goes while both mounts are still there. The graphics member outlives it as
  // well, since members are destroyed after TearDown.
  void TearDown() override {
    delete effects;
    MountManager_c::GetInstance()->RemoveFileSystem(&ram);
    MountManager_c::GetInstance()->RemoveFileSystem(&data);
  }
  // A null source leaves the setting alone, so the default material file is used.
  void create(const char* materialSource) {
    if (materialSource) {
      graphics.config->GetString("VfxMaterialSrc", "VFX", "", true, true)->SetString(materialSource);
    }
    effects = CreateVisualEffects(nullptr);
  }

  Win7FileSystem_c data{VORSK_BINARY_DIR "/packdata"};
  RamFileSystem_c ram;
  NullGraphics graphics;
  VisualEffects_c* effects = nullptr;
};

TEST_F(EffectMaterialsTest, TheShippedMaterialsAreFoundByNameWithTheirShaders) {
  create(nullptr);
  ASSERT_NE(VisualEffects_c::FindMaterial("MuzzleFlash"), nullptr)
      << "the build makes the pack folder " VORSK_BINARY_DIR "/packdata";
  Material_c* flash = VisualEffects_c::FindMaterial("MuzzleFlash");
  ASSERT_NE(flash, nullptr);
  EXPECT_TRUE(flash->GetRenderState().alphaBlend);
  EXPECT_NE(flash->GetShaderProgram(0), nullptr);
  // Names are matched by hash, so a difference in case is a different name.
  EXPECT_EQ(VisualEffects_c::FindMaterial("Muzzleflash"), nullptr);
  // The effects that set shader constants find them in their programs.
  struct Case {
    const char* material;
    const char* constant;
  };
  for (const Case& c : {Case{"SpaceBlast", "g_Time"}, Case{"PlayerView", "g_Time"},
                        Case{"PlayerView", "g_Position"}, Case{"PlayerView", "g_RangeSqr"},
                        Case{"PlayerViewEdge", "g_Position"}, Case{"PlayerViewEdge", "g_RangeSqr"}}) {
    Material_c* material = VisualEffects_c::FindMaterial(c.material);
    ASSERT_NE(material, nullptr) << c.material;
    // The program is checked before it is used, so a material without a shader fails with its name
    // instead of crashing the run.
    ASSERT_NE(material->GetShaderProgram(0), nullptr) << c.material;
    EXPECT_NE(material->GetShaderProgram(0)->FindParameterByName(c.constant), nullptr)
        << c.material << " " << c.constant;
  }
}

TEST_F(EffectMaterialsTest, TheShippedImagesAreEntered) {
  create(nullptr);
  // Adding a name entered already gives the loaded image's node.
  struct Case {
    const char* name;
    bool alpha;
  };
  for (const Case& c : {Case{"Smoke", true}, Case{"Glow", false}}) {
    VfxImageNode_c* node = effects->AddImageNode(hashFnv1String(c.name, kFnv1OffsetBasis), new RgbaImage_c);
    ASSERT_NE(node, nullptr) << c.name;
    // The width of 32 tells the loaded image from the new one passed in.
    EXPECT_EQ(node->GetImage()->GetWidth(), 32) << c.name;
    EXPECT_EQ(node->GetImage()->HasAlpha(), c.alpha) << c.name;
  }
}

TEST_F(EffectMaterialsTest, AMissingOrBrokenMaterialFileLeavesNoMaterials) {
  std::unique_ptr<Stream_c> file(ram.OpenWrite("broken.qvlmtl", false, 0));
  // The first material is complete, while the second has no name and an empty Diffuse. That one
  // entry must cost the whole file, so "Smoke" may not be found either.
  const std::string text =
      "<Material Name=\"Smoke\"><Diffuse><Colour R=\"1\" G=\"1\" B=\"1\" A=\"1\"/></Diffuse>"
      "</Material><Material><Diffuse/></Material>";
  file->Write(text.data(), static_cast<std::int32_t>(text.size()));
  // Closes the stream, so that the file is complete before the effects system reads it.
  file.reset();
  for (const char* source : {"ram:missing.qvlmtl", "ram:broken.qvlmtl"}) {
    SCOPED_TRACE(source);
    create(source);
    EXPECT_EQ(VisualEffects_c::FindMaterial("Smoke"), nullptr);
    EXPECT_EQ(VisualEffects_c::FindMaterial("MuzzleFlash"), nullptr);
    delete effects;
    effects = nullptr;
  }
}

}  // namespace
}  // namespace qvl
