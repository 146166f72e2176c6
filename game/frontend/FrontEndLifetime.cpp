// The front end's lifetime: the two page managers, made once, updated and
// drawn every frame and destroyed at shutdown.
#include <memory>

#include "engine/ui/ScaleformSystem.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/OverlayPageManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/menus/QVLCommonUIInterface.h"

namespace {

std::unique_ptr<FrontEndManager_c> g_manager;
std::unique_ptr<OverlayPageManager_c> g_overlay;
// The common UI movie, loaded once and kept hidden.
std::uint32_t g_commonUI = 0;

}  // namespace

void createFrontEnd(bool frontEndRun) {
  if (!g_manager) g_manager = std::make_unique<FrontEndManager_c>();
  if (!g_overlay) g_overlay = std::make_unique<OverlayPageManager_c>(g_manager.get());
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) dialogs->CreateConfirmDialog();
  // The headless match shows no page, so it prints what it always has.
  if (frontEndRun) {
    qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance();
    if (ui && !g_commonUI) {
      QVLCommonUIInterface_c* commonUI = nullptr;
      g_commonUI = ui->CreateInterface(QVLCommonUIInterface_c::kInterfaceName, &commonUI);
      commonUI->Load(nullptr);
    }
    g_manager->GotoPage(frontend_page::kStartUp);
  }
  g_overlay->GotoPage(frontend_page::kTurnNotifications);
}

void updateFrontEnd() {
  if (g_manager) g_manager->Update();
  if (g_overlay) g_overlay->Update(g_overlay->GetRenderer());
}

void drawFrontEnd() {
  if (g_overlay) g_overlay->Draw(g_overlay->GetRenderer());
  if (g_manager && g_manager->GetRenderer()) g_manager->Draw(*g_manager->GetRenderer());
}

void destroyFrontEnd() {
  g_manager.reset();
  g_overlay.reset();
  if (qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance(); ui && g_commonUI)
    ui->ReleaseHandle(g_commonUI);
  g_commonUI = 0;
}

OverlayPageManager_c* getOverlayPageManager() {
  return g_overlay.get();
}

bool isFrontEndInMenus() {
  const FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance();
  return frontEnd && !frontEnd->IsInMatch();
}
