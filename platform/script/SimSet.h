// Object sets and groups.
//
// A SimSet lists objects in the order they were added, without owning them;
// an object leaves every set when it unregisters. A SimGroup is a set that
// owns its objects: an object is in at most one group, adding it to another
// moves it, and a group's removal deletes its objects (the last one first).
//
// Members sit in slots in the order they were added; a member that leaves
// leaves an empty slot, so removal takes constant time and the order stays.
// The slots are packed again once most of them are empty, and while some
// are empty a counting tree finds the i-th member in logarithmic time.
#pragma once

#include <cstdint>

#include <cstddef>
#include <vector>

#include "platform/script/SimObject.h"

class SimSet : public SimObject {
  DECLARE_CONSOLE_CLASS(SimSet, SimObject)

 public:
  ~SimSet() override;

  // Appends the object unless it is a member already.
  virtual void addObject(SimObject* object);
  virtual void removeObject(SimObject* object);
  // Moves a member to the end of the list.
  void pushToBack(SimObject* object);
  void clear();

  std::size_t size() const { return m_slots.size() - m_holes; }
  bool empty() const { return size() == 0; }
  // The member at that position of the member order, or null.
  SimObject* at(std::size_t index) const;
  bool isMember(const SimObject* object) const;

  // The member of that name (not recursive for sets); a path "a/b" descends
  // into members that are sets.
  SimObject* findObject(std::string_view path) const;

  void onRemove() override;

 protected:
  friend class SimObject;
  void removeMember(SimObject* object);
  SimObject* last() const { return m_slots.empty() ? nullptr : m_slots.back(); }

 private:
  SimObject::Membership_s* membershipOf(SimObject* object) const;
  void append(SimObject* object);
  void pack();
  // The counting tree (live members per range of slots), built on first need.
  void buildTree() const;
  void countSlot(std::size_t slot, int delta) const;

  std::vector<SimObject*> m_slots;  // null where a member left; never null at the end
  std::size_t m_holes = 0;
  mutable std::vector<uint32_t> m_tree;  // 1-based Fenwick tree over the slots, or empty
};

class SimGroup : public SimSet {
  DECLARE_CONSOLE_CLASS(SimGroup, SimSet)

 public:
  // Moves the object into this group (out of its previous group).
  void addObject(SimObject* object) override;
  void removeObject(SimObject* object) override;
  // Deletes every object of the group, the last one first.
  void deleteAllObjects();

  void onRemove() override;
};
