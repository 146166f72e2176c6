// FrontEndScreenRenderer_c: the page renderer that shows the front end's
// pages on UI screens. Each page name hash maps to a screen key, each key to
// an interface (its name and drawing layer) that the key's factory makes the
// first time one of its pages shows; the screen is loaded, kept hidden until
// needed, and gets the page bound. Switches happen at once, behind a fade
// of the picture or after the old screen's outro. A short history of screens
// makes a step back unload the screen left; moving between screen groups
// unloads the group left; the common background sits behind the screens
// that want it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/ui/ScaleformSystem.h"
#include "game/ui/HJMenuInterface.h"
#include "game/ui/PageManager.h"

class FrontEndScreenRenderer_c : public PageRenderer_c {
 public:
  // Creates the screen's interface by name; its handle, 0 when it cannot.
  using ScreenFactory_t = std::function<std::uint32_t(const char* interfaceName)>;
  struct Screen_s {
    const char* interfaceName;
    std::int32_t layer;
  };
  enum Switch_e : int { kSwitchAtOnce = 0, kSwitchAfterFade = 1, kSwitchAfterOutro = 2 };
  static constexpr std::uint32_t kBackgroundKey = 0xE1CB06D4u;  // "CommonBGInterface"
  // A fade that has not ended by then lets the switch go on.
  static constexpr float kFadeLimit = 2.0f;

  // The factory of T, made by name in the UI system.
  template <typename T>
  static ScreenFactory_t Factory() {
    return [](const char* name) -> std::uint32_t {
      qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance();
      T* made = nullptr;
      return ui ? ui->CreateInterface(name, &made) : 0;
    };
  }
  // Registers (or replaces) the factory of a screen key; the key of
  // "CommonBGInterface" is the background's. A key without a factory gives
  // no screen.
  static void RegisterScreen(std::uint32_t screenKey, ScreenFactory_t factory);
  static void UnregisterScreen(std::uint32_t screenKey);
  // The key of a page (0 for a page not in the table) and the interface of
  // a key ("BasicTextInterface" at 1026 for any other key).
  static std::uint32_t ScreenKeyOf(std::uint32_t pageHash);
  static Screen_s ScreenOf(std::uint32_t screenKey);

  FrontEndScreenRenderer_c();
  ~FrontEndScreenRenderer_c() override;
  FrontEndScreenRenderer_c(const FrontEndScreenRenderer_c&) = delete;
  FrontEndScreenRenderer_c& operator=(const FrontEndScreenRenderer_c&) = delete;

  std::uint32_t GetScreenForPage(std::uint32_t pageHash);
  void ShowPage(std::uint32_t pageHash, FrontEndPage_c* page) override;
  void SwitchScreens(std::uint32_t oldHandle, std::uint32_t newHandle, int mode);
  void UnloadScreen(std::uint32_t handle);
  void UnloadGroup(std::int32_t group);
  // The seconds a fade has been waited for; the game's frame time.
  void AdvanceTime(float seconds) { m_fadeWait += seconds; }

  std::uint32_t GetCurrentScreen() const { return m_current; }
  std::uint32_t GetBackgroundScreen() const { return m_background; }
  std::int32_t GetTransitionState() const { return m_state; }
  const std::vector<std::uint32_t>& GetHistory() const { return m_history; }
  // The cached handle of the key, 0 when not loaded.
  std::uint32_t GetCachedScreen(std::uint32_t screenKey) const;

 private:
  static HJMenuInterface* Screen(std::uint32_t handle);
  void HideScreen(HJMenuInterface* screen);
  void Bind(std::uint32_t pageHash, FrontEndPage_c* page);
  void Finish(int mode);
  // Gives up the creator's reference of screens whose unload has run.
  void ReleaseUnloaded();

  std::int32_t m_boundInstance = 0;
  std::uint32_t m_current = 0;
  std::uint32_t m_background = 0;
  std::map<std::uint32_t, std::uint32_t> m_cache;  // screen key → handle
  std::vector<std::uint32_t> m_history;
  // Unloaded screens whose creator's reference this renderer still holds.
  std::vector<std::uint32_t> m_releases;
  std::uint32_t m_target = 0;
  std::int32_t m_state = 0;
  float m_fadeWait = 0;
};
