// Sounds attached to a world object: they follow it, leave its list when
// they finish, and stop when it goes; the weapons' sounds of a watched turn
// and the shotgun's reload.
#include <memory>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/files/RamFileSystem.h"
#include "engine/audio/Sound.h"
#include "game/sound/SoundManager.h"
#include "game/units/ShellSoundList.h"
#include "platform/script/RandomGenerator.h"
#include "tests/engine/audio/support/AudioDeviceFixture.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

class AttachedSoundTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    // SetUp runs for each test, but the static flag keeps the RAM file system mounted once for the
    // whole process. The sound files are written anew each time.
    static bool mounted = false;
    if (!mounted) qvl::MountManager_c::Create()->Mount("vorsk/", new qvl::RamFileSystem_c(), false);
    mounted = true;
    audio.SetUp();
    // The order matters: the audio device comes up first, then the manager, and the files must
    // exist before the effects are registered from them.
    sounds = SoundManager_c::Create();
    for (const char* name : {"BulletWall", "SniperFire", "ShotFire", "MachineFire", "ShotGunReload"})
      audiotest::writeFile(std::string("vorsk/data/sound/Final/WorldEffects/") + name + ".ogg",
                           audiotest::ogg(audiotest::tone(440, 4410), 1, 44100));
    sounds->RegisterEffects();
    manager->livePlayback = true;
  }
  // Takes things down in reverse. The units go while the sound manager and the device still exist,
  // because removing a unit stops its voices.
  void TearDown() override {
    ShellSoundList::instance().clear();
    world().clearUnits();
    SoundManager_c::Destroy();
    audio.TearDown();
    CombatWorldTest::TearDown();
  }

  // The audio device's fixture, run by hand inside this one.
  struct Audio : audiotest::AudioDeviceFixture {
    // The audio fixture is itself a gtest fixture, whose TestBody is pure virtual. An empty body
    // makes it usable as a plain member, and the using lines below open its protected steps to
    // this class.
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
  // Moving the object does not move its voices by itself; this call passes the new position on.
  unit->moveAttachedSounds();
  audio.frameAndRender();
  EXPECT_EQ(voice->GetState(), qvl::Voice_c::kPlaying);
  // A tenth of a second of sound: over within a few frames.
  for (int i = 0; i < 10 && !unit->getAttachedSounds().empty(); ++i) audio.frameAndRender();
  EXPECT_TRUE(unit->getAttachedSounds().empty()) << "a finished voice leaves the list";

  // The first voice has ended and left the list, so a second one is needed to see what happens
  // when the object goes in mid-sound.
  voice = static_cast<qvl::Voice_c*>(unit->playAttachedSound(qvl::hashString("BulletWall"), 1.0f));
  ASSERT_NE(voice, nullptr);
  audio.frameAndRender();
  ASSERT_EQ(voice->GetState(), qvl::Voice_c::kPlaying);
  world().clearUnits();
  // The stop takes effect as audio is rendered, so frames must pass before the state is read.
  audio.frameAndRender();
  audio.frameAndRender();
  EXPECT_NE(voice->GetState(), qvl::Voice_c::kPlaying) << "the object's voice stops with it";
  // The callback must be gone as well, or the voice would call back into a deleted unit.
  EXPECT_EQ(voice->GetCallback(), nullptr);
}

TEST_F(AttachedSoundTest, NothingIsAttachedOutsideLivePlayback) {
  manager->livePlayback = false;
  Player* unit = addUnit(0.0f, 0.0f, 1);
  EXPECT_EQ(unit->playAttachedSound(qvl::hashString("BulletWall"), 1.0f), nullptr);
  EXPECT_TRUE(unit->getAttachedSounds().empty());
}

// Fires each weapon twice from the same seed, unwatched and then watched. The watched shot must be
// heard, and the simulation's random sequence must be at the same place after both, or a watched
// turn would play out differently from an unwatched one.
TEST_F(AttachedSoundTest, AWatchedShotIsHeardFromItsShooterAndTheSimulationDrawsTheSame) {
  struct Case {
    const char* weapon;
    const char* sound;
  };
  for (const Case c : {Case{"sniper", "SniperFire"}, Case{"ShotGun", "ShotFire"},
                       Case{"machinegun", "MachineFire"}}) {
    // Indexed by the watched flag: 0 for the silent shot, 1 for the heard one.
    std::uint32_t nextDraw[2] = {};
    for (const bool watched : {false, true}) {
      manager->trackFirstPlayback = watched;
      data->weaponType = StringTable::insert(c.weapon);
      Player* unit = addUnit(0.0f, 0.0f, 1);
      unit->setWeaponClass();
      Sim::gameRandom().setSeed(777);
      unit->fire(false, 300.0f, 0.0f);
      // The next draw shows how far the shot has moved the generator: one extra draw for a sound
      // would give another number.
      nextDraw[watched] = Sim::gameRandom().next();
      ASSERT_EQ(unit->getAttachedSounds().size(), watched ? 1u : 0u) << c.weapon;
      if (watched) {
        auto* voice = static_cast<qvl::Voice_c*>(unit->getAttachedSounds()[0]);
        audio.frameAndRender();
        ASSERT_NE(voice->GetSound(), nullptr);
        EXPECT_NE(std::string(voice->GetSound()->GetPath().Data()).find(c.sound), std::string::npos)
            << c.weapon;
        // The pitch may vary from shot to shot, so only its range can be checked.
        EXPECT_GE(voice->GetPitch(), 0.85f);
        EXPECT_LE(voice->GetPitch(), 1.25f);
      }
      world().clearUnits();
    }
    EXPECT_EQ(nextDraw[0], nextDraw[1]) << c.weapon << ": the sound drew from the simulation";
  }
}

// At 60 frames a second, three quarters of a second is 45 updates.
TEST_F(AttachedSoundTest, AShotgunReloadsThreeQuartersOfASecondOfFramesAfterItsLastBlast) {
  manager->trackFirstPlayback = true;
  data->weaponType = StringTable::insert("ShotGun");
  Player* unit = addUnit(0.0f, 0.0f, 1);
  unit->setWeaponClass();
  unit->fire(false, 300.0f, 0.0f);
  ShellSoundList& shells = ShellSoundList::instance();
  ASSERT_EQ(shells.size(), 1u);
  for (int frame = 0; frame < 30; ++frame) shells.update();
  // The second blast restarts the wait. Without that the entry would run out after 15 of the next
  // 44 updates.
  unit->fire(false, 300.0f, 0.0f);
  EXPECT_EQ(shells.size(), 1u) << "one entry per unit, refreshed by the blast";
  for (int frame = 0; frame < 44; ++frame) shells.update();
  EXPECT_EQ(shells.size(), 1u);
  shells.update();
  shells.update();
  EXPECT_EQ(shells.size(), 0u);

  manager->trackFirstPlayback = false;
  // The list was empty before this blast, so a size of 0 means that nothing was added.
  unit->fire(false, 300.0f, 0.0f);
  EXPECT_EQ(shells.size(), 0u) << "an unwatched blast reloads silently";
}

}  // namespace
