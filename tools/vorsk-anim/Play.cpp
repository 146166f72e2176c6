/*
 * Runs four clips through one animation graph and reports either text for every frame or the
 * instance's state after the last. withFixture brings the engine up, loads the files, calls back
 * and tears down again; inside the callback buildGraph wires the nodes and step drives each frame.
 * play and fixtureState share these three, so for the same folder and frame count the stream holds
 * the state behind the last printed line.
 */
#include "tools/vorsk-anim/Play.h"

#include <cstdio>

#include "engine/animation/AnimationBlendTree.h"
#include "engine/animation/AnimationStateMachine.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/animation/Havok.h"
#include "engine/animation/HavokAnimSystem.h"
#include "engine/animation/HavokAnimation.h"
#include "engine/animation/HavokSkeleton.h"
#include "engine/animation/HavokSkeletonInstance.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/StringStream.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "platform/animkit/AnimKit.h"

namespace vorskanim {

namespace {

// A fixed step instead of a clock, so 40 frames are always 1.33 s of animation.
constexpr float kFrameTime = 1.0f / 30.0f;

struct Track {
  const char* name;
  qvl::AnimationTrack_c* node;
};

// Row 3 of a model matrix holds the position. bone must be a valid index, which printFrames checks
// beforehand.
void printPosition(const char* label, const qvl::SkeletonInstance_c& instance, int bone) {
  const qvl::Matrix44_s& m = instance.GetModelMatrices()[bone];
  std::printf(" %s %.3f %.3f %.3f", label, m.m[3][0], m.m[3][1], m.m[3][2]);
}

// The tracks stand in the order of withFixture's clips, index for index. Nothing here deletes the
// nodes; they come from the instance and are used while it lives.
struct Graph {
  Track tracks[4] = {{"idle", nullptr}, {"walk", nullptr}, {"run", nullptr}, {"aim", nullptr}};
  qvl::AnimationBlendTree_c* locomotion = nullptr;
  qvl::AnimationStateMachine_c* machine = nullptr;
};

// The graph: a blend tree (SYNC_NONE, even) of the locomotion machine
// (idle, then a walk/run tree kept in step by markers) and the aim clip
// left to the upper body. Floor IK and body aim on. Node ids: the tracks
// 0 to 3, the walk/run tree 4, the machine 5, the root 6.
Graph buildGraph(qvl::HavokSkeletonInstance_c& instance, qvl::HavokSkeleton_c* skeleton,
                 qvl::Animation_c* const clips[4]) {
  Graph graph;
  Track* tracks = graph.tracks;
  instance.BindSkeleton(skeleton);
  skeleton->PartitionAnimation(clips[3], 1);
  // Ids follow the order of the Add calls here and below, so moving one changes the ids that
  // printFrames lists.
  for (int i = 0; i < 4; ++i)
    tracks[i].node = instance.AddTrack(clips[i], 0.0f, true, i == 1 || i == 2);
  qvl::Vector_c<qvl::AnimationNode_c*> gaits;
  // Walk comes first, so the tree's value 0 is walking and 1 is running, as step's ramp expects.
  gaits.PushBack(tracks[1].node);
  gaits.PushBack(tracks[2].node);
  qvl::AnimationBlendTree_c* locomotion =
      instance.AddBlendTree(gaits, qvl::AnimationBlendTree_c::SYNC_MARKERS, false);
  qvl::AnimationStateMachine_c* machine = instance.AddStateMachine();
  graph.locomotion = locomotion;
  graph.machine = machine;
  machine->AddState(tracks[0].node);
  machine->AddState(locomotion);
  qvl::Vector_c<qvl::AnimationNode_c*> layers;
  layers.PushBack(machine);
  layers.PushBack(tracks[3].node);
  qvl::AnimationBlendTree_c* root =
      instance.AddBlendTree(layers, qvl::AnimationBlendTree_c::SYNC_NONE, false);
  root->SetParameter(0.5f);
  instance.SetRoot(root);
  instance.SetLegIkEnabled(true);
  instance.m_bodyAimEnabled = true;
  instance.m_aimDirection = {0.3f, 0.0f, 1.0f};
  return graph;
}

// Frame's inputs: idle for the first third, then a cross-fade into walking
// and, from two thirds on, a ramp from walking to running.
void step(qvl::HavokSkeletonInstance_c& instance, const Graph& graph, int frame, int frames) {
  // Met on a single frame, so the transition is requested once. With 40 frames that is frame 13;
  // with 1 or 2 it is frame 0.
  if (frame == frames / 3) {
    instance.RequestStateMachineTransition(graph.machine->GetId(), graph.locomotion->GetId(), 0.4f,
                                           0.0f);
  }
  if (frame >= 2 * frames / 3) {
    // Climbs 0.1 a frame whatever the count: with 40 frames it is 0 at frame 26, 0.1 at 27 and
    // held at 1 from 36 on.
    const float ramp = static_cast<float>(frame - 2 * frames / 3) / 10.0f;
    instance.SetStateMachineValue(graph.locomotion->GetId(), ramp < 1.0f ? ramp : 1.0f);
  }
  // The inputs go in first so that this frame's update sees them; the matrices come last, ready
  // for printPosition.
  instance.Update(kFrameTime);
  instance.UpdateBoneMatrices();
}

int printFrames(qvl::HavokSkeletonInstance_c& instance, qvl::HavokSkeleton_c* skeleton,
                const Graph& graph, int frames) {
  const int pelvis = skeleton->FindBone("Bip001 Pelvis");
  const int leftFoot = skeleton->FindBone("Bip001 L Foot");
  const int rightFoot = skeleton->FindBone("Bip001 R Foot");
  const int rightHand = skeleton->FindBone("Bip001 R Hand");
  // Checked before the first line is printed, since each index goes straight into the matrix
  // array.
  if (pelvis < 0 || leftFoot < 0 || rightFoot < 0 || rightHand < 0) {
    std::fprintf(stderr, "vorsk-anim: the skeleton lacks the pelvis, a foot or the right hand\n");
    return 1;
  }
  for (int frame = 0; frame < frames; ++frame) {
    step(instance, graph, frame, frames);
    std::printf("frame %d flags", frame);
    for (int id = 0; id < instance.GetNodeCount(); ++id) {
      std::printf(" %d:%u", id, static_cast<unsigned>(instance.FindNode(id)->GetFlags()));
    }
    std::printf(" tracks");
    for (const Track& t : graph.tracks) {
      // Tracks that are not active are left out, so a line's columns vary and are told apart by
      // name.
      if (t.node->IsActive()) {
        std::printf(" %s %.4f %.4f", t.name, t.node->GetLocalTime(), t.node->GetSyncPhase());
      }
    }
    std::printf(" events");
    for (const qvl::AnimationFrameEvent_s& event : instance.GetEvents()) {
      std::printf(" %u:%.3f", event.m_eventId, event.m_weight);
    }
    printPosition("pelvis", instance, pelvis);
    printPosition("lfoot", instance, leftFoot);
    printPosition("rfoot", instance, rightFoot);
    printPosition("rhand", instance, rightHand);
    std::printf("\n");
  }
  return 0;
}

// Starts the kit over the folder's files, loads the biped and the four
// clips and hands them to run; 1 with a message when something is missing.
template <typename Run>
int withFixture(const std::string& folder, Run run) {
  auto* resources = new qvl::ResourceSystem_c();
  qvl::Win7FileSystem_c files(folder.c_str());
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  // An earlier call leaves its manager in place, and this one takes it over.
  if (!mounts) mounts = qvl::MountManager_c::Create();
  mounts->Mount("fixture:", &files, true);
  qvl::Havok_c* kit = qvl::Havok_c::Create(new animkit::AnimKit());
  qvl::HavokAnimSystem_c* system = kit ? qvl::HavokAnimSystem_c::Create() : nullptr;
  // Stays 1 on every path but a finished run, whose result replaces it.
  int status = 1;
  if (!system) {
    std::fprintf(stderr, "vorsk-anim: the animation kit did not start\n");
  } else {
    qvl::Skeleton_c* skeleton = system->LoadSkeleton("fixture:biped");
    const char* const names[4] = {"idle", "walk", "run", "aim_forward"};
    qvl::Animation_c* clips[4] = {};
    bool loaded = skeleton != nullptr;
    if (!skeleton)
      std::fprintf(stderr, "vorsk-anim: %s/biped.hkx could not be read\n", folder.c_str());
    // Goes on after a failure so that each unreadable file gets its own message.
    for (int i = 0; i < 4; ++i) {
      clips[i] = system->LoadAnimation((std::string("fixture:") + names[i]).c_str());
      if (!clips[i]) {
        std::fprintf(stderr, "vorsk-anim: %s/%s.hkx could not be read\n", folder.c_str(), names[i]);
        loaded = false;
      }
    }
    if (loaded) status = run(static_cast<qvl::HavokSkeleton_c*>(skeleton), clips);
    // The instance that run made is destroyed by now, before the clips it played are released.
    for (qvl::Animation_c* clip : clips) {
      if (clip) clip->Release();
    }
    if (skeleton) skeleton->Release();
  }
  delete system;
  delete resources;
  if (kit) {
    kit->Shutdown();
    delete kit;
  }
  // files lives on this stack frame, so the manager, which outlives the call, must drop it before
  // the return.
  mounts->RemoveFileSystem(&files);
  return status;
}

}  // namespace

int play(const std::string& folder, int frames) {
  return withFixture(folder, [&](qvl::HavokSkeleton_c* skeleton, qvl::Animation_c* const clips[4]) {
    qvl::HavokSkeletonInstance_c instance;
    const Graph graph = buildGraph(instance, skeleton, clips);
    return printFrames(instance, skeleton, graph, frames);
  });
}

bool fixtureState(const std::string& folder, int frames, std::string& out) {
  const int status =
      withFixture(folder, [&](qvl::HavokSkeleton_c* skeleton, qvl::Animation_c* const clips[4]) {
        qvl::HavokSkeletonInstance_c instance;
        const Graph graph = buildGraph(instance, skeleton, clips);
        for (int frame = 0; frame < frames; ++frame) step(instance, graph, frame, frames);
        qvl::StringStream_c stream;
        qvl::BinaryWriter_c writer(&stream, qvl::kLittleEndian);
        if (!instance.WriteState(&writer)) return 1;
        // Set only after a successful write, so on false out keeps what it held. The size is given
        // because the bytes may contain zeros.
        out.assign(reinterpret_cast<const char*>(stream.GetData()),
                   static_cast<std::size_t>(stream.GetSize()));
        return 0;
      });
  return status == 0;
}

}  // namespace vorskanim
