/*
 * Carries the game from its start to the main menu and turns menu choices into page changes. The
 * start-up page waits for the store and the preferences, then gives way to the splash page, which
 * waits for a press and for the game to be initialised before it opens the main menu. Choices that
 * lead towards a match also set the match type in the match manager. The registration at the end
 * ties each page hash to a factory.
 */
#include "game/frontend/pages/MainPages.h"

#include <memory>

#include "engine/core/thread/TimeHelpers.h"
#include "engine/files/SaveGame.h"
#include "engine/online/SteamNetworkManager.h"
#include "engine/system/Engine.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/CampaignResultsPage.h"
#include "game/frontend/pages/InSimulationPage.h"
#include "game/match/VorskManager.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/sound/SoundManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/PageContexts.h"
#include "game/ui/dialogs/MessageBoxRequest.h"

namespace {

constexpr int kMenuMusicFadeIn = 5000;
constexpr int kMenuMusicFadeOut = 3000;
constexpr std::uint32_t kQuitTitle = 0x5D49F25Eu;
constexpr std::uint32_t kQuitMessage = 0xE04CDE77u;

void playMenuMusic() {
  if (SoundManager_c* sounds = SoundManager_c::GetInstance())
    sounds->PlayMenuMusic(kMenuMusicFadeIn, kMenuMusicFadeOut);
}

void setCameraControl(bool enabled) {
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->setCameraControl(enabled);
}

struct MainItem_s {
  std::uint32_t id;
  const char* label;
};

constexpr MainItem_s kMainItems[] = {
    {main_item::kCampaign, "STR_MAINMENU_CAMPAIGN"},
    {main_item::kMultiplayer, "STR_MAINMENU_MULTIPLAYER"},
    {main_item::kSkirmish, "STR_MAINMENU_SKIRMISH"},
    {main_item::kTutorials, "STR_MAINMENU_TUTORIALS"},
    {main_item::kOptions, "STR_MAINMENU_OPTIONS"},
    {main_item::kExtras, "STR_MAINMENU_EXTRAS"},
    {main_item::kQuit, "STR_MENU_QUIT"},
};

// The numbers passed here are the ones InSimulationPage dispatches on: 0 skirmish, 1 campaign, 2
// tutorial, 3 online.
void setMatchType(std::int32_t type) {
  if (VorskManager* match = VorskManager::getInstance()) match->setMatchType(type);
}

}  // namespace

void StartupPage::OnEnter() {
  MenuPage_c::OnEnter();
}

void StartupPage::Update() {
  MenuPage_c::Update();
  const qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  // Polled on each Update: while the store is busy or the preferences still need a step, the page
  // just waits. With neither object present it goes straight on.
  if (store && store->IsBusy()) return;
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  if (prefs && prefs->NeedsStep()) return;
  if (prefs) {
    prefs->FinishPendingStep();
    prefs->ReadPrefVariables();
  }
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->FadeIn(1.0f);
  GetOwner()->GotoPage(main_page::kSplash);
}

SplashPage::SplashPage(FrontEndManager_c* owner) : MenuPage_c(owner), m_frontEnd(owner) {}

void SplashPage::OnEnter() {
  setCameraControl(false);
  AddItem(main_item::kPressStart, 0, "Press_Start",
          [this](std::uint32_t, double) { m_startPressed = true; });
  playMenuMusic();
}

void SplashPage::Update() {
  MenuPage_c::Update();
  // Leaving takes two passes: the one that accepts the press starts the deferred jobs and records
  // the time, and the next one changes the page. A nonzero m_leaveTime also keeps the jobs from
  // being started twice.
  if (m_leaveTime != 0) {
    GetOwner()->GotoPage(main_page::kMain);
    return;
  }
  // A press before the game is ready waits for it.
  if (!m_startPressed || !m_frontEnd->IsGameInitialised()) return;
  m_frontEnd->StartDeferredJobs();
  const auto time = static_cast<std::uint32_t>(qvl::getPerformanceTimeMs());
  // 0 means not leaving yet, so a clock reading that comes out as 0 is stored as 1.
  m_leaveTime = time != 0 ? time : 1;
}

