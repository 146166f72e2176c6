/*
 * Tests how named resources are registered, shared, loaded, unloaded later and flushed, on one
 * thread and on several. The table holds one reference to a registered resource; when only that
 * one is left, the resource is queued and a later Update unloads it. The test resource reads its
 * behaviour from the path, and a control block reached through a global counts its loads and can
 * hold a loader at a gate. TearDown deletes the system and then checks that no test resource is
 * still alive.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "engine/components/ResourceSystem.h"
#include "engine/core/string/NameHash.h"
#include "engine/core/thread/Semaphore.h"
#include "engine/core/thread/Thread.h"

namespace {

using qvl::Resource_c;
using qvl::ResourceSystem_c;

// Loads made of names: "fail..." fails; "slow..." waits for the gate first.
struct LoadControl {
  qvl::Event_c gate{false};
  // Counts loads that have reached the gate, so a test can wait until a loader is really inside
  // Load. The loads counter counts every attempt, failed ones included.
  std::atomic<int> entered{0};
  std::atomic<int> loads{0};
};
// Load receives nothing but a path, so it finds the running test's control block here.
LoadControl* g_control = nullptr;

// Counts its living instances and its unloads in statics, which the tests read to see when a
// resource really goes. The counters are atomic because resources are made and dropped on several
// threads. The type index is -1 until SetUp registers the type.
class TestResource : public Resource_c {
 public:
  TestResource() { s_alive.fetch_add(1); }
  ~TestResource() override { s_alive.fetch_sub(1); }
  static int StaticTypeIndex() { return s_typeIndex; }
  int GetTypeIndex() const override { return s_typeIndex; }
  bool Load(const char* path) override {
    if (g_control) {
      g_control->loads.fetch_add(1);
      if (std::strncmp(path, "slow", 4) == 0) {
        // Raised before the wait: once a test sees it, this load is under way and stays so until
        // the gate is signalled.
        g_control->entered.fetch_add(1);
        qvl::waitOnHandle(g_control->gate, qvl::kInfinite);
      }
    }
    return std::strncmp(path, "fail", 4) != 0;
  }
  void Unload() override { s_unloads.fetch_add(1); }

  static inline int s_typeIndex = -1;
  static inline std::atomic<int> s_alive{0};
  static inline std::atomic<int> s_unloads{0};
};

// A second registered type, there to show that a lookup checks the type as well as the name.
class OtherResource : public Resource_c {
 public:
  int GetTypeIndex() const override { return s_typeIndex; }
  static inline int s_typeIndex = -1;
};

class ResourceSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    m_system = new ResourceSystem_c();
    TestResource::s_typeIndex = m_system->RegisterResourceType("TestResource_c");
    OtherResource::s_typeIndex = m_system->RegisterResourceType("OtherResource_c");
    // A static that outlives the test, so it starts again from zero here.
    TestResource::s_unloads = 0;
    g_control = &m_control;
  }
  void TearDown() override {
    delete m_system;
    g_control = nullptr;
    // The system is gone by now, so a count above zero means that a reference was leaked by the
    // test or the system.
    EXPECT_EQ(TestResource::s_alive.load(), 0);
  }
  // A registered resource held by the caller only once more.
  TestResource* AddHeld(const char* name) {
    TestResource* resource = new TestResource();
    // One reference is for the caller and the other for the table, which takes it over in
    // AddResource. If the name is already in use, AddResource drops that second reference instead.
    resource->AddRef();
    resource->AddRef();
    m_system->AddResource(resource, name);
    return resource;
  }

  ResourceSystem_c* m_system = nullptr;
  LoadControl m_control;
};

TEST_F(ResourceSystemTest, TypesAreNumberedInOrderAndNamesAreUnique) {
  EXPECT_EQ(TestResource::s_typeIndex, 0);
  EXPECT_EQ(OtherResource::s_typeIndex, 1);
  EXPECT_EQ(m_system->RegisterResourceType("TestResource_c"), -1);
  // The refused duplicate did not use up a number, so the next type gets 2.
  EXPECT_EQ(m_system->RegisterResourceType("Third_c"), 2);
  EXPECT_EQ(ResourceSystem_c::GetInstance(), m_system);
}

TEST_F(ResourceSystemTest, ReleasedResourceIsUnloadedAtTheNextUpdateUnlessTakenAgain) {
  TestResource* resource = AddHeld("tex/a.dds");
  EXPECT_EQ(resource->GetRefCount(), 2);
  EXPECT_TRUE(resource->IsRegistered());
  EXPECT_EQ(resource->GetName().Hash(), qvl::hashString("tex/a.dds"));
  // Leaves only the table's reference, which queues the resource instead of deleting it.
  resource->Release();
  EXPECT_EQ(TestResource::s_alive.load(), 1);  // not at once
  EXPECT_EQ(m_system->GetDeferredCount(), 1);

  // Found again before the update: it stays loaded.
  Resource_c* again = m_system->GetResource(TestResource::s_typeIndex, "tex/a.dds");
  ASSERT_EQ(again, resource);
  // Empties the queue but keeps the resource, because the lookup above added a reference.
  m_system->Update(0.016f);
  EXPECT_EQ(TestResource::s_alive.load(), 1);
  EXPECT_EQ(m_system->GetDeferredCount(), 0);

  again->Release();
  m_system->Update(0.016f);
  EXPECT_EQ(TestResource::s_alive.load(), 0);
  EXPECT_EQ(TestResource::s_unloads.load(), 1);
  EXPECT_FALSE(m_system->HasResource(TestResource::s_typeIndex, "tex/a.dds"));
}

TEST_F(ResourceSystemTest, UnregisteredResourceGoesWithItsLastReference) {
  TestResource* resource = new TestResource();
  resource->AddRef();
  resource->AddRef();
  // Returns 0 although one reference is left, so the result is not the remaining count.
  EXPECT_EQ(resource->Release(), 0);
  EXPECT_EQ(TestResource::s_alive.load(), 1);
  // No table knows this resource, so the last release unloads and deletes it without waiting for
  // an Update.
  resource->Release();
  EXPECT_EQ(TestResource::s_alive.load(), 0);
  EXPECT_EQ(TestResource::s_unloads.load(), 1);
}

TEST_F(ResourceSystemTest, IdleResourcesAreUnloadedAtMostAHundredPerUpdate) {
  for (int i = 0; i < 150; ++i) {
    std::string name = "idle" + std::to_string(i);
    AddHeld(name.c_str())->Release();
  }
  EXPECT_EQ(m_system->GetDeferredCount(), 150);
  m_system->Update(0.016f);
  // 150 were queued and 100 of them went, which leaves 50 for the next call.
  EXPECT_EQ(TestResource::s_alive.load(), 50);
  m_system->Update(0.016f);
  EXPECT_EQ(TestResource::s_alive.load(), 0);
}

TEST_F(ResourceSystemTest, PurgingUnreferencedUnloadsEveryIdleResourceAtOnce) {
  for (int i = 0; i < 150; ++i) {
    std::string name = "idle" + std::to_string(i);
    AddHeld(name.c_str())->Release();
  }
  TestResource* held = AddHeld("held");
  // Ignores the limit per update and also empties the queue. The held resource stays because the
  // caller still has a reference.
  m_system->PurgeUnreferenced();
  EXPECT_EQ(TestResource::s_alive.load(), 1);
  EXPECT_EQ(m_system->GetDeferredCount(), 0);
  held->Release();
}

TEST_F(ResourceSystemTest, UnnamedResourcesAreNumberedAndFirstOfANameKeepsTheEntry) {
  for (int i = 0; i < 3; ++i) {
    // A null name is replaced by a numbered one, counting from 0.
    TestResource* resource = AddHeld(nullptr);
    std::string expected = "UnnamedResource::" + std::to_string(i);
    EXPECT_STREQ(resource->GetName().Text(), expected.c_str());
    resource->Release();
  }
  TestResource* first = AddHeld("same");
  TestResource* second = AddHeld("same");
  EXPECT_EQ(second->GetRefCount(), 1);  // the table did not take it
  Resource_c* found = m_system->GetResource(TestResource::s_typeIndex, "same");
  EXPECT_EQ(found, first);
  found->Release();
  // The second one's release must not queue or unload the first.
  second->Release();
  EXPECT_EQ(TestResource::s_alive.load(), 4);  // three unnamed and the first
  m_system->Update(0.016f);
  // The Update unloads the three unnamed resources, but the first one is still held by the caller.
  EXPECT_TRUE(m_system->HasResource(TestResource::s_typeIndex, "same"));
  first->Release();
}

TEST_F(ResourceSystemTest, LookupsOfOtherTypesAndUnknownNamesFindNothing) {
  AddHeld("shared")->Release();
  EXPECT_EQ(m_system->GetResource(OtherResource::s_typeIndex, "shared"), nullptr);
  EXPECT_EQ(m_system->GetResource(TestResource::s_typeIndex, "missing"), nullptr);
  // Type numbers outside the registered range find nothing and are not an error.
  EXPECT_EQ(m_system->GetResource(7, "shared"), nullptr);
  EXPECT_EQ(m_system->GetResource(-1, "shared"), nullptr);
}

TEST_F(ResourceSystemTest, LoadedResourceIsSharedAndFailedLoadLeavesNothing) {
  TestResource* a = qvl::loadResource<TestResource>("mesh/a");
  ASSERT_NE(a, nullptr);
  TestResource* again = qvl::loadResource<TestResource>("mesh/a");
  EXPECT_EQ(again, a);
  // The second request found the loaded resource, yet it added a reference of its own, so both
  // pointers are released at the end.
  EXPECT_EQ(m_control.loads.load(), 1);

  EXPECT_EQ(qvl::loadResource<TestResource>("fail/b"), nullptr);
  EXPECT_FALSE(m_system->HasResource(TestResource::s_typeIndex, "fail/b"));
  // Finished loads, good or failed, stay on record until the next Update. Only after that does the
  // failed name start a new load, the third in all.
  EXPECT_EQ(m_system->GetPendingLoads(), 2);
  m_system->Update(0.016f);
  EXPECT_EQ(m_system->GetPendingLoads(), 0);
  EXPECT_EQ(qvl::loadResource<TestResource>("fail/b"), nullptr);  // a new load
  EXPECT_EQ(m_control.loads.load(), 3);
  a->Release();
  again->Release();
}

// Carries a name into a thread and the result back out. The result may be read only after the
// thread has been waited for.
struct Request {
  const char* name;
  TestResource* result = nullptr;
};

void requestResource(void* request) {
  Request* r = static_cast<Request*>(request);
  r->result = qvl::loadResource<TestResource>(r->name);
}

TEST_F(ResourceSystemTest, TwoThreadsAskingForOneNewNameShareOneLoad) {
  // The gate keeps the first load open while the second thread asks for the same name. Should that
  // thread come late, it finds the finished resource and the load count is still 1.
  Request first{"slow/shared"};
  qvl::ThreadHandle_t loader =
      qvl::createThread("Loader", requestResource, &first, 0, qvl::kThreadPriorityNormal, 0);
  while (m_control.entered.load() < 1) qvl::sleepMicroseconds(100);
  Request second{"slow/shared"};
  qvl::ThreadHandle_t waiter =
      qvl::createThread("Waiter", requestResource, &second, 0, qvl::kThreadPriorityNormal, 0);
  qvl::sleepMicroseconds(5000);  // lets the second request reach the handle
  m_control.gate.Signal();
  qvl::waitForThread(loader);
  qvl::waitForThread(waiter);
  EXPECT_EQ(m_control.loads.load(), 1);
  ASSERT_NE(first.result, nullptr);
  EXPECT_EQ(first.result, second.result);
  first.result->Release();
  second.result->Release();
}

// Runs on a thread of its own, because the flush blocks until the pending loads are done.
void flushTestType(void* system) {
  static_cast<ResourceSystem_c*>(system)->FlushType(TestResource::StaticTypeIndex());
}

TEST_F(ResourceSystemTest, FlushWaitsForLoadsWithoutBlockingTheirLoaders) {
  TestResource* kept = AddHeld("kept");
  AddHeld("dropped")->Release();
  Request load{"slow/flushed"};
  qvl::ThreadHandle_t loader =
      qvl::createThread("Loader", requestResource, &load, 0, qvl::kThreadPriorityNormal, 0);
  while (m_control.entered.load() < 1) qvl::sleepMicroseconds(100);
  qvl::ThreadHandle_t flusher =
      qvl::createThread("Flusher", flushTestType, m_system, 0, qvl::kThreadPriorityNormal, 0);
  qvl::sleepMicroseconds(5000);  // lets the flush start waiting for the load
  // If the flush kept the lock while waiting, loader and flusher would wait for each other and the
  // test would hang here.
  m_control.gate.Signal();       // the loader now needs the lock to finish
  qvl::waitForThread(loader);
  qvl::waitForThread(flusher);

  ASSERT_NE(load.result, nullptr);
  EXPECT_EQ(m_system->GetPendingLoads(), 0);
  EXPECT_EQ(m_system->GetDeferredCount(), 0);
  EXPECT_FALSE(m_system->HasResource(TestResource::s_typeIndex, "kept"));
  EXPECT_FALSE(m_system->HasResource(TestResource::s_typeIndex, "dropped"));
  // Held resources live on outside the tables.
  EXPECT_EQ(kept->GetRefCount(), 1);
  // The two are the kept resource and the one just loaded. The tables no longer hold them, so each
  // goes with the release below.
  EXPECT_EQ(TestResource::s_alive.load(), 2);
  kept->Release();
  load.result->Release();
}

}  // namespace

namespace {

// Shared by the main thread and the three churning threads, hence the atomics.
struct Churn {
  std::atomic<bool> stop{false};
  std::atomic<int> found{0};
};

// Takes and drops the resource "hot" as long as the test runs.
void churnResource(void* churn) {
  Churn* c = static_cast<Churn*>(churn);
  ResourceSystem_c* system = ResourceSystem_c::GetInstance();
  while (!c->stop.load()) {
    // Null while the main thread has the resource unloaded; the loop then simply tries again.
    if (Resource_c* resource = system->GetResource(TestResource::StaticTypeIndex(), "hot")) {
      c->found.fetch_add(1);
      resource->Release();
    }
  }
}

TEST_F(ResourceSystemTest, ReleasesOnOtherThreadsRaceNoDeferredUnload) {
  Churn churn;
  qvl::ThreadHandle_t threads[3];
  for (qvl::ThreadHandle_t& thread : threads) {
    thread = qvl::createThread("Churn", churnResource, &churn, 0, qvl::kThreadPriorityNormal, 0);
  }
  // The main thread unloads the resource whenever it is idle and offers it
  // anew, while the other threads take and drop it. On a loaded machine the
  // other threads may not have run yet after the first rounds, so the loop
  // goes on until one of them found the resource.
  for (int round = 0; round < 20000 || (churn.found.load() == 0 && round < 20000000); ++round) {
    // Only the main thread adds the resource, so nobody else can register it between the check and
    // the add.
    if (!m_system->HasResource(TestResource::s_typeIndex, "hot")) AddHeld("hot")->Release();
    m_system->Update(0.016f);
  }
  churn.stop.store(true);
  // The threads use the churn object on this stack, so they must end before the test returns. The
  // last Update then unloads what they left queued.
  for (qvl::ThreadHandle_t thread : threads) qvl::waitForThread(thread);
  m_system->Update(0.016f);
  // With nothing found, the threads would never have competed with an unload and the test would
  // prove nothing.
  EXPECT_GT(churn.found.load(), 0);
}

}  // namespace
