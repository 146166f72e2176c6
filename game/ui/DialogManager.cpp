#include "game/ui/DialogManager.h"

#include "engine/core/string/NameHash.h"
#include "engine/ui/ScaleformSystem.h"

DialogManager_c* DialogManager_c::Create() {
  DialogManager_c* manager = new DialogManager_c();
  manager->Register(true);
  if (ScaleformSystem_c* ui = ScaleformSystem_c::GetInstance())
    manager->m_interface = ui->FindOrCreateInterface(qvl::hashString("LoadSaveInterface_c"));
  return manager;
}

void DialogManager_c::Release() {
  m_interface = nullptr;
  m_spinnerShown = false;
}
