// QVLCommonUIInterface_c: the movie of what every screen shares, loaded at
// start-up and kept hidden. It answers no calls and takes no input.
#pragma once

#include "engine/ui/QVLScaleformInterface.h"

class QVLCommonUIInterface_c : public qvl::QVLScaleformInterface_c {
 public:
  static constexpr const char* kInterfaceName = "QVLCommonUI_Interface_c";
  static constexpr const char* kMoviePath = "QVLInterfaces/CommonUI/CommonUI.gfx";

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  void OnMovieLoaded() override { Hide(); }
  void SetupInput() override { SetAcceptsInput(false); }
};
