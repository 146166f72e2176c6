// qvl::MessagingManager_c and qvl::SteamMessagingManager_c: service messages
// (plain, data and invitations) handled away from the main thread. Messages
// wait in the inbox; one at a time a worker job hands the next to the hook
// of its class, and a second job asks the service for new messages. The
// store's implementation handles and fetches none, and nothing in the game
// posts one, so the manager stays idle.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/thread/BlockingQueue.h"
#include "engine/core/thread/EngineSystem.h"
#include "engine/online/AsynchronousJob.h"

namespace qvl {

class Message_c {
 public:
  static constexpr std::uint32_t kTypeId = 0x18F84A50u;  // "Message_c"
  virtual ~Message_c() = default;
  virtual std::uint32_t GetTypeId() const { return kTypeId; }
};

class MessageData_c : public Message_c {
 public:
  static constexpr std::uint32_t kTypeId = 0x697D9ED0u;  // "MessageData_c"
  std::uint32_t GetTypeId() const override { return kTypeId; }
};

class MessageInvitation_c : public Message_c {
 public:
  static constexpr std::uint32_t kTypeId = 0x8CA87DD5u;  // "MessageInvitation_c"
  std::uint32_t GetTypeId() const override { return kTypeId; }
};

class MessagingManager_c : public TEngineSystem_c<MessagingManager_c> {
 public:
  // The outbox keeps at most this many handled messages.
  static constexpr int kOutboxLimit = 64;

  ~MessagingManager_c() override;

  // Starts the dispatch of the next inbox message when none runs.
  void Update(float dt) override;
  // Waits until both jobs have finished.
  void Shutdown() override;

  virtual bool HandleMessage(Message_c* message) = 0;
  virtual bool HandleMessageData(MessageData_c* message) = 0;
  virtual bool HandleMessageInvitation(MessageInvitation_c* message) = 0;
  // Starts a fetch of the service's messages; true while one runs or its
  // result waits.
  virtual bool PollMessages();
  virtual std::vector<Message_c*> FetchPlatformMessages() = 0;

  // Takes the message (any thread); the caller keeps owning it.
  void Post(Message_c* message) { m_inbox.Push(message); }
  int GetOutboxCount() { return m_outbox.Count(); }

 protected:
  MessagingManager_c() = default;

 private:
  static bool dispatchMessage(void* message);
  static std::vector<Message_c*> fetchMessages(void*);

  BlockingQueue_c<Message_c*> m_inbox;
  BlockingQueue_c<Message_c*> m_outbox;
  AsynchronousJob_c<bool> m_dispatchJob;
  AsynchronousJob_c<std::vector<Message_c*>> m_fetchJob;
  Message_c* m_dispatching = nullptr;
};

class SteamMessagingManager_c : public MessagingManager_c {
 public:
  // Creates the manager and registers it for per-frame update.
  static SteamMessagingManager_c* Create();

  bool HandleMessage(Message_c*) override { return false; }
  bool HandleMessageData(MessageData_c*) override { return false; }
  bool HandleMessageInvitation(MessageInvitation_c*) override { return false; }
  std::vector<Message_c*> FetchPlatformMessages() override { return {}; }

 private:
  SteamMessagingManager_c() = default;
};

}  // namespace qvl
