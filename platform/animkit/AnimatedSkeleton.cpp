#include "platform/animkit/AnimatedSkeleton.h"

#include <algorithm>

namespace animkit {

void bonesOfTracks(const Clip& clip, const Binding* binding, const Skeleton& skeleton,
                   KitVector<int>& out) {
  out.assign(clip.trackCount, -1);
  const int boneCount = skeleton.boneCount();
  if (binding && !binding->partitionIndices.empty()) {
    std::uint32_t track = 0;
    for (std::int16_t index : binding->partitionIndices) {
      if (index < 0 || index >= static_cast<int>(skeleton.partitions.size())) continue;
      const Partition& partition = skeleton.partitions[index];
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
  for (int& bone : out) {
    if (bone >= boneCount) bone = -1;
  }
}

void AnimatedSkeleton::mapSampled(const Control& control, KitVector<int>& bones) {
  const SkeletonMapper& mapper = *control.mapper;
  bonesOfTracks(*control.clip(), control.binding(), mapper.source(), bones);
  m_mappedSource = mapper.source().referencePose;
  for (std::size_t track = 0; track < bones.size(); ++track) {
    if (bones[track] >= 0) m_mappedSource[bones[track]] = m_sampled[track];
  }
  mapper.mapPose(m_mappedSource, m_mappedTarget);
  m_sampled = m_mappedTarget;
  const int count = std::min(m_skeleton->boneCount(), static_cast<int>(m_sampled.size()));
  bones.assign(m_sampled.size(), -1);
  for (int bone = 0; bone < count; ++bone) {
    if (mapper.sourceBone(bone) >= 0) bones[bone] = bone;
  }
}

void AnimatedSkeleton::addControl(Control* control) { m_controls.push_back(control); }

void AnimatedSkeleton::removeControl(Control* control) {
  for (std::size_t i = 0; i < m_controls.size(); ++i) {
    if (m_controls[i] == control) {
      m_controls[i] = m_controls.back();
      m_controls.pop_back();
      return;
    }
  }
}

void AnimatedSkeleton::step(float dt) {
  for (Control* control : m_controls) control->step(dt);
}

void AnimatedSkeleton::sampleAndBlend(Pose& pose, KitVector<float>& floatSlots) {
  const int boneCount = m_skeleton->boneCount();
  const std::size_t slotCount = m_skeleton->floatSlots.size();
  // The scratch arrays are kept between calls: no block is taken per frame.
  KitVector<Transform>& sum = m_sum;
  KitVector<float>& weights = m_weights;
  KitVector<float>& floatSum = m_floatSum;
  KitVector<float>& floatWeights = m_floatWeights;
  KitVector<int>& bones = m_bones;
  Transform zero;
  zero.rotation = {0.0f, 0.0f, 0.0f, 0.0f};
  zero.scale = {0.0f, 0.0f, 0.0f};
  sum.assign(static_cast<std::size_t>(boneCount), zero);
  weights.assign(static_cast<std::size_t>(boneCount), 0.0f);
  floatSum.assign(slotCount, 0.0f);
  floatWeights.assign(slotCount, 0.0f);
  for (const Control* control : m_controls) {
    const float w = control->weight();
    if (!(w > 0.0f) || !control->clip()) continue;
    const Clip& clip = *control->clip();
    clip.sample(control->localTime, m_sampled, &m_sampledFloats);
    if (control->mapper) {
      mapSampled(*control, bones);
    } else {
      bonesOfTracks(clip, control->binding(), *m_skeleton, bones);
    }
    for (std::size_t track = 0; track < bones.size(); ++track) {
      const int bone = bones[track];
      if (bone < 0) continue;
      const Transform& t = m_sampled[track];
      Transform& acc = sum[bone];
      acc.translation.x += t.translation.x * w;
      acc.translation.y += t.translation.y * w;
      acc.translation.z += t.translation.z * w;
      acc.scale.x += t.scale.x * w;
      acc.scale.y += t.scale.y * w;
      acc.scale.z += t.scale.z * w;
      const float dot = acc.rotation.x * t.rotation.x + acc.rotation.y * t.rotation.y +
                        acc.rotation.z * t.rotation.z + acc.rotation.w * t.rotation.w;
      const float signedW = dot < 0.0f ? -w : w;
      acc.rotation.x += t.rotation.x * signedW;
      acc.rotation.y += t.rotation.y * signedW;
      acc.rotation.z += t.rotation.z * signedW;
      acc.rotation.w += t.rotation.w * signedW;
      weights[bone] += w;
    }
    const std::size_t floats = std::min<std::size_t>(m_sampledFloats.size(), slotCount);
    for (std::size_t slot = 0; slot < floats; ++slot) {
      floatSum[slot] += m_sampledFloats[slot] * w;
      floatWeights[slot] += w;
    }
  }
  KitVector<Transform>& local = pose.accessLocal();
  for (int bone = 0; bone < boneCount; ++bone) {
    const float w = weights[bone];
    if (w <= kReferencePoseWeightThreshold) {
      local[bone] = m_skeleton->referencePose[bone];
      continue;
    }
    const Transform& acc = sum[bone];
    local[bone].translation = {acc.translation.x / w, acc.translation.y / w, acc.translation.z / w};
    local[bone].scale = {acc.scale.x / w, acc.scale.y / w, acc.scale.z / w};
    local[bone].rotation = normalized(acc.rotation);
  }
  floatSlots.resize(slotCount);
  for (std::size_t slot = 0; slot < slotCount; ++slot) {
    floatSlots[slot] = floatWeights[slot] <= kReferencePoseWeightThreshold
                           ? m_skeleton->floatSlots[slot].reference
                           : floatSum[slot] / floatWeights[slot];
  }
}

}  // namespace animkit
