/*
 * Moves messages from the inbox through a worker job to the hook for their type, and into the
 * outbox when the hook accepts them. Update drives this as a small state machine with one message
 * in flight, remembered in m_dispatching. Fetching runs as a separate job, and both jobs find the
 * manager through GetInstance.
 */
#include "engine/online/MessagingManager.h"

namespace qvl {

MessagingManager_c::~MessagingManager_c() {
  m_dispatchJob.Wait();
  m_fetchJob.Wait();
}

bool MessagingManager_c::dispatchMessage(void* argument) {
  auto* message = static_cast<Message_c*>(argument);
  MessagingManager_c* messaging = GetInstance();
  if (!message || !messaging) return false;
  // The exact type id justifies the casts below; a message class with an id not listed here counts
  // as unhandled.
  switch (message->GetTypeId()) {
    case Message_c::kTypeId:
      return messaging->HandleMessage(message);
    case MessageData_c::kTypeId:
      return messaging->HandleMessageData(static_cast<MessageData_c*>(message));
    case MessageInvitation_c::kTypeId:
      return messaging->HandleMessageInvitation(static_cast<MessageInvitation_c*>(message));
    default:
      return false;
  }
}

std::vector<Message_c*> MessagingManager_c::fetchMessages(void*) {
  MessagingManager_c* messaging = GetInstance();
  return messaging ? messaging->FetchPlatformMessages() : std::vector<Message_c*>();
}

void MessagingManager_c::Update(float) {
  if (m_dispatchJob.IsBusy()) return;
  // Collecting a result and starting the next message take separate calls, so a finished job is
  // cleared before it is started again. A message whose hook returned false is not kept in the
  // outbox.
  if (m_dispatchJob.IsDone()) {
    // A handled message goes to the outbox, which keeps the latest few.
    if (m_dispatchJob.GetResult() && m_dispatching) {
      m_outbox.Push(m_dispatching);
      Message_c* oldest = nullptr;
      while (m_outbox.Count() > kOutboxLimit) m_outbox.TryPop(oldest);
    }
    m_dispatching = nullptr;
    m_dispatchJob.ClearDone();
    return;
  }
  Message_c* message = nullptr;
  if (!m_inbox.TryPop(message)) return;
  m_dispatching = message;
  if (!m_dispatchJob.Start(&dispatchMessage, message, 2)) {
    m_dispatching = nullptr;
    // The message was already popped, so a failed start has to put it back or it would be lost.
    m_inbox.Push(message);
  }
}

void MessagingManager_c::Shutdown() {
  // The jobs call virtual hooks, so waiting here lets them finish while the derived object still
  // exists.
  m_dispatchJob.Wait();
  m_fetchJob.Wait();
}

bool MessagingManager_c::PollMessages() {
  if (m_fetchJob.IsBusy() || m_fetchJob.IsDone()) return true;
  return m_fetchJob.Start(&fetchMessages, nullptr, 1);
}

SteamMessagingManager_c* SteamMessagingManager_c::Create() {
  auto* messaging = new SteamMessagingManager_c();
  messaging->Register(true);
  return messaging;
}

}  // namespace qvl
