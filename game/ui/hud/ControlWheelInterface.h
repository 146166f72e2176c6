// ControlWheelInterface_c: the radial command wheel of the planning view.
// The game drives its segments through the movie's "Wheel_Inst"; the
// pointer's moves over the segments reach the wheel's action, the mode
// that takes the commands. While an in-game message shows the segments are
// ignored. A shown wheel takes input three updates later. The wheel's
// centre follows the pointer.
#pragma once

#include "game/input/ActionMode.h"
#include "game/ui/hud/HUDScreen.h"

class ControlWheelInterface_c : public HUDScreen_c {
 public:
  static constexpr const char* kMoviePath = "QVLInterfaces/ControlWheel/ControlWheel.gfx";
  static constexpr int kInputDelay = 3;

  void SetShown(bool shown);
  void SetAction(CommandWheelAction* action) { m_action = action; }
  CommandWheelAction* GetAction() const { return m_action; }

  void ResetSegments() { CallOn("Wheel_Inst", "ResetSegments"); }
  // False (nothing sent) while the pointer is over a segment.
  bool Highlight(unsigned segment);
  void Choose(unsigned segment);
  void SetDuck(bool duck) { CallOn("Wheel_Inst", "SetDuck", {uikit::Value(duck)}); }
  void SetEngage(bool engage) { CallOn("Wheel_Inst", "SetEngage", {uikit::Value(engage)}); }
  void LockSegment(unsigned segment, bool locked, bool third) {
    CallOn("Wheel_Inst", "LockSegment",
           {uikit::Value(segment), uikit::Value(locked), uikit::Value(third)});
  }
  void SetScale(float scale) {
    CallOn("Wheel_Inst", "SetScale", {uikit::Value(static_cast<double>(scale))});
  }
  // The wheel's centre as a fraction of the screen; reset puts it back.
  void SetWheelPosToMouse(bool reset, float x, float y) {
    CallOn("Wheel_Inst", "SetWheelPosToMouse",
           {uikit::Value(reset), uikit::Value(static_cast<double>(x)),
            uikit::Value(static_cast<double>(y))});
  }

  int GetChosenSegment() const { return m_chosenSegment; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnPlaySoundCallback(const uikit::Value* args, unsigned count) override;
  void SetupInput() override;
  void OnUpdate(float dt) override;

 private:
  // Moves the wheel to the pointer whenever the pointer has moved.
  void FollowPointer();

  CommandWheelAction* m_action = nullptr;
  bool m_pointerSeen = false;
  int m_pointerX = 0;
  int m_pointerY = 0;
  int m_chosenSegment = -1;
  int m_inputDelay = 0;
};
