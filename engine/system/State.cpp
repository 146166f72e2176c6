/*
 * Runs a tree of states in which the parent's list nodes point at children it does not own.
 * Pushing a child switches an active parent off, and removing the last child switches it back on;
 * AddChild leaves the parent's flag alone. Update and FindFocus walk down the tree from the state
 * they are called on.
 */
#include "engine/system/State.h"

namespace qvl {

State_c::State_c(const char* name) : m_name(name) {}

// Deleting a node must also unlink it, or First would return the same node again and the loop
// would not end.
State_c::~State_c() {
  while (ChildNode_t* node = m_children.First()) delete node;
}

State_c* State_c::GetChild(int index) const {
  int i = 0;
  for (ChildNode_t* node = m_children.First(); node; node = m_children.Next(node), ++i) {
    if (i == index) return node->Object();
  }
  return nullptr;
}

State_c::ChildNode_t* State_c::FindNode(const State_c* child) const {
  for (ChildNode_t* node = m_children.First(); node; node = m_children.Next(node)) {
    if (node->Object() == child) return node;
  }
  return nullptr;
}

void State_c::Append(State_c* child) {
  child->m_parent = this;
  m_children.InsertTail(new ChildNode_t(child));
  child->Activate(this);
}

void State_c::PushChild(State_c* child) {
  if (m_active) Deactivate(child);
  Append(child);
}

void State_c::AddChild(State_c* child) {
  Append(child);
}

void State_c::RemoveChild(State_c* child) {
  child->Leave(0);
  delete FindNode(child);
  if (!m_active && m_children.IsEmpty()) Reactivate(child);
}

// With siblings left, an override of RemoveChild is not run; the last child goes through it,
// because this state may then need Reactivate.
void State_c::RemoveChildQuietly(State_c* child) {
  if (m_children.Count() > 1) {
    child->Leave(0);
    delete FindNode(child);
  } else {
    RemoveChild(child);
  }
}

void State_c::Pop() {
  if (m_parent) {
    m_parent->RemoveChild(this);
    return;
  }
  while (ChildNode_t* node = m_children.First()) RemoveChild(node->Object());
}

void State_c::PopQuietly() {
  if (m_parent) m_parent->RemoveChildQuietly(this);
}

void State_c::Update(float dt) {
  for (ChildNode_t* node = m_children.First(); node;) {
    // Read before the call, because a child that removes itself deletes this node.
    ChildNode_t* next = m_children.Next(node);
    node->Object()->Update(dt);
    node = next;
  }
}

void State_c::Activate(State_c* /*parent*/) {
  m_active = true;
}

void State_c::Leave(int /*reason*/) {
  for (ChildNode_t* node = m_children.First(); node;) {
    ChildNode_t* next = m_children.Next(node);
    if (node->Object()->IsActive()) node->Object()->Leave(0);
    node = next;
  }
}

void State_c::Deactivate(State_c* /*child*/) {
  m_active = false;
}

void State_c::Reactivate(State_c* /*child*/) {
  m_active = true;
}

void State_c::FindFocus(int depth, int& bestDepth, State_c*& best) {
  for (ChildNode_t* node = m_children.Last(); node; node = m_children.Prev(node)) {
    node->Object()->FindFocus(depth + 1, bestDepth, best);
  }
  // The strict comparison lets the newest of equally deep states win: starting from -1, focusable
  // children A then B at depth 1 give B, since A is visited later and 1 > 1 fails.
  if (m_focusable && depth > bestDepth) {
    bestDepth = depth;
    best = this;
  }
}

}  // namespace qvl
