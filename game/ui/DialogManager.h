// DialogManager_c: the dialog manager, an engine system updated every frame.
// It owns the save spinner's UI interface "LoadSaveInterface_c".
#pragma once

#include <cstdint>

#include "engine/core/thread/EngineSystem.h"

namespace qvl {
class QVLScaleformInterface_c;
}

class DialogManager_c : public qvl::TEngineSystem_c<DialogManager_c> {
 public:
  // Creates and registers the manager and its interface (when the UI kit runs).
  static DialogManager_c* Create();

  // Lets go of the entries and the interface.
  void Release();
  void ShowSaveSpinner(bool show) { m_spinnerShown = show; }
  bool IsSaveSpinnerShown() const { return m_spinnerShown; }
  qvl::QVLScaleformInterface_c* GetInterface() const { return m_interface; }

 private:
  DialogManager_c() = default;

  qvl::QVLScaleformInterface_c* m_interface = nullptr;
  std::uint32_t m_handle = 0;
  bool m_spinnerShown = false;
};
