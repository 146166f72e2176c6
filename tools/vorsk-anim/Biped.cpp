/*
 * Builds the biped skeleton from a table of bones placed in model space. makeBiped turns each row
 * into a model transform, with rotationOf supplying the rotation, and then expresses it relative
 * to its parent for the reference pose. Positions can therefore be edited in model space without
 * working out local offsets by hand.
 */
#include "tools/vorsk-anim/Biped.h"

#include <cstring>

namespace vorskanim {

namespace {

enum Frame { kPlain, kHead, kForward };

struct BoneSpec {
  const char* name;
  // Index of the parent's row in kBones, or -1 for the root. A parent must stand before its
  // children, and inserting or moving a row means renumbering the parents that refer to later
  // rows.
  int parent;
  animkit::Vec3 position;  // in model space
  Frame frame;
};

// clang-format off
const BoneSpec kBones[] = {
    {"Bip001 Pelvis", -1, {0, 37, 0}, kPlain},
    {"Bip001 L Thigh", 0, {4, 36, 0}, kPlain},
    {"Bip001 L Calf", 1, {4, 19.5f, 0.5f}, kPlain},
    {"Bip001 L Foot", 2, {4, 3, 0}, kPlain},
    {"Bip001 L Toe0", 3, {4, 2.8f, 5}, kPlain},
    {"Bip001 R Thigh", 0, {-4, 36, 0}, kPlain},
    {"Bip001 R Calf", 5, {-4, 19.5f, 0.5f}, kPlain},
    {"Bip001 R Foot", 6, {-4, 3, 0}, kPlain},
    {"Bip001 R Toe0", 7, {-4, 2.8f, 5}, kPlain},
    {"Bip001 L Toe0Nub", 4, {4, 2.8f, 7}, kPlain},
    {"Bip001 R Toe0Nub", 8, {-4, 2.8f, 7}, kPlain},
    {"Bip001 Spine", 0, {0, 40, 0}, kPlain},
    {"Bip001 Spine1", 11, {0, 45, 0}, kPlain},
    {"Bip001 Spine2", 12, {0, 50, 0}, kPlain},
    {"Bip001 Spine3", 13, {0, 55, 0}, kPlain},
    {"Bip001 Neck", 14, {0, 60, 0}, kPlain},
    {"Bip001 L Clavicle", 15, {1.5f, 58, 0}, kPlain},
    {"Bip001 L UpperArm", 16, {7, 58, 0}, kPlain},
    {"Bip001 L Forearm", 17, {6, 48, 8}, kPlain},
    {"Bip001 L Hand", 18, {0, 50, 20}, kPlain},
    {"Bip001 L Finger0", 19, {-1, 50, 21}, kPlain},
    {"Bip001 L Finger1", 19, {0, 50, 22}, kPlain},
    {"Bip001 L Finger2", 19, {0.5f, 50, 22}, kPlain},
    {"Bip001 L Finger3", 19, {1, 50, 22}, kPlain},
    {"Bip001 L Finger4", 19, {1.5f, 50, 21.5f}, kPlain},
    {"Bip001 Head", 15, {0, 64, 0}, kHead},
    {"Bip001 R Clavicle", 15, {-1.5f, 58, 0}, kPlain},
    {"Bip001 R UpperArm", 26, {-7, 58, 0}, kPlain},
    {"Bip001 R Forearm", 27, {-8, 48, 4}, kPlain},
    {"Bip001 R Hand", 28, {-4, 50, 14}, kForward},
    {"Bip001 R Finger0", 29, {-3, 50, 15}, kPlain},
    {"Bip001 R Finger1", 29, {-4, 50, 16}, kPlain},
    {"Bip001 R Finger2", 29, {-4.5f, 50, 16}, kPlain},
    {"Bip001 R Finger3", 29, {-5, 50, 16}, kPlain},
    {"Bip001 R Finger4", 29, {-5.5f, 50, 15.5f}, kPlain},
    {"Rifle_bone", 29, {-4, 51, 14}, kForward},
    {"Bip001 HeadNub", 25, {0, 70, 0}, kHead},
    {"Bip001 L Finger0Nub", 20, {-2, 50, 22}, kPlain},
    {"Bip001 R Finger0Nub", 30, {-2, 50, 16}, kPlain},
    {"Rifle_muzzle", 35, {-4, 51, 40}, kForward},
};
// clang-format on

// The rotation whose axes 0, 1, 2 are the frame's.
animkit::Quat rotationOf(Frame frame) {
  // Sine and cosine of 45 degrees, half the angle of a quarter turn, as a quaternion needs. The
  // components are in the order x, y, z, w.
  const float half = 0.70710678f;
  switch (frame) {
    case kHead:  // axes (0,1,0), (-1,0,0), (0,0,1): a quarter turn about z
      return {0.0f, 0.0f, half, half};
    case kForward:  // axes (0,0,1), (0,1,0), (-1,0,0): a quarter turn about -y
      return {0.0f, -half, 0.0f, half};
    default:
      return {};
  }
}

}  // namespace

// Bones, parents and reference pose are filled in step, so one index names the same bone in all
// three.
animkit::Skeleton makeBiped() {
  animkit::Skeleton s;
  animkit::KitVector<animkit::Transform> model;
  for (const BoneSpec& spec : kBones) {
    animkit::Transform t;
    t.translation = spec.position;
    t.rotation = rotationOf(spec.frame);
    model.push_back(t);
    s.bones.push_back({animkit::KitString(spec.name), false});
    s.parents.push_back(static_cast<std::int16_t>(spec.parent));
    // The inverse of the parent's model transform takes the bone into the parent's space; the root
    // keeps its model transform. Rifle_muzzle lies 26 units along z from Rifle_bone, whose axis 0
    // points along z, so its local translation is (26, 0, 0), with no rotation as both share a
    // frame. The lookup works only because model already holds every earlier row.
    s.referencePose.push_back(
        spec.parent < 0 ? t : animkit::compose(animkit::inverse(model[spec.parent]), t));
  }
  return s;
}

}  // namespace vorskanim