void MainPage::OnEnter() {
  MenuPage_c::OnEnter();
  for (const MainItem_s& item : kMainItems) {
    // The items share this action and are told apart by id; a new row in kMainItems needs its own
    // case, or choosing it does nothing.
    AddItem(item.id, 0, item.label, [this](std::uint32_t id, double) {
      switch (id) {
        case main_item::kCampaign:
          GetOwner()->GotoPage(main_page::kCampaign);
          setMatchType(1);
          break;
        case main_item::kMultiplayer:
          OnMultiplayer();
          break;
        case main_item::kSkirmish:
          GetOwner()->GotoPage(main_page::kSkirmishMenu);
          setMatchType(0);
          break;
        case main_item::kTutorials:
          GetOwner()->GotoPage(main_page::kTutorialMenu);
          setMatchType(2);
          break;
        case main_item::kOptions:
          GetOwner()->GotoPageWithContext(
              main_page::kOptions,
              std::make_unique<ReturnPageContext_c>(GetOwner()->GetCurrentPageHash()));
          break;
        case main_item::kExtras:
          GetOwner()->GotoPage(main_page::kExtras);
          break;
        case main_item::kQuit:
          AskQuit();
          break;
        default:
          break;
      }
    });
  }
  // InSimulationPage raises this flag just before it starts a match; coming to the menu lowers it
  // again.
  if (VorskManager* match = VorskManager::getInstance()) match->setSessionFlag(false);
  setCameraControl(false);
  playMenuMusic();
}

void MainPage::OnMultiplayer() {
  qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance();
  // The call is made only when a network manager exists and isn't connected; the active games page
  // opens either way.
  if (network && network->GetServiceState() != qvl::NetworkManager_c::kStateConnected)
    network->OnServersConnected();
  GetOwner()->GotoPage(main_page::kActiveGames);
  setMatchType(3);
}

void MainPage::AskQuit() {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  MessageBoxRequest request;
  request.title.id = kQuitTitle;
  request.message.id = kQuitMessage;
  // Each button's result is its own text id, which is what OnQuitAnswer compares with kStrYes.
  request.addButton(static_cast<std::int32_t>(kStrYes), kStrYes);
  request.addButton(static_cast<std::int32_t>(kStrNo), kStrNo);
  request.extraResult = static_cast<std::int32_t>(kStrNo);
  dialogs->QueueRequestFor(this, &MainPage::OnQuitAnswer, 0, request);
}

void MainPage::OnQuitAnswer(bool cancelled, std::int32_t result, int) {
  // The id went out as a signed number and is cast back before the comparison. Only a Yes that
  // wasn't cancelled goes on to quit.
  if (cancelled || static_cast<std::uint32_t>(result) != kStrYes) return;
  if (qvl::Engine_c* engine = qvl::Engine_c::GetInstance()) engine->SetQuit(true);
}

void NullPage::OnEnter() {
  MenuPage_c::OnEnter();
  if (VorskManager* match = VorskManager::getInstance()) match->setSessionFlag(false);
}

void registerMainPages(FrontEndManager_c& frontEnd) {
  // Pages that take a FrontEndManager_c get it by captured reference, so it must outlive these
  // factories; the others make do with the page manager they are handed.
  frontEnd.RegisterPage(main_page::kStartUp, [](PageManager_c& owner) {
    return std::make_unique<StartupPage>(&owner);
  });
  frontEnd.RegisterPage(main_page::kSplash, [&frontEnd](PageManager_c&) {
    return std::make_unique<SplashPage>(&frontEnd);
  });
  frontEnd.RegisterPage(main_page::kMain,
                        [](PageManager_c& owner) { return std::make_unique<MainPage>(&owner); });
  frontEnd.RegisterPage(main_page::kNull,
                        [](PageManager_c& owner) { return std::make_unique<NullPage>(&owner); });
  frontEnd.RegisterPage(main_page::kCampaignResults, [&frontEnd](PageManager_c&) {
    return std::make_unique<CampaignResultsPage>(&frontEnd);
  });
  frontEnd.RegisterPage(main_page::kInSimulation, [&frontEnd](PageManager_c&) {
    return std::make_unique<InSimulationPage>(&frontEnd);
  });
}
