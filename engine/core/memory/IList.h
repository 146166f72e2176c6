// Intrusive doubly linked lists. A node knows the list that holds it and is
// in at most one list at a time; destroying either the node or the list
// unlinks the node. A list is itself a node, so it can sit in another list.
#pragma once

#include <cstdint>

namespace qvl {

class IBaseList_c;

class IListNode_c {
 public:
  IListNode_c() : m_next(this), m_prev(this), m_list(nullptr) {}
  IListNode_c(const IListNode_c&) = delete;
  IListNode_c& operator=(const IListNode_c&) = delete;
  virtual ~IListNode_c() { Unlink(); }

  // Takes the node out of its list and returns that list; null (and no
  // change) when the node is in no list.
  IBaseList_c* Unlink();

  IBaseList_c* List() const { return m_list; }
  bool IsLinked() const { return m_list != nullptr; }

 private:
  friend class IBaseList_c;

  IListNode_c* m_next;
  IListNode_c* m_prev;
  IBaseList_c* m_list;
};

class IBaseList_c : public IListNode_c {
 public:
  IBaseList_c() { m_sentinel.m_list = this; }
  ~IBaseList_c() override;

  std::int32_t Count() const { return m_count; }
  bool IsEmpty() const { return m_count == 0; }

  // Links the node first (after unlinking it from any list); new nodes come
  // first in forward order.
  void InsertHead(IListNode_c* node);
  // Links the node last (after unlinking it from any list).
  void InsertTail(IListNode_c* node);
  // Unlinks the elements one by one, starting with the last.
  void RemoveAll();

  IListNode_c* FirstNode() const { return NodeOrNull(m_sentinel.m_next); }
  IListNode_c* LastNode() const { return NodeOrNull(m_sentinel.m_prev); }
  IListNode_c* NextNode(const IListNode_c* node) const { return NodeOrNull(node->m_next); }
  IListNode_c* PrevNode(const IListNode_c* node) const { return NodeOrNull(node->m_prev); }

 private:
  friend class IListNode_c;

  IListNode_c* NodeOrNull(IListNode_c* node) const { return node == &m_sentinel ? nullptr : node; }
  void LinkBetween(IListNode_c* node, IListNode_c* prev, IListNode_c* next);

  IListNode_c m_sentinel;
  std::int32_t m_count = 0;
};

// A list of elements of type T, which derives from IListNode_c.
template <typename T>
class IList_c : public IBaseList_c {
 public:
  T* First() const { return static_cast<T*>(FirstNode()); }
  T* Last() const { return static_cast<T*>(LastNode()); }
  T* Next(const T* element) const { return static_cast<T*>(NextNode(element)); }
  T* Prev(const T* element) const { return static_cast<T*>(PrevNode(element)); }
};

// A list node that refers to an object, for objects that sit in a list
// through a node of their own.
template <typename T>
class IListNodeRef_c : public IListNode_c {
 public:
  explicit IListNodeRef_c(T* object = nullptr) : m_object(object) {}
  T* Object() const { return m_object; }
  void SetObject(T* object) { m_object = object; }

 private:
  T* m_object;
};

}  // namespace qvl
