/*
 * Checks single kit tracks against worked numbers: how phases map to local times, which events a
 * step covers, and what a saved state holds. Tracks are made on one bound instance, and activating
 * or deactivating one adds or removes its control in the animated skeleton, which is how the tests
 * see whether it plays. Phases count sync markers, so equal phase steps may cover unequal
 * stretches of time.
 */
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "engine/animation/AnimationStateMachine.h"
#include "engine/animation/HavokAnimationTrack.h"
#include "engine/animation/HavokSkeletonInstance.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/StringStream.h"

namespace qvl {
namespace {

class KitTrackTest : public KitTest {
 protected:
  // The base must run first, because skeleton() needs the system it creates.
  void SetUp() override {
    KitTest::SetUp();
    m_instance.BindSkeleton(skeleton());
  }
  HavokAnimationTrack_c* track(const KitClipSpec& spec, bool looping = true) {
    // The running number gives each clip its own file name, so a later track does not overwrite an
    // earlier clip.
    return static_cast<HavokAnimationTrack_c*>(m_instance.AddTrack(
        clip(("c" + std::to_string(m_clips++)).c_str(), spec), 0.0f, looping, false));
  }
  int m_clips = 0;
  HavokSkeletonInstance_c m_instance;
};

const KitClipSpec kTwoMarkers{1.0f, {{0.2f, " SyncEvent"}, {0.8f, " SyncEvent"}}};

TEST_F(KitTrackTest, ActivateStartsAtThePhasesLocalTime) {
  HavokAnimationTrack_c* t = track(kTwoMarkers);
  // A negative phase means the start. Phase 0.5 is halfway from 0.2 to 0.8; phase 1.5 is halfway
  // from 0.8 to the next 0.2, at 1.0, which wraps to 0.
  const struct { float phase, time; } cases[] = {{-1.0f, 0.0f}, {0.5f, 0.5f}, {1.5f, 0.0f}};
  for (const auto& c : cases) {
    t->Activate(c.phase);
    EXPECT_NEAR(t->GetLocalTime(), c.time, 1e-6f) << c.phase;
    // Activating a track that already plays must not add a second control.
    EXPECT_EQ(m_instance.GetAnimatedSkeleton()->controlCount(), 1);
  }
  t->Deactivate();
  EXPECT_EQ(m_instance.GetAnimatedSkeleton()->controlCount(), 0);
}

TEST_F(KitTrackTest, PhasesCountTheMarkers) {
  HavokAnimationTrack_c* t = track(kTwoMarkers);
  // Time 0.1 lies in the stretch of 0.4 that runs from 0.8 across the end to 1.2: (1.1 - 0.8) /
  // 0.4 = 0.75 past marker 1.
  EXPECT_NEAR(t->LocalTimeToPhase(0.1f), 1.75f, 1e-5f);
  EXPECT_NEAR(t->LocalTimeToPhase(0.9f), 1.25f, 1e-5f);
  EXPECT_NEAR(t->LocalTimeToPhase(0.5f), 0.5f, 1e-5f);
  // Without markers the whole clip is one phase unit: 1 of 2 seconds is 0.5.
  HavokAnimationTrack_c* single = track({2.0f, {}});
  EXPECT_NEAR(single->LocalTimeToPhase(1.0f), 0.5f, 1e-6f);
}

TEST_F(KitTrackTest, TimeToAPhaseAlreadyPassed) {
  for (bool looping : {true, false}) {
    HavokAnimationTrack_c* t = track({2.0f, {}}, looping);
    t->Activate(0.0f);
    t->SetLocalTime(1.5f);
    // Phase 0.25 lies at 0.5, already passed at 1.5. A looping track needs 0.5 to the end and 0.5
    // more; the other gets just what is left of its clip.
    EXPECT_FLOAT_EQ(t->TimeToPhase(0.25f), looping ? 1.0f : 0.5f);
    t->Deactivate();
  }
}

TEST_F(KitTrackTest, EventsAcrossTheWrap) {
  HavokAnimationTrack_c* t =
      track({1.0f, {{0.05f, " FootstepSound"}, {0.5f, " DeathFall"}, {0.95f, " FootstepSound"}}});
  t->Activate(0.0f);
  t->SetLocalTime(0.9f);
  t->SetWeight(0.5f);
  Vector_c<AnimationFrameEvent_s> events;
  // The step covers 0.9 to 1.1, so it takes the events at 0.95 and, past the wrap, at 0.05, but
  // not the one at 0.5.
  t->CollectEvents(0.2f, &events);
  ASSERT_EQ(events.Count(), 2);
  EXPECT_EQ(events[0].m_eventId, 1u);
  EXPECT_EQ(events[1].m_eventId, 1u);
  EXPECT_FLOAT_EQ(events[0].m_weight, 0.5f);
}

TEST_F(KitTrackTest, SavedStatesOfInactiveAndFastTracks) {
  HavokAnimationTrack_c* idle = track(kTwoMarkers);
  HavokAnimationTrack_c* fast = track(kTwoMarkers);
  fast->SetRate(2.0f);
  fast->Activate(0.0f);
  fast->SetSpeed(1.0f);
  fast->SetLocalTime(0.25f);
  StringStream_c stream;
  BinaryWriter_c writer(&stream, kLittleEndian);
  idle->WriteState(&writer);
  // An inactive track writes a single byte.
  EXPECT_EQ(stream.GetSize(), 1);
  fast->WriteState(&writer);
  // This drops the control, so that ReadState has to bring it back.
  fast->Deactivate();
  stream.Seek(0, 0);
  BinaryReader_c reader(&stream, kLittleEndian);
  // The states carry nothing to tell the tracks apart here, so they are read in the order they
  // were written.
  ASSERT_TRUE(idle->ReadState(&reader, &m_instance));
  EXPECT_EQ(m_instance.GetAnimatedSkeleton()->controlCount(), 0);
  ASSERT_TRUE(fast->ReadState(&reader, &m_instance));
  EXPECT_EQ(m_instance.GetAnimatedSkeleton()->controlCount(), 1);
  EXPECT_FLOAT_EQ(fast->GetSpeed(), 2.0f);  // as saved: the rate is in it once
  EXPECT_FLOAT_EQ(fast->GetLocalTime(), 0.25f);
}

}  // namespace
}  // namespace qvl
