/*
 * Runs the world view through its life: Init hands the pools to the component system and the view
 * to the render scene, each frame call updates the view before rendering, and Shutdown releases
 * it. Updates need both the static ready flag and a view, while the frame count and the render
 * call go ahead without them.
 */
#include "game/presentation/scene/GameScene.h"

#include "engine/components/ComponentSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/VisualEffects.h"

GameScene_c::~GameScene_c() {
  Shutdown();
}

void GameScene_c::Init(const Pools_t& pools) {
  if (qvl::ComponentSystem_c* components = qvl::ComponentSystem_c::GetInstance()) {
    for (int i = 0; i < kPoolCount; ++i)
      if (pools[i]) components->RegisterPool(kPools[i].name, pools[i], kPools[i].capacity, false);
  }
  // A repeated Init keeps the existing view and only makes it active again.
  if (!m_view) m_view = std::make_unique<GameRenderView_c>();
  if (qvl::RenderScene_c* scene = qvl::GraphicsSystem_c::GetRenderScene())
    scene->SetActiveView(m_view.get());
}

void GameScene_c::Shutdown() {
  // Unloading needs the view alive, so it precedes the reset. The null pointer left behind makes
  // the destructor's later call harmless.
  if (m_view) m_view->UnloadResources();
  m_view.reset();
}

void GameScene_c::RenderFrame(float frameSeconds, float playbackSeconds) {
  ++m_frames;
  if (s_gameReady && m_view) m_view->Update(frameSeconds, playbackSeconds);
  Render();
}

void GameScene_c::RenderStill(float playbackSeconds) {
  ++m_frames;
  if (s_gameReady && m_view) {
    m_view->UpdateStill(playbackSeconds);
    m_view->EndCrossFade();
    // Every effect draws what the match time shows (no time passes for
    // those with clocks of their own).
    if (qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance())
      effects->UpdateLinkages(0, 0.0f);
  }
  Render();
}

void GameScene_c::Render() {
  qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  if (!graphics || !graphics->HandleDeviceReset()) return;
  if (qvl::RenderScene_c* scene = qvl::GraphicsSystem_c::GetRenderScene()) scene->Render();
}
