/*
 * Moves from one movie screen to the next as a small state machine. ShowPage advances it by at
 * most one step per call, so a transition ends only if ShowPage keeps being called. State 0
 * follows the page and hands one with a new instance number to Bind, which finds or makes the
 * screen and then switches directly or enters the fade (states 1 to 6) or the outro wait (7 to 9).
 * All three ways end in SwitchScreens. Unloading has two parts: UnloadScreen requests it, and a
 * later ReleaseUnloaded gives up the handle.
 */
#include "game/ui/FrontEndScreenRenderer.h"

#include <cstring>

#include "engine/core/string/NameHash.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/GameScene.h"
#include "game/ui/InterfaceLayerManager.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kViewportTestKey = 0x1D1FB5CBu;
constexpr std::uint32_t kResultsKey = 0xC24A7C46u;
constexpr std::uint32_t kListMenuKey = 0x1A103029u;
constexpr std::uint32_t kPauseKey = 0x5DA5D598u;

constexpr std::int32_t kBackgroundLayer = -11;
constexpr float kFadeSeconds = 0.5f;

struct PageScreen_s {
  std::uint32_t page;
  const char* interfaceName;  // null: the key below
  std::uint32_t key;
};
// A name here has to hash to a key listed in kScreens, or ScreenOf falls back to the basic text
// interface. Pages with the same name share one cached screen.
constexpr PageScreen_s kPageScreens[] = {
    {0x1EBA8281u, "SplashScreen", 0},
    {0x24B3C0F2u, "ViewportScreen", 0},
    {0x7B9794F2u, nullptr, kViewportTestKey},
    {0x5040BCD7u, "ListMenuInterface", 0},
    {0xB81FEE56u, "ListMenuInterface", 0},
    {0xE3F296EAu, "ListMenuInterface", 0},
    {0x47ED13E7u, "ListMenuInterface", 0},
    {0xF7F9D399u, "ListMenuInterface", 0},
    {0x6EA8CDF9u, "ListMenuInterface", 0},
    {0x8E5527F1u, "ListMenuInterface", 0},
    {0x74277FE1u, "ListMenuInterface", 0},
    {0xF9CCECB9u, "ListMenuInterface", 0},
    {0x0B4DB594u, "ListMenuInterface", 0},
    {0xFAD0D7C9u, "ListMenuInterface", 0},
    {0x897CAA94u, "SpecialSkirmishCreateGameInterface", 0},
    {0xE722A1B1u, "SpecialSkirmishCreateGameInterface", 0},
    {0xE97A8FF9u, "SpecialSkirmishMapInterface", 0},
    {0xA9478B23u, "StatsMenuInterface", 0},
    {0x383BFE78u, "GameManualInterface", 0},
    {0xFE05D5B3u, "EULAInterface", 0},
    {0xD70A5FF9u, "ReplayListInterface", 0},
    {0xAB9F6CD0u, "ColourUnitInterface", 0},
    {0x16A42068u, "MPProfileInterface", 0},
    {0x37F34488u, "MultiplayerMessageInterface", 0},
    {0xFC0C42F8u, "MultiplayerActiveGamesInterface", 0},
    {0xA01114C0u, "MultiplayerLeaderboardsInterface", 0},
    {0x4E889C7Fu, "MultiplayerLobbyInterface", 0},
    {0xCC909E30u, "OptionsInterface", 0},
    {0x57E180F8u, "HubInterface", 0},
    {0x3925BF61u, "InGamePause", 0},
    {0xBD18F608u, "InSimulation", 0},
    {0x4B35A405u, nullptr, kResultsKey},
    {0x5836867Du, nullptr, kResultsKey},
    {0xABDF59BCu, nullptr, kResultsKey},
    {0x99113B3Bu, nullptr, kResultsKey},
    {0x0B987B1Fu, nullptr, kResultsKey},
    {0xB925A854u, "CreditsInterface", 0},
    {0x060A8DE5u, "SkirmishCreateGameInterface", 0},
    {0xC6E10782u, "SkirmishCreateGameInterface", 0},
    {0x892ADDDBu, "SkirmishSettingsInterface", 0},
    {0xAF0E8942u, "SkirmishSettingsInterface", 0},
    {0xCBF9DD4Cu, "SkirmishTeamsInterface", 0},
    {0xDF1B5CE4u, "SkirmishMapInterface", 0},
};

