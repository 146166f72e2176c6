/*
 * Creates the render view once, holds it until Shutdown, and begins the device frame before the
 * debug menu draws.
 */
#include "game/presentation/GameScene.h"

#include "engine/graphics/DebugMenu.h"
#include "engine/graphics/GraphicsSystem.h"

void GameScene_c::Init() {
  if (!m_view) m_view = std::make_unique<GameRenderView_c>();
}

void GameScene_c::Shutdown() {
  m_view.reset();
}

void GameScene_c::RenderFrame(float /*dt*/, float /*matchTime*/) {
  // Counts the frame even when there is no graphics system.
  ++m_frames;
  if (qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance()) {
    graphics->GetDevice()->BeginFrame();
    if (qvl::DebugMenu_c* menu = graphics->GetDebugMenu()) menu->Draw();
  }
}
