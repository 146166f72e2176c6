/*
 * Owns the input devices built on one input source and keeps the gamepad slots in step with the
 * pads plugged in. A device change event only raises a flag; the next Update sees it and rescans
 * once. The rescan lists the pads present, frees the slots of disconnected ones, then fills empty
 * slots, so a pad that stays connected keeps its slot.
 */
#include "engine/input/DXInputSystem.h"

#include <vector>

#include "engine/input/DinputGamepad.h"
#include "engine/input/XinputGamepad.h"

namespace qvl {

DXInputSystem_c* DXInputSystem_c::Create(::input::Source* source) {
  DXInputSystem_c* system = new DXInputSystem_c(source);
  // Without the event manager the system still works, but no device change reaches it and Update
  // does not rescan.
  if (ChangeWindowsDeviceEventManager_t* changes = ChangeWindowsDeviceEventManager_t::GetInstance())
    changes->AddListener(system, &DXInputSystem_c::OnDeviceChange);
  system->Register(true);
  return system;
}

DXInputSystem_c::DXInputSystem_c(::input::Source* source) : m_source(source) {
  // The source is dereferenced here, so it must not be null.
  keyboard = new DXKeyboard_c(*m_source);
  mouse = new DXMouse_c(*m_source);
  touchpad = new VirtualTouchpad_c();
  m_virtualKeyboard = new DXVirtualKeyboard_c();
}

DXInputSystem_c::~DXInputSystem_c() {
  // Removed first, so no event can reach a system that is being destroyed.
  if (ChangeWindowsDeviceEventManager_t* changes = ChangeWindowsDeviceEventManager_t::GetInstance())
    changes->RemoveListener(this);
  // The devices read the source, so they go before it.
  DeleteDevices();
}

void DXInputSystem_c::OnDeviceChange(ChangeWindowsDeviceEvent_c* /*event*/) {
  // Several changes before the next Update cost one rescan, and no pad is deleted while the event
  // is being delivered.
  m_devicesChanged = true;
}

void DXInputSystem_c::Update(float dt) {
  InputSystem_c::Update(dt);
  if (!m_devicesChanged) return;
  // Cleared before the rescan, so a change noted during it leads to another one.
  m_devicesChanged = false;
  RescanGamepads();
}

void DXInputSystem_c::RescanGamepads() {
  ::input::Guid_s preferred;
  const bool hasPreferred = m_source->GetPreferredPad(preferred);
  std::vector<::input::Guid_s> dinputPads;
  for (const ::input::PadDevice_s& device : m_source->ListPads()) {
    // These pads are found by user index below; taking them here too would give one pad two slots.
    if (device.isXInput) continue;
    // The preferred pad goes to the front and so gets the first slot left among the DirectInput
    // pads.
    if (hasPreferred && device.instance == preferred)
      dinputPads.insert(dinputPads.begin(), device.instance);
    else
      dinputPads.push_back(device.instance);
  }
  std::vector<int> xinputPads;
  for (int userIndex = 0; userIndex < kGamepadSlots; ++userIndex) {
    ::input::XPadState_s state;
    if (m_source->PollXPad(userIndex, state)) xinputPads.push_back(userIndex);
  }

  // The loop variable refers to the slot itself, so setting it to null empties the slot for the
  // pads placed below. Pointers to a deleted pad held elsewhere become invalid here.
  for (Gamepad_c*& pad : gamepads) {
    if (!pad || pad->connected) continue;
    pad->Shutdown();
    delete pad;
    pad = nullptr;
  }

  // A pad that finds no empty slot is ignored until a later rescan.
  for (int userIndex : xinputPads) {
    Gamepad_c** slot = FirstEmptySlot();
    if (slot && !HoldsXinputPad(userIndex))
      Place(slot, new XinputGamepad_c(*m_source, stickDeadZone, userIndex));
  }
  for (const ::input::Guid_s& instance : dinputPads) {
    Gamepad_c** slot = FirstEmptySlot();
    if (slot && !HoldsDinputPad(instance))
      Place(slot, new DinputGamepad_c(*m_source, stickDeadZone, instance));
  }
}

bool DXInputSystem_c::HoldsXinputPad(int userIndex) const {
  for (const Gamepad_c* pad : gamepads) {
    // The cast gives null for an empty slot and for a pad of the other kind, so both are passed
    // over.
    const XinputGamepad_c* xinput = dynamic_cast<const XinputGamepad_c*>(pad);
    if (xinput && xinput->GetUserIndex() == userIndex) return true;
  }
  return false;
}

bool DXInputSystem_c::HoldsDinputPad(const ::input::Guid_s& instance) const {
  for (const Gamepad_c* pad : gamepads) {
    const DinputGamepad_c* dinput = dynamic_cast<const DinputGamepad_c*>(pad);
    if (dinput && dinput->GetInstance() == instance) return true;
  }
  return false;
}

Gamepad_c** DXInputSystem_c::FirstEmptySlot() {
  for (Gamepad_c*& slot : gamepads) {
    // Returns the slot's address rather than its index, so that Place can write the pad straight
    // into the array.
    if (!slot) return &slot;
  }
  return nullptr;
}

void DXInputSystem_c::Place(Gamepad_c** slot, Gamepad_c* pad) {
  *slot = pad;
  // Updated at once, so a new pad does not wait for a later frame to read its first state.
  pad->Update();
}

}  // namespace qvl
