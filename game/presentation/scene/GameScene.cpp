#include "game/presentation/scene/GameScene.h"

#include "engine/graphics/DebugMenu.h"
#include "engine/graphics/DebugRenderer.h"
#include "engine/graphics/Graphics2DSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/ui/ScaleformSystem.h"

void GameScene_c::Init() {
  if (!m_view) m_view = std::make_unique<GameRenderView_c>();
}

void GameScene_c::Shutdown() {
  m_view.reset();
}

void GameScene_c::RenderFrame(float /*dt*/, float /*matchTime*/) {
  ++m_frames;
  qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  if (!graphics || !graphics->HandleDeviceReset()) return;
  qvl::RenderInterface_c* render = qvl::GraphicsSystem_c::GetRenderInterface();
  render->BeginScene(true);
  render->SetClearColour(0xFF000000u);
  render->Clear(qvl::kClearColour | qvl::kClearDepth | qvl::kClearStencil);
  if (qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance()) ui->DrawFrame();
  if (qvl::DebugMenu_c* menu = graphics->GetDebugMenu()) menu->Draw();
  if (qvl::Graphics2DSystem_c* g2d = qvl::Graphics2DSystem_c::GetInstance()) g2d->Flush();
  if (qvl::DebugRenderer_c* lines = qvl::GraphicsSystem_c::GetDebugRenderer()) lines->Flush();
  render->EndScene(true);
  graphics->ExecuteCommandList();
  graphics->AdvanceCommandList();
}