struct KeyScreen_s {
  std::uint32_t key;
  FrontEndScreenRenderer_c::Screen_s screen;
};
constexpr KeyScreen_s kScreens[] = {
    {FrontEndScreenRenderer_c::kBackgroundKey, {"CommonBGInterface", kBackgroundLayer}},
    {0x034167DBu, {"SkirmishSettingsInterface", 1025}},
    {0x0631AE21u, {"ReplayListInterface", 1025}},
    {kListMenuKey, {"ListMenuInterface", 1025}},
    {kViewportTestKey, {"VPTestDummy", -1}},
    {0x1F7D02B2u, {"SkirmishMapInterface", 1025}},
    {0x1FB29E03u, {"EULAInterface", -1}},
    {0x27212A8Au, {"SkirmishTeamsInterface", 1025}},
    {0x307C16D8u, {"ColourUnitInterface", 1025}},
    {0x37347A35u, {"MultiplayerMessageInterface", 1025}},
    {0x3EA5C1CBu, {"ViewportScreen", 1024}},
    {0x477B81E0u, {"MultiplayerLeaderboardsInterface", 1026}},
    {0x4863AAFAu, {"MPProfileInterface", 1025}},
    {0x4B7BC0FBu, {"MultiplayerActiveGamesInterface", 1026}},
    {0x59F3569Fu, {"HubInterface", 1025}},
    {kPauseKey, {"InGamePause", 1026}},
    {0x6ED7E034u, {"SplashScreen", 1024}},
    {0x7EF63E21u, {"SpecialSkirmishMapInterface", 1025}},
    {0x8D0E5DD1u, {"SpecialSkirmishCreateGameInterface", 1025}},
    {0xA0175216u, {"GameManualInterface", 1025}},
    {0xA53F8B20u, {"StatsMenuInterface", 1025}},
    {0xA9D8945Eu, {"MultiplayerLobbyInterface", 1026}},
    {kResultsKey, {"InGameResults", 1027}},
    {0xC33C1230u, {"SkirmishCreateGameInterface", 1025}},
    {0xC3CBC2A2u, {"CreditsInterface", 1026}},
    {0xC83FE411u, {"InSimulation", -1}},
    {0xE6836F7Eu, {"OptionsInterface", 1026}},
};
constexpr FrontEndScreenRenderer_c::Screen_s kBasicText = {"BasicTextInterface", 1026};

// "VPTestDummy" and "EULAInterface": group 2, no animations, with the
// common background.
class PlainMenuScreen_c : public HJMenuInterface {
 public:
  PlainMenuScreen_c() {
    m_screenGroup = 2;
    // State 8 of ShowPage waits for this value. With the outro left empty, nothing in this class
    // would set it later, so it is set from the start.
    m_introOutro = kOutroFinished;
  }
  void PlayInterfaceIntro() override {}
  void PlayInterfaceOutro() override {}
};

// "InSimulation": group 3, no animations, no background; leaving it for the
// list menu, the pause screen or the results waits for its outro.
class InSimulationScreen_c : public HJMenuInterface {
 public:
  InSimulationScreen_c() {
    m_screenGroup = 3;
    m_introOutro = kOutroFinished;
  }
  void PlayInterfaceIntro() override {}
  void PlayInterfaceOutro() override {}
  bool ShowsBackground() const override { return false; }
  // These keys send Bind to state 7. As the outro is empty and already counts as finished, the
  // screens change on the third ShowPage call after the binding one.
  bool PlaysOutroOnLeave(std::uint32_t key) const override {
    return key == kListMenuKey || key == kPauseKey || key == kResultsKey;
  }
};

// A function-local static is built on the first call, so RegisterScreen works even from another
// file's static initialisers. Keys beyond these starting entries yield no screen until a factory
// is registered.
std::map<std::uint32_t, FrontEndScreenRenderer_c::ScreenFactory_t>& factories() {
  static std::map<std::uint32_t, FrontEndScreenRenderer_c::ScreenFactory_t> table = {
      {kViewportTestKey, FrontEndScreenRenderer_c::Factory<PlainMenuScreen_c>()},
      {0x1FB29E03u, FrontEndScreenRenderer_c::Factory<PlainMenuScreen_c>()},
      {0xC83FE411u, FrontEndScreenRenderer_c::Factory<InSimulationScreen_c>()},
  };
  return table;
}

}  // namespace

