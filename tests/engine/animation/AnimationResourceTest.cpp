/*
 * Builds animation containers in memory, writes them as files into a RAM file system mounted at
 * "anim:" and loads them back through the animation system. The tests then check what the loaded
 * clips and skeletons report: markers, events, phases, partitions, mappers, root motion and bone
 * positions. Loaded objects are reference counted, and a test releases its own before the fixture
 * takes the systems down. The tests after the fixture's cover the order of start-up, the worker
 * count and the allocator's counters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>

#include "engine/animation/Havok.h"
#include "engine/animation/HavokAllocator.h"
#include "engine/animation/HavokAnimSystem.h"
#include "engine/animation/HavokAnimation.h"
#include "engine/animation/HavokSkeleton.h"
#include "engine/components/ResourceSystem.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "platform/animkit/AnimKit.h"
#include "platform/animkit/Container.h"

namespace qvl {
namespace {

// A file system that counts the files opened for reading.
class CountingFiles : public RamFileSystem_c {
 public:
  // Counts before it forwards, so an attempt that fails counts too. The counter is atomic because
  // one test loads from two threads.
  Stream_c* OpenRead(const char* path, uint32_t share, uint32_t reserved) override {
    ++reads;
    return RamFileSystem_c::OpenRead(path, share, reserved);
  }
  std::atomic<int> reads{0};
};

animkit::Transform at(float x, float y, float z) {
  animkit::Transform t;
  t.translation = {x, y, z};
  return t;
}

// A unit quaternion in x, y, z, w order, built from the half angle: -0.5 gives y = sin(-0.25) and
// w = cos(-0.25).
animkit::Transform turnedY(float radians) {
  animkit::Transform t;
  t.rotation = {0.0f, std::sin(radians / 2), 0.0f, std::cos(radians / 2)};
  return t;
}

// A chain of bones "B0", "B1", ... each one unit above its parent.
animkit::Skeleton chain(int bones) {
  animkit::Skeleton s;
  for (int i = 0; i < bones; ++i) {
    s.bones.push_back({animkit::KitString(("B" + std::to_string(i)).c_str()), false});
    s.parents.push_back(static_cast<std::int16_t>(i - 1));
    s.referencePose.push_back(at(0, 1, 0));
  }
  return s;
}

// Describes a clip to build. The root samples, if there are any, also set the number of frames; an
// annotation pairs a time with a text.
struct ClipSpec {
  float duration = 1.0f;
  std::vector<std::pair<float, const char*>> annotations;
  std::vector<animkit::Transform> root;
  int tracks = 1;
};

// Builds a container with one clip of two frames, or of one frame per root sample. The transforms
// run frame by frame with the tracks side by side, and each puts its bone one unit above the
// parent. A container built without the binding does not load as an animation.
animkit::Container clipContainer(const ClipSpec& spec, bool withBinding = true) {
  animkit::Container c;
  animkit::Clip& clip = c.clips.emplace_back();
  clip.duration = spec.duration;
  clip.frameCount = spec.root.empty() ? 2 : static_cast<std::uint32_t>(spec.root.size());
  clip.trackCount = static_cast<std::uint32_t>(spec.tracks);
  for (std::uint32_t i = 0; i < clip.frameCount * clip.trackCount; ++i) clip.transforms.push_back(at(0, 1, 0));
  for (const auto& [time, text] : spec.annotations) clip.annotations.push_back({0, time, animkit::KitString(text)});
  for (const animkit::Transform& t : spec.root) clip.rootMotion.push_back(t);
  if (withBinding) c.bindings.emplace_back();
  return c;
}

class AnimationResourceTest : public testing::Test {
 protected:
  // The order matters: the animation system cannot be created before the kit system, and it loads
  // nothing without a resource system.
  void SetUp() override {
    m_resources = new ResourceSystem_c();
    MountManager_c::Create()->Mount("anim:", &m_files, false);
    m_kit = Havok_c::Create(new animkit::AnimKit());
    ASSERT_NE(m_kit, nullptr);
    m_system = HavokAnimSystem_c::Create();
    ASSERT_NE(m_system, nullptr);
  }
  // Takes the animation system down first, as it stands on the other two. The mount manager is not
  // deleted here while m_files ends with the fixture, so the mount has to be removed.
  void TearDown() override {
    delete m_system;
    delete m_resources;
    m_kit->Shutdown();
    delete m_kit;
    MountManager_c::GetInstance()->RemoveFileSystem(&m_files);
  }
  // Adds the .hkx extension, which the names passed to the loader leave out. The stream is
  // destroyed on return, before a load opens the file.
  void write(const char* name, const animkit::Container& c) {
    std::unique_ptr<Stream_c> out(m_files.OpenWrite((std::string(name) + ".hkx").c_str(), false, 0));
    const std::string bytes = animkit::writeContainer(c);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->Write(bytes.data(), static_cast<int32_t>(bytes.size())), static_cast<int32_t>(bytes.size()));
  }
  // Writes the clip and loads it back. The caller gets a reference to release, or null if the load
  // failed.
  HavokAnimation_c* clip(const char* name, const ClipSpec& spec) {
    write(name, clipContainer(spec));
    return static_cast<HavokAnimation_c*>(m_system->LoadAnimation((std::string("anim:") + name).c_str()));
  }

  CountingFiles m_files;
  ResourceSystem_c* m_resources = nullptr;
  Havok_c* m_kit = nullptr;
  HavokAnimSystem_c* m_system = nullptr;
};

TEST_F(AnimationResourceTest, AnnotationTextsGiveMarkersAndEvents) {
  // The leading space is part of the text, and 0 means no event. The sync text gives 0 too because
  // it makes a marker instead.
  EXPECT_EQ(animationEventId(" SyncEvent"), 0);
  EXPECT_EQ(animationEventId(" FootstepSound"), 1);
  EXPECT_EQ(animationEventId(" DeathFall"), 2);
  EXPECT_EQ(animationEventId(" Footstep"), 0);
  EXPECT_EQ(animationEventId("FootstepSound"), 0);
  EXPECT_EQ(animationEventId("DeathFall"), 0);

  // The times are out of order, so the checks show the sorting: the sync text at 0.2 becomes
  // marker 0 and the one at 0.8 marker 1. The text at 0.5 becomes an event, whose index is -1.
  HavokAnimation_c* walk =
      clip("walk", {1.0f, {{0.8f, " SyncEvent"}, {0.5f, " FootstepSound"}, {0.2f, " SyncEvent"}}, {}, 1});
  ASSERT_NE(walk, nullptr);
  ASSERT_EQ(walk->GetMarkers().Count(), 2);
  EXPECT_FLOAT_EQ(walk->GetMarkers()[0].m_time, 0.2f);
  EXPECT_EQ(walk->GetMarkers()[0].m_index, 0);
  EXPECT_EQ(walk->GetMarkers()[1].m_index, 1);
  ASSERT_EQ(walk->GetEvents().Count(), 1);
  EXPECT_EQ(walk->GetEvents()[0].m_eventId, 1);
  EXPECT_EQ(walk->GetEvents()[0].m_index, -1);
  walk->Release();

  // Without annotations, and with events only, one marker at the start.
  for (const char* name : {"plain", "eventsOnly"}) {
    ClipSpec spec;
    if (std::string(name) == "eventsOnly") spec.annotations = {{0.4f, " DeathFall"}};
    HavokAnimation_c* loaded = clip(name, spec);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetMarkers().Count(), 1) << name;
    EXPECT_EQ(loaded->GetMarkers()[0].m_time, 0.0f);
    EXPECT_EQ(loaded->GetMarkers()[0].m_index, 0);
    EXPECT_FLOAT_EQ(loaded->PhaseToTime(0.5f), 0.5f);
    loaded->Release();
  }
}

TEST_F(AnimationResourceTest, PhaseToTimeFollowsTheMarkers) {
  HavokAnimation_c* twoMarkers = clip("two", {1.0f, {{0.2f, " SyncEvent"}, {0.7f, " SyncEvent"}}, {}, 1});
  ASSERT_NE(twoMarkers, nullptr);
  // The whole part of a phase picks a marker, the fraction the way to the next one, and both wrap.
  // Phase 0.5 is halfway from 0.2 to 0.7, so 0.45; 1.8 goes 0.8 of the way from 0.7 to 1.2, so
  // 1.1, which wraps to 0.1. With two markers, phase -0.5 equals 1.5.
  const struct {
    float phase, time;
  } cases[] = {{0.5f, 0.45f}, {1.5f, 0.95f}, {1.8f, 0.1f}, {2.0f, 0.2f}, {-0.5f, 0.95f}, {-2.0f, 0.2f}};
  for (const auto& c : cases) EXPECT_NEAR(twoMarkers->PhaseToTime(c.phase), c.time, 1e-5f) << c.phase;
  // Marker numbers wrap as well: with two markers, 3 is marker 1.
  EXPECT_FLOAT_EQ(twoMarkers->GetMarkerTime(3), 0.7f);
  twoMarkers->Release();

  HavokAnimation_c* long1 = clip("long", {2.0f, {{0.0f, " SyncEvent"}}, {}, 1});
  ASSERT_NE(long1, nullptr);
  EXPECT_FLOAT_EQ(long1->PhaseToTime(0.25f), 0.5f);
  long1->Release();
}

TEST_F(AnimationResourceTest, TheSameNameIsReadOnceAlsoFromTwoThreads) {
  write("idle", clipContainer({}));
  Animation_c* first = m_system->LoadAnimation("anim:idle");
  // The first reference is still held, so the second load can share the object. Each load adds a
  // reference, hence the two releases.
  Animation_c* second = m_system->LoadAnimation("anim:idle");
  EXPECT_EQ(first, second);
  EXPECT_EQ(m_files.reads.load(), 1);
  first->Release();
  second->Release();

  write("run", clipContainer({}));
  m_files.reads = 0;
  Animation_c* results[2] = {};
  std::thread a([&] { results[0] = m_system->LoadAnimation("anim:run"); });
  std::thread b([&] { results[1] = m_system->LoadAnimation("anim:run"); });
  a.join();
  b.join();
  ASSERT_NE(results[0], nullptr);
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(m_files.reads.load(), 1);
  results[0]->Release();
  results[1]->Release();
}

TEST_F(AnimationResourceTest, ContainersWithoutTheirPartFail) {
  write("noBinding", clipContainer({}, false));
  EXPECT_EQ(m_system->LoadAnimation("anim:noBinding"), nullptr);
  EXPECT_EQ(m_system->LoadAnimation("anim:missing"), nullptr);
  write("noSkeleton", clipContainer({}));
  EXPECT_EQ(m_system->LoadSkeleton("anim:noSkeleton"), nullptr);
  Skeleton_c* empty = m_system->CreateSkeleton(nullptr);
  // A failed load leaves an object without bones that still has to be released.
  EXPECT_FALSE(empty->LoadFromMemory(3, "abc"));
  EXPECT_EQ(empty->GetBoneCount(), 0);
  empty->Release();
}

TEST_F(AnimationResourceTest, SkeletonBonesPartitionsAndBindMatrices) {
  animkit::Container c;
  c.skeletons.push_back(chain(40));
  c.skeletons[0].bones[3].name = "Bip001 Head";
  const std::string bytes = animkit::writeContainer(c);
  auto* skeleton = static_cast<HavokSkeleton_c*>(m_system->CreateSkeleton("biped"));
  ASSERT_TRUE(skeleton->LoadFromMemory(static_cast<int>(bytes.size()), bytes.data()));
  EXPECT_EQ(skeleton->GetBoneCount(), 40);
  EXPECT_EQ(skeleton->FindBone("Bip001 Head"), 3);
  EXPECT_EQ(skeleton->FindBone("bip001 head"), -1);
  EXPECT_EQ(skeleton->GetParentIndex(0), -1);
  // Bone 4 stands 5 units up: its inverse bind matrix takes it back down.
  EXPECT_FLOAT_EQ(skeleton->GetReferenceModelMatrix(4).m[3][1], 5.0f);
  EXPECT_FLOAT_EQ(skeleton->GetInverseBindMatrix(4)->m[3][1], -5.0f);
  const animkit::Skeleton* kit = skeleton->GetKitSkeleton();
  ASSERT_EQ(kit->partitions.size(), 5u);
  EXPECT_EQ(kit->partitions[1].name, " UpperBody");
  EXPECT_EQ(kit->partitions[1].boneCount, 26);
  EXPECT_EQ(kit->partitions[4].startBone, 26);

  // Partitioning leaves one partition for mode 1 and four for mode 0.
  for (int mode : {1, 0}) {
    // Partitioning changes the loaded clip itself, so each mode gets a file of its own. The clip
    // starts with a track for each of the 40 bones; mode 1 leaves 26 of them in one partition,
    // mode 0 leaves 11 + 4 + 1 + 1 = 17 in four.
    write(mode ? "aim" : "walk", clipContainer({1.0f, {}, {}, 40}));
    auto* partitioned =
        static_cast<HavokAnimation_c*>(m_system->LoadAnimation(mode ? "anim:aim" : "anim:walk"));
    ASSERT_NE(partitioned, nullptr);
    skeleton->PartitionAnimation(partitioned, mode);
    EXPECT_EQ(partitioned->GetKitBinding()->partitionIndices.size(), mode ? 1u : 4u);
    EXPECT_EQ(partitioned->GetKitAnimation()->trackCount, mode ? 26u : 11u + 4u + 1u + 1u);
    partitioned->Release();
  }
  skeleton->Release();

  // On a skeleton of fewer bones the ranges are cut at the bone count.
  animkit::Container small;
  small.skeletons.push_back(chain(12));
  const std::string smallBytes = animkit::writeContainer(small);
  auto* shortSkeleton = static_cast<HavokSkeleton_c*>(m_system->CreateSkeleton(nullptr));
  ASSERT_TRUE(shortSkeleton->LoadFromMemory(static_cast<int>(smallBytes.size()), smallBytes.data()));
  const animkit::Skeleton* cut = shortSkeleton->GetKitSkeleton();
  // One bone is left of 26 because the partition starts at bone 11 and the skeleton ends at 12.
  // Beyond the end, counts drop to 0 and starts are pulled back to 12.
  EXPECT_EQ(cut->partitions[1].boneCount, 1);
  EXPECT_EQ(cut->partitions[3].boneCount, 0);
  EXPECT_EQ(cut->partitions[4].startBone, 12);
  shortSkeleton->Release();
}

TEST_F(AnimationResourceTest, AMapperPairsTheOtherSkeletonsBonesAndHoldsIt) {
  animkit::Container c;
  c.skeletons.push_back(chain(3));
  const std::string bytes = animkit::writeContainer(c);
  auto* source = static_cast<HavokSkeleton_c*>(m_system->CreateSkeleton(nullptr));
  auto* target = static_cast<HavokSkeleton_c*>(m_system->CreateSkeleton(nullptr));
  ASSERT_TRUE(source->LoadFromMemory(static_cast<int>(bytes.size()), bytes.data()));
  ASSERT_TRUE(target->LoadFromMemory(static_cast<int>(bytes.size()), bytes.data()));
  // The mapper's hold is measured against this baseline: one reference more while a mapper exists,
  // also after it is replaced, and none once null removes it.
  const std::int32_t held = source->GetRefCount();
  target->CreateMapper(source);
  ASSERT_NE(target->GetMapper(), nullptr);
  EXPECT_EQ(target->GetMapper()->sourceBone(2), 2);
  EXPECT_EQ(source->GetRefCount(), held + 1);
  target->CreateMapper(source);  // the replaced mapper lets its reference go
  EXPECT_EQ(source->GetRefCount(), held + 1);
  target->CreateMapper(nullptr);
  EXPECT_EQ(target->GetMapper(), nullptr);
  EXPECT_EQ(source->GetRefCount(), held);
  target->Release();
  source->Release();
}

TEST_F(AnimationResourceTest, RootMotionCountsCyclesAndTurns) {
  // Three units forward per one-second cycle.
  HavokAnimation_c* walk = clip("walkRoot", {1.0f, {}, {at(0, 0, 0), at(0, 0, 3)}, 1});
  ASSERT_NE(walk, nullptr);
  // CountCycles cuts its argument down to the rest within one cycle: 2.5 gives 2 cycles and 0.5.
  // The translation is 2 x 3 + 0.5 x 3 = 7.5, and that call passes 2.5 afresh because toTime has
  // changed.
  float toTime = 2.5f;
  EXPECT_EQ(walk->CountCycles(toTime), 2);
  EXPECT_FLOAT_EQ(toTime, 0.5f);
  EXPECT_NEAR(walk->GetMotionTranslation(0.0f, 2.5f).z, 7.5f, 1e-4f);
  walk->Release();

  // Turning so that z heads towards -x gives a negative yaw.
  HavokAnimation_c* turn = clip("turn", {1.0f, {}, {turnedY(0.0f), turnedY(-0.5f)}, 1});
  ASSERT_NE(turn, nullptr);
  EXPECT_LT(turn->GetMotionYaw(0.0f, 1.0f), 0.0f);
  EXPECT_NEAR(turn->GetMotionYaw(0.0f, 1.0f), -0.5f, 1e-4f);
  turn->Release();
}

TEST_F(AnimationResourceTest, BonePositionsWalkTheParentsAndStopAtMissingTracks) {
  animkit::Container c;
  c.skeletons.push_back(chain(3));
  const std::string bytes = animkit::writeContainer(c);
  auto* skeleton = static_cast<HavokSkeleton_c*>(m_system->CreateSkeleton(nullptr));
  ASSERT_TRUE(skeleton->LoadFromMemory(static_cast<int>(bytes.size()), bytes.data()));
  HavokAnimation_c* twoTracks = clip("twoTracks", {1.0f, {}, {at(0, 0, 0), at(0, 0, 2)}, 2});
  ASSERT_NE(twoTracks, nullptr);
  // Bones 0 and 1 each add one unit of height, and half the root motion of 2 adds 1 in z.
  const Vector3_s tip = twoTracks->GetBonePosition(skeleton, 1, 0.0f, 0.5f);
  EXPECT_FLOAT_EQ(tip.y, 2.0f);
  EXPECT_FLOAT_EQ(tip.z, 1.0f);
  const Vector3_s beyond = twoTracks->GetBonePosition(skeleton, 2, 0.0f, 0.5f);
  EXPECT_EQ(beyond.x, 0.0f);
  EXPECT_EQ(beyond.y, 0.0f);
  twoTracks->Release();
  skeleton->Release();
}

TEST_F(AnimationResourceTest, BonePositionsScaleChildOffsetsByTheParentsScale) {
  animkit::Container c;
  c.skeletons.push_back(chain(2));
  const std::string bytes = animkit::writeContainer(c);
  auto* skeleton = static_cast<HavokSkeleton_c*>(m_system->CreateSkeleton(nullptr));
  ASSERT_TRUE(skeleton->LoadFromMemory(static_cast<int>(bytes.size()), bytes.data()));
  animkit::Container clips = clipContainer({1.0f, {}, {}, 2});
  // Every second transform belongs to track 0, the parent, so both frames are scaled; the child's
  // height is then 1 + 2 x 1 = 3.
  for (std::size_t i = 0; i < clips.clips[0].transforms.size(); i += 2) {
    clips.clips[0].transforms[i].scale = {2.0f, 2.0f, 2.0f};
  }
  write("scaledParent", clips);
  auto* scaled = static_cast<HavokAnimation_c*>(m_system->LoadAnimation("anim:scaledParent"));
  ASSERT_NE(scaled, nullptr);
  // The child sits one unit above a parent scaled by two: two units in the model.
  EXPECT_FLOAT_EQ(scaled->GetBonePosition(skeleton, 1, 0.0f, 0.5f).y, 3.0f);
  scaled->Release();
  skeleton->Release();
}

TEST(HavokStartUpTest, TheAnimationSystemNeedsTheKitSystem) {
  // With a resource system in place, the missing kit is what makes the creation fail.
  ResourceSystem_c resources;
  EXPECT_EQ(HavokAnimSystem_c::Create(), nullptr);
  EXPECT_EQ(AnimationSystem_c::GetInstance(), nullptr);
  EXPECT_EQ(Havok_c::Create(nullptr), nullptr);
}

TEST(HavokStartUpTest, WithoutAResourceSystemNothingIsCreated) {
  std::unique_ptr<Havok_c> kit(Havok_c::Create(new animkit::AnimKit()));
  std::unique_ptr<HavokAnimSystem_c> system(HavokAnimSystem_c::Create());
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->CreateSkeleton("s"), nullptr);
  EXPECT_EQ(system->LoadSkeleton("s"), nullptr);
  EXPECT_EQ(system->LoadAnimation("a"), nullptr);
  // The animation system has to be gone before the kit shuts down; left to the end of the scope it
  // would go after.
  system.reset();
  kit->Shutdown();
}

TEST(HavokStartUpTest, OneHardwareThreadGivesNoWorkers) {
  std::unique_ptr<Havok_c> single(Havok_c::Create(new animkit::AnimKit(1)));
  ASSERT_NE(single, nullptr);
  // The workers number one less than the hardware threads: 1 gives 0 and 4 gives 3.
  EXPECT_EQ(single->GetKit()->WorkerCount(), 0);
  single->Shutdown();
  single.reset();
  std::unique_ptr<Havok_c> four(Havok_c::Create(new animkit::AnimKit(4)));
  EXPECT_EQ(four->GetKit()->WorkerCount(), 3);
  four->Shutdown();
}

TEST(HavokAllocatorTest, CountersPeakAndAlignment) {
  HavokAllocator_c& allocator = HavokAllocator_c::GetInstance();
  EXPECT_EQ(allocator.GetAlignment(), 16);
  // The allocator is a shared instance, so the test compares with its state beforehand. For the
  // same reason the peak is only bounded from below, by 48 + 100 = 148 more: an earlier peak may
  // be higher.
  MemoryStatistics_s before;
  allocator.GetMemoryStatistics(before);
  void* a = allocator.BlockAlloc(48);
  void* b = allocator.BlockAlloc(100);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);
  EXPECT_EQ(allocator.GetAllocatedSize(a, 48), 48u);
  allocator.BlockFree(b, 100);
  MemoryStatistics_s during;
  allocator.GetMemoryStatistics(during);
  EXPECT_EQ(during.m_inUse, before.m_inUse + 48);
  EXPECT_GE(during.m_peakInUse, before.m_inUse + 148);
  allocator.ResetPeakMemoryStatistics();
  allocator.GetMemoryStatistics(during);
  EXPECT_EQ(during.m_peakInUse, during.m_inUse);
  allocator.BlockFree(a, 48);
  MemoryStatistics_s after;
  allocator.GetMemoryStatistics(after);
  EXPECT_EQ(after.m_inUse, before.m_inUse);
}

}  // namespace
}  // namespace qvl
