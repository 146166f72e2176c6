// deps: vorsk_engine_animation vorsk_engine_files
// Twenty soldiers of the fixture biped (40 bones), each with three playing
// controls (a walk/run blend and the upper-body aim) and leg floor IK and
// body aim on, updated once per frame with their bone matrices: against a
// baseline that blends the same 3 x 40 sampled transforms and builds the
// model matrices in a plain loop (goal: at most 3 times), and beside the
// goal of 1 ms per frame on one core (the "goal_us" counter). Also one
// instance's state stream written and read, and a playback rebuild.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/animation/AnimationBlendTree.h"
#include "engine/animation/AnimationStateMachine.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/animation/Havok.h"
#include "engine/animation/HavokAnimSystem.h"
#include "engine/animation/HavokAnimation.h"
#include "engine/animation/HavokSkeleton.h"
#include "engine/animation/HavokSkeletonInstance.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/StringStream.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "platform/animkit/AnimKit.h"

namespace {

using namespace qvl;

constexpr int kSoldiers = 20;
constexpr float kFrameTime = 1.0f / 30.0f;

struct Fixture {
  Fixture() : files(VORSK_SOURCE_DIR "/tests/fixtures/anim") {
    new ResourceSystem_c();
    MountManager_c::Create()->Mount("fixture:", &files, true);
    Havok_c::Create(new animkit::AnimKit());
    system = HavokAnimSystem_c::Create();
    skeleton = static_cast<HavokSkeleton_c*>(system->LoadSkeleton("fixture:biped"));
    const char* names[3] = {"fixture:walk", "fixture:run", "fixture:aim_forward"};
    for (int i = 0; i < 3; ++i) {
      clips[i] = static_cast<HavokAnimation_c*>(system->LoadAnimation(names[i]));
    }
    if (!skeleton || !clips[0] || !clips[1] || !clips[2]) {
      std::fprintf(stderr, "bench_anim: the fixtures in tests/fixtures/anim are missing\n");
      std::abort();
    }
    skeleton->PartitionAnimation(clips[2], 1);
  }
  // A soldier walking halfway to a run with the aim on its upper body.
  std::unique_ptr<HavokSkeletonInstance_c> Soldier(int index) const {
    auto instance = std::make_unique<HavokSkeletonInstance_c>();
    instance->BindSkeleton(skeleton);
    AnimationNode_c* walk = instance->AddTrack(clips[0], 0.0f, true, true);
    AnimationNode_c* run = instance->AddTrack(clips[1], 0.0f, true, true);
    AnimationNode_c* aim = instance->AddTrack(clips[2], 0.0f, true, false);
    Vector_c<AnimationNode_c*> gaits;
    gaits.PushBack(walk);
    gaits.PushBack(run);
    AnimationBlendTree_c* locomotion =
        instance->AddBlendTree(gaits, AnimationBlendTree_c::SYNC_MARKERS, false);
    locomotion->SetParameter(0.5f);
    Vector_c<AnimationNode_c*> layers;
    layers.PushBack(locomotion);
    layers.PushBack(aim);
    AnimationBlendTree_c* root =
        instance->AddBlendTree(layers, AnimationBlendTree_c::SYNC_NONE, false);
    root->SetParameter(0.5f);
    instance->SetRoot(root);
    instance->SetLegIkEnabled(true);
    instance->m_legIkWeight = 1.0f;
    instance->m_bodyAimEnabled = true;
    instance->m_bodyAimWeight = 1.0f;
    instance->m_aimDirection = {0.3f, 0.0f, 1.0f};
    // Spread out in time, as soldiers are.
    for (int frame = 0; frame < index; ++frame) instance->Update(kFrameTime);
    return instance;
  }
  Win7FileSystem_c files;
  HavokAnimSystem_c* system = nullptr;
  HavokSkeleton_c* skeleton = nullptr;
  HavokAnimation_c* clips[3] = {};
};

const Fixture& fixture() {
  static Fixture f;
  return f;
}

void FrameOurs(benchmark::State& state) {
  std::vector<std::unique_ptr<HavokSkeletonInstance_c>> soldiers;
  for (int i = 0; i < kSoldiers; ++i) soldiers.push_back(fixture().Soldier(i));
  for (auto _ : state) {
    for (auto& soldier : soldiers) {
      soldier->Update(kFrameTime);
      soldier->UpdateBoneMatrices();
    }
    benchmark::DoNotOptimize(soldiers.back()->GetModelMatrices().Data());
  }
  // The time column is the frame's time in microseconds, beside this goal.
  state.counters["goal_us"] = 1000;
}

// The same three clips sampled once per soldier; each frame blends them by
// fixed weights bone by bone and builds every bone's model matrix.
void FrameBase(benchmark::State& state) {
  const animkit::Skeleton& skeleton = *fixture().skeleton->GetKitSkeleton();
  const int bones = skeleton.boneCount();
  std::vector<animkit::KitVector<animkit::Transform>> sampled(kSoldiers * 3);
  for (int s = 0; s < kSoldiers; ++s) {
    for (int c = 0; c < 3; ++c) {
      animkit::KitVector<animkit::Transform> tracks;
      fixture().clips[c]->GetKitAnimation()->sample(0.1f * s, tracks, nullptr);
      tracks.resize(static_cast<std::size_t>(bones), animkit::Transform{});
      sampled[s * 3 + c] = tracks;
    }
  }
  const float weights[3] = {0.25f, 0.25f, 0.5f};
  std::vector<animkit::Transform> local(static_cast<std::size_t>(bones));
  std::vector<animkit::Transform> model(static_cast<std::size_t>(bones));
  std::vector<Matrix44_s> matrices(static_cast<std::size_t>(bones * kSoldiers));
  for (auto _ : state) {
    for (int s = 0; s < kSoldiers; ++s) {
      for (int b = 0; b < bones; ++b) {
        animkit::Transform sum;
        sum.rotation = {0, 0, 0, 0};
        sum.scale = {0, 0, 0};
        for (int c = 0; c < 3; ++c) {
          const animkit::Transform& t = sampled[s * 3 + c][b];
          const float w = weights[c];
          sum.translation = {sum.translation.x + t.translation.x * w,
                             sum.translation.y + t.translation.y * w,
                             sum.translation.z + t.translation.z * w};
          sum.scale = {sum.scale.x + t.scale.x * w, sum.scale.y + t.scale.y * w,
                       sum.scale.z + t.scale.z * w};
          const float dot = sum.rotation.x * t.rotation.x + sum.rotation.y * t.rotation.y +
                            sum.rotation.z * t.rotation.z + sum.rotation.w * t.rotation.w;
          const float sign = dot < 0.0f ? -w : w;
          sum.rotation = {
              sum.rotation.x + t.rotation.x * sign, sum.rotation.y + t.rotation.y * sign,
              sum.rotation.z + t.rotation.z * sign, sum.rotation.w + t.rotation.w * sign};
        }
        sum.rotation = animkit::normalized(sum.rotation);
        local[b] = sum;
        const int parent = skeleton.parents[b];
        model[b] = parent < 0 ? sum : animkit::compose(model[parent], sum);
        float rows[4][3];
        animkit::toRowMatrix(model[b], rows);
        Matrix44_s& out = matrices[s * bones + b];
        for (int row = 0; row < 4; ++row) {
          for (int column = 0; column < 3; ++column) out.m[row][column] = rows[row][column];
        }
      }
    }
    benchmark::DoNotOptimize(matrices.data());
  }
}

void StateStream(benchmark::State& state) {
  std::unique_ptr<HavokSkeletonInstance_c> soldier = fixture().Soldier(5);
  for (auto _ : state) {
    StringStream_c stream;
    BinaryWriter_c writer(&stream, kLittleEndian);
    soldier->WriteState(&writer);
    soldier->Stop();
    soldier->RemoveTransitions();
    stream.Seek(0, 0);
    BinaryReader_c reader(&stream, kLittleEndian);
    benchmark::DoNotOptimize(soldier->ReadState(&reader));
  }
}

void Rebuild(benchmark::State& state) {
  std::unique_ptr<HavokSkeletonInstance_c> soldier = fixture().Soldier(5);
  for (auto _ : state) benchmark::DoNotOptimize(soldier->RebuildPlayback());
}

}  // namespace

BENCHMARK(FrameOurs)->Name("frame_20_soldiers/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameBase)->Name("frame_20_soldiers/base")->Unit(benchmark::kMicrosecond);
BENCHMARK(StateStream)->Name("state_stream_write_read")->Unit(benchmark::kMicrosecond);
BENCHMARK(Rebuild)->Name("rebuild_playback")->Unit(benchmark::kMicrosecond);
