/*
 * Keeps each list as a ring closed by a sentinel, so linking and unlinking never meet a null
 * neighbour. Both insert methods unlink the node first, then pass its new neighbours to
 * LinkBetween, which also keeps the count.
 */
#include "engine/core/memory/IList.h"

namespace qvl {

IBaseList_c* IListNode_c::Unlink() {
  IBaseList_c* list = m_list;
  if (!list) return nullptr;
  m_prev->m_next = m_next;
  m_next->m_prev = m_prev;
  m_next = this;
  m_prev = this;
  m_list = nullptr;
  --list->m_count;
  return list;
}

IBaseList_c::~IBaseList_c() {
  RemoveAll();
  // The sentinel is no element: keep its own destructor from counting it.
  m_sentinel.m_list = nullptr;
}

void IBaseList_c::LinkBetween(IListNode_c* node, IListNode_c* prev, IListNode_c* next) {
  node->m_prev = prev;
  node->m_next = next;
  prev->m_next = node;
  next->m_prev = node;
  node->m_list = this;
  ++m_count;
}

void IBaseList_c::InsertHead(IListNode_c* node) {
  // Must run before m_sentinel.m_next is read, since the node may itself be first.
  node->Unlink();
  LinkBetween(node, &m_sentinel, m_sentinel.m_next);
}

void IBaseList_c::InsertTail(IListNode_c* node) {
  node->Unlink();
  LinkBetween(node, m_sentinel.m_prev, &m_sentinel);
}

void IBaseList_c::RemoveAll() {
  while (m_sentinel.m_prev != &m_sentinel) m_sentinel.m_prev->Unlink();
}

}  // namespace qvl
