/*
 * Samples a table of sine-driven motions into clips. For the row with the wanted name, makeClip
 * looks up the few bones it moves, then for each frame copies the skeleton's reference pose,
 * shifts and turns those bones, and appends the whole pose, so the transforms lie frame by frame
 * in bone order. A bone the skeleton lacks is skipped, and its part of the motion with it.
 */
#include "tools/vorsk-anim/Clips.h"

#include <algorithm>
#include <cmath>

namespace vorskanim {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kDegree = 0.017453293f;

// A row needs at least 2 frames, since sampling divides by frames - 1.
struct ClipTable {
  const char* name;
  float duration;
  std::uint32_t frames;
  // Root speed forward (+z), units per second.
  float rootSpeed;
  // Pelvis drop: the depth of a dip over the clip (a fall goes down
  // steadily instead), and a bob at twice the cycle's frequency.
  float pelvisDrop;
  float pelvisBob;
  // Leg swing about x, degrees, the left leg ahead first; knee bend.
  float legSwing;
  float kneeBend;
  // Upper body: spine pitch in degrees; a fall turns the pelvis back.
  float spinePitch;
  float fallTurn;
  std::vector<std::pair<float, const char*>> annotations;
};

// clang-format off
const ClipTable kClips[] = {
    {"idle", 2.0f, 21, 0, 0, 0.3f, 0, 0, 2, 0, {{0.0f, " SyncEvent"}}},
    {"walk", 1.0f, 31, 40, 0, 1.5f, 25, 10, 4, 0,
     {{0.0f, " SyncEvent"}, {0.5f, " SyncEvent"}, {0.25f, " FootstepSound"}}},
    {"run", 0.6f, 25, 110, 0, 2.5f, 40, 30, 10, 0,
     {{0.0f, " SyncEvent"}, {0.3f, " SyncEvent"}, {0.15f, " FootstepSound"}}},
    {"crouch", 1.0f, 11, 0, 9, 0.2f, 0, 60, 15, 0, {}},
    {"aim_up", 1.0f, 2, 0, 0, 0, 0, 0, -25, 0, {}},
    {"aim_forward", 1.0f, 2, 0, 0, 0, 0, 0, 0, 0, {}},
    {"aim_down", 1.0f, 2, 0, 0, 0, 0, 0, 25, 0, {}},
    {"death_fall", 2.0f, 41, 0, 28, 0, 0, 20, 10, 80, {{1.2f, " DeathFall"}}},
};
// clang-format on

animkit::Quat aboutX(float radians) {
  return {std::sin(radians / 2), 0.0f, 0.0f, std::cos(radians / 2)};
}

// Adds to the rotation the bone already has; normalizing keeps rounding in the product from
// building up a non-unit quaternion.
void turnBone(animkit::KitVector<animkit::Transform>& pose, int bone, float radians) {
  if (bone < 0) return;
  pose[bone].rotation =
      animkit::normalized(animkit::multiply(pose[bone].rotation, aboutX(radians)));
}

int find(const animkit::Skeleton& s, const char* name) {
  for (int i = 0; i < s.boneCount(); ++i) {
    if (s.bones[i].name == name) return i;
  }
  return -1;
}

}  // namespace

std::vector<std::string> clipNames() {
  std::vector<std::string> names;
  for (const ClipTable& clip : kClips) names.emplace_back(clip.name);
  return names;
}

bool makeClip(const std::string& name, const animkit::Skeleton& skeleton, animkit::Container& out) {
  const ClipTable* table = nullptr;
  for (const ClipTable& clip : kClips) {
    if (name == clip.name) table = &clip;
  }
  if (!table) return false;
  const int pelvis = find(skeleton, "Bip001 Pelvis");
  const int thighs[2] = {find(skeleton, "Bip001 L Thigh"), find(skeleton, "Bip001 R Thigh")};
  const int calves[2] = {find(skeleton, "Bip001 L Calf"), find(skeleton, "Bip001 R Calf")};
  const int spine = find(skeleton, "Bip001 Spine2");

  out = animkit::Container{};
  animkit::Clip& clip = out.clips.emplace_back();
  clip.duration = table->duration;
  clip.frameCount = table->frames;
  clip.trackCount = static_cast<std::uint32_t>(skeleton.boneCount());
  for (std::uint32_t frame = 0; frame < table->frames; ++frame) {
    // f runs from 0 to 1 with both ends included: walk's 31 frames lie 1/30 s apart, and all clips
    // but the fall end in the pose they began with, to rounding.
    const float f = static_cast<float>(frame) / static_cast<float>(table->frames - 1);
    const float cycle = f * kTwoPi;
    animkit::KitVector<animkit::Transform> pose = skeleton.referencePose;
    if (pelvis >= 0) {
      const bool fall = table->fallTurn != 0.0f;
      const float bob = std::cos(cycle) * std::cos(cycle);
      // The sine covers half a turn, 0 at both ends and 1 in the middle: crouch is 9.2 units down
      // halfway, its bob of 0.2 included.
      const float dip = fall ? f : std::sin(f * kTwoPi / 2);
      pose[pelvis].translation.y -= table->pelvisDrop * dip + table->pelvisBob * bob;
      if (fall) turnBone(pose, pelvis, -table->fallTurn * kDegree * f);
    }
    for (int side = 0; side < 2; ++side) {
      const float sign = side == 0 ? 1.0f : -1.0f;
      const float swing = table->legSwing * kDegree * std::sin(cycle) * sign;
      // The factor stays between 0 and 1, so a knee bends one way only; the offsets of 1.5 either
      // way put the two knees nearly half a cycle apart.
      const float bend = table->kneeBend * kDegree * (0.5f + 0.5f * std::sin(cycle + sign * 1.5f));
      turnBone(pose, thighs[side], -swing - bend * 0.5f);
      turnBone(pose, calves[side], bend);
    }
    // The two-frame aim clips hold their full pitch, as the sine is 0 at both of their frames.
    turnBone(pose, spine,
             table->spinePitch * kDegree * (table->frames > 2 ? std::sin(cycle) : 1.0f));
    for (const animkit::Transform& t : pose) clip.transforms.push_back(t);
    if (table->rootSpeed != 0.0f) {
      animkit::Transform root;
      // Measured from the clip's start, not from the frame before: run ends at 110 * 0.6 = 66
      // units.
      root.translation.z = table->rootSpeed * table->duration * f;
      clip.rootMotion.push_back(root);
    }
  }
  for (const auto& [time, text] : table->annotations) {
    clip.annotations.push_back({0, time, animkit::KitString(text)});
  }
  // The table need not list times in order: walk's 0, 0.5, 0.25 becomes 0, 0.25, 0.5.
  std::stable_sort(
      clip.annotations.begin(), clip.annotations.end(),
      [](const animkit::Annotation& a, const animkit::Annotation& b) { return a.time < b.time; });
  out.bindings.emplace_back();
  return true;
}

}  // namespace vorskanim
