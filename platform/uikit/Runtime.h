// The UI kit the engine's UI bridge runs on: starting it and the hook it
// plays the movies' sounds through. The null UI kit is one implementation.
#pragma once

namespace uikit {

using SoundHook_t = void (*)(const char* name);

class Runtime {
 public:
  virtual ~Runtime() = default;
  // False when the kit does not start.
  virtual bool Init() = 0;
  virtual void SetSoundHook(SoundHook_t hook) = 0;
  virtual SoundHook_t GetSoundHook() const = 0;
};

}  // namespace uikit
