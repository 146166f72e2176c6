// qvl::DXInputSystem_c: the input system over the platform's input source.
// It creates the keyboard and the mouse, and whenever the set of devices
// changes it rescans the pads into the four fixed slots: a pad keeps its
// slot until a rescan finds it disconnected.
#pragma once

#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/system/EngineEvents.h"
#include "platform/input/Source.h"

namespace qvl {

class DXInputSystem_c : public InputSystem_c {
 public:
  // Creates the system over the source (which it takes, not null), listens
  // for device changes and registers it for per-frame update. The first
  // update finds the pads.
  static DXInputSystem_c* Create(::input::Source* source);
  ~DXInputSystem_c() override;

  // The base update, then the pad rescan when devices changed.
  void Update(float dt) override;

 private:
  explicit DXInputSystem_c(::input::Source* source);
  void OnDeviceChange(ChangeWindowsDeviceEvent_c* event);
  void RescanGamepads();
  bool HoldsXinputPad(int userIndex) const;
  bool HoldsDinputPad(const ::input::Guid_s& instance) const;
  Gamepad_c** FirstEmptySlot();
  // A new pad goes into its slot and is updated once at once.
  void Place(Gamepad_c** slot, Gamepad_c* pad);

  std::unique_ptr<::input::Source> m_source;
  bool m_devicesChanged = true;
};

}  // namespace qvl
