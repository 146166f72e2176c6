/*
 * Blends the clips of several weighted controls into one pose. Each control's tracks are matched
 * to bones through a cached table, or through a mapper when the clip was made for another
 * skeleton, and added into per-bone sums along with their weights. Once every control is in, the
 * sums are divided by those weights, and bones or float slots with hardly any weight fall back to
 * the skeleton's reference. The sums and sampled poses are shared scratch members, so one instance
 * cannot blend on two threads at once.
 */
#include "platform/animkit/AnimatedSkeleton.h"

#include <algorithm>
#include <cmath>

namespace animkit {

namespace {

// Adds w times t to the sum: translation and scale weighed, the rotation
// weighed in the sum's hemisphere.
inline void accumulate(Transform& acc, const Transform& t, float w) {
  acc.translation.x += t.translation.x * w;
  acc.translation.y += t.translation.y * w;
  acc.translation.z += t.translation.z * w;
  acc.scale.x += t.scale.x * w;
  acc.scale.y += t.scale.y * w;
  acc.scale.z += t.scale.z * w;
  // A quaternion and its negative are the same rotation, so one that points away from the sum is
  // subtracted; added as it is, the two would cancel out. Against a sum still at zero the dot is 0
  // and the sign is kept.
  const float dot = acc.rotation.x * t.rotation.x + acc.rotation.y * t.rotation.y +
                    acc.rotation.z * t.rotation.z + acc.rotation.w * t.rotation.w;
  const float signedW = dot < 0.0f ? -w : w;
  acc.rotation.x += t.rotation.x * signedW;
  acc.rotation.y += t.rotation.y * signedW;
  acc.rotation.z += t.rotation.z * signedW;
  acc.rotation.w += t.rotation.w * signedW;
}

// Adds w times the track's transform between frames a and b at fraction f:
// what accumulating interpolate(a, b, f) adds, with the rotation's
// normalisation folded into its weight (one division instead of four).
inline void accumulateBetween(Transform& acc, const Transform& a, const Transform& b, float f,
                              float w) {
  acc.translation.x += (a.translation.x + (b.translation.x - a.translation.x) * f) * w;
  acc.translation.y += (a.translation.y + (b.translation.y - a.translation.y) * f) * w;
  acc.translation.z += (a.translation.z + (b.translation.z - a.translation.z) * f) * w;
  acc.scale.x += (a.scale.x + (b.scale.x - a.scale.x) * f) * w;
  acc.scale.y += (a.scale.y + (b.scale.y - a.scale.y) * f) * w;
  acc.scale.z += (a.scale.z + (b.scale.z - a.scale.z) * f) * w;
  const float arc = a.rotation.x * b.rotation.x + a.rotation.y * b.rotation.y +
                    a.rotation.z * b.rotation.z + a.rotation.w * b.rotation.w;
  // Flips b when it lies in the other hemisphere, so that the blend takes the shorter arc.
  const float sign = arc < 0.0f ? -1.0f : 1.0f;
  Quat q{a.rotation.x + (sign * b.rotation.x - a.rotation.x) * f,
         a.rotation.y + (sign * b.rotation.y - a.rotation.y) * f,
         a.rotation.z + (sign * b.rotation.z - a.rotation.z) * f,
         a.rotation.w + (sign * b.rotation.w - a.rotation.w) * f};
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // As normalized does: a zero or broken rotation counts as the identity.
  float scale = 0.0f;
  if (length <= 0.0f || !std::isfinite(length)) {
    q = Quat{};
    scale = w;
  } else {
    // Normalises and weighs in one factor: with length 0.8 and w 0.4 the scale is 0.5, and q times
    // 0.5 has length 0.4, which is w.
    scale = w / length;
  }
  // The unit rotation's hemisphere is the unnormalised one's.
  const float dot = acc.rotation.x * q.x + acc.rotation.y * q.y + acc.rotation.z * q.z +
                    acc.rotation.w * q.w;
  const float signedW = dot < 0.0f ? -scale : scale;
  acc.rotation.x += q.x * signedW;
  acc.rotation.y += q.y * signedW;
  acc.rotation.z += q.z * signedW;
  acc.rotation.w += q.w * signedW;
}

}  // namespace

void bonesOfTracks(const Clip& clip, const Binding* binding, const Skeleton& skeleton,
                   KitVector<int>& out) {
  // Tracks that no table reaches stay at -1 and drive nothing.
  out.assign(clip.trackCount, -1);
  const int boneCount = skeleton.boneCount();
  if (binding && !binding->partitionIndices.empty()) {
    std::uint32_t track = 0;
    for (std::int16_t index : binding->partitionIndices) {
      // An index outside the skeleton's partitions is passed over without using up tracks, so the
      // next partition takes the tracks that follow.
      if (index < 0 || index >= static_cast<int>(skeleton.partitions.size())) continue;
      const Partition& partition = skeleton.partitions[index];
      // Tracks fill the partitions one after another: partitions of 3 bones from bone 10 and 2
      // bones from bone 20 give tracks 0 to 4 the bones 10, 11, 12, 20, 21.
      for (int b = 0; b < partition.boneCount && track < clip.trackCount; ++b) {
        out[track++] = partition.startBone + b;
      }
    }
  } else if (binding && !binding->trackToBone.empty()) {
    const std::size_t count = std::min<std::size_t>(binding->trackToBone.size(), clip.trackCount);
    for (std::size_t track = 0; track < count; ++track) out[track] = binding->trackToBone[track];
  } else {
    for (std::uint32_t track = 0; track < clip.trackCount; ++track) out[track] = static_cast<int>(track);
  }
  // A bone past the skeleton's end would index outside the blend sums. Negative entries of the
  // table are left as they are, since the callers skip anything below 0.
  for (int& bone : out) {
    if (bone >= boneCount) bone = -1;
  }
}

// Needs m_sampled freshly filled from the control's clip, one entry per track. The bone table is
// built for the mapper's source skeleton on each call, not taken from the cache, which holds
// tables for this skeleton.
void AnimatedSkeleton::mapSampled(const Control& control, KitVector<int>& bones) {
  const SkeletonMapper& mapper = *control.mapper;
  bonesOfTracks(*control.clip(), control.binding(), mapper.source(), bones);
  // Starts from the source's reference pose, so that bones without a track still have a valid
  // transform to map from.
  m_mappedSource = mapper.source().referencePose;
  for (std::size_t track = 0; track < bones.size(); ++track) {
    if (bones[track] >= 0) m_mappedSource[bones[track]] = m_sampled[track];
  }
  mapper.mapPose(m_mappedSource, m_mappedTarget);
  m_sampled = m_mappedTarget;
  const int count = std::min(m_skeleton->boneCount(), static_cast<int>(m_sampled.size()));
  // From here an index means a bone of this skeleton and no longer a track. Bones the mapper does
  // not pair stay at -1, so they add no weight and other controls can drive them alone.
  bones.assign(m_sampled.size(), -1);
  for (int bone = 0; bone < count; ++bone) {
    if (mapper.sourceBone(bone) >= 0) bones[bone] = bone;
  }
}

void AnimatedSkeleton::addControl(Control* control) {
  m_controls.push_back(control);
  m_trackBones.emplace_back();
  // Builds the table now, while adding, so that the first blend finds it ready.
  trackBones(m_controls.size() - 1);
}

void AnimatedSkeleton::removeControl(Control* control) {
  for (std::size_t i = 0; i < m_controls.size(); ++i) {
    if (m_controls[i] == control) {
      // Both arrays get the same swap, as a control and its table are matched by index alone.
      // Removing A from A, B, C leaves C, B. Only the first match goes, and an unknown control
      // changes nothing.
      m_controls[i] = m_controls.back();
      m_controls.pop_back();
      m_trackBones[i] = std::move(m_trackBones.back());
      m_trackBones.pop_back();
      return;
    }
  }
}

const KitVector<int>& AnimatedSkeleton::trackBones(std::size_t index) {
  const Control& control = *m_controls[index];
  TrackBones& cached = m_trackBones[index];
  const std::uint32_t revision = control.binding() ? control.binding()->revision : 0;
  const std::size_t tracks = control.clip() ? control.clip()->trackCount : 0;
  // The table has one entry per track, so its size shows a changed track count. An edit to the
  // binding's tables is noticed only through its revision.
  if (cached.bones.size() != tracks || cached.revision != revision) {
    if (control.clip()) {
      bonesOfTracks(*control.clip(), control.binding(), *m_skeleton, cached.bones);
    } else {
      cached.bones.clear();
    }
    cached.revision = revision;
  }
  return cached.bones;
}

void AnimatedSkeleton::step(float dt) {
  for (Control* control : m_controls) control->step(dt);
}

void AnimatedSkeleton::sampleAndBlend(Pose& pose, KitVector<float>& floatSlots) {
  const int boneCount = m_skeleton->boneCount();
  const std::size_t slotCount = m_skeleton->floatSlots.size();
  Transform zero;
  // The sums must start from true zeros: a default rotation is the identity and would count as a
  // contribution.
  zero.rotation = {0.0f, 0.0f, 0.0f, 0.0f};
  zero.scale = {0.0f, 0.0f, 0.0f};
  m_sum.assign(static_cast<std::size_t>(boneCount), zero);
  m_weights.assign(static_cast<std::size_t>(boneCount), 0.0f);
  m_floatSum.assign(slotCount, 0.0f);
  m_floatWeights.assign(slotCount, 0.0f);
  for (std::size_t index = 0; index < m_controls.size(); ++index) {
    const Control* control = m_controls[index];
    const float w = control->weight();
    // A clip without frames drives nothing.
    if (!(w > 0.0f) || !control->clip() || control->clip()->frameCount == 0) continue;
    const Clip& clip = *control->clip();
    std::uint32_t frame, next;
    float fraction;
    clip.locate(control->localTime, frame, next, fraction);
    if (control->mapper) {
      // Mapping needs the whole source pose at once, so this path samples into scratch first.
      // Floats are left out because the loop below blends them for both paths.
      clip.sample(control->localTime, m_sampled, nullptr);
      mapSampled(*control, m_bones);
      for (std::size_t track = 0; track < m_bones.size(); ++track) {
        const int bone = m_bones[track];
        if (bone < 0) continue;
        accumulate(m_sum[bone], m_sampled[track], w);
        m_weights[bone] += w;
      }
    } else {
      // Sampled straight into the sums, track by track.
      const KitVector<int>& bones = trackBones(index);
      for (std::size_t track = 0; track < bones.size(); ++track) {
        const int bone = bones[track];
        if (bone < 0) continue;
        accumulateBetween(m_sum[bone], clip.transforms[frame * clip.trackCount + track],
                          clip.transforms[next * clip.trackCount + track], fraction, w);
        m_weights[bone] += w;
      }
    }
    // Float tracks have no table: track i feeds slot i, and tracks beyond the skeleton's slots are
    // ignored.
    const std::size_t floats = std::min<std::size_t>(clip.floatTrackCount, slotCount);
    for (std::size_t slot = 0; slot < floats; ++slot) {
      const float a = clip.floats[frame * clip.floatTrackCount + slot];
      const float b = clip.floats[next * clip.floatTrackCount + slot];
      m_floatSum[slot] += (a + (b - a) * fraction) * w;
      m_floatWeights[slot] += w;
    }
  }
  // The pose needs room for every bone of the skeleton, as the loop writes by index and does not
  // resize.
  KitVector<Transform>& local = pose.accessLocal();
  for (int bone = 0; bone < boneCount; ++bone) {
    const float w = m_weights[bone];
    // Also keeps the division below away from zero.
    if (w <= kReferencePoseWeightThreshold) {
      local[bone] = m_skeleton->referencePose[bone];
      continue;
    }
    const Transform& acc = m_sum[bone];
    // Weights need not add up to 1: x of 4 at weight 0.5 and 10 at weight 0.25 sum to 4.5, and 4.5
    // / 0.75 gives 6.
    const float inverseW = 1.0f / w;
    local[bone].translation = {acc.translation.x * inverseW, acc.translation.y * inverseW,
                               acc.translation.z * inverseW};
    local[bone].scale = {acc.scale.x * inverseW, acc.scale.y * inverseW, acc.scale.z * inverseW};
    // Normalising removes the total weight too, so no division is needed.
    local[bone].rotation = normalized(acc.rotation);
  }
  floatSlots.resize(slotCount);
  for (std::size_t slot = 0; slot < slotCount; ++slot) {
    floatSlots[slot] = m_floatWeights[slot] <= kReferencePoseWeightThreshold
                           ? m_skeleton->floatSlots[slot].reference
                           : m_floatSum[slot] / m_floatWeights[slot];
  }
}

}  // namespace animkit