void FrontEndScreenRenderer_c::RegisterScreen(std::uint32_t screenKey, ScreenFactory_t factory) {
  factories()[screenKey] = std::move(factory);
}

void FrontEndScreenRenderer_c::UnregisterScreen(std::uint32_t screenKey) {
  factories().erase(screenKey);
}

// Page 0x4B35A405 has no name and gives kResultsKey, which ScreenOf turns into InGameResults at
// layer 1027. Unlisted pages share key 0 and so one cache entry.
std::uint32_t FrontEndScreenRenderer_c::ScreenKeyOf(std::uint32_t pageHash) {
  for (const PageScreen_s& entry : kPageScreens) {
    if (entry.page == pageHash) {
      return entry.interfaceName ? qvl::hashString(entry.interfaceName) : entry.key;
    }
  }
  return 0;
}

FrontEndScreenRenderer_c::Screen_s FrontEndScreenRenderer_c::ScreenOf(std::uint32_t screenKey) {
  for (const KeyScreen_s& entry : kScreens) {
    if (entry.key == screenKey) return entry.screen;
  }
  return kBasicText;
}

FrontEndScreenRenderer_c::FrontEndScreenRenderer_c() = default;

FrontEndScreenRenderer_c::~FrontEndScreenRenderer_c() {
  for (auto& [key, handle] : m_cache) {
    if (handle) UnloadScreen(handle);
    handle = 0;
  }
  m_cache.clear();
  // The unloads run now: the screens' next updates will not come.
  for (std::uint32_t handle : m_releases) {
    if (HJMenuInterface* screen = Screen(handle)) {
      if (screen->GetLoadState() == qvl::QVLScaleformInterface_c::kLoadUnloadRequested) {
        screen->Unload();
      }
      qvl::ScaleformSystem_c::GetInstance()->ReleaseHandle(handle);
    }
  }
}

// Runs at the start of each ShowPage. A handle stays listed while its unload is pending; one that
// no longer leads to a screen is dropped without a release.
void FrontEndScreenRenderer_c::ReleaseUnloaded() {
  std::vector<std::uint32_t> waiting;
  for (std::uint32_t handle : m_releases) {
    HJMenuInterface* screen = Screen(handle);
    if (!screen) continue;
    if (screen->GetLoadState() == qvl::QVLScaleformInterface_c::kLoadUnloadRequested) {
      waiting.push_back(handle);
    } else {
      qvl::ScaleformSystem_c::GetInstance()->ReleaseHandle(handle);
    }
  }
  m_releases = std::move(waiting);
}

// Null for handle 0, without a UI system, or when the interface is not an HJMenuInterface. A
// non-null result also proves that the UI system exists, which the ReleaseHandle calls rely on.
HJMenuInterface* FrontEndScreenRenderer_c::Screen(std::uint32_t handle) {
  qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance();
  return handle && ui ? dynamic_cast<HJMenuInterface*>(ui->GetInterface(handle, false)) : nullptr;
}

std::uint32_t FrontEndScreenRenderer_c::GetCachedScreen(std::uint32_t screenKey) const {
  const auto it = m_cache.find(screenKey);
  return it == m_cache.end() ? 0 : it->second;
}

void FrontEndScreenRenderer_c::HideScreen(HJMenuInterface* screen) {
  screen->Hide();
  screen->SetAcceptsInput(false);
}

// Finds the page's screen in the cache or makes it. The background is tried first, on each call
// until it succeeds, and is kept outside m_cache, so UnloadGroup does not reach it.
std::uint32_t FrontEndScreenRenderer_c::GetScreenForPage(std::uint32_t pageHash) {
  // Screens made by key, loaded, hidden and put on their layer.
  const auto make = [this](std::uint32_t key) -> std::uint32_t {
    const auto factory = factories().find(key);
    const Screen_s screen = ScreenOf(key);
    const std::uint32_t handle =
        factory == factories().end() ? 0 : factory->second(screen.interfaceName);
    HJMenuInterface* made = Screen(handle);
    if (made && !made->IsSelfManaged()) {
      made->Load(nullptr);
      HideScreen(made);
      // The cast wraps a negative layer: -11 is passed as 4294967285.
      getInterfaceLayerManager()->SetLayer(handle, static_cast<std::uint32_t>(screen.layer));
    }
    return made ? handle : 0;
  };
  if (!m_background) m_background = make(kBackgroundKey);
  const std::uint32_t key = ScreenKeyOf(pageHash);
  // The reference stays valid because make does not touch m_cache. A failed make leaves 0 here, so
  // the next request for the key tries again.
  std::uint32_t& cached = m_cache[key];
  if (!cached) cached = make(key);
  return cached;
}

