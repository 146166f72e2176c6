// Object sets and groups.
//
// A SimSet lists objects in the order they were added, without owning them;
// an object leaves every set when it unregisters. A SimGroup is a set that
// owns its objects: an object is in at most one group, adding it to another
// moves it, and a group's removal deletes its objects (the last one first).
#pragma once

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

  std::size_t size() const { return m_objects.size(); }
  bool empty() const { return m_objects.empty(); }
  SimObject* at(std::size_t index) const {
    return index < m_objects.size() ? m_objects[index] : nullptr;
  }
  bool isMember(const SimObject* object) const;
  const std::vector<SimObject*>& objects() const { return m_objects; }
  std::vector<SimObject*>::const_iterator begin() const { return m_objects.begin(); }
  std::vector<SimObject*>::const_iterator end() const { return m_objects.end(); }

  // The member of that name (not recursive for sets); a path "a/b" descends
  // into members that are sets.
  SimObject* findObject(std::string_view path) const;

  void onRemove() override;

 protected:
  friend class SimObject;
  void removeMember(SimObject* object);
  std::vector<SimObject*> m_objects;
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
