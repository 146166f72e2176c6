/*
 * Holds delayed events until Update has counted their delays down, and owns the managers that
 * receive them. The queue locks itself; m_lock guards the manager table.
 */
#include "engine/core/thread/EventSystem.h"

namespace qvl {

EventSystem_c* EventSystem_c::Create() {
  EventSystem_c* system = new EventSystem_c();
  system->Register(true);
  return system;
}

EventSystem_c::~EventSystem_c() {
  // The flag keeps the clean-up from running twice when the engine has already called Shutdown.
  if (!m_shuttingDown) Shutdown();
}

void EventSystem_c::RegisterManager(std::uint32_t typeId, BaseEventManager_c* manager) {
  ScopedLock_c hold(&m_lock);
  m_managers.Insert(typeId, manager);
}

BaseEventManager_c* EventSystem_c::FindManager(std::uint32_t typeId) {
  ScopedLock_c hold(&m_lock);
  auto* slot = m_managers.Find(typeId);
  return slot ? slot->value : nullptr;
}

void EventSystem_c::PostDelayed(BaseEvent_c* event, float delay) {
  if (delay > 0.0f) {
    // The delay is set before the push, since afterwards another thread's Update may dispatch and
    // delete the event.
    event->SetDelay(delay);
    m_delayed.Push(event);
  } else {
    event->Dispatch();
  }
}

void EventSystem_c::Update(float dt) {
  // Events posted from here on wait for the next update.
  const int queued = m_delayed.Count();
  for (int i = 0; i < queued; ++i) {
    BaseEvent_c* event;
    if (!m_delayed.TryPop(event)) continue;
    event->SetDelay(event->GetDelay() - dt);
    if (event->GetDelay() <= 0.0f) {
      event->Dispatch();
    } else {
      // Waiting events rejoin in their old order, so those due in one update go out in queue
      // order, not by delay.
      m_delayed.Push(event);
    }
  }
}

void EventSystem_c::Shutdown() {
  m_shuttingDown = true;
  BaseEvent_c* event;
  while (m_delayed.TryPop(event)) delete event;
  ScopedLock_c hold(&m_lock);
  for (auto& slot : m_managers) delete slot.value;
  // Starting again from begin() after an erase avoids using an iterator whose slot is gone.
  for (auto it = m_managers.begin(); it != m_managers.end(); it = m_managers.begin()) {
    m_managers.Erase(&*it);
  }
}

}  // namespace qvl
