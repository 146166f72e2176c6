#include "game/ui/menus/MPEulaInterface.h"

#include "engine/input/InputInterfaceSystem.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/match/VorskManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/menus/MPEulaScreen.h"

namespace {

std::unique_ptr<MPEulaInterface_c>& prompt() {
  static std::unique_ptr<MPEulaInterface_c> instance;
  return instance;
}

}  // namespace

MPEulaInterface_c* MPEulaInterface_c::GetInstance() {
  if (!prompt()) prompt().reset(new MPEulaInterface_c());
  return prompt().get();
}

MPEulaInterface_c* MPEulaInterface_c::Find() {
  return prompt().get();
}

void MPEulaInterface_c::Open(std::unique_ptr<EulaListener_c> listener) {
  m_listener = std::move(listener);
  if (m_open) return;
  m_open = true;
  if (qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance()) {
    m_screenHandle = ui->CreateInterface(MPEulaScreen_c::kInterfaceName, &m_screen);
    m_screen->Load(nullptr);
    getInterfaceLayerManager()->SetLayer(m_screenHandle, kLayer);
  }
  if (qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance()) {
    if (m_savedInputLevel < 0) m_savedInputLevel = input->activeLevel;
    input->activeLevel = 0;
  }
  if (VorskManager* match = VorskManager::getInstance())
    match->setOpenDialogCount(match->getOpenDialogCount() + 1);
}

void MPEulaInterface_c::Close(bool accepted) {
  if (m_savedInputLevel >= 0) {
    if (qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance())
      input->activeLevel = m_savedInputLevel;
    m_savedInputLevel = -1;
  }
  if (VorskManager* match = VorskManager::getInstance();
      match && m_open && match->getOpenDialogCount() > 0)
    match->setOpenDialogCount(match->getOpenDialogCount() - 1);
  // The screen unloads at the UI system's next update and then lets go of
  // itself: the answer may come from inside its own call.
  if (m_screen) {
    getInterfaceLayerManager()->RemoveInterface(m_screenHandle);
    m_screen->Hide();
    m_screen->SetAcceptsInput(false);
    m_screen->RequestUnload();
    m_screen = nullptr;
    m_screenHandle = 0;
  }
  // The prompt goes before the listener hears the answer, so that the
  // listener may open the next one.
  std::unique_ptr<MPEulaInterface_c> self = std::move(prompt());
  std::unique_ptr<EulaListener_c> listener = std::move(m_listener);
  if (listener) listener->OnEulaAnswered(accepted);
}
