#include "game/ui/DialogManager.h"

#include "engine/ui/ScaleformSystem.h"

DialogManager_c* DialogManager_c::Create() {
  DialogManager_c* manager = new DialogManager_c();
  manager->Register(true);
  if (qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance())
    manager->m_handle = ui->CreateInterface("LoadSaveInterface_c", &manager->m_interface);
  return manager;
}

void DialogManager_c::Release() {
  if (qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance(); ui && m_interface)
    ui->ReleaseHandle(m_handle);
  m_interface = nullptr;
  m_handle = 0;
  m_spinnerShown = false;
}
