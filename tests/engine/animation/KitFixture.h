// Our kit started with a resource system over files in memory, a small
// biped skeleton and clips written into our container format, for the
// tests of the kit's track and instance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Havok.h"
#include "engine/animation/HavokAnimSystem.h"
#include "engine/animation/HavokAnimation.h"
#include "engine/animation/HavokSkeleton.h"
#include "engine/components/ResourceSystem.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "platform/animkit/AnimKit.h"
#include "platform/animkit/Container.h"

namespace qvl {

struct KitBone {
  const char* name;
  int parent;
  float x, y, z;
  // A turn about the vertical, radians.
  float yaw = 0.0f;
};

// Pelvis 10 units above the floor at 2.5, legs down to it, arms out to the
// sides, facing +z, the rifle in the right hand with its axis 0 along the
// facing.
inline const std::vector<KitBone>& kitBiped() {
  static const std::vector<KitBone> bones = {
      {"Bip001 Pelvis", -1, 0, 12.5f, 0},
      {"Bip001 Spine1", 0, 0, 2, 0},
      {"Bip001 L Thigh", 0, 1, 0, 0},
      {"Bip001 L Calf", 2, 0, -5, 0.5f},
      {"Bip001 L Foot", 3, 0, -5, -0.5f},
      {"Bip001 R Thigh", 0, -1, 0, 0},
      {"Bip001 R Calf", 5, 0, -5, 0.5f},
      {"Bip001 R Foot", 6, 0, -5, -0.5f},
      {"Bip001 R UpperArm", 1, -2, 3, 0},
      {"Bip001 R Forearm", 8, -3, 0, 0.5f},
      {"Bip001 R Hand", 9, -3, 0, 0},
      {"Bip001 L UpperArm", 1, 2, 3, 0},
      {"Bip001 L Forearm", 11, 3, 0, 0.5f},
      {"Bip001 L Hand", 12, 3, 0, 0},
      {"Bip001 Head", 1, 0, 5, 0},
      {"Bip001 Spine2", 1, 0, 1, 0},
      {"Bip001 Spine3", 15, 0, 1, 0},
      {"Bip001 Neck", 16, 0, 1, 0},
      {"Rifle_bone", 10, -1, 0, 1, -1.5707964f},
  };
  return bones;
}

inline animkit::Skeleton kitSkeleton(bool withRifle) {
  animkit::Skeleton s;
  for (const KitBone& bone : kitBiped()) {
    if (!withRifle && std::string(bone.name) == "Rifle_bone") continue;
    s.bones.push_back({animkit::KitString(bone.name), false});
    s.parents.push_back(static_cast<std::int16_t>(bone.parent));
    animkit::Transform t;
    t.translation = {bone.x, bone.y, bone.z};
    t.rotation = {0.0f, std::sin(bone.yaw / 2), 0.0f, std::cos(bone.yaw / 2)};
    s.referencePose.push_back(t);
  }
  return s;
}

// A clip of every bone of the biped in its reference pose, the pelvis
// moving by rise from the first frame to the last.
struct KitClipSpec {
  float duration = 1.0f;
  std::vector<std::pair<float, const char*>> annotations;
  float rise = 0.0f;
};

inline animkit::Container kitClip(const KitClipSpec& spec) {
  animkit::Container c;
  animkit::Clip& clip = c.clips.emplace_back();
  const animkit::Skeleton s = kitSkeleton(true);
  clip.duration = spec.duration;
  clip.frameCount = 2;
  clip.trackCount = static_cast<std::uint32_t>(s.boneCount());
  for (int frame = 0; frame < 2; ++frame) {
    for (int bone = 0; bone < s.boneCount(); ++bone) {
      animkit::Transform t = s.referencePose[bone];
      if (bone == 0) t.translation.y += spec.rise * static_cast<float>(frame);
      clip.transforms.push_back(t);
    }
  }
  for (const auto& [time, text] : spec.annotations) {
    clip.annotations.push_back({0, time, animkit::KitString(text)});
  }
  c.bindings.emplace_back();
  return c;
}

class KitTest : public testing::Test {
 protected:
  void SetUp() override {
    m_resources = new ResourceSystem_c();
    MountManager_c::Create()->Mount("kit:", &m_files, false);
    m_kit = Havok_c::Create(new animkit::AnimKit());
    ASSERT_NE(m_kit, nullptr);
    m_system = HavokAnimSystem_c::Create();
    ASSERT_NE(m_system, nullptr);
  }
  void TearDown() override {
    for (Resource_c* r : m_held) r->Release();
    delete m_system;
    delete m_resources;
    m_kit->Shutdown();
    delete m_kit;
    MountManager_c::GetInstance()->RemoveFileSystem(&m_files);
  }
  HavokSkeleton_c* skeleton(bool withRifle = true) {
    animkit::Container c;
    c.skeletons.push_back(kitSkeleton(withRifle));
    const std::string bytes = animkit::writeContainer(c);
    auto* s = static_cast<HavokSkeleton_c*>(m_system->CreateSkeleton(nullptr));
    EXPECT_TRUE(s->LoadFromMemory(static_cast<int>(bytes.size()), bytes.data()));
    m_held.push_back(s);
    return s;
  }
  HavokAnimation_c* clip(const char* name, const KitClipSpec& spec) {
    const std::string bytes = animkit::writeContainer(kitClip(spec));
    std::unique_ptr<Stream_c> out(
        m_files.OpenWrite((std::string(name) + ".hkx").c_str(), false, 0));
    out->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    out.reset();
    auto* c = static_cast<HavokAnimation_c*>(
        m_system->LoadAnimation((std::string("kit:") + name).c_str()));
    EXPECT_NE(c, nullptr);
    m_held.push_back(c);
    return c;
  }

  RamFileSystem_c m_files;
  ResourceSystem_c* m_resources = nullptr;
  Havok_c* m_kit = nullptr;
  HavokAnimSystem_c* m_system = nullptr;
  std::vector<Resource_c*> m_held;
};

}  // namespace qvl
