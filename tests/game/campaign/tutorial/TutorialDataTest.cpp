/*
 * Loads the real tutorial files and language tables from the source tree and checks the parsed
 * steps against what a tutorial has to cover. The fixture mounts both folders, loads four text
 * tables and gives the tutorial manager a fake host. The test then walks the steps of each
 * tutorial, looks up their texts as it goes, and gathers which types and step features it met.
 * Coverage is asserted only after the walk, because one step with a feature is enough for the
 * whole tutorial.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/system/Localisation.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/IMSequence.h"
#include "game/campaign/TutorialManager.h"
#include "game/campaign/TutorialStepTypes.h"
#include "platform/script/Sim.h"
#include "tests/game/campaign/tutorial/FakeTutorialHost.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Our two tutorials against what they must teach and the texts they show.
class TutorialDataTest : public MatchTest {
 protected:
  void SetUp() override {
    Con::registerGameCampaignEntries();
    MatchTest::SetUp();
    // The mounts come first, since the base path and the tutorial paths used later are names under
    // them.
    qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
    mounts->Mount("Tutorials/", &m_tutorialFiles, true);
    mounts->Mount("Language/", &m_languageFiles, true);
    m_texts = qvl::Localisation_c::Create();
    m_texts->SetBasePath("Language");
    ASSERT_TRUE(m_texts->Init(qvl::LANGUAGE_EN_GB));
    for (const char* table : {"tutorial01", "tutorial01_key", "tutorial02", "tutorial02_key"})
      ASSERT_NE(m_texts->AddTable(table), nullptr) << table;
    tutorial = TutorialManager_c::Create();
    tutorial->SetHost(&host);
  }
  void TearDown() override {
    // The manager was given a pointer to host, a member of this fixture, so it is destroyed here
    // while host still exists. The texts likewise go before the folders they were read from are
    // unmounted.
    TutorialManager_c::Destroy();
    delete static_cast<qvl::EngineSystem_c*>(m_texts);
    qvl::MountManager_c::GetInstance()->Unmount("Language/");
    qvl::MountManager_c::GetInstance()->Unmount("Tutorials/");
    MatchTest::TearDown();
  }
  // Whether the text id reads in the table when only it is enabled.
  bool hasText(const std::string& table, std::uint32_t id) {
    // All four tables are switched on every call, so the answer does not depend on the call
    // before. With one table enabled, an id that exists only in another table counts as missing.
    for (const char* name : {"tutorial01", "tutorial01_key", "tutorial02", "tutorial02_key"})
      m_texts->SetTableEnabled(name, table == name);
    return m_texts->FindString(id) != nullptr;
  }

  FakeTutorialHost host;
  TutorialManager_c* tutorial = nullptr;

 private:
  qvl::Win7FileSystem_c m_tutorialFiles{VORSK_SOURCE_DIR "/data/Tutorials"};
  qvl::Win7FileSystem_c m_languageFiles{VORSK_SOURCE_DIR "/data/Language"};
  qvl::Localisation_c* m_texts = nullptr;
};

TEST_F(TutorialDataTest, EachTutorialTeachesEveryActionWithEveryKindOfElementAndHasItsTexts) {
  // Camera, zoom, a unit, a waypoint, the command mode, a duck order, a
  // wait-bar button, play, the zone step and the kill camera.
  const std::vector<std::int32_t> taught = {1, 33, 5, 6, 15, 13, 32, 34, 79};
  for (std::int32_t number : {1, 2}) {
    const std::string name = std::string("tutorial0") + std::to_string(number);
    SCOPED_TRACE(name);
    tutorial->LoadTutorial(number, ("Tutorials/" + name + ".xml").c_str());
    // A file that cannot be read still loads, as a tutorial without steps, so the count is checked
    // before the walk relies on it.
    ASSERT_GT(tutorial->GetStepCount(), 0);
    std::vector<std::int32_t> types;
    bool allow = false, var = false, delay = false, messages = false, zoneStep = false;
    bool cursor = false, zoomIn = false, zoomOut = false, allCommands = false;
    for (std::int32_t i = 0; i < tutorial->GetStepCount(); ++i) {
      const TutorialStep_c& step = *tutorial->GetStep(i);
      EXPECT_NE(step.type, kTutorialNoStep) << "step " << i << " names no type";
      types.push_back(step.type);
      allow = allow || !step.allowedContexts.empty();
      var = var || step.requiredValue != 0 || step.selectOnExit != 0;
      delay = delay || step.delay > 0;
      cursor = cursor || step.disableCursor;
      zoomIn = zoomIn || step.disableZoomIn;
      zoomOut = zoomOut || step.disableZoomOut;
      allCommands = allCommands || step.displayAllCommands;
      // The type alone does not make a zone step. The step must also be an object of the trigger
      // class, which the cast tells apart from a plain waypoint step.
      zoneStep = zoneStep || (step.type == kTutorialWaypointSelected &&
                              dynamic_cast<const TutorialTriggerStep_c*>(&step) != nullptr);
      // For tutorial01 the two rounds look in tutorial01 and tutorial01_key, so a text has to be
      // present in both tables.
      for (const char* table : {"", "_key"}) {
        // An id of 0 means the type has no hint, and nothing is looked up.
        if (const std::uint32_t hint = tutorialHintTextId(step.type)) {
          EXPECT_TRUE(hasText(name + table, hint)) << "step " << i << "'s hint in " << table;
        }
        if (step.messagesId == 0) continue;
        messages = true;
        // The step holds only the id of its sequence. The cast gives null when no object has that
        // id or it is of another class, and the assertion then ends the test before the loop reads
        // through the pointer.
        auto* sequence = dynamic_cast<IMSequence*>(Sim::findObject(step.messagesId));
        ASSERT_NE(sequence, nullptr);
        for (IMMessage* message : sequence->messages) {
          EXPECT_EQ(message->who, "Zuzovodi");
          EXPECT_TRUE(hasText(name + table, message->textId)) << "message " << message->textId;
        }
      }
    }
    for (std::int32_t type : taught)
      EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << "type " << type;
    EXPECT_TRUE(types[1] == 2 || types[1] == 3) << "the second step zooms";
    EXPECT_TRUE(allow && var && delay && messages && zoneStep);
    EXPECT_TRUE(cursor && zoomIn && zoomOut && allCommands);
  }
}

}  // namespace