// While a transition runs, the page passed in is ignored; a page that changed meanwhile is noticed
// back in state 0, by its instance number.
void FrontEndScreenRenderer_c::ShowPage(std::uint32_t pageHash, FrontEndPage_c* page) {
  GameScene_c* scene = GameScene_c::GetInstance();
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  const bool canFade = scene && view;
  ReleaseUnloaded();
  switch (m_state) {
    case 0:
      if (!page) return;
      if (page->GetInstanceNumber() == m_boundInstance) {
        HJMenuInterface* screen = Screen(m_current);
        if (!screen) return;
        screen->SetPage(pageHash, page);
        if (page->IsDirty()) {
          if (uikit::Movie* movie = screen->GetMovie()) movie->ResetFocus(0);
          screen->RefreshPage();
        }
        return;
      }
      Bind(pageHash, page);
      m_boundInstance = page->GetInstanceNumber();
      return;
    // A fade needs the game scene and its render view; without either, or
    // when it has not ended in time, the switch happens at once.
    case 1:
      if (!canFade) return Finish(kSwitchAtOnce);
      view->FadeOut(kFadeSeconds);
      // Only AdvanceTime moves this counter, so it has to be called for the limit to work. The
      // limit is 2 seconds against a fade of 0.5, and matters only when a fade does not report its
      // end: state 3 for out, 0 for in.
      m_fadeWait = 0;
      m_state = 2;
      return;
    case 2:
      if (!canFade) return Finish(kSwitchAtOnce);
      if (view->GetFadeState() == 3 || m_fadeWait > kFadeLimit) m_state = 3;
      return;
    case 3: {
      HJMenuInterface* target = Screen(m_target);
      if (!target || target->IsSelfManaged()) return Finish(kSwitchAtOnce);
      // The swap comes between the two fades. m_current still names the old screen until Finish,
      // and the target is visible here but gets input only in SwitchScreens.
      if (HJMenuInterface* current = Screen(m_current)) {
        current->SetVisible(false);
        current->OnDeactivated();
      }
      target->SetVisible(true);
      target->SetActive(true);
      target->OnActivated();
      m_state = 4;
      return;
    }
    case 4:
      // The mode is kSwitchAfterFade even without a view: state 3 has already sent OnDeactivated
      // and OnActivated, and kSwitchAtOnce would send them twice.
      if (!canFade) return Finish(kSwitchAfterFade);
      view->FadeIn(kFadeSeconds);
      m_fadeWait = 0;
      m_state = 5;
      return;
    case 5:
      if (!canFade || view->GetFadeState() == 0 || m_fadeWait > kFadeLimit) m_state = 6;
      return;
    case 6: return Finish(kSwitchAfterFade);
    case 7:
      if (HJMenuInterface* current = Screen(m_current)) current->PlayInterfaceOutro();
      m_state = 8;
      return;
    case 8: {
      HJMenuInterface* current = Screen(m_current);
      if (!current || current->GetIntroOutroState() == HJMenuInterface::kOutroFinished) m_state = 9;
      return;
    }
    case 9: return Finish(kSwitchAfterOutro);
    default: m_state = 0; return;
  }
}

void FrontEndScreenRenderer_c::Finish(int mode) {
  m_state = 0;
  SwitchScreens(m_current, m_target, mode);
}

