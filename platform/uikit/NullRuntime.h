// The null UI kit: it starts, loads no movies and draws nothing. It keeps
// the few settings the game gives it so that they can be read back.
#pragma once

#include "platform/uikit/Runtime.h"

namespace uikit {

class NullRuntime : public Runtime {
 public:
  bool Init() override { return true; }

  void SetSoundHook(SoundHook_t hook) override { m_soundHook = hook; }
  SoundHook_t GetSoundHook() const override { return m_soundHook; }
  Loader* GetLoader() override { return nullptr; }

 private:
  SoundHook_t m_soundHook = nullptr;
};

}  // namespace uikit
