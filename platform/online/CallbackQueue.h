// The callbacks a back end has queued and the listeners they go to. The
// service's callbacks reach the game only inside RunCallbacks, on the main
// thread: a back end pushes answers and events here as they come, and
// RunCallbacks delivers them in order.
#pragma once

#include <deque>
#include <vector>

#include "platform/online/Callback.h"

namespace online {

class CallbackQueue {
 public:
  void Push(const Callback& callback) { m_queue.push_back(callback); }
  void Clear() { m_queue.clear(); }

  void AddListener(CallbackListener* listener);
  void RemoveListener(CallbackListener* listener);

  // Delivers what was queued before this call to every listener; what a
  // listener queues while it runs waits for the next call. A listener
  // removed during delivery is not called again.
  void Deliver();

 private:
  std::deque<Callback> m_queue;
  std::vector<CallbackListener*> m_listeners;
};

}  // namespace online
