#include "platform/animkit/Pose.h"

#include <algorithm>

namespace animkit {

Pose::Pose(const Skeleton& skeleton)
    : m_skeleton(&skeleton),
      m_local(skeleton.referencePose),
      m_model(skeleton.referencePose.size()),
      m_modelValid(skeleton.referencePose.size(), 0) {}

KitVector<Transform>& Pose::accessLocal() {
  for (char& valid : m_modelValid) valid = 0;
  return m_local;
}

const Transform& Pose::model(int bone) {
  if (!m_modelValid[bone]) {
    const int parent = m_skeleton->parents[bone];
    m_model[bone] = parent < 0 ? m_local[bone] : compose(model(parent), m_local[bone]);
    m_modelValid[bone] = 1;
  }
  return m_model[bone];
}

const KitVector<Transform>& Pose::allModel() {
  // Parents come first, so each bone finds its parent computed.
  for (std::size_t bone = 0; bone < m_model.size(); ++bone) {
    if (m_modelValid[bone]) continue;
    const int parent = m_skeleton->parents[bone];
    m_model[bone] = parent < 0 ? m_local[bone] : compose(m_model[parent], m_local[bone]);
    m_modelValid[bone] = 1;
  }
  return m_model;
}

void Pose::setModel(int bone, const Transform& newModel, Children children) {
  const int count = m_skeleton->boneCount();
  if (children == Children::KeepModel) {
    for (int child = bone + 1; child < count; ++child) {
      if (m_skeleton->parents[child] == bone) m_local[child] = compose(inverse(newModel), model(child));
    }
  }
  const int parent = m_skeleton->parents[bone];
  m_local[bone] = parent < 0 ? newModel : compose(inverse(model(parent)), newModel);
  // The bone and everything below it (later in bone order) may have moved.
  // Parents come first, so one pass marks the descendants: a bone under a
  // stale parent is stale already, so marking it again changes nothing.
  m_model[bone] = newModel;
  // Without branches: whether a bone hangs below the one set is as good as
  // random to the branch predictor.
  const std::int16_t* parents = m_skeleton->parents.data();
  char* valid = m_modelValid.data();
  for (int other = bone + 1; other < count; ++other) {
    const int parent = parents[other];
    const bool staleParent = parent > bone && !valid[std::max(parent, bone)];
    const bool stale = (parent == bone) | staleParent;
    valid[other] = static_cast<char>(valid[other] & !stale);
  }
  m_modelValid[bone] = 1;
}

}  // namespace animkit
