/*
 * Shows a processing screen while a match loads, holding it by interface handle instead of by
 * pointer. The constructor creates the screen and puts it on its layer; Advance and the destructor
 * look it up again through screenOf and skip their screen calls when it is gone.
 */
#include "game/frontend/pages/MatchLoadingScreen.h"

#include <cmath>

#include "engine/ui/ScaleformSystem.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/hud/ProcessingScreenInterface.h"

namespace {

ProcessingScreenInterface_c* screenOf(std::uint32_t handle) {
  qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance();
  if (!ui || handle == 0) return nullptr;
  return static_cast<ProcessingScreenInterface_c*>(ui->GetInterface(handle, false));
}

}  // namespace

MatchLoadingScreen::MatchLoadingScreen() {
  qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance();
  if (!ui) return;
  ProcessingScreenInterface_c* screen = nullptr;
  m_handle = ui->CreateInterface(kInterfaceName, &screen);
  if (!screen) return;
  screen->Load(nullptr);
  screen->SetBarActive(true);
  screen->EnableDeliberatingString(false);
  if (InterfaceLayerManager_c* layers = getInterfaceLayerManager()) layers->SetLayer(m_handle, kLayer);
}

MatchLoadingScreen::~MatchLoadingScreen() {
  if (ProcessingScreenInterface_c* screen = screenOf(m_handle)) {
    if (InterfaceLayerManager_c* layers = getInterfaceLayerManager()) layers->RemoveInterface(m_handle);
    screen->RequestUnload();
  }
}

void MatchLoadingScreen::Advance() {
  if (ProcessingScreenInterface_c* screen = screenOf(m_handle)) screen->SetLoadBar(m_phase);
  m_phase += 1.0f / 60.0f;
  // Subtracting the floor keeps the phase from reaching 1: 59/60 plus 1/60 wraps to about 0. The
  // bar was given the value from before this step, so the first call shows 0.
  m_phase -= std::floor(m_phase);
}
