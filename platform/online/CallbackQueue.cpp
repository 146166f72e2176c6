/*
 * Hands each queued callback to the listeners in the order they were added, and tolerates
 * listeners that change the list or the queue while being called.
 */
#include "platform/online/CallbackQueue.h"

#include <algorithm>

namespace online {

void CallbackQueue::AddListener(CallbackListener* listener) {
  if (listener) m_listeners.push_back(listener);
}

void CallbackQueue::RemoveListener(CallbackListener* listener) {
  auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (it != m_listeners.end()) m_listeners.erase(it);
}

void CallbackQueue::Deliver() {
  std::deque<Callback> due;
  due.swap(m_queue);
  for (const Callback& callback : due) {
    // A copy is walked because a listener may add or remove entries, which would invalidate
    // iterators into m_listeners.
    const std::vector<CallbackListener*> listeners = m_listeners;
    for (CallbackListener* listener : listeners) {
      if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        listener->OnOnlineCallback(callback);
    }
  }
}

}  // namespace online
