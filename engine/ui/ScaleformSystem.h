// ScaleformSystem_c: the bridge to the UI kit the program chose at start-up.
// It starts the kit, keeps the game's settings and creates interfaces by the
// name hash.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/thread/EngineSystem.h"
#include "engine/ui/QVLScaleformInterface.h"
#include "platform/uikit/Runtime.h"

class ScaleformSystem_c : public qvl::TEngineSystem_c<ScaleformSystem_c> {
 public:
  // Creates, initialises and registers the system over the kit (which it
  // takes); when there is no kit or it does not start the system is deleted
  // and null returned.
  static ScaleformSystem_c* Create(::uikit::Runtime* runtime);

  // Reads the font mapping file; false when it is missing.
  bool LoadFontConfig(const char* path);
  void SelectFontConfig(int language) { m_fontConfig = language; }
  int GetFontConfig() const { return m_fontConfig; }

  // The interface with the name hash, created when it does not exist yet.
  QVLScaleformInterface_c* FindOrCreateInterface(std::uint32_t nameHash);
  QVLScaleformInterface_c* FindInterface(std::uint32_t nameHash) const;

  void SetSoundHook(::uikit::SoundHook_t hook) { m_runtime->SetSoundHook(hook); }
  ::uikit::SoundHook_t GetSoundHook() const { return m_runtime->GetSoundHook(); }
  // With override on, the UI behaves as if a pad were (or were not) connected.
  void SetPadConnectedOverride(bool overrideOn, bool connected);
  bool IsPadOverrideOn() const { return m_padOverride; }
  bool GetPadOverrideValue() const { return m_padConnected; }

 private:
  explicit ScaleformSystem_c(::uikit::Runtime* runtime) : m_runtime(runtime) {}

  std::unique_ptr<::uikit::Runtime> m_runtime;
  std::vector<std::unique_ptr<QVLScaleformInterface_c>> m_interfaces;
  int m_fontConfig = -1;
  bool m_padOverride = false;
  bool m_padConnected = false;
};
