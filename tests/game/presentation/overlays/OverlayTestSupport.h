// What a test of the plan and glow overlays needs: a match with a current
// world, the engine systems on the recording null device, the effect system
// with the program's own effect materials (data/Textures), the overlay
// component pools, and a reader of what a generated mesh drew.
#pragma once

#include <memory>
#include <vector>

#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/overlays/OverlayPrimitives.h"
#include "game/presentation/overlays/PlanSceneComponent.h"
#include "game/presentation/overlays/PlayerGlowSceneComponent.h"
#include "game/presentation/overlays/WorldSpaceUIComponent.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/SceneComponent.h"
#include "tests/engine/graphics/NullGraphics.h"
#include "tests/game/presentation/IdleCameras.h"
#include "tests/game/support/MatchTestSupport.h"

class OverlayTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    systems = std::make_unique<qvl::NullGraphics>();
    qvl::MountManager_c::Create()->Mount("Textures/", &textures, true);
    effects = qvl::CreateVisualEffects(nullptr);
    qvl::ComponentSystem_c* components = systems->components;
    components->RegisterPool("SceneComponent_c", &SceneComponent_c::Pool(), 64, false);
    components->RegisterPool("PlanSceneComponent_c", &PlanSceneComponent_c::Pool(), 16, false);
    components->RegisterPool("PlayerGlowSceneComponent_c", &PlayerGlowSceneComponent_c::Pool(), 16,
                             false);
    components->RegisterPool("WorldSpaceUIComponent_c", &WorldSpaceUIComponent_c::Pool(), 16,
                             false);
    view = std::make_unique<GameRenderView_c>();
    auto held = std::make_unique<IdleCameras>();
    cameras = held.get();
    view->SetCameras(std::move(held));
    setCameraHeight(500.0f);
  }
  void TearDown() override {
    holders.clear();
    view.reset();
    delete effects;
    qvl::MountManager_c::GetInstance()->RemoveFileSystem(&textures);
    systems.reset();
    MatchTest::TearDown();
  }

  void setCameraHeight(float height) { cameras->state.position = {0.0f, height, 0.0f}; }

  // An object with a transform, a renderable and a component of the pool.
  template <typename Component>
  Component* makeComponent() {
    auto holder = std::make_unique<qvl::Object_c>();
    holder->AddComponent(qvl::TransformComponent_c::Pool_t::Instance().GetTypeId());
    holder->AddComponent(qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId());
    auto* component = static_cast<Component*>(holder->AddComponent(Component::Pool().GetTypeId()));
    holder->InitialiseComponents();
    holders.push_back(std::move(holder));
    return component;
  }

  // The vertices a mesh drew, of every draw item or only of those with the
  // named effect material.
  static std::vector<OverlayVertex_s> drawn(const qvl::GeneratedMesh_c* mesh,
                                            const char* material = nullptr) {
    std::vector<OverlayVertex_s> vertices;
    if (mesh == nullptr) return vertices;
    const qvl::Material_c* wanted =
        material != nullptr ? qvl::VisualEffects_c::FindMaterial(material) : nullptr;
    for (const qvl::DrawItem_c& item : mesh->GetDrawItems()) {
      if (material != nullptr && item.material != wanted) continue;
      if (item.vertexBuffer == nullptr) continue;
      auto* bytes = static_cast<const std::uint8_t*>(
          item.vertexBuffer->Lock(0, item.vertexBuffer->GetSize()));
      if (bytes == nullptr) continue;
      const auto* first = reinterpret_cast<const OverlayVertex_s*>(bytes) + item.minVertexIndex;
      vertices.insert(vertices.end(), first, first + item.vertexCount);
      item.vertexBuffer->Unlock();
    }
    return vertices;
  }

  std::unique_ptr<qvl::NullGraphics> systems;
  qvl::Win7FileSystem_c textures{VORSK_SOURCE_DIR "/data/Textures"};
  qvl::VisualEffects_c* effects = nullptr;
  std::vector<std::unique_ptr<qvl::Object_c>> holders;
  std::unique_ptr<GameRenderView_c> view;
  IdleCameras* cameras = nullptr;
};
