/*
 * Follows one ViewerEffects_c through its life on the null device: Start adds an object to the
 * render scene, Update builds and ages the effect seen through a camera, and destruction takes it
 * all away again. The pack data is mounted first, and the inner block sets the moment of
 * destruction so that the scene can be checked afterwards.
 */
#include "tools/vorsk-view/ViewerEffects.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/components/GameObject.h"
#include "engine/components/TransformComponent.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ViewComponent.h"
#include "engine/graphics/VisualEffects.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace vorsk_view {
namespace {

TEST(ViewerEffectsTest, TheEffectDrawsThroughItsObjectInTheRenderSceneUntilItGoes) {
  qvl::NullGraphics graphics;
  qvl::Win7FileSystem_c data{VORSK_BINARY_DIR "/packdata"};
  qvl::MountManager_c::Create()->Mount("/", &data, true);
  qvl::RenderScene_c* scene = qvl::GraphicsSystem_c::GetRenderScene();
  ASSERT_NE(scene, nullptr);
  // The scene may already hold objects, so later checks count from here, and this number is also
  // the index of the object that Start adds.
  const std::int32_t objectsBefore = scene->GetObjects().Count();
  {
    qvl::DebugCamera_c camera;
    camera.GetTransform()->SetPosition({0.0f, 600.0f, -800.0f});
    ViewerEffects_c viewerEffects;
    std::string error;
    ASSERT_TRUE(viewerEffects.Start(
        {{0.0f, 0.0f, 0.0f}}, {{{0, 100, -300}, {0, 100, 300}}, {{0, 100, 300}, {0, 100, -300}}},
        error))
        << error;
    ASSERT_NE(qvl::VisualEffects_c::GetInstance(), nullptr);
    ASSERT_EQ(scene->GetObjects().Count(), objectsBefore + 1);
    qvl::GameObject_c* object = scene->GetObjects()[objectsBefore];
    auto* renderable = static_cast<qvl::RenderableComponent_c*>(
        object->FindComponent(qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId()));
    ASSERT_NE(renderable, nullptr);
    // The first frame builds the effect as the camera sees it.
    EXPECT_EQ(renderable->GetDrawItems().Count(), 0);
    // A step of zero builds the geometry without ageing the effect, so the one second added below
    // brings the age to exactly 1.
    viewerEffects.Update(0.0f, camera.GetView());
    EXPECT_EQ(renderable->GetDrawItems().Count(), 2);
    // This is the z given to the camera above, which shows that Update passes the view on to the
    // effects system.
    EXPECT_EQ(qvl::VisualEffects_c::GetInstance()->GetCameraPosition().z, -800.0f);
    viewerEffects.Update(1.0f, camera.GetView());
    ASSERT_NE(viewerEffects.GetEffect(), nullptr);
    EXPECT_EQ(viewerEffects.GetEffect()->GetAge(), 1.0f);
  }
  // The block's end has destroyed viewerEffects, so its object and the effects instance must both
  // be gone.
  EXPECT_EQ(scene->GetObjects().Count(), objectsBefore);
  EXPECT_EQ(qvl::VisualEffects_c::GetInstance(), nullptr);
  // The manager was given the address of a local, so it has to let go before data is destroyed.
  qvl::MountManager_c::GetInstance()->RemoveFileSystem(&data);
}

}  // namespace
}  // namespace vorsk_view
