// deps: vorsk_engine_animation vorsk_engine_files
// Skeleton instance state streams from turn archives: any bytes read into
// the fixture graph of vorsk-anim play (tracks 0 to 3, the walk/run tree 4,
// the machine 5, the root 6) leave an instance that updates and rebuilds its
// playback, and a state read whole writes back into one that reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/animation/AnimationBlendTree.h"
#include "engine/animation/AnimationStateMachine.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/animation/Havok.h"
#include "engine/animation/HavokAnimSystem.h"
#include "engine/animation/HavokSkeleton.h"
#include "engine/animation/HavokSkeletonInstance.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "platform/animkit/AnimKit.h"
#include "platform/animkit/Container.h"

namespace {

// Builds a skeleton and four animation clips in memory once per process, then loads each input as
// the playback state of a fresh instance wired to a fixed node graph. A state that reads is
// written out and read into a second instance with the same graph, and a failure of either step
// aborts. The first instance is then stepped and rebuilt whether or not its read succeeded. In the
// constructor, the mount and the systems have to exist before the clips are loaded through the
// "fuzz:" path.
struct Kit {
  Kit() {
    new qvl::ResourceSystem_c();
    qvl::MountManager_c::Create()->Mount("fuzz:", &files, false);
    qvl::Havok_c::Create(new animkit::AnimKit());
    system = qvl::HavokAnimSystem_c::Create();
    animkit::Container bones;
    animkit::Skeleton& s = bones.skeletons.emplace_back();
    for (int i = 0; i < 4; ++i) {
      s.bones.push_back({animkit::KitString(("Bone" + std::to_string(i)).c_str()), false});
      // Each bone hangs from the one before it: the parents are -1, 0, 1, 2, one chain whose first
      // bone has no parent.
      s.parents.push_back(static_cast<std::int16_t>(i - 1));
      animkit::Transform t;
      t.translation = {0.0f, 1.0f, 0.0f};
      s.referencePose.push_back(t);
    }
    const std::string bytes = animkit::writeContainer(bones);
    skeleton = static_cast<qvl::HavokSkeleton_c*>(system->CreateSkeleton(nullptr));
    skeleton->LoadFromMemory(static_cast<int>(bytes.size()), bytes.data());
    for (int i = 0; i < 4; ++i) {
      animkit::Container c;
      animkit::Clip& clip = c.clips.emplace_back();
      // The clips last 0.5, 0.75, 1.0 and 1.25 seconds, so the annotations at 0.1 and 0.2 fall
      // inside even the shortest.
      clip.duration = 0.5f + 0.25f * static_cast<float>(i);
      clip.frameCount = 2;
      clip.trackCount = 4;
      // One transform per track per frame: 4 tracks times 2 frames is 8, so this size must change
      // with either count.
      clip.transforms.resize(8);
      clip.annotations.push_back({0, 0.1f, animkit::KitString(" FootstepSound")});
      clip.annotations.push_back({0, 0.2f, animkit::KitString(" SyncEvent")});
      c.bindings.emplace_back();
      const std::string clipBytes = animkit::writeContainer(c);
      const std::string name = "clip" + std::to_string(i);
      std::unique_ptr<qvl::Stream_c> out(files.OpenWrite((name + ".hkx").c_str(), false, 0));
      out->Write(clipBytes.data(), static_cast<std::int32_t>(clipBytes.size()));
      // The stream is destroyed here so that the file is closed before LoadAnimation opens it.
      out.reset();
      clips[i] = system->LoadAnimation(("fuzz:" + name).c_str());
    }
  }
  qvl::RamFileSystem_c files;
  qvl::HavokAnimSystem_c* system = nullptr;
  qvl::HavokSkeleton_c* skeleton = nullptr;
  qvl::Animation_c* clips[4] = {};
};

// Children are added before the nodes that take them as pointers. Both instances of a round trip
// must go through this same build, as a state is read against the graph already in place.
void build(qvl::HavokSkeletonInstance_c& instance, const Kit& kit) {
  instance.BindSkeleton(kit.skeleton);
  qvl::AnimationNode_c* tracks[4];
  for (int i = 0; i < 4; ++i)
    tracks[i] = instance.AddTrack(kit.clips[i], 0.0f, true, i == 1 || i == 2);
  qvl::Vector_c<qvl::AnimationNode_c*> gaits;
  gaits.PushBack(tracks[1]);
  gaits.PushBack(tracks[2]);
  qvl::AnimationBlendTree_c* locomotion =
      instance.AddBlendTree(gaits, qvl::AnimationBlendTree_c::SYNC_MARKERS, false);
  qvl::AnimationStateMachine_c* machine = instance.AddStateMachine();
  machine->AddState(tracks[0]);
  machine->AddState(locomotion);
  qvl::Vector_c<qvl::AnimationNode_c*> layers;
  layers.PushBack(machine);
  layers.PushBack(tracks[3]);
  instance.SetRoot(instance.AddBlendTree(layers, qvl::AnimationBlendTree_c::SYNC_NONE, false));
}

bool readInto(qvl::HavokSkeletonInstance_c& instance, const std::uint8_t* data, std::size_t size) {
  // Playback and transitions are dropped first, so that the state is read into an instance at
  // rest.
  instance.Stop();
  instance.RemoveTransitions();
  qvl::MemStream_c stream(data, static_cast<std::int32_t>(size), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  return instance.ReadState(&reader);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Kit kit;
  // The limit of 1 MiB also keeps the size within the 32-bit cast in readInto.
  if (size > 0x100000) return 0;
  qvl::HavokSkeletonInstance_c instance;
  build(instance, kit);
  if (readInto(instance, data, size)) {
    // A state read whole writes back into one that reads again.
    qvl::StringStream_c written;
    qvl::BinaryWriter_c writer(&written, qvl::kLittleEndian);
    if (!instance.WriteState(&writer)) std::abort();
    qvl::HavokSkeletonInstance_c again;
    build(again, kit);
    if (!readInto(again, written.GetData(), static_cast<std::size_t>(written.GetSize()))) {
      std::abort();
    }
  }
  // A failed read also reaches this loop, so an instance left with a partly read state must
  // survive the updates.
  for (int frame = 0; frame < 3; ++frame) {
    instance.SetStateMachineValue(4, 0.4f * static_cast<float>(frame));
    instance.Update(1.0f / 30.0f);
    instance.UpdateBoneMatrices();
  }
  instance.RebuildPlayback();
  return 0;
}
