/*
 * Checks the path of an event from posting to its listeners. PostDelayed either dispatches at once
 * or queues the event until Update has used up its delay; dispatch then goes to the manager
 * registered under the event's type id, which calls its listeners in turn. Events are posted as
 * raw pointers and deleted by the system, delivered or not, and a counter of live events proves
 * that none is left over. The last test posts from several threads and delivers from one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/core/thread/EventSystem.h"
#include "engine/system/EngineEvents.h"

namespace {

using qvl::EventSystem_c;

// A test event carrying a number; every delivery is logged.
class NumberEvent_c : public qvl::TBaseEvent_c<NumberEvent_c, 0x1234u> {
 public:
  explicit NumberEvent_c(int n) : number(n) { ++s_alive; }
  ~NumberEvent_c() override { --s_alive; }
  int number;
  // Atomic because the poster threads create events at the same time.
  static inline std::atomic<int> s_alive{0};
};
using NumberManager = NumberEvent_c::Manager_t;

std::vector<int> g_delivered;
bool recordNumber(NumberEvent_c* event) {
  g_delivered.push_back(event->number);
  return true;
}

struct Owner {
  void OnNumber(NumberEvent_c* event) { seen.push_back(event->number); }
  std::vector<int> seen;
};

class EventSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    g_delivered.clear();
    m_events = new EventSystem_c();
    // The manager comes after the event system because it enters itself there: FindManager returns
    // it below although no test registers it.
    m_manager = NumberManager::Create();
    m_manager->AddListener(recordNumber);
  }
  void TearDown() override {
    // Shutdown drops the managers, and deleting the system then clears its own instance. One test
    // has called Shutdown before, so a second call must do no harm.
    m_events->Shutdown();
    EXPECT_EQ(NumberManager::GetInstance(), nullptr);
    delete m_events;
    EXPECT_EQ(EventSystem_c::GetInstance(), nullptr);
    EXPECT_EQ(NumberEvent_c::s_alive, 0);
  }
  EventSystem_c* m_events = nullptr;
  NumberManager* m_manager = nullptr;
};

TEST(EventTypeIds, AreTheNameHashesOfTheClassNames) {
  // The type ids are constants kept apart from the names, so renaming an event class means
  // changing its id too.
  EXPECT_EQ(qvl::hashString("SuspendEvent_c"), qvl::SuspendEvent_c::kTypeId);
  EXPECT_EQ(qvl::hashString("ResumeEvent_c"), qvl::ResumeEvent_c::kTypeId);
  EXPECT_EQ(qvl::hashString("ChangeWindowsDeviceEvent_c"),
            qvl::ChangeWindowsDeviceEvent_c::kTypeId);
}

TEST_F(EventSystemTest, ZeroDelayDispatchesBeforePostReturns) {
  m_events->PostDelayed(new NumberEvent_c(7), 0.0f);
  EXPECT_EQ(g_delivered, std::vector<int>{7});
  // A negative delay acts like 0: the event is delivered inside the call and does not enter the
  // queue.
  m_events->PostDelayed(new NumberEvent_c(8), -1.0f);
  EXPECT_EQ(g_delivered, (std::vector<int>{7, 8}));
  EXPECT_EQ(m_events->GetDelayedCount(), 0);
}

TEST_F(EventSystemTest, DelayedEventArrivesOnTheUpdateItsDelayRunsOut) {
  m_events->PostDelayed(new NumberEvent_c(1), 0.05f);
  // Three updates use up 0.048 of the 0.05 seconds and leave 0.002, so the fourth delivers the
  // event.
  for (int update = 1; update <= 3; ++update) {
    m_events->Update(0.016f);
    EXPECT_TRUE(g_delivered.empty()) << "update " << update;
  }
  m_events->Update(0.016f);
  EXPECT_EQ(g_delivered, std::vector<int>{1});
}

TEST_F(EventSystemTest, RequeuedEventsKeepTheirOrder) {
  m_events->PostDelayed(new NumberEvent_c(1), 0.5f);
  m_events->PostDelayed(new NumberEvent_c(2), 0.1f);
  m_events->PostDelayed(new NumberEvent_c(3), 0.5f);
  // Event 2 is due. Events 1 and 3 go back with 0.3 seconds left, and the next update delivers
  // both in the order they were posted.
  m_events->Update(0.2f);
  EXPECT_EQ(g_delivered, std::vector<int>{2});
  m_events->Update(0.3f);
  EXPECT_EQ(g_delivered, (std::vector<int>{2, 1, 3}));
}

TEST_F(EventSystemTest, ListenerAddedTwiceIsCalledTwiceAndRemovedOneAtATime) {
  // SetUp has added recordNumber once, so it is now listed twice and runs twice per event.
  m_manager->AddListener(recordNumber);
  Owner owner;
  m_manager->AddListener(&owner, &Owner::OnNumber);
  m_events->PostDelayed(new NumberEvent_c(4), 0.0f);
  EXPECT_EQ(g_delivered, (std::vector<int>{4, 4}));
  EXPECT_EQ(owner.seen, std::vector<int>{4});

  m_manager->RemoveListener(recordNumber);
  m_manager->RemoveListener(&owner);
  m_manager->RemoveListener(&owner);  // no match: nothing happens
  // Of three entries one recordNumber and the owner are gone; removal takes one match at a time.
  EXPECT_EQ(m_manager->GetListenerCount(), 1);
  m_events->PostDelayed(new NumberEvent_c(5), 0.0f);
  EXPECT_EQ(g_delivered, (std::vector<int>{4, 4, 5}));
  EXPECT_EQ(owner.seen, std::vector<int>{4});
}

TEST_F(EventSystemTest, FirstManagerOfAnIdStaysRegistered) {
  EXPECT_EQ(m_events->FindManager(NumberEvent_c::kTypeId), m_manager);
  // This manager is a local that dies before TearDown, so the table must not end up pointing to
  // it.
  qvl::BaseEventManager_c second;
  m_events->RegisterManager(NumberEvent_c::kTypeId, &second);
  EXPECT_EQ(m_events->FindManager(NumberEvent_c::kTypeId), m_manager);
}

TEST_F(EventSystemTest, ShutdownDeletesQueuedEventsUndelivered) {
  m_events->PostDelayed(new NumberEvent_c(1), 1.0f);
  m_events->PostDelayed(new NumberEvent_c(2), 2.0f);
  EXPECT_EQ(m_events->GetDelayedCount(), 2);
  m_events->Shutdown();
  EXPECT_TRUE(g_delivered.empty());
  EXPECT_EQ(NumberEvent_c::s_alive, 0);
}

// No fixture here, so there is neither event system nor manager. Dispatch still takes over the
// event and deletes it.
TEST(EventWithoutManager, IsDeletedUndelivered) {
  int before = NumberEvent_c::s_alive.load();
  (new NumberEvent_c(9))->Dispatch();
  EXPECT_EQ(NumberEvent_c::s_alive, before);
}

}  // namespace

#include "engine/core/thread/Thread.h"

namespace {

struct Poster {
  EventSystem_c* events;
  int first;
};

void postHundred(void* poster) {
  Poster* p = static_cast<Poster*>(poster);
  // The small delay matters: with 0 each event would be dispatched on the posting thread. The
  // numbers start at the thread's thousand, so number / 1000 names the thread later.
  for (int i = 0; i < 100; ++i) p->events->PostDelayed(new NumberEvent_c(p->first + i), 0.01f);
}

TEST_F(EventSystemTest, EventsPostedFromManyThreadsAreAllDeliveredOnUpdate) {
  Poster posters[4];
  qvl::ThreadHandle_t threads[4];
  for (int t = 0; t < 4; ++t) {
    // Each thread works through a pointer into this array, which lasts because the threads are
    // waited for before the function ends.
    posters[t] = Poster{m_events, t * 1000};
    threads[t] =
        qvl::createThread("Poster", postHundred, &posters[t], 0, qvl::kThreadPriorityNormal, 0);
    ASSERT_NE(threads[t], nullptr);
  }
  for (qvl::ThreadHandle_t thread : threads) qvl::waitForThread(thread);
  EXPECT_EQ(m_events->GetDelayedCount(), 400);
  EXPECT_TRUE(g_delivered.empty());
  m_events->Update(1.0f);
  ASSERT_EQ(g_delivered.size(), 400u);
  // Each thread's events keep their order.
  for (int t = 0; t < 4; ++t) {
    // Starting at -1 lets the very first number, 0 of thread 0, pass the comparison.
    int last = -1;
    for (int number : g_delivered) {
      if (number / 1000 != t) continue;
      EXPECT_GT(number, last);
      last = number;
    }
  }
}

}  // namespace
