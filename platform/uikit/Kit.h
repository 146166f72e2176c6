// Our UI kit: it plays the movies registered in its registry (ours, or a
// test's) through one loader.
#pragma once

#include "platform/uikit/Loader.h"
#include "platform/uikit/Runtime.h"

namespace uikit {

class Kit : public Runtime {
 public:
  explicit Kit(const MovieRegistry& registry = MovieRegistry::Global()) : m_loader(registry) {}

  bool Init() override { return true; }
  void SetSoundHook(SoundHook_t hook) override { m_soundHook = hook; }
  SoundHook_t GetSoundHook() const override { return m_soundHook; }
  Loader* GetLoader() override { return &m_loader; }

 private:
  Loader m_loader;
  SoundHook_t m_soundHook = nullptr;
};

}  // namespace uikit
