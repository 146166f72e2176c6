#include "platform/script/SimSet.h"

#include <algorithm>

#include "platform/script/Sim.h"

IMPLEMENT_CONSOLE_CLASS(SimSet, SimObject);
IMPLEMENT_CONSOLE_CLASS(SimGroup, SimSet);

SimSet::~SimSet() {
  // Members forget this set (a set freed without unregistering).
  for (SimObject* object : m_objects) {
    auto& sets = object->m_sets;
    sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
    if (object->m_group == this) object->m_group = nullptr;
  }
}

bool SimSet::isMember(const SimObject* object) const {
  if (!object) return false;
  return std::find(object->m_sets.begin(), object->m_sets.end(), this) != object->m_sets.end();
}

void SimSet::addObject(SimObject* object) {
  if (!object || object == this || isMember(object)) return;
  m_objects.push_back(object);
  object->m_sets.push_back(this);
}

void SimSet::removeMember(SimObject* object) {
  auto it = std::find(m_objects.begin(), m_objects.end(), object);
  if (it != m_objects.end()) m_objects.erase(it);
  auto& sets = object->m_sets;
  auto at = std::find(sets.begin(), sets.end(), this);
  if (at != sets.end()) sets.erase(at);
  if (object->m_group == this) object->m_group = nullptr;
}

void SimSet::removeObject(SimObject* object) {
  if (!isMember(object)) return;
  removeMember(object);
}

void SimSet::pushToBack(SimObject* object) {
  auto it = std::find(m_objects.begin(), m_objects.end(), object);
  if (it == m_objects.end()) return;
  m_objects.erase(it);
  m_objects.push_back(object);
}

void SimSet::clear() {
  while (!m_objects.empty()) removeObject(m_objects.back());
}

void SimSet::onRemove() {
  clear();
  SimObject::onRemove();
}

SimObject* SimSet::findObject(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  if (head.empty()) return nullptr;
  StringTableEntry name = StringTable::lookup(head);
  if (!name) return nullptr;
  for (SimObject* object : m_objects) {
    if (object->getName() != name) continue;
    if (slash == std::string_view::npos) return object;
    if (auto* set = Con::detail::castTo<SimSet>(object))
      return set->findObject(path.substr(slash + 1));
    return nullptr;
  }
  return nullptr;
}

void SimGroup::addObject(SimObject* object) {
  if (!object || object == this || object->m_group == this) return;
  if (object->m_group) object->m_group->removeObject(object);
  SimSet::addObject(object);
  object->m_group = this;
}

void SimGroup::removeObject(SimObject* object) {
  if (!object || object->m_group != this) return;
  SimSet::removeObject(object);
  object->m_group = nullptr;
}

void SimGroup::deleteAllObjects() {
  while (!m_objects.empty()) {
    SimObject* object = m_objects.back();
    std::size_t before = m_objects.size();
    object->deleteObject();
    // A member whose deletion is deferred (a call on it is running) leaves the group now.
    if (m_objects.size() == before && m_objects.back() == object) removeObject(object);
  }
}

void SimGroup::onRemove() {
  deleteAllObjects();
  SimObject::onRemove();
}