// Called only in state 0, so a running transition does not have its target replaced. The page is
// bound before any fade or outro starts. HidesOnLeave is asked first, so the fade wins over an
// outro.
void FrontEndScreenRenderer_c::Bind(std::uint32_t pageHash, FrontEndPage_c* page) {
  if (HJMenuInterface* current = Screen(m_current)) current->ClearPage();
  const std::uint32_t handle = GetScreenForPage(pageHash);
  HJMenuInterface* screen = Screen(handle);
  if (!screen) return;
  screen->BindPage(pageHash, page);
  // Same screen, other page: the old page was cleared and the new one bound, so no switch or
  // history entry is needed.
  if (handle == m_current) return;
  const std::uint32_t key = ScreenKeyOf(pageHash);
  if (HJMenuInterface* current = Screen(m_current)) {
    if (current->HidesOnLeave(key)) {
      current->SetActive(false);
      current->SetAcceptsInput(false);
      m_target = handle;
      m_state = 1;
      return;
    }
    if (current->PlaysOutroOnLeave(key)) {
      current->SetAcceptsInput(false);
      m_target = handle;
      m_state = 7;
      return;
    }
  }
  // Taken first because SwitchScreens overwrites m_current. Fades and outros have returned above
  // and leave the history alone.
  const std::uint32_t previous = m_current;
  SwitchScreens(m_current, handle, kSwitchAtOnce);
  m_history.push_back(previous);
  // With B shown after A, the history ends in A. Going back to A makes it [A, B]: A is at 0 and 0
  // + 2 equals the size, so B is unloaded and both entries go. A jump from C to A gives [A, B, C],
  // where 2 is not 3, and everything is cleared.
  for (std::size_t i = 0; i < m_history.size(); ++i) {
    if (m_history[i] != handle) continue;
    if (i + 2 == m_history.size()) {
      // A step back: the screen just left goes.
      const std::uint32_t left = m_history.back();
      for (auto& [cachedKey, cached] : m_cache) {
        if (cached == left) {
          UnloadScreen(cached);
          cached = 0;
        }
      }
      m_history.resize(m_history.size() - 2);
    } else {
      m_history.clear();
    }
    break;
  }
}

// Either handle may lead to no screen; that side is skipped, and m_current still takes the new
// handle. The mode decides which notices the screens get.
void FrontEndScreenRenderer_c::SwitchScreens(std::uint32_t oldHandle, std::uint32_t newHandle,
                                             int mode) {
  HJMenuInterface* old = Screen(oldHandle);
  HJMenuInterface* next = Screen(newHandle);
  if (old) {
    HideScreen(old);
    if (mode == kSwitchAtOnce) old->OnDeactivated();
  }
  if (next) {
    if (!next->IsSelfManaged()) {
      next->Show();
      next->SetAcceptsInput(true);
      if (uikit::Movie* movie = next->GetMovie()) movie->ResetFocus(0);
    }
    if (mode == kSwitchAtOnce) {
      next->OnActivated();
    } else {
      next->OnActivatedAfterTransition();
      if (mode == kSwitchAfterOutro) next->PlayInterfaceIntro();
    }
    if (HJMenuInterface* background = Screen(m_background)) {
      const bool shows = next->ShowsBackground();
      background->SetVisible(shows);
      background->SetActive(shows);
    }
  }
  // Group 0 takes no part. Going from a group 2 menu to InSimulation, group 3, unloads the cached
  // group 2 screens; the new screen stays, as its group differs.
  if (old && next && old->GetScreenGroup() != next->GetScreenGroup() &&
      old->GetScreenGroup() != 0 && next->GetScreenGroup() != 0) {
    UnloadGroup(old->GetScreenGroup());
  }
  // Set last, since UnloadGroup can unload the old screen and UnloadScreen then sets m_current to
  // 0.
  m_current = newHandle;
}

// Callers must zero the cache entry themselves, or GetScreenForPage would hand out a screen that
// is being unloaded. The unload is only requested here; the handle waits in m_releases until it
// has run.
void FrontEndScreenRenderer_c::UnloadScreen(std::uint32_t handle) {
  if (HJMenuInterface* screen = Screen(handle)) {
    HideScreen(screen);
    screen->RequestUnload();
    getInterfaceLayerManager()->RemoveInterface(handle);
    m_releases.push_back(handle);
  }
  if (handle == m_current) m_current = 0;
}

void FrontEndScreenRenderer_c::UnloadGroup(std::int32_t group) {
  for (auto& [key, handle] : m_cache) {
    HJMenuInterface* screen = Screen(handle);
    if (screen && screen->GetScreenGroup() == group) {
      UnloadScreen(handle);
      handle = 0;
    }
  }
}
