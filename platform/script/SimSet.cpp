/*
 * Keeps the members of a set in ordered slots and adds ownership for groups. The slot number is
 * stored in the member's own membership entry, so removal needs no search through the slots, but
 * whatever moves a member must update both sides. Removal leaves holes, and the counting tree is
 * built when at first has to skip them; it is then kept current until no hole is left. Apart from
 * the set's destructor, every way out of a set goes through removeMember.
 */
#include "platform/script/SimSet.h"

#include "platform/script/ConsoleRegistration.h"
#include "platform/script/Sim.h"

CONSOLE_FILE(Con::registerSimSet);

IMPLEMENT_CONSOLE_CLASS(SimSet, SimObject);
IMPLEMENT_CONSOLE_CLASS(SimGroup, SimSet);

SimObject::Membership_s* SimSet::membershipOf(SimObject* object) const {
  return object->m_sets.find(this);
}

SimSet::~SimSet() {
  // Members forget this set (a set freed without unregistering).
  for (SimObject* object : m_slots) {
    if (!object) continue;
    // Only the members' side is undone, as the slots go away with the set.
    if (SimObject::Membership_s* m = membershipOf(object)) object->m_sets.remove(m);
    if (object->m_group == this) object->m_group = nullptr;
  }
}

bool SimSet::isMember(const SimObject* object) const {
  return object && membershipOf(const_cast<SimObject*>(object));
}

SimObject* SimSet::at(std::size_t index) const {
  if (index >= size()) return nullptr;
  // Without holes the position is the slot itself.
  if (m_holes == 0) return m_slots[index];
  if (m_tree.empty()) buildTree();
  // The slot where the count of members reaches index + 1.
  const std::size_t n = m_slots.size();
  std::size_t step = 1;
  while (step * 2 <= n) step *= 2;
  // The first pos slots always hold fewer than index + 1 members, so the search ends just before
  // the wanted one. With slots A, null, B, C the tree is 1, 1, 1, 3; for index 1, step 4 is
  // refused (3 is not below 2), step 2 is taken and leaves 1 remaining, step 1 is refused, and
  // slot 2 holds B.
  std::size_t pos = 0;
  uint32_t remaining = static_cast<uint32_t>(index + 1);
  for (; step; step /= 2) {
    if (pos + step <= n && m_tree[pos + step] < remaining) {
      pos += step;
      remaining -= m_tree[pos];
    }
  }
  return m_slots[pos];
}

void SimSet::buildTree() const {
  const std::size_t n = m_slots.size();
  m_tree.assign(n + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) {
    m_tree[i] += m_slots[i - 1] ? 1 : 0;
    // Adding the lowest set bit gives the next entry that covers this one, as from 6 to 8. Entry i
    // is complete when reached, so one pass is enough.
    std::size_t up = i + (i & (~i + 1));
    if (up <= n) m_tree[up] += m_tree[i];
  }
}

void SimSet::countSlot(std::size_t slot, int delta) const {
  if (m_tree.empty()) return;
  // Visits the entries whose range includes the slot: for slot 2 these are 3, 4, 8 and so on.
  for (std::size_t i = slot + 1; i < m_tree.size(); i += i & (~i + 1))
    m_tree[i] = static_cast<uint32_t>(static_cast<int64_t>(m_tree[i]) + delta);
}

void SimSet::append(SimObject* object) {
  m_slots.push_back(object);
  if (m_tree.empty()) return;
  // The new tree entry covers the slots (i - lowbit(i), i]: this one and earlier sums.
  const std::size_t i = m_slots.size();
  uint32_t sum = 1;
  // For the sixth slot the range is slots 5 and 6, so only entry 5 is added.
  for (std::size_t j = i - 1, stop = i - (i & (~i + 1)); j > stop; j -= j & (~j + 1))
    sum += m_tree[j];
  m_tree.push_back(sum);
}

void SimSet::addObject(SimObject* object) {
  if (!object || object == this || isMember(object)) return;
  // Done before the set changes, so that a member is not listed without knowing its slot.
  object->m_sets.reserveOne();
  append(object);
  object->m_sets.add(this, static_cast<uint32_t>(m_slots.size() - 1));
}

void SimSet::pack() {
  std::size_t out = 0;
  for (SimObject* object : m_slots) {
    if (!object) continue;
    // Writing in place works because out never passes the slot being read.
    membershipOf(object)->slot = static_cast<uint32_t>(out);
    m_slots[out++] = object;
  }
  m_slots.resize(out);
  m_holes = 0;
  std::vector<uint32_t>().swap(m_tree);
}

void SimSet::removeMember(SimObject* object) {
  if (SimObject::Membership_s* m = membershipOf(object)) {
    // Copied first, because remove erases or overwrites the entry m points to.
    const std::size_t slot = m->slot;
    object->m_sets.remove(m);
    m_slots[slot] = nullptr;
    ++m_holes;
    countSlot(slot, -1);
    // Keeps the last slot filled, which last relies on.
    while (!m_slots.empty() && !m_slots.back()) {
      m_slots.pop_back();
      --m_holes;
    }
    if (m_holes == 0) {
      std::vector<uint32_t>().swap(m_tree);
    } else if (!m_tree.empty()) {
      // Cutting the end off is enough: an entry counts no slots beyond its own index.
      m_tree.resize(m_slots.size() + 1);
    }
    // Packs at 17 holes in 33 slots, but not yet at 17 in 34.
    if (m_holes > 16 && m_holes * 2 > m_slots.size()) pack();
  }
  if (object->m_group == this) object->m_group = nullptr;
}

void SimSet::removeObject(SimObject* object) {
  if (!isMember(object)) return;
  removeMember(object);
}

void SimSet::pushToBack(SimObject* object) {
  if (!isMember(object)) return;
  SimGroup* group = object->m_group;
  // This clears m_group if the set is the object's group; otherwise the group's addObject would
  // return without adding.
  removeMember(object);
  addObject(object);
  object->m_group = group;
}

void SimSet::clear() {
  while (SimObject* object = last()) removeObject(object);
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
  // The first member of that name decides: if it is not a set, a longer path fails even when a
  // later namesake is one.
  for (SimObject* object : m_slots) {
    if (!object || object->getName() != name) continue;
    if (slash == std::string_view::npos) return object;
    if (auto* set = Con::detail::castTo<SimSet>(object))
      return set->findObject(path.substr(slash + 1));
    return nullptr;
  }
  return nullptr;
}

void SimGroup::addObject(SimObject* object) {
  if (!object || object == this || object->m_group == this) return;
  // Leaving the old group first keeps the object in one group at most.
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
  // Deleting one member may take others along, so the last one is asked for afresh each time.
  while (SimObject* object = last()) {
    std::size_t before = size();
    object->deleteObject();
    // A member whose deletion is deferred (a call on it is running) leaves the group now.
    if (size() == before && last() == object) removeObject(object);
  }
}

void SimGroup::onRemove() {
  // The group is empty after this, so SimSet's clear is not needed and its onRemove is passed
  // over.
  deleteAllObjects();
  SimObject::onRemove();
}
