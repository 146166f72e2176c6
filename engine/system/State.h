// A small hierarchical state machine: states form a tree under one root
// EngineState_c. A child's list node belongs to its parent; the child state
// itself belongs to whoever pushed it.
#pragma once

#include "engine/core/memory/IList.h"
#include "engine/core/string/String.h"

namespace qvl {

class State_c {
 public:
  explicit State_c(const char* name = "");
  State_c(const State_c&) = delete;
  State_c& operator=(const State_c&) = delete;
  // Frees the child nodes, not the child states.
  virtual ~State_c();

  // Deactivates this when active, appends the child and activates it.
  virtual void PushChild(State_c* child);
  // Lets the child leave and unlinks it; an inactive state left without
  // children becomes active again.
  virtual void RemoveChild(State_c* child);
  // Leaves the parent; the root instead removes all its children.
  virtual void Pop();
  // Appends and activates the child without deactivating this.
  virtual void AddChild(State_c* child);
  // With more than one child only lets the child leave and unlinks it;
  // otherwise RemoveChild.
  virtual void RemoveChildQuietly(State_c* child);
  virtual void PopQuietly();
  // Updates the children, oldest first; a child may remove itself meanwhile.
  virtual void Update(float dt);
  virtual void Activate(State_c* parent);
  // Lets every active child leave.
  virtual void Leave(int reason);
  virtual void Deactivate(State_c* child);
  virtual void Reactivate(State_c* child);
  // The per-frame call of the deepest focusable state.
  virtual void Focus() {}

  // Visits the children from the newest to the oldest one level deeper,
  // then this state: a focusable state deeper than bestDepth becomes best.
  void FindFocus(int depth, int& bestDepth, State_c*& best);

  const String_c& GetName() const { return m_name; }
  State_c* GetParent() const { return m_parent; }
  bool IsActive() const { return m_active; }
  bool IsFocusable() const { return m_focusable; }
  void SetFocusable(bool focusable) { m_focusable = focusable; }
  int GetChildCount() const { return m_children.Count(); }
  bool HasChildren() const { return !m_children.IsEmpty(); }
  State_c* GetChild(int index) const;

 private:
  using ChildNode_t = IListNodeRef_c<State_c>;

  ChildNode_t* FindNode(const State_c* child) const;
  void Append(State_c* child);

  String_c m_name;
  State_c* m_parent = nullptr;
  IList_c<ChildNode_t> m_children;
  bool m_active = false;
  bool m_focusable = false;
};

}  // namespace qvl
