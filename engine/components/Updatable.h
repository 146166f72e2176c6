// Objects that want a call every frame without belonging to an engine
// system: while active an updatable sits in one global list that the game
// scene walks once per frame.
#pragma once

#include <cstdint>

#include "engine/core/memory/IList.h"

namespace qvl {

class Updatable_c : public IListNode_c {
 public:
  // Links the updatable at the end of the global list.
  Updatable_c();
  ~Updatable_c() override;

  virtual void Update(float firstTime, float secondTime) = 0;

  void Activate();
  void Deactivate();
  bool IsActive() const { return !m_inactive; }

 private:
  IListNodeRef_c<Updatable_c> m_node;
  bool m_inactive = true;
};

// The list of active updatables.
IList_c<IListNodeRef_c<Updatable_c>>& getUpdatableList();

// Calls Update on every active updatable, front to back; an updatable may
// deactivate itself in its Update.
void updateAllUpdatables(float firstTime, float secondTime);

}  // namespace qvl
