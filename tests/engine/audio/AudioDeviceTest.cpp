/*
 * Exercises the path of an audio command from the game thread to a voice: operands are packed into
 * a command buffer, Update hands the buffer over, and ProcessUpdateTick runs what is in it. The
 * fixture tests drive both steps by hand through frame(), so the state changes of a voice can be
 * counted in frames. A stopped voice passes through kFinished, and through kCallbackPending if it
 * has a callback, before it is kFree. The shutdown test is the exception, with a device that runs
 * its own threads.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/engine/audio/support/AudioDeviceFixture.h"
#include "engine/audio/AudioCommandBuffer.h"

namespace {

using audiotest::AudioDeviceFixture;
using qvl::AudioCommandBuffer_c;
using qvl::Voice_c;

TEST(AudioCommandBufferTest, EveryOperandKindIsReadBackAtItsAlignment) {
  AudioCommandBuffer_c buffer;
  auto* group = new qvl::AudioGroup_c("G", 0.5f);
  group->AddRef();
  // A single word goes first so that the vector has to skip words 1 to 3 to reach its boundary at
  // word 4.
  buffer.WriteWord(7);
  const float vector[4] = {1, 2, 3, 4};
  buffer.WriteVector(vector);
  qvl::FilterRecord_s filter;
  filter.type = 2;
  filter.frequency = 500.0f;
  buffer.WriteFilter(filter);
  buffer.WriteString("name");
  qvl::PlayDescription_s description;
  description.group = qvl::AudioRef_c<qvl::AudioGroup_c>(group);
  description.pitch = 1.5f;
  description.deferStart = 1;
  buffer.WriteDescription(description);
  qvl::ReverbParameters_s reverb;
  reverb.name = "hall";
  reverb.decayTime = 3.0f;
  buffer.WriteReverb(reverb);
  buffer.WriteCounted(group);
  // The local description has to drop its reference first, or the count below would be 4.
  description = {};
  EXPECT_EQ(group->GetRefCount(), 3) << "the test's, and two in the buffer";

  EXPECT_EQ(buffer.ReadWord(), 7u);
  float read[4];
  buffer.ReadVector(read);
  EXPECT_EQ(buffer.GetReadPosition(), 8u) << "the vector starts at word 4";
  EXPECT_EQ(read[3], 4.0f);
  const qvl::FilterRecord_s readFilter = buffer.ReadFilter();
  EXPECT_EQ(buffer.GetReadPosition(), 13u) << "the filter starts at word 8";
  EXPECT_EQ(readFilter.type, 2);
  EXPECT_EQ(readFilter.frequency, 500.0f);
  EXPECT_EQ(buffer.ReadString(), "name");
  EXPECT_EQ(buffer.GetReadPosition(), 17u) << "the string starts at word 16";
  // The string ends at word 17 and the 16-word description moves up to 32. The reverb then skips
  // from 48 to 64, so it needs a coarser alignment than the description.
  const qvl::PlayDescription_s readDescription = buffer.ReadDescription();
  EXPECT_EQ(buffer.GetReadPosition(), 32u + 16u) << "the description starts at word 32";
  EXPECT_EQ(readDescription.group.Get(), group);
  EXPECT_EQ(readDescription.pitch, 1.5f);
  EXPECT_EQ(readDescription.deferStart, 1);
  const qvl::ReverbParameters_s readReverb = buffer.ReadReverb();
  EXPECT_EQ(buffer.GetReadPosition(), 64u + 13u) << "the reverb starts at word 64";
  EXPECT_EQ(readReverb.name, "hall");
  EXPECT_EQ(readReverb.decayTime, 3.0f);
  for (std::uint32_t i = 1; i < 4; ++i) EXPECT_EQ(buffer.GetWords()[i], 0u) << "padding";
  // The last counted operand is never read: clearing releases it.
  buffer.Clear();
  EXPECT_EQ(group->GetRefCount(), 2) << "the test's and the read description's";
  EXPECT_EQ(buffer.GetCapacity() % AudioCommandBuffer_c::kGrowStep, 0u);
  // The read description still holds a reference after this, and gives it up when the test's scope
  // ends.
  group->Release();
}

// The listener command arrives intact only if exactly one word, the code 99 itself, was skipped.
// The right vector is top cross front: (0, 1, 0) x (0, 0, 1) = (1, 0, 0); the opposite order would
// give -1.
TEST_F(AudioDeviceFixture, ACodeAbove34IsSkippedAsOneWord) {
  device->BeginCommand(99);
  const float position[4] = {5, 6, 7, 0}, zero[4] = {}, front[4] = {0, 0, 1, 0},
              top[4] = {0, 1, 0, 0};
  device->SetListener(position, zero, front, top);
  frame();
  EXPECT_EQ(device->GetListenerPosition()[1], 6.0f);
  EXPECT_EQ(device->GetListenerRight()[0], 1.0f);
}

// Update hands commands over only when the previous batch has been drained. Until then they gather
// in the queue, in order.
TEST_F(AudioDeviceFixture, ACommandQueuedWhileTheUpdateThreadIsBusyRunsOneHandOverLater) {
  const float zero[4] = {}, front[4] = {0, 0, 1, 0}, top[4] = {0, 1, 0, 0};
  const float first[4] = {1, 0, 0, 0}, second[4] = {2, 0, 0, 0}, third[4] = {3, 0, 0, 0};
  device->SetListener(first, zero, front, top);
  device->Update(0.0f);  // handed over, not drained yet
  device->SetListener(second, zero, front, top);
  device->Update(0.0f);  // the update thread is busy: nothing is handed over
  device->SetListener(third, zero, front, top);
  device->ProcessUpdateTick();
  EXPECT_EQ(device->GetListenerPosition()[0], 1.0f);
  device->ProcessUpdateTick();
  EXPECT_EQ(device->GetListenerPosition()[0], 1.0f) << "nothing new was handed over";
  // The update thread is idle again, so this frame hands over the second and third positions
  // together; x becomes 2, then 3.
  frame();
  EXPECT_EQ(device->GetListenerPosition()[0], 3.0f) << "both ran, in the order queued";
}

class AudioVoicesTest : public AudioDeviceFixture {
 protected:
  // The name becomes the path, and the loader keeps one sound per path. Two sounds in one test
  // need different names, or the second call would change the priority and volume of the first.
  qvl::AudioRef_c<qvl::Sound_c> sound(const char* name, std::uint32_t priority, float volume,
                                      std::uint32_t frames = 44100) {
    auto made = load(std::string("memory:voices/") + name + ".wav",
                     audiotest::wav(audiotest::tone(440.0, frames), 1, 44100));
    made->priority = priority;
    made->volume = volume;
    return made;
  }
  // Plays the sound on every voice of the pool.
  void fill(const qvl::AudioRef_c<qvl::Sound_c>& playing) {
    // A failed ASSERT returns from this helper only, not from the test that called it. The frame
    // after the loop runs the queued starts.
    for (int i = 0; i < qvl::AudioDevice_c::kVoiceCount; ++i)
      ASSERT_NE(device->StartVoice(describe(playing)), nullptr) << i;
    frame();
  }
};

// Start and stop travel in the same hand-over, so one tick runs both. No samples exist because
// frame() does not render, and with no callback set the next frame frees the voice.
TEST_F(AudioVoicesTest, StartVoiceThenStopInOneFrameStartsAndStopsInOneTick) {
  auto tone = sound("tone", 0, 1.0f);
  Voice_c* voice = device->StartVoice(describe(tone));
  ASSERT_NE(voice, nullptr);
  voice->Stop();
  frame();  // started, stopped, and ticked from stopped to finished
  EXPECT_EQ(voice->GetState(), Voice_c::kFinished);
  EXPECT_TRUE(voice->IsFinished());
  EXPECT_TRUE(samples().empty());
  frame();
  EXPECT_EQ(voice->GetState(), Voice_c::kFree);
}

TEST_F(AudioVoicesTest, TheStealRules) {
  EXPECT_EQ(device->StartVoice(describe({})), nullptr) << "no sound";
  auto high = sound("high", 5, 1.0f);
  auto low = sound("low", 1, 1.0f);
  fill(high);
  EXPECT_EQ(device->StartVoice(describe(low)), nullptr) << "lower than every playing sound";

  // One voice of lower priority is the one stolen.
  Voice_c* lowVoice = device->GetVoice(40);
  // The frames below let the stop run through to kFree. Voice 40 is then the only free one, so the
  // low sound must get it.
  lowVoice->Stop();
  frame();
  frame();
  frame();
  ASSERT_EQ(lowVoice->GetState(), Voice_c::kFree);
  ASSERT_EQ(device->StartVoice(describe(low)), lowVoice);
  frame();
  EXPECT_EQ(device->StartVoice(describe(high)), lowVoice);
  frame();
  EXPECT_EQ(lowVoice->GetSound(), high.Get());

  // A full tie steals the later voice; a second steal in the same frame
  // takes another one.
  Voice_c* first = device->StartVoice(describe(high));
  // No tick has run since the first steal, yet voice 127 is already out of the choice, so the
  // search falls to 126.
  Voice_c* second = device->StartVoice(describe(high));
  EXPECT_EQ(first, device->GetVoice(127));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second, device->GetVoice(126));
}

// At equal priority the volumes decide: 0.5 against 0.9 is refused, 0.9 against 0.9 is accepted.
TEST_F(AudioVoicesTest, AQuieterOrEqualSoundStealsOnlyFromOneNoLouder) {
  auto loud = sound("loud", 3, 0.9f);
  auto quiet = sound("quiet", 3, 0.5f);
  fill(loud);
  EXPECT_EQ(device->StartVoice(describe(quiet)), nullptr) << "equal priority, quieter";
  EXPECT_NE(device->StartVoice(describe(loud)), nullptr);
}

// Lives on the test's stack, while the device lives until TearDown, so the callback must have run
// before the test returns. A state of -1 means that it has not.
struct FinishRecord {
  std::thread::id thread;
  int stateDuringCallback = -1;
  int calls = 0;
};

void recordFinish(void* argument, Voice_c* voice) {
  auto* record = static_cast<FinishRecord*>(argument);
  record->thread = std::this_thread::get_id();
  record->stateDuringCallback = voice->GetState();
  ++record->calls;
}

TEST_F(AudioVoicesTest, TheFinishCallbackRunsOnTheGameThreadAndTheVoiceIsFreeOnlyAfter) {
  // 441 frames last 10 ms at 44100 Hz, well within the 1470 frames that one frameAndRender()
  // plays.
  auto tone = sound("short", 0, 1.0f, 441);
  Voice_c* voice = device->StartVoice(describe(tone));
  FinishRecord record;
  voice->SetCallback(&recordFinish, &record);
  frameAndRender();  // plays out
  frame();           // finished
  frame();           // reset, callback pending
  EXPECT_EQ(voice->GetState(), Voice_c::kCallbackPending);
  EXPECT_EQ(record.calls, 0);
  frame();
  EXPECT_EQ(record.calls, 1);
  EXPECT_EQ(record.thread, std::this_thread::get_id());
  EXPECT_EQ(record.stateDuringCallback, Voice_c::kCallbackPending);
  EXPECT_EQ(voice->GetState(), Voice_c::kFree);
  EXPECT_EQ(voice->GetCallback(), nullptr);
}

// All voices tie, so the music takes the last one, 127. The callback runs inside StartVoice,
// before it returns, and the generation has changed by then too.
TEST_F(AudioVoicesTest, AStealRunsTheOldOwnersCallbackAndDropsItsLaterCommands) {
  auto old = sound("old", 0, 1.0f);
  fill(old);
  Voice_c* voice = device->GetVoice(127);
  FinishRecord record;
  voice->SetCallback(&recordFinish, &record);
  const std::uint32_t oldGeneration = voice->GetGeneration();
  auto music = sound("music", 10, 1.0f);
  ASSERT_EQ(device->StartVoice(describe(music)), voice);
  EXPECT_EQ(record.calls, 1) << "at the steal, on the game thread";
  EXPECT_EQ(voice->GetCallback(), nullptr) << "not passed to the new owner";
  EXPECT_NE(voice->GetGeneration(), oldGeneration);
  frame();
  EXPECT_EQ(voice->GetSound(), music.Get());
  EXPECT_EQ(voice->GetState(), Voice_c::kPlaying);
}

TEST(AudioDeviceShutdownTest, ShuttingDownWithStreamReadsQueuedFillsAndSubmitsThemFirst) {
  qvl::MountManager_c::Create();
  auto* resources = new qvl::ResourceSystem_c();
  auto* device = qvl::XAUDIO2AudioDevice_c::Create(
      {256, 2, 44100, 1},
      [](::audio::Mixer& mixer) {
        auto* capture = new ::audio::CaptureOutput();
        capture->Open(mixer);
        return static_cast<::audio::Output*>(capture);
      },
      true);
  ASSERT_NE(device, nullptr);
  audiotest::writeFile("memory:shutdown/track.ogg",
                       audiotest::ogg(audiotest::tone(300.0, 44100 * 3), 1, 44100));
  auto track = device->LoadSound("memory:shutdown/track.ogg", true, false);
  ASSERT_TRUE(track);
  qvl::PlayDescription_s description;
  description.sound = track;
  for (int i = 0; i < 8; ++i) ASSERT_NE(device->StartVoice(description), nullptr);
  // Hands over the eight streamed starts and does not wait for them, so their reads can still be
  // under way when the device is deleted.
  device->Update(0.0f);
  // The test's references to the sound go before the device, and the device goes before the
  // resource system, as in TearDown.
  track.Clear();
  description = {};
  delete device;  // the sanitizer build checks that nothing is touched after it is gone
  delete resources;
}

// Group names are matched with their case. CreateGroup cuts 1.5 down to 1.0, while SetVolume keeps
// 1.5 as given.
TEST_F(AudioDeviceFixture, GroupsAreFoundByNameAndClampedOnlyWhenMade) {
  auto group = device->CreateGroup("SFX", 1.5f);
  EXPECT_EQ(group->GetVolume(), 1.0f);
  EXPECT_EQ(device->FindGroup("SFX"), group);
  EXPECT_FALSE(device->FindGroup("sfx"));
  group->SetVolume(1.5f);
  EXPECT_EQ(group->GetVolume(), 1.5f) << "the value set, before the update thread applies it";
  EXPECT_EQ(group->GetAppliedVolume(), 1.0f);
  frame();
  EXPECT_EQ(group->GetAppliedVolume(), 1.5f);
  EXPECT_EQ(device->FindBus(qvl::Bus_c::kMasterId)->GetKind(), qvl::Bus_c::kMaster);
}

}  // namespace
