/*
 * Objects link themselves into one shared list through an embedded node when constructed, and a
 * walk of that list calls their Update.
 */
#include "engine/components/Updatable.h"

namespace qvl {

IList_c<IListNodeRef_c<Updatable_c>>& getUpdatableList() {
  // Never destroyed: updatables that are static objects themselves may still
  // unlink from it while the program ends.
  static IList_c<IListNodeRef_c<Updatable_c>>* list = new IList_c<IListNodeRef_c<Updatable_c>>();
  return *list;
}

Updatable_c::Updatable_c() : m_node(this) {
  getUpdatableList().InsertTail(&m_node);
  m_inactive = false;
}

Updatable_c::~Updatable_c() {
  m_inactive = true;
  m_node.Unlink();
}

void Updatable_c::Activate() {
  // Inserting a node that is already linked would corrupt the list, hence the guard. A reactivated
  // object goes to the tail and so loses its earlier place.
  if (!m_inactive) return;
  getUpdatableList().InsertTail(&m_node);
  m_inactive = false;
}

void Updatable_c::Deactivate() {
  m_inactive = true;
  m_node.Unlink();
}

void updateAllUpdatables(float firstTime, float secondTime) {
  IList_c<IListNodeRef_c<Updatable_c>>& list = getUpdatableList();
  for (IListNodeRef_c<Updatable_c>* node = list.First(); node;) {
    // Next is read before the call because Update may unlink this node. The node after it must
    // stay linked during the call.
    IListNodeRef_c<Updatable_c>* next = list.Next(node);
    node->Object()->Update(firstTime, secondTime);
    node = next;
  }
}

}  // namespace qvl
