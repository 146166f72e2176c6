// The null UI kit: it starts, loads no movies and draws nothing. It keeps
// the few settings the game gives it so that they can be read back.
#pragma once

namespace uikit {

using SoundHook_t = void (*)(const char* name);

class NullRuntime {
 public:
  bool Init() { return true; }

  void SetSoundHook(SoundHook_t hook) { m_soundHook = hook; }
  SoundHook_t GetSoundHook() const { return m_soundHook; }

 private:
  SoundHook_t m_soundHook = nullptr;
};

}  // namespace uikit
