// The front end's pages over our campaign data: the missions, their texts,
// the statistics, the flow system, the mission and tutorial managers.
#pragma once

#include <string>

#include "engine/files/Win7FileSystem.h"
#include "engine/system/FlowSystem.h"
#include "engine/system/Localisation.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/StatisticsManager.h"
#include "game/campaign/TutorialManager.h"
#include "game/ui/PageContexts.h"
#include "tests/game/ui/pages/PagesFixture.h"

// Layers the campaign's data and managers over PagesTest. SetUp goes from the mounted files to the
// texts and statistics read through them, then to the flow system and the two managers. TearDown
// releases these in the reverse order, and PagesTest itself goes last.
class CampaignPagesTest : public PagesTest {
 protected:
  void SetUp() override {
    Con::registerGameCampaignEntries();
    PagesTest::SetUp();
    Record("saveRestartCampaign");
    qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
    // The mount manager is handed pointers to members of this fixture, so both paths must be
    // unmounted in TearDown, before those members are destroyed.
    mounts->Mount("Missions/", &m_missionFiles, true);
    mounts->Mount("Language/", &m_languageFiles, true);
    m_texts = qvl::Localisation_c::Create();
    m_texts->SetBasePath("Language");
    ASSERT_TRUE(m_texts->Init(qvl::LANGUAGE_EN_GB));
    statistics = qvl::StatisticsManager_c::Create();
    ASSERT_TRUE(statistics->LoadStatistics("Missions/statistics.xml"));
    // Starts at 0.0, so a test can read a later 1.0 as a change it caused.
    statistics->AddStatistic(0x2488D4EFu, "", 0.0);
    qvl::FlowSystem_c::Create();
    missions = MissionManager_c::Create();
    missions->ResetProgress(false);
    tutorial = TutorialManager_c::Create();
  }
  void TearDown() override {
    TutorialManager_c::Destroy();
    MissionManager_c::Destroy();
    delete static_cast<qvl::EngineSystem_c*>(qvl::FlowSystem_c::GetInstance());
    delete static_cast<qvl::EngineSystem_c*>(statistics);
    delete static_cast<qvl::EngineSystem_c*>(m_texts);
    qvl::MountManager_c::GetInstance()->Unmount("Language/");
    qvl::MountManager_c::GetInstance()->Unmount("Missions/");
    // An empty handler takes the place of the recorded one, so nothing refers to this fixture's
    // records afterwards.
    Con::addScriptHandler(nullptr, "saveRestartCampaign",
                          [](SimObject*, int, const char**) { return std::string(); });
    PagesTest::TearDown();
  }
  // The lookup result is dereferenced unchecked: pass only ids that the loaded missions contain.
  HJMission& mission(const char* id) { return *missions->GetMissionByIdText(id); }
  bool Has(std::uint32_t id, std::int32_t instance = 0) {
    return Page()->FindItem(id, instance, true) != nullptr;
  }
  std::string Label(std::uint32_t id, std::int32_t instance) {
    const FrontEndPageItem* item = Page()->FindItem(id, instance, true);
    return item != nullptr ? item->label.Data() : "<none>";
  }
  // Null if no context is pending or if it has another type. Read it before the next Frame, which
  // hands the context to its page.
  const MissionStartContext_c* MissionContext() {
    return dynamic_cast<MissionStartContext_c*>(frontEnd->GetPendingContext());
  }
  std::uint8_t& tutorialFlags() { return QVLHJSaveGame_c::GetInstance()->Prefs().tutorialFlags; }

  qvl::StatisticsManager_c* statistics = nullptr;
  MissionManager_c* missions = nullptr;
  TutorialManager_c* tutorial = nullptr;

 private:
  qvl::Win7FileSystem_c m_missionFiles{VORSK_SOURCE_DIR "/data/Missions"};
  qvl::Win7FileSystem_c m_languageFiles{VORSK_SOURCE_DIR "/data/Language"};
  qvl::Localisation_c* m_texts = nullptr;
};

