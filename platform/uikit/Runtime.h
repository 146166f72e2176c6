// The UI kit the engine's UI bridge runs on: starting it, the hook it plays
// the movies' sounds through, and its movie loader. The null kit loads no
// movie; our kit (Kit.h) plays the movies of its registry.
#pragma once

namespace uikit {

class Loader;

using SoundHook_t = void (*)(const char* name);

class Runtime {
 public:
  virtual ~Runtime() = default;
  // False when the kit does not start.
  virtual bool Init() = 0;
  virtual void SetSoundHook(SoundHook_t hook) = 0;
  virtual SoundHook_t GetSoundHook() const = 0;
  // The loader movies are made with; null for a kit that plays none.
  virtual Loader* GetLoader() = 0;
};

}  // namespace uikit
