// Sounds attached to a world object: they follow it, leave its list when
// they finish, and stop when it goes.
#include <memory>

#include "engine/core/string/NameHash.h"
#include "engine/files/RamFileSystem.h"
#include "game/sound/SoundManager.h"
#include "tests/engine/audio/support/AudioDeviceFixture.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

class AttachedSoundTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    static bool mounted = false;
    if (!mounted) qvl::MountManager_c::Create()->Mount("vorsk/", new qvl::RamFileSystem_c(), false);
    mounted = true;
    audio.SetUp();
    sounds = SoundManager_c::Create();
    audiotest::writeFile("vorsk/data/sound/Final/WorldEffects/BulletWall.ogg",
                         audiotest::ogg(audiotest::tone(440, 4410), 1, 44100));
    sounds->RegisterEffects();
    manager->livePlayback = true;
  }
  void TearDown() override {
    world().clearUnits();
    SoundManager_c::Destroy();
    audio.TearDown();
    CombatWorldTest::TearDown();
  }

  // The audio device's fixture, run by hand inside this one.
  struct Audio : audiotest::AudioDeviceFixture {
    void TestBody() override {}
    using AudioDeviceFixture::SetUp;
    using AudioDeviceFixture::TearDown;
    using AudioDeviceFixture::frameAndRender;
  } audio;
  SoundManager_c* sounds = nullptr;
};

TEST_F(AttachedSoundTest, AVoiceFollowsItsObjectLeavesItsListAtItsEndAndStopsWithIt) {
  Player* unit = addUnit(100.0f, 200.0f, 1);
  auto* voice = static_cast<qvl::Voice_c*>(unit->playAttachedSound(qvl::hashString("BulletWall"), 1.0f));
  ASSERT_NE(voice, nullptr);
  ASSERT_EQ(unit->getAttachedSounds().size(), 1u);
  unit->setPosition(150.0f, 250.0f);
  unit->moveAttachedSounds();
  audio.frameAndRender();
  EXPECT_EQ(voice->GetState(), qvl::Voice_c::kPlaying);
  // A tenth of a second of sound: over within a few frames.
  for (int i = 0; i < 10 && !unit->getAttachedSounds().empty(); ++i) audio.frameAndRender();
  EXPECT_TRUE(unit->getAttachedSounds().empty()) << "a finished voice leaves the list";

  voice = static_cast<qvl::Voice_c*>(unit->playAttachedSound(qvl::hashString("BulletWall"), 1.0f));
  ASSERT_NE(voice, nullptr);
  audio.frameAndRender();
  ASSERT_EQ(voice->GetState(), qvl::Voice_c::kPlaying);
  world().clearUnits();
  audio.frameAndRender();
  audio.frameAndRender();
  EXPECT_NE(voice->GetState(), qvl::Voice_c::kPlaying) << "the object's voice stops with it";
  EXPECT_EQ(voice->GetCallback(), nullptr);
}

TEST_F(AttachedSoundTest, NothingIsAttachedOutsideLivePlayback) {
  manager->livePlayback = false;
  Player* unit = addUnit(0.0f, 0.0f, 1);
  EXPECT_EQ(unit->playAttachedSound(qvl::hashString("BulletWall"), 1.0f), nullptr);
  EXPECT_TRUE(unit->getAttachedSounds().empty());
}

}  // namespace
