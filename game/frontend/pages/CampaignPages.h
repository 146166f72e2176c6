// The single-player campaign's pages: the campaign menu (resume, a new
// campaign with the question whether to play the tutorial first, replay),
// the list of completed missions to replay, and the mission selector that
// the hub screen shows. They hand the chosen mission or tutorial to the
// in-simulation page; the progress itself is the mission manager's and the
// preferences'.
#pragma once

#include <cstdint>

#include "game/ui/MenuPage.h"
#include "game/ui/PageManager.h"

namespace campaign_page {
inline constexpr std::uint32_t kMenu = 0xB81FEE56u;             // "CampaignPage"
inline constexpr std::uint32_t kReplayList = 0x74277FE1u;       // "ReplayPage"
inline constexpr std::uint32_t kMissionSelector = 0x57E180F8u;  // "MapScreenPage"
}  // namespace campaign_page

namespace campaign_item {
// A text item naming the resume item as the one selected at first.
inline constexpr std::uint32_t kResumeSelected = 0x77AD9BADu;
inline constexpr std::uint32_t kResume = 0x5ED91A92u;
inline constexpr std::uint32_t kNew = 0xC98A72BBu;
inline constexpr std::uint32_t kReplay = 0x55F87115u;
inline constexpr std::uint32_t kReplayListEnd = 0x62F4B1BEu;
// The mission selector's items, by the mission's index in the table.
inline constexpr std::uint32_t kPlay = 0x0EA4AF3Bu;
inline constexpr std::uint32_t kToggleComplete = 0xF88D640Eu;
}  // namespace campaign_item

class CampaignMenuPage_c : public MenuPage_c {
 public:
  explicit CampaignMenuPage_c(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;

 private:
  void BuildCampaignMenu(bool firstEntry);
  void ResumeCampaign();
  void NewCampaign();
  void OnNewCampaignAnswer(bool cancelled, std::int32_t result, int unused);
  void OnTutorialAnswer(bool cancelled, std::int32_t result, int unused);
  void OnTutorialSkipped(bool cancelled, std::int32_t result, int unused);
};

class CampaignReplayPage_c : public MenuPage_c {
 public:
  explicit CampaignReplayPage_c(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;

 private:
  void ReplayMission(std::uint32_t missionIdHash);
};

class MissionSelectorPage_c : public MenuPage_c {
 public:
  explicit MissionSelectorPage_c(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}
  // The hub screen draws the selector; it needs no menu update.
  void Update() override {}
  void OnBack() override;

 private:
  void BuildMissionList();
  void PlayMission(std::int32_t index);
  void ToggleMissionComplete(std::int32_t index);
};

void registerCampaignPages(PageManager_c& frontEnd);
