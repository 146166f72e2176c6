/*
 * Manages a track's counted clip reference and its playback settings; a track without a clip
 * reports one sync marker.
 */
#include "engine/animation/AnimationTrack.h"

#include "engine/animation/Animation.h"

namespace qvl {

AnimationTrack_c::~AnimationTrack_c() {
  if (m_clip) m_clip->Release();
}

void AnimationTrack_c::Init(SkeletonInstance_c* owner, Animation_c* clip, bool looping,
                            float phaseOffset, bool extractMotion) {
  // The new reference is taken first, so passing the clip already held cannot free it in between.
  if (clip) clip->AddRef();
  if (m_clip) m_clip->Release();
  m_owner = owner;
  m_clip = clip;
  m_looping = looping;
  m_phaseOffset = phaseOffset;
  m_extractMotion = extractMotion;
}

int AnimationTrack_c::GetSyncMarkerCount() const {
  return m_clip ? m_clip->GetMarkers().Count() : 1;
}

}  // namespace qvl
