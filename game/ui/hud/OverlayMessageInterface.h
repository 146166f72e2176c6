// OverlayMessageInterface_c: a message over the play field with up to three
// buttons: a plain message with a turn label, or a versus message with both
// sides' player icons and scores. It fades in, stays for its time or until
// a button is chosen, fades out and then tells the mode that showed it
// whether the first button was chosen. The in-game pause stops its timer.
#pragma once

#include <string>

#include "game/input/ActionMode.h"
#include "game/ui/hud/HUDScreen.h"
#include "game/ui/hud/VsMessageDesc.h"

class OverlayMessageInterface_c : public HUDScreen_c {
 public:
  static constexpr const char* kMoviePath = "QVLInterfaces/OverlayMessage/OverlayMessage.gfx";

  // turn -1: no turn label; buttonTextId 0: the default button text.
  void SetMessage(const std::string& text, int turn, std::uint32_t buttonTextId);
  void SetOverlayMode(int mode) {
    CallOn("ContainerInst.MessInst", "SetOverlayMode", {uikit::Value(static_cast<std::int32_t>(mode))});
  }
  void ShowVsMessage(const VsMessageDesc& desc);
  // Shown for the seconds (negative: until a button), then completion is
  // told the answer (null: nobody).
  void ShowTimed(float seconds, ActionMode* completion);
  void FadeOut();
  // Hidden, no timer, nobody to tell.
  void Reset();

  bool IsFadingOut() const { return m_fadingOut; }
  float GetRemaining() const { return m_remaining; }

  // The colour as the movie packs it, 0xAARRGGBB, each channel clamped to
  // 0..1 and truncated.
  static std::uint32_t PackColour(float r, float g, float b, float a);
  // The movie's icon of an icon kind; -1 outside 0..9.
  static std::int32_t IconOf(int kind);

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnMovieLoaded() override;
  void SetupInput() override;
  void OnUpdate(float dt) override;

 private:
  bool m_fadingOut = false;
  bool m_answer = false;
  float m_remaining = -1.0f;
  ActionMode* m_completion = nullptr;
};
