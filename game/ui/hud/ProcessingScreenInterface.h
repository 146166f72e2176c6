// ProcessingScreenInterface_c: the progress bar over a level build or a
// turn's processing, with an optional deliberating text. It never takes
// input. The online match-loading screen is a second one of these.
#pragma once

#include "game/ui/hud/HUDScreen.h"

class ProcessingScreenInterface_c : public HUDScreen_c {
 public:
  static constexpr const char* kMoviePath = "QVLInterfaces/ProcessingScreen/ProcessingScreen.gfx";

  // Shows or hides the screen with its bar; the render view's processing
  // flag follows.
  void SetBarActive(bool active);
  // The fraction, clamped to 0..1.
  void SetLoadBar(float fraction);
  void EnableDeliberatingString(bool enable) {
    Call("EnableDeliberatingString", {uikit::Value(enable)});
  }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  void OnMovieLoaded() override {
    SetBarActive(false);
    SetAcceptsInput(false);
  }
};
