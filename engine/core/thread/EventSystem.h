// The event system: finds the event manager of each event class by the
// class's 32-bit type id and holds the queue of delayed events, which it
// releases as frame time passes.
#pragma once

#include <cstdint>

#include "engine/core/string/HashTable.h"
#include "engine/core/thread/BlockingQueue.h"
#include "engine/core/thread/CriticalSection.h"
#include "engine/core/thread/EngineSystem.h"

namespace qvl {

// Base of every event.
class BaseEvent_c {
 public:
  BaseEvent_c() = default;
  BaseEvent_c(const BaseEvent_c&) = delete;
  BaseEvent_c& operator=(const BaseEvent_c&) = delete;
  virtual ~BaseEvent_c() = default;
  // Hands the event to the manager of its class, which dispatches it and
  // deletes it.
  virtual void Dispatch() = 0;

  float GetDelay() const { return m_delay; }
  void SetDelay(float delay) { m_delay = delay; }

 private:
  // Seconds still to wait while queued.
  float m_delay = 0.0f;
};

class BaseEventManager_c {
 public:
  virtual ~BaseEventManager_c() = default;
};

class EventSystem_c : public TEngineSystem_c<EventSystem_c> {
 public:
  // Makes the system and registers it with the engine for per-frame update.
  static EventSystem_c* Create();
  EventSystem_c() = default;
  ~EventSystem_c() override;

  // Adds the manager under the id; an id that is there already keeps its
  // first manager. The system owns the managers.
  void RegisterManager(std::uint32_t typeId, BaseEventManager_c* manager);
  BaseEventManager_c* FindManager(std::uint32_t typeId);

  // Takes the event. A delay above 0 queues it for that many seconds of
  // frame time; otherwise it is dispatched now, on the calling thread. Any
  // thread may post.
  void PostDelayed(BaseEvent_c* event, float delay);
  int GetDelayedCount() { return m_delayed.Count(); }

  // Looks at every queued event once: takes dt off its delay and dispatches
  // it when the delay has run out.
  void Update(float dt) override;
  // Deletes the queued events undelivered and every manager.
  void Shutdown() override;

 private:
  THashTable_c<std::uint32_t, BaseEventManager_c*> m_managers;
  BlockingQueue_c<BaseEvent_c*> m_delayed;
  CriticalSection_c m_lock;
  bool m_shuttingDown = false;
};

}  // namespace qvl
