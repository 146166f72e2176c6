// What the screen shows of a unit: where its model stands and faces while it
// is seen and after, its name tag's text, and its view cone's shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/system/Localisation.h"
#include "game/units/ViewConeShape.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// Checks what a unit presents on screen by setting its fields directly and calling one display
// method at a time. The match's playback time decides much of the outcome, so the tests set it on
// the manager before they sync the display state or rebuild the name tag. Text lookups need a
// localisation, which a test builds in memory through addTexts before it asks for a tag. The view
// cone test reads the finished shape back as world coordinates and colours.
class PlayerDisplayTest : public CombatWorldTest {
 protected:
  void TearDown() override {
    // Tests that never call addTexts leave mounts null. The mount was given the address of files,
    // a member of this fixture, so it is taken down before the fixture is destroyed.
    if (mounts != nullptr) mounts->Unmount("loc:");
    CombatWorldTest::TearDown();
  }
  // A localisation of the test's own, read from a RAM file system at "loc:".
  void addTexts(const std::string& lines) {
    mounts = qvl::MountManager_c::Create();
    mounts->Mount("loc:", &files, false);
    mounts->CreateDirectoryTree("loc:Language/en_GB");
    localisation.SetBasePath("loc:Language");
    qvl::Stream_c* out = mounts->OpenWrite("loc:Language/main_en_GB.txt", false, 0);
    ASSERT_NE(out, nullptr);
    const std::string text = "header\n" + lines;
    out->Write(text.data(), static_cast<std::int32_t>(text.size()));
    // The stream is deleted before Init, so that the file is finished when the localisation opens
    // it.
    delete out;
    ASSERT_TRUE(localisation.Init(qvl::LANGUAGE_EN_GB));
  }

  qvl::MountManager_c* mounts = nullptr;
  qvl::RamFileSystem_c files;
  qvl::Localisation_c localisation;
};

TEST_F(PlayerDisplayTest, AHiddenUnitIsDrawnWhereAndHowItWasLastSeenAndTurnsWhileItFades) {
  Player* unit = addUnit(100.0f, 200.0f, 2);
  unit->setHeading(90.0f);
  unit->setLastSeenPosition({40.0f, 50.0f});
  unit->setLastSeenHeading(180.0f);
  // Before the match plays, the model faces as the unit does.
  unit->syncDisplayState();
  // Before playback the model's yaw is the negated heading in radians: 90 degrees gives about
  // -1.5708.
  EXPECT_FLOAT_EQ(unit->modelYaw, -90.0f * 0.017453293f);
  EXPECT_FLOAT_EQ(unit->modelYawTarget, unit->modelYaw);
  EXPECT_FLOAT_EQ(unit->displayHeading, unit->modelYaw);
  EXPECT_EQ(unit->displayX, 100.0f);
  EXPECT_EQ(unit->displayY, 200.0f);

  manager->playbackTime = 320.0f;
  // A yaw that no heading here would give: had the sync still copied the heading, 0.5 would turn
  // back into -1.5708.
  unit->modelYaw = 0.5f;
  unit->setVisible(false, false);
  unit->setFade(0.5f);  // fading out
  unit->syncDisplayState();
  EXPECT_FLOAT_EQ(unit->modelYaw, 0.5f) << "a playing match leaves the yaw to the model";
  EXPECT_FLOAT_EQ(unit->displayHeading, 0.5f) << "it still turns while it fades";
  EXPECT_EQ(unit->displayX, 40.0f);
  EXPECT_EQ(unit->displayY, 50.0f);
  unit->setFade(1.0f);
  unit->syncDisplayState();
  // Once the fade reaches 1 the model's own yaw no longer counts, and the last seen heading of 180
  // degrees takes over, about 3.1416.
  EXPECT_FLOAT_EQ(unit->displayHeading, 180.0f * 0.017453293f);
}

TEST_F(PlayerDisplayTest, ANameTagShowsTheNameOrTheActionWithOrWithoutItsCount) {
  // Each entry is a numeric key in brackets and its text. The $ in the second is the place of the
  // seconds, as in "Working 1.2 s".
  addTexts("[ " + std::to_string(0x87AEE9B6u) + "] Working\n[ " + std::to_string(0xA81FBDCBu) +
           "] Working $ s\n");
  Player* unit = addUnit(0.0f, 0.0f, 1);
  unit->nameTag = StringTable::insert("Kade");
  manager->playbackTime = 3000.0f;
  const struct {
    std::uint8_t actionShown;
    float startTime;
    const char* text;
  } cases[] = {
      {0, -100.0f, "Kade"},
      {1, -100.0f, "Working"},
      {1, -100.5f, "Working"},  // truncates to -100
      {1, 1750.0f, "Working 1.2 s"},
  };
  // The count is the playback time less the start: 3000 - 1750 = 1250 ms, shown as 1.2. A start
  // that truncates to -100 selects the text without a count.
  for (const auto& c : cases) {
    unit->actionShown = c.actionShown;
    unit->actionStartTime = c.startTime;
    unit->updateNameTag();
    EXPECT_STREQ(unit->nameTagText.Data(), c.text) << c.startTime;
    EXPECT_EQ(unit->nameTagText.CharCount(), static_cast<int>(std::string(c.text).size()));
  }
  // A hidden or dead unit keeps the text it had.
  unit->actionShown = 0;
  // With actionShown back at 0 an update would write "Kade", so the old text shows that the update
  // was skipped.
  unit->setVisible(false, true);
  unit->updateNameTag();
  EXPECT_STREQ(unit->nameTagText.Data(), "Working 1.2 s");
}

TEST_F(PlayerDisplayTest, AViewConeReachesTheWeaponsRangeAlongBothEdgesOfItsWidth) {
  data->maxRange = 500.0f;
  Player* unit = addUnit(0.0f, 0.0f, 1);
  unit->fovAngle = 90.0f;
  ViewConeShape shape;
  unit->getViewConeShape(shape, {100.0f, 100.0f}, 0.0f, false);
  EXPECT_FLOAT_EQ(shape.angle, 0.0f);
  EXPECT_NEAR(shape.width, 1.5707964f, 1e-6f);
  EXPECT_EQ(shape.apex[0], 100.0f);
  EXPECT_EQ(shape.apex[1], 0.15f);
  EXPECT_EQ(shape.apex[2], 100.0f);
  // Heading 0 looks along -y: the edges at -45 and +45 degrees.
  const float d = 500.0f * std::sqrt(0.5f);
  // d is about 353.55, which puts the left edge at (-253.55, -253.55) and the right at (453.55,
  // -253.55). The world's y is the third component of a point; the second is the height.
  EXPECT_NEAR(shape.leftEdge[0], 100.0f - d, 1e-3f);
  EXPECT_NEAR(shape.leftEdge[2], 100.0f - d, 1e-3f);
  EXPECT_NEAR(shape.rightEdge[0], 100.0f + d, 1e-3f);
  EXPECT_NEAR(shape.rightEdge[2], 100.0f - d, 1e-3f);
  EXPECT_EQ(shape.colour[3], 1.0f);
  EXPECT_EQ(shape.distance, 0.0f) << "no drawing length without its variable";

  unit->getViewConeShape(shape, {100.0f, 100.0f}, 0.0f, true);
  // The last argument dims the cone: its alpha drops from 1 to 0.1 and its red to 0.4 of the
  // unit's colour.
  EXPECT_FLOAT_EQ(shape.colour[3], 0.1f);
  const Colour4 colour = manager->getUnitColour(*unit);
  EXPECT_FLOAT_EQ(shape.colour[0], 0.4f * colour.r);
}

}  // namespace
