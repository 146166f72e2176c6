// The input source over SDL2 for the program's window. Keys come from SDL's
// keyboard state through our scan-code table, and only while the window has
// keyboard focus; the mouse from SDL's mouse state, with the wheel summed
// from SDL's wheel events at 120 per notch. SDL game controllers are the
// XInput-class pads: each takes the lowest free user index 0 to 3 when it
// connects and keeps it while it stays connected. Other SDL joysticks are
// the DirectInput-class pads, each known by an instance identity of ours
// made from SDL's instance id, which is new for every connection. SDL's
// events are pumped by the window; this source only reads.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "platform/input/Source.h"

namespace input {

class SdlInput : public Source {
 public:
  // Over the window (null: no keyboard, no clip); starts SDL's game
  // controller and joystick support, which IsReady tells.
  explicit SdlInput(SDL_Window* window);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  bool IsReady() const { return m_ready; }
  // The identity a DirectInput-class pad of that SDL instance id has.
  static Guid_s GuidOf(SDL_JoystickID id);

  bool PollKeyboard(std::uint8_t state[256]) override;
  std::uint16_t KeyToChar(int scanCode) override;
  int CharToKey(std::uint16_t character) override;
  bool PollMouse(MouseState_s& state) override;
  void SetClipRect(int left, int top, int right, int bottom) override;
  bool PollXPad(int userIndex, XPadState_s& state) override;
  void SetXPadVibration(int userIndex, std::uint16_t left, std::uint16_t right) override;
  // There is no preferred joystick: always false.
  bool GetPreferredPad(Guid_s& instance) override;
  std::vector<PadDevice_s> ListPads() override;
  bool OpenPad(const Guid_s& instance, unsigned& axisMask) override;
  bool PollPad(const Guid_s& instance, DPadState_s& state) override;
  void ClosePad(const Guid_s& instance) override;

 private:
  static constexpr int kUserIndices = 4;
  static constexpr int kButtons = 128;
  static constexpr int kHats = 4;
  static constexpr int kAxes = 4;

  struct Pad_s {
    SDL_Joystick* joystick;
    Guid_s instance;
  };

  static int SDLCALL WatchEvent(void* self, SDL_Event* event);
  // Closes the controllers that left and gives each new one a user index.
  void RefreshControllers();
  Pad_s* FindOpenPad(const Guid_s& instance);

  SDL_Window* m_window;
  bool m_ready = false;
  SDL_GameController* m_controllers[kUserIndices] = {};
  std::vector<Pad_s> m_pads;
  int m_wheel = 0;
  bool m_shift = false;  // at the last keyboard poll
};

}  // namespace input
