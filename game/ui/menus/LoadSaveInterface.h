// LoadSaveInterface_c: the save spinner, shown while the save game is busy.
// Its movie shows the saving indicator; the screen shows or hides it.
#pragma once

#include "engine/ui/QVLScaleformInterface.h"

class LoadSaveInterface_c : public qvl::QVLScaleformInterface_c {
 public:
  static constexpr const char* kMoviePath = "QVLInterfaces/Save Spinner/SaveSpinner_02.gfx";

  using qvl::QVLScaleformInterface_c::Show;
  void Show(bool show);
  bool IsSpinnerShown() const { return m_shown; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }

 private:
  bool m_shown = false;
};
