// Typed events and their managers. Each event class E derives from
// TBaseEvent_c<E, id>, id being the name hash of its class name without the
// namespace; its one manager, TBaseEventManager_c<E, id>, holds the
// listeners of E and dispatches events to them.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "engine/core/thread/CriticalSection.h"
#include "engine/core/thread/EngineSystem.h"
#include "engine/core/thread/EventSystem.h"

namespace qvl {

template <typename E>
class ListenerCallback_c {
 public:
  virtual ~ListenerCallback_c() = default;
  virtual bool Call(E* event) = 0;
  virtual bool IsOwner(const void* owner) const = 0;
  virtual bool IsFunction(bool (*function)(E*)) const = 0;
};

// A listener that is a plain function.
template <typename E>
class ListenerCallbackFunction_c : public ListenerCallback_c<E> {
 public:
  using Function_t = bool (*)(E*);
  explicit ListenerCallbackFunction_c(Function_t function) : m_function(function) {}
  bool Call(E* event) override { return m_function(event); }
  bool IsOwner(const void*) const override { return false; }
  bool IsFunction(Function_t function) const override { return function == m_function; }

 private:
  Function_t m_function;
};

// A listener that is a member function of an owner object.
template <typename E, typename O>
class ListenerCallbackClassP1 : public ListenerCallback_c<E> {
 public:
  using Member_t = void (O::*)(E*);
  ListenerCallbackClassP1(O* owner, Member_t member) : m_owner(owner), m_member(member) {}
  bool Call(E* event) override {
    (m_owner->*m_member)(event);
    return true;
  }
  bool IsOwner(const void* owner) const override { return owner == m_owner; }
  bool IsFunction(bool (*)(E*)) const override { return false; }

 private:
  O* m_owner;
  Member_t m_member;
};

template <typename E, std::uint32_t Id>
class TBaseEventManager_c : public BaseEventManager_c,
                            public TEngineSystem_c<TBaseEventManager_c<E, Id>> {
 public:
  static constexpr std::uint32_t kTypeId = Id;

  // Makes the manager and registers it with the event system, which owns it
  // from then on. Without an event system the caller owns it.
  static TBaseEventManager_c* Create() { return new TBaseEventManager_c(); }

  ~TBaseEventManager_c() override {
    ScopedLock_c hold(&m_lock);
    for (ListenerCallback_c<E>* listener : m_listeners) delete listener;
    m_listeners.Clear();
  }

  // The same function or owner may be added more than once; each copy is
  // called.
  void AddListener(bool (*function)(E*)) {
    ScopedLock_c hold(&m_lock);
    m_listeners.PushBack(new ListenerCallbackFunction_c<E>(function));
  }
  template <typename O>
  void AddListener(O* owner, void (O::*member)(E*)) {
    ScopedLock_c hold(&m_lock);
    m_listeners.PushBack(new ListenerCallbackClassP1<E, O>(owner, member));
  }
  // Removes the first listener of the function (or owner), if any.
  void RemoveListener(bool (*function)(E*)) {
    ScopedLock_c hold(&m_lock);
    for (ListenerCallback_c<E>*& listener : m_listeners) {
      if (listener->IsFunction(function)) {
        Remove(&listener);
        return;
      }
    }
  }
  void RemoveListener(const void* owner) {
    ScopedLock_c hold(&m_lock);
    for (ListenerCallback_c<E>*& listener : m_listeners) {
      if (listener->IsOwner(owner)) {
        Remove(&listener);
        return;
      }
    }
  }
  int GetListenerCount() {
    ScopedLock_c hold(&m_lock);
    return m_listeners.Count();
  }

  // Calls every listener in order with the event, then deletes it. A
  // listener must not add or remove listeners of this manager.
  void Dispatch(E* event) {
    {
      ScopedLock_c hold(&m_lock);
      for (ListenerCallback_c<E>* listener : m_listeners) listener->Call(event);
    }
    delete event;
  }

 private:
  TBaseEventManager_c() {
    if (EventSystem_c* events = EventSystem_c::GetInstance()) events->RegisterManager(Id, this);
  }
  void Remove(ListenerCallback_c<E>** at) {
    ListenerCallback_c<E>* listener = *at;
    m_listeners.Erase(at);
    delete listener;
  }

  Vector_c<ListenerCallback_c<E>*> m_listeners;
  CriticalSection_c m_lock;
};

template <typename E, std::uint32_t Id>
class TBaseEvent_c : public BaseEvent_c {
 public:
  static constexpr std::uint32_t kTypeId = Id;
  using Manager_t = TBaseEventManager_c<E, Id>;

  // Without a manager of its class there is nobody to tell: the event is
  // deleted.
  void Dispatch() override {
    E* event = static_cast<E*>(this);
    if (Manager_t* manager = Manager_t::GetInstance()) {
      manager->Dispatch(event);
    } else {
      delete event;
    }
  }
};

}  // namespace qvl
