#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/thread/JobManager.h"
#include "engine/online/MessagingManager.h"

namespace {

// Counts what it handles and how many handle at once.
class CountingMessaging : public qvl::MessagingManager_c {
 public:
  bool HandleMessage(qvl::Message_c* message) override { return Handle(message, 1); }
  bool HandleMessageData(qvl::MessageData_c* message) override { return Handle(message, 2); }
  bool HandleMessageInvitation(qvl::MessageInvitation_c* message) override {
    return Handle(message, 3);
  }
  std::vector<qvl::Message_c*> FetchPlatformMessages() override {
    ++fetches;
    return {};
  }

  std::vector<int> handled;
  std::vector<qvl::Message_c*> order;
  std::atomic<int> inFlight{0};
  int mostInFlight = 0;
  std::atomic<int> fetches{0};

 private:
  bool Handle(qvl::Message_c* message, int kind) {
    const int now = ++inFlight;
    if (now > mostInFlight) mostInFlight = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    handled.push_back(kind);
    order.push_back(message);
    --inFlight;
    return true;
  }
};

class OtherMessage : public qvl::Message_c {
 public:
  std::uint32_t GetTypeId() const override { return 0x12345678u; }
};

class MessagingTest : public ::testing::Test {
 protected:
  void SetUp() override { jobs.reset(qvl::JobManager_c::CreateWithWorkers(2)); }
  void TearDown() override {
    messaging.reset();
    jobs->Shutdown();
    jobs.reset();
  }
  // Updates until the manager handled the count and moved the handled ones
  // to its outbox, or 2 s passed. A handler can have returned while its job
  // is not yet marked done, so the handled count alone can run ahead of the
  // outbox.
  void UpdateUntil(std::size_t count) {
    const int outbox = static_cast<int>(
        std::min<std::size_t>(count, qvl::MessagingManager_c::kOutboxLimit));
    for (int i = 0; i < 2000 && (messaging->handled.size() < count ||
                                 messaging->GetOutboxCount() < outbox);
         ++i) {
      messaging->Update(0.016f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 3; ++i) messaging->Update(0.016f);
  }

  std::unique_ptr<qvl::JobManager_c> jobs;
  std::unique_ptr<CountingMessaging> messaging = std::make_unique<CountingMessaging>();
};

TEST_F(MessagingTest, MessagesAreHandledOneAtATimeInOrder) {
  messaging->Update(0.016f);
  EXPECT_TRUE(messaging->handled.empty());
  qvl::MessageData_c data;
  qvl::MessageInvitation_c invitation;
  qvl::Message_c plain;
  messaging->Post(&data);
  messaging->Post(&invitation);
  messaging->Post(&plain);
  UpdateUntil(3);
  EXPECT_EQ(messaging->handled, (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(messaging->order, (std::vector<qvl::Message_c*>{&data, &invitation, &plain}));
  EXPECT_EQ(messaging->mostInFlight, 1);
  EXPECT_EQ(messaging->GetOutboxCount(), 3);
}

TEST_F(MessagingTest, UnknownAndNullMessagesGiveFalse) {
  OtherMessage other;
  messaging->Post(&other);
  messaging->Post(nullptr);
  for (int i = 0; i < 200; ++i) {
    messaging->Update(0.016f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(messaging->handled.empty());
  EXPECT_EQ(messaging->GetOutboxCount(), 0);
}

TEST_F(MessagingTest, TheOutboxKeepsTheLatest64) {
  std::vector<qvl::Message_c> messages(70);
  for (qvl::Message_c& message : messages) messaging->Post(&message);
  UpdateUntil(70);
  EXPECT_EQ(messaging->handled.size(), 70u);
  EXPECT_EQ(messaging->GetOutboxCount(), qvl::MessagingManager_c::kOutboxLimit);
}

TEST_F(MessagingTest, TheFirstPollStartsTheFetchAndLaterOnesAnswerTrue) {
  EXPECT_TRUE(messaging->PollMessages());
  for (int i = 0; i < 2000 && messaging->fetches == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(messaging->PollMessages());
  EXPECT_TRUE(messaging->PollMessages());
  messaging->Shutdown();
  EXPECT_EQ(messaging->fetches, 1);
}

}  // namespace
