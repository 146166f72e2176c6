// HUDInterface_c: the main in-match HUD: the turn timeline with its timer
// and previous and next turn, play/pause and eject, the four command
// buttons (command, lock, confirm, undo) and the panel of in-game messages
// with the speaker's name. Its movie's calls drive the match, the input
// controller and its current mode; while a message shows, the HUD holds
// the game's input and the camera.
#pragma once

#include <string>

#include "game/campaign/IMSequence.h"
#include "game/campaign/HJMission.h"
#include "game/ui/hud/HUDScreen.h"

namespace qvl {
class InputInformation_c;
}

class HUDInterface_c : public HUDScreen_c {
 public:
  static constexpr const char* kMoviePath = "QVLInterfaces/HJ_HUD/HJ_HUD.gfx";

  ~HUDInterface_c() override;

  void EnableTimeBar(bool enable) { Call("EnableTimeBar", {uikit::Value(enable)}); }
  // Shows or hides the timeline's playback-time label.
  void EnableTimeReadout(bool enable) { Call("EnableTimeReadout", {uikit::Value(enable)}); }
  void SetTimelineScale(float scale) {
    Call("SetTimelineScale", {uikit::Value(static_cast<double>(scale))});
  }
  void SetCommandButtonsScale(float scale) {
    Call("SetCommandButtonsScale", {uikit::Value(static_cast<double>(scale))});
  }
  // The turn's label and whether there are turns before and after it; the
  // turn's start and end (ms) when they changed.
  void SetPrevNextTurns(int index, bool canPrev, bool canNext, float start, float end);
  void SetPlayPaused(bool paused) { Call("SetPlayPaused", {uikit::Value(!paused)}); }
  // Sent at the next update, when the time changed.
  void SetTimelinePosition(float position, float time);
  void EnableCommandButton(bool enable);
  void EnableConfirmButton(bool enable);
  void EnableUndoButton(bool enable);
  void SetCommandButtonMode(const std::string& icon, bool mode);
  void SetLockButtonMode(bool enable, bool mode);
  void SetConfirmButtonMode(std::uint32_t nameHash);
  void SetUndoButtonMode(std::uint32_t nameHash);
  void EnableButtonControls(bool command, bool confirm);
  void SetCollapsed(bool collapse, bool animate);
  void ToggleCollapsed(bool animate) { SetCollapsed(!m_collapsed, animate); }
  bool IsCollapsed() const { return m_collapsed; }

  // The message on the panel; the first one takes the game's input.
  void ShowIM(const IMMessage* im, HJMission* mission, bool flag);
  void HideIM();
  void RefreshIM();
  bool IsShowingIM() const { return m_currentIM != nullptr; }
  const IMMessage* GetCurrentIM() const { return m_currentIM; }
  bool HoldsInput() const { return !m_inputReleased; }

  // "%.1fs" of the time in ms, rounded half up to tenths.
  static std::string TimeLabel(float milliseconds);
  // The text with the mission's tokens replaced by their numbers.
  static std::string ReplaceTokens(const std::string& text, HJMission* mission);

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnMovieLoaded() override;
  void SetupInput() override;
  void OnUnloaded() override;
  void OnUpdate(float dt) override;

 private:
  void IgnoreInput(const qvl::InputInformation_c*) {}
  void ReleaseInputHold();

  bool m_collapsed = false;
  float m_timelinePosition = -1.0f;
  float m_timelineTime = 1.0f;
  float m_turnStartShown = 1.0f;
  float m_turnEndShown = 1.0f;
  std::string m_speakerId = "None";
  const IMMessage* m_currentIM = nullptr;
  HJMission* m_currentMission = nullptr;
  bool m_inputReleased = true;
};
