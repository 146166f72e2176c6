// InSimulationPage: the page current while a match runs. Entering it with
// the context of a skirmish, a campaign mission or a tutorial prepares that
// match; once the match manager's turn transition is idle it starts the
// match, once per entry, through the script function of its kind:
// "PlayCustomSPMatch" with the settings, "startSinglePlayerSpecial" with an
// entry of the special skirmish list, "playRandomSPMatch",
// "missions_playMission" with the mission (from its start or from the turn
// saved in the middle), "PlayQVLTutorial" with the tutorial's number, or
// "loadMTOffline" with an online game's match record (the server is told
// the player is in that game).
// Entering it while a match runs starts nothing. Leaving it saves the
// preferences when the statistics changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/match/MatchSettings.h"
#include "game/ui/MenuPage.h"

class FrontEndManager_c;

class InSimulationPage : public MenuPage_c {
 public:
  // The turn transition's idle state: only then does a match start.
  static constexpr std::uint32_t kTransitionIdle = 16;
  // The name the custom settings have while "PlayCustomSPMatch" runs.
  static constexpr const char* kSettingsObjectName = "CustomMatchSettings";

  explicit InSimulationPage(FrontEndManager_c* owner);
  ~InSimulationPage() override;

  void OnEnter() override;
  void OnLeave() override;
  void Update() override;

  bool IsStarted() const { return m_started; }
  bool IsStartFromSaved() const { return m_startFromSaved; }
  std::uint32_t GetMatchId() const { return m_matchId; }
  std::int32_t GetTutorialNumber() const { return m_tutorialNumber; }
  bool IsCustomMatch() const { return m_customMatch; }
  std::int32_t GetSpecialNumber() const { return m_specialNumber; }
  const std::string& GetFileName() const { return m_fileName; }

 private:
  void ReadContext();
  void StartMatch();
  void StartSkirmish();
  void StartMission();

  FrontEndManager_c* m_frontEnd;
  bool m_started = false;
  bool m_startFromSaved = false;
  // The campaign mission's id hash.
  std::uint32_t m_matchId = 0;
  bool m_customMatch = false;
  bool m_restart = false;
  // 1-based entry of the special skirmish list; 0 for none.
  std::int32_t m_specialNumber = 0;
  std::int32_t m_tutorialNumber = 0;
  // An online game's match record, while the page plays one.
  std::string m_fileName;
  // The settings of a custom match, while the page has one.
  std::unique_ptr<MatchSettings> m_settings;
};
