// The unit models' fixture: a match with its world, the graphics and
// animation systems on the null device, the bodies and weapons under
// "Meshes/" and the model pools.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Havok.h"
#include "engine/animation/HavokAnimSystem.h"
#include "engine/animation/SkeletonComponent.h"
#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"
#include "game/presentation/models/CharacterSceneComponent.h"
#include "game/presentation/models/WeaponMeshCache.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/SceneObject.h"
#include "platform/animkit/AnimKit.h"
#include "tests/engine/graphics/NullGraphics.h"
#include "tests/game/support/CombatWorldTestSupport.h"
#include "tools/vorsk-mesh/UnitMeshes.h"
#include "tools/vorsk-mesh/WeaponMeshes.h"

// Returns the whole file as raw bytes. Binary mode and the stream buffer iterators keep newlines
// and whitespace bytes as they are. A path that can't be opened gives an empty string, not an
// error.
inline std::string readModelFixture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class UnitModelTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    graphics = std::make_unique<qvl::NullGraphics>();
    kit = qvl::Havok_c::Create(new animkit::AnimKit());
    animation = qvl::HavokAnimSystem_c::Create();
    std::vector<vorskmesh::File> files;
    std::string error;
    // A failed assertion here leaves SetUp at once. The test body is then skipped, but TearDown
    // still runs.
    ASSERT_TRUE(vorskmesh::bodyMeshes(readModelFixture(VORSK_SOURCE_DIR "/tests/fixtures/anim/biped.hkx"),
                                      files, error))
        << error;
    const std::vector<vorskmesh::File> weapons = vorskmesh::weaponMeshes();
    files.insert(files.end(), weapons.begin(), weapons.end());
    // Parents are made before children: a name a/b/c.x creates a, then a/b, and the search stops
    // at the last slash.
    for (const vorskmesh::File& file : files) {
      // Every folder on the way to the file.
      for (std::size_t slash = file.name.find('/'); slash != std::string::npos;
           slash = file.name.find('/', slash + 1))
        meshes.CreateDirectory(file.name.substr(0, slash).c_str());
      // The loop owns the stream that OpenWrite returns and deletes it before the next file is
      // opened.
      qvl::Stream_c* out = meshes.OpenWrite(file.name.c_str(), false, 0);
      ASSERT_NE(out, nullptr);
      out->Write(file.bytes.data(), static_cast<std::int32_t>(file.bytes.size()));
      delete out;
    }
    // The mount manager is a singleton that TearDown leaves alive, so a later test finds the
    // existing one and must not create a second.
    qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
    if (mounts == nullptr) mounts = qvl::MountManager_c::Create();
    // The manager is given the address of a fixture member, so TearDown has to unmount it before
    // the fixture is destroyed.
    mounts->Mount("Meshes/", &meshes, true);
    graphics->components->RegisterPool("SceneComponent_c", &SceneComponent_c::Pool(), 64, false);
    graphics->components->RegisterPool("CharacterSceneComponent_c",
                                       &CharacterSceneComponent_c::Pool(), 20, false);
  }
  // Users go before what they use: cached weapon meshes, scene objects, the view and the models
  // are released while animation and graphics still exist. Then come the animation system, the kit
  // and the graphics, with the base world last.
  void TearDown() override {
    releaseHandleArray();
    qvl::GraphicsSystem_c::GetRenderScene()->DeleteAllObjects();
    view.reset();
    models.clear();
    qvl::MountManager_c::GetInstance()->Unmount("Meshes/");
    delete animation;
    kit->Shutdown();
    delete kit;
    graphics.reset();
    CombatWorldTest::TearDown();
  }

  // A model of its own (not in the render scene) built for the unit.
  CharacterSceneComponent_c* Model(Player& unit) {
    // The fixture owns the scene object, so the component pointer returned below stays valid until
    // TearDown clears the list.
    models.emplace_back(
        SceneObject_c::Create({CharacterSceneComponent_c::Pool().GetTypeId(),
                               qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId(),
                               qvl::SkeletonComponent_c::Pool_t::Instance().GetTypeId()}));
    CharacterSceneComponent_c* model = CharacterSceneComponent_c::Of(models.back().get());
    if (model != nullptr) {
      // Build reads the unit's class, name and weapon, so a test sets these before calling Model.
      // The one update that follows means a test starts from a model already updated once.
      model->Build(unit);
      model->UpdateModel(unit);
    }
    return model;
  }

  std::unique_ptr<qvl::NullGraphics> graphics;
  qvl::Havok_c* kit = nullptr;
  qvl::HavokAnimSystem_c* animation = nullptr;
  qvl::RamFileSystem_c meshes;
  std::vector<std::unique_ptr<SceneObject_c>> models;
  // Stays null unless a test makes a view. The tint test relies on this to read the colour before
  // any glow applies.
  std::unique_ptr<GameRenderView_c> view;
};
