/*
 * Decides whether an automatic transition starts this frame, matching the source to the current
 * node by id.
 */
#include "engine/animation/AnimationTrigger.h"

#include "engine/animation/AnimationNode.h"

namespace qvl {

bool AnimationTrigger_s::Fires(const AnimationNode_c* current, float dt) const {
  if (!current || m_source->GetId() != current->GetId()) return false;
  return m_source->TimeToPhase(m_triggerPhase) < dt;
}

}  // namespace qvl
