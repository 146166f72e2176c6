/*
 * Runs the sound manager on a test audio device with generated Ogg files, covering effect
 * variants, voice limits, fades, music changes and the playlist. An effect test writes its files
 * first, registers the effects and then plays them by the hash of their name. Time passes when a
 * test calls for frames, each of which updates the manager and then renders the device. The file
 * system is mounted once per process, while the manager is created and destroyed for each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/string/NameHash.h"
#include "engine/files/RamFileSystem.h"
#include "game/sound/SoundManager.h"
#include "tests/engine/audio/support/AudioDeviceFixture.h"

namespace {

using qvl::Voice_c;
using qvl::hashString;

const std::string kEffects = "vorsk/data/sound/Final/Effects/";
const std::string kWorld = "vorsk/data/sound/Final/WorldEffects/";
const std::string kMusic = "vorsk/data/sound/Final/Music/";

// The game's sound folders in a file system of their own in memory.
void mountSoundFolders() {
  // SetUp runs for every test, so the flag keeps the second and later ones from mounting the
  // folder again.
  static bool mounted = false;
  if (mounted) return;
  mounted = true;
  qvl::MountManager_c::Create()->Mount("vorsk/", new qvl::RamFileSystem_c(), false);
}

class SoundManagerTest : public audiotest::AudioDeviceFixture {
 protected:
  void SetUp() override {
    AudioDeviceFixture::SetUp();
    mountSoundFolders();
    manager = SoundManager_c::Create();
  }
  void TearDown() override {
    // The reverse of SetUp: the manager goes while the device is still there.
    SoundManager_c::Destroy();
    AudioDeviceFixture::TearDown();
  }
  // The default of 4410 frames at 44100 Hz is a tenth of a second.
  void effectFile(const std::string& file, std::uint32_t frames = 4410) {
    audiotest::writeFile(file, audiotest::ogg(audiotest::tone(440, frames), 1, 44100));
  }
  void track(const char* name, std::uint32_t frames = 22050) {
    audiotest::writeFile(kMusic + name + ".ogg",
                         audiotest::ogg(audiotest::tone(220, frames), 1, 44100));
  }
  // Returns null when the manager starts no voice, which several tests expect.
  qvl::Voice_c* play(const char* name, bool quiet = false) {
    PlayRecord_s record;
    record.effectId = hashString(name);
    record.quiet = quiet;
    return manager->PlayEffect(record);
  }
  // Each round counts as 33 ms in the tests' sums, so 31 rounds are 1023 ms.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      manager->Update();
      frameAndRender();
    }
  }

  SoundManager_c* manager = nullptr;
};

TEST_F(SoundManagerTest, VariantsAreTheBaseAndTheNumberedFilesUpToTheFirstGap) {
  effectFile(kEffects + "Adjust.ogg");
  effectFile(kEffects + "Adjust1.ogg");
  // There is no Adjust2, so the search ends there: the base and Adjust1 count, Adjust3 does not.
  effectFile(kEffects + "Adjust3.ogg");
  // Without a base file the numbered ones still count, which gives Apply two variants.
  effectFile(kEffects + "Apply1.ogg");
  effectFile(kEffects + "Apply2.ogg");
  // A hundred letters are no Ogg data. The effect can still be found, but it has no variant to
  // play.
  audiotest::writeFile(kEffects + "Back.ogg", audiotest::Bytes(100, 'x'));
  manager->RegisterEffects();
  EXPECT_EQ(manager->FindEffect(hashString("Adjust"))->GetVariantCount(), 2u);
  EXPECT_EQ(manager->FindEffect(hashString("Apply"))->GetVariantCount(), 2u);
  EXPECT_EQ(manager->FindEffect(hashString("Back"))->GetVariantCount(), 0u)
      << "a file that does not load is left out";
  EXPECT_EQ(play("Back"), nullptr);
  EXPECT_EQ(play("NotAnEffect"), nullptr);
  EXPECT_EQ(manager->GetPlaylist().size(), 14u);
}

TEST_F(SoundManagerTest, AFootstepRefusesASecondVoiceOnItsVariant) {
  effectFile(kWorld + "FootStepHuman.ogg");
  manager->RegisterEffects();
  EXPECT_EQ(manager->FindEffect(hashString("FootStepHuman"))->GetVoiceLimit(), 1);
  EXPECT_NE(play("FootStepHuman"), nullptr);
  // The sound lasts 100 ms, so it is still playing after this one frame and over after the ten
  // frames below.
  frames(1);
  EXPECT_EQ(play("FootStepHuman"), nullptr) << "while one voice holds the variant";
  frames(10);
  EXPECT_NE(play("FootStepHuman"), nullptr) << "once it has finished";
}

TEST_F(SoundManagerTest, QuietStartsAtATenthAndKillDeathIsSilent) {
  effectFile(kEffects + "Done.ogg", 44100);
  effectFile(kEffects + "KillDeath.ogg", 44100);
  manager->RegisterEffects();
  Voice_c* quiet = play("Done", true);
  frames(1);
  EXPECT_FLOAT_EQ(quiet->GetVolume(), 0.1f);
  quiet->Stop();
  // The stopped voice needs time to leave the output, or its tail would land in the samples
  // checked below.
  frames(2);
  capture->ClearSamples();
  Voice_c* death = play("KillDeath");
  frames(3);
  // Shows that the silence comes from a voice that really plays, not from one that failed to
  // start.
  EXPECT_EQ(death->GetState(), Voice_c::kPlaying);
  for (float sample : samples()) ASSERT_EQ(sample, 0.0f);
}

TEST_F(SoundManagerTest, TheFadingEffectsFadeInAndOutOverASecond) {
  // Three seconds outlast the fade in and the fade out together, so the end of the file cannot
  // pass for the end of a fade.
  for (const char* name : {"LevelOut", "KillAmbient", "KillWhine", "LevelBuild"})
    effectFile(kEffects + name + ".ogg", 44100 * 3);
  manager->RegisterEffects();
  for (const char* name : {"LevelOut", "KillAmbient", "KillWhine", "LevelBuild"}) {
    Voice_c* voice = play(name);
    ASSERT_NE(voice, nullptr) << name;
    frames(1);
    EXPECT_LT(voice->GetVolume(), 0.05f) << name;
    frames(31);  // 1023 ms after the start
    EXPECT_FLOAT_EQ(voice->GetVolume(), 1.0f) << name;
    voice->Stop();
    int ticks = 0;
    // The limit of 60 ticks, 1980 ms, ends the loop for a voice that never stops, and the upper
    // bound below then fails.
    while (voice->GetState() == Voice_c::kPlaying && ticks < 60) {
      frames(1);
      ++ticks;
    }
    // With steps of 33 ms the bounds accept 28 to 33 ticks, 924 to 1089 ms.
    EXPECT_GE(ticks * 33, 900) << name;
    EXPECT_LE(ticks * 33, 1100) << name;
    frames(3);
  }
}

TEST_F(SoundManagerTest, TheCurrentTrackOnlyChangesVolumeAndTheFadingOneComesBack) {
  track("Menu", 44100 * 10);
  track("Deeper", 44100 * 10);
  manager->PlayMenuMusic(1000, 1000);
  frames(2);
  Voice_c* menu = manager->GetCurrentMusicVoice();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetGroup(), device->FindGroup("MENU MUSIC").Get());
  // Asking for the track already playing keeps its voice. The new volume is there after one frame,
  // despite the fade time of 1000 ms.
  manager->PlayMusic("Menu", 0.5f, false, true, 1000, 1000);
  frames(1);
  EXPECT_EQ(manager->GetCurrentMusicVoice(), menu);
  EXPECT_FLOAT_EQ(menu->GetVolume(), 0.5f);

  manager->PlayDeeperMusic();
  frames(2);
  EXPECT_EQ(manager->GetPreviousMusicVoice(), menu) << "fading out";
  // Menu is still fading out as the previous track, so its voice becomes current again instead of
  // a second one starting.
  manager->PlayMusic("Menu", 0.8f, false, true, 1000, 1000);
  frames(1);
  EXPECT_EQ(manager->GetCurrentMusicVoice(), menu) << "back";
  EXPECT_LT(menu->GetVolume(), 0.1f) << "from 0, fading in";
  // 40 frames are 1320 ms, longer than the fade of 1000 ms.
  frames(40);
  EXPECT_FLOAT_EQ(menu->GetVolume(), 0.8f);
}

TEST_F(SoundManagerTest, ThePlaylistWrapsAfterFocus) {
  manager->RegisterEffects();
  // The list has 14 entries, so 13 steps from index 0 reach the last one and the next step returns
  // to the first.
  for (int i = 0; i < 13; ++i) manager->AdvancePlaylist();
  EXPECT_EQ(manager->GetPlaylist()[std::size_t(manager->GetPlaylistIndex())], "Focus");
  manager->AdvancePlaylist();
  EXPECT_EQ(manager->GetPlaylist()[std::size_t(manager->GetPlaylistIndex())], "AllTheLost");
}

// The query is a free function without arguments, so its answer has to be kept outside the test.
bool g_paused = false;
bool paused() {
  return g_paused;
}

TEST_F(SoundManagerTest, WithTheInGamePauseFlagInGameMusicGoesToMenuMusic) {
  track("Deeper");
  manager->SetInGamePauseQuery(&paused);
  g_paused = true;
  manager->PlayDeeperMusic();
  frames(1);
  ASSERT_NE(manager->GetCurrentMusicVoice(), nullptr);
  EXPECT_EQ(manager->GetCurrentMusicVoice()->GetGroup(), device->FindGroup("MENU MUSIC").Get());
  // With the flag off, the next track started goes to the game group.
  g_paused = false;
  track("Welcome to Vudezo Zidar");
  manager->PlayWelcomeMusic();
  frames(1);
  EXPECT_EQ(manager->GetCurrentMusicVoice()->GetGroup(), device->FindGroup("GAME MUSIC").Get());
}

TEST_F(SoundManagerTest, AMissingTrackLeavesNoneCurrentAndTheOldOneFadesOut) {
  track("Menu");
  manager->PlayMenuMusic(1000, 1000);
  frames(1);
  Voice_c* menu = manager->GetCurrentMusicVoice();
  manager->PlayMusic("No Such Track", 0.8f, true, true, 1000, 1000);
  // Checked without another frame: the failed request gives up the current track at once.
  EXPECT_EQ(manager->GetCurrentMusicVoice(), nullptr);
  EXPECT_EQ(manager->GetPreviousMusicVoice(), menu);
}

TEST_F(SoundManagerTest, AMusicVoiceReusedInTheFrameItFinishedStillAdvancesThePlaylist) {
  // The first track lasts 100 ms, so it ends well within the 20 frames allowed below.
  track("AllTheLost", 4410);
  track("MyBeautifulEscape", 44100 * 5);
  effectFile(kEffects + "Play.ogg", 44100);
  manager->RegisterEffects();
  manager->PlayPlaylistMusic(0, 0);
  Voice_c* first = manager->GetCurrentMusicVoice();
  ASSERT_NE(first, nullptr);
  // The device runs on, the manager does not look until the voice is free.
  for (int i = 0; i < 20 && first->GetState() != Voice_c::kFree; ++i) frameAndRender();
  ASSERT_EQ(first->GetState(), Voice_c::kFree) << "the short track ended";
  // An effect takes the music's voice before the manager looks at it.
  ASSERT_EQ(play("Play"), first);
  // The voice is playing again, but for the effect. Its state alone would suggest that the music
  // still runs, yet this one update must move from index 0 to 1.
  manager->Update();
  EXPECT_EQ(manager->GetPlaylistIndex(), 1);
  EXPECT_EQ(manager->GetMusicName(), "MyBeautifulEscape");
}

}  // namespace
