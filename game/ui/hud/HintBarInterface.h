// HintBarInterface_c: the strip of control hints above the timeline. It
// sends a hint list to its movie and hides the bar after the list's display
// time, which runs from the moment the movie reports the bar shown (or at
// once for a list that starts now). A bar held hidden runs no timer.
#pragma once

#include "game/ui/hud/HUDScreen.h"
#include "game/ui/hud/HintStringList.h"

class HintBarInterface_c : public HUDScreen_c {
 public:
  static constexpr const char* kMoviePath = "QVLInterfaces/HintBar/HintBar.gfx";
  static constexpr float kNoTimer = -10.0f;

  void SetHints(const HintStringList& list);
  void Clear(bool keepHidden);
  void ShowMain();
  void SetScale(float scale) { Call("SetScale", {uikit::Value(static_cast<double>(scale))}); }

  bool IsHeld() const { return m_held; }
  float GetRemaining() const { return m_remaining; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnMovieLoaded() override { SetAcceptsInput(false); }
  void OnUpdate(float dt) override;

 private:
  bool m_held = false;
  float m_remaining = kNoTimer;
  float m_duration = kNoTimer;
};
