// The script engine's platform input: the slot for a platform input manager
// and the three hooks the platform calls around it. The engine's input system
// does all device work, so nothing fills the slot in this program; the hooks
// keep the slot and the input-active flag clear, and no platform input event
// reaches the scripts through them.
#pragma once

namespace Input {

// A platform input manager as the slot holds it.
class InputManager {
 public:
  virtual ~InputManager() = default;
  virtual bool isEnabled() const = 0;
  virtual void disable() = 0;
  virtual void process() = 0;
};

// At the platform's start: the manager in the slot is disabled when enabled
// and deleted; the slot and the input-active flag are cleared.
void init();
// At the platform's shutdown: the same for the manager; the slot is cleared.
void destroy();
// Once per platform frame: the manager in the slot, if any, processes its
// input.
void process();

// The slot takes ownership of the manager.
void setManager(InputManager* manager);
InputManager* getManager();
void setActive(bool active);
bool isActive();

}  // namespace Input
