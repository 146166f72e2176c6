// HubInterface: the campaign's home screen. It fills its movie's root with
// the campaign's missions and their state, the completion percentage, the
// news tickers, the unlocked dossiers, the character chats and the warfare
// items of the campaign's state, all read from the mission manager and the
// flow system, and answers the movie's requests for message threads and
// dossier texts with the call's return value. It opens the campaign's intro
// cutscene until it has been seen, and the outro once the mission that ends
// the campaign is the active one, in a cutscene screen laid over it.
#pragma once

#include <cstdint>
#include <functional>

#include "game/ui/HJMenuInterface.h"
#include "game/ui/menus/CutsceneInterface.h"

class HubInterface : public HJMenuInterface, public CutsceneOwner_c {
 public:
  static constexpr const char* kInterfaceName = "HubInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/Hub/Hub.gfx";
  static constexpr std::uint32_t kLayer = 1025;
  // The flow entry that starts the campaign.
  static constexpr std::uint32_t kIntroMission = 0x8067FC09u;  // "INTRO"
  // The flow progress flag set once the campaign's intro has been seen.
  static constexpr int kIntroSeenFlag = 1;
  // The statistic of the campaign's percentage complete.
  static constexpr std::uint32_t kCompletionStatistic = 0x0723D720u;

  // What follows the outro: the front end's end-of-campaign step.
  using CampaignEndStep_t = std::function<void()>;
  static void SetCampaignEndStep(CampaignEndStep_t step);

  HubInterface() { m_screenGroup = 2; }
  ~HubInterface() override;

  // The open cutscene screen's handle, 0 when none.
  std::uint32_t GetCutsceneHandle() const { return m_cutscene; }
  void OnCutsceneFinished(CutsceneInterface& cutscene) override;

  void OnActivated() override;
  void OnDeactivated() override;
  void OnActivatedAfterTransition() override;
  void PlayInterfaceIntro() override;
  void PlayInterfaceOutro() override;

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnPlaySoundCallback(const uikit::Value* args, unsigned count) override;
  void OnMovieLoaded() override;
  void SetupInput() override;
  void OnUnloaded() override;
  void OnShow() override;

 private:
  void PushAll();
  void PushMissions();
  void PushMissionInfo(std::uint32_t missionId);
  void PushStats();
  void PushTickers();
  void PushDossiers();
  void PushCharChats();
  void PushWarfare();
  void CheckCutscene();
  void OpenCutscene(const char* name);
  void CloseCutscene();
  void HideHub();
  void ShowHub();
  // The root's array member, made and set when the root has none.
  uikit::Value RootArray(const char* name);
  void Call(const char* method);
  void Return(const uikit::Value& value);

  std::uint32_t m_cutscene = 0;
};
