// LoadSaveInterface_c: the save spinner. Its movie shows the saving
// indicator while the save game is busy and for three seconds after the
// last busy frame; Show(true) starts those three seconds at once. The
// screen stays active while it is not shown, so that it sees a save start.
#pragma once

#include "engine/ui/QVLScaleformInterface.h"

class LoadSaveInterface_c : public qvl::QVLScaleformInterface_c {
 public:
  static constexpr const char* kMoviePath = "QVLInterfaces/Save Spinner/SaveSpinner_02.gfx";
  static constexpr float kHoldSeconds = 3.0f;

  using qvl::QVLScaleformInterface_c::Show;
  // Shows the spinner for the next three seconds; false changes nothing,
  // the countdown hides it.
  void Show(bool show);
  bool IsSpinnerShown() const { return IsVisible(); }
  float GetCountdown() const { return m_countdown; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnMovieLoaded() override { SetVisible(false); }
  void SetupInput() override { SetAcceptsInput(false); }
  void OnUpdate(float dt) override;

 private:
  float m_countdown = 0;
};
