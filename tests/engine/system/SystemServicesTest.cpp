/*
 * Holds independent tests for small engine services: the dialog queue, the build flag read from
 * the configuration, time and text helpers, the interval timer, network user ids and the vector
 * conversions. The dialog and flag tests depend on the exact order of their calls, since each
 * Update moves the queue by one step and each changed variable is announced with Notify. The
 * others mostly compare results with fixed values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/config/BuildFlagSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/math/MapVectors.h"
#include "engine/core/string/NetworkUserId.h"
#include "engine/core/thread/SystemDialogManager.h"
#include "engine/core/thread/TimeHelpers.h"
#include "engine/system/IntervalTimer.h"

namespace {

// A dialog that starts on the second try and is closed by the test.
class TestDialog : public qvl::SystemDialog_c {
 public:
  TestDialog(std::vector<std::string>* log, const char* name) : m_log(log), m_name(name) {}
  ~TestDialog() override { m_log->push_back("delete " + m_name); }
  // Fails once and then succeeds, which makes the manager call it again on the next Update.
  bool Start() override {
    m_log->push_back("start " + m_name);
    return ++m_tries >= 2;
  }
  void Poll() override { m_log->push_back("poll " + m_name); }
  void OnClosed() override { m_log->push_back("closed " + m_name); }

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
  int m_tries = 0;
};

TEST(SystemDialogManager, RunsDialogsOneAtATimeInQueueOrder) {
  std::vector<std::string> log;
  qvl::SystemDialogManager_c manager;
  manager.Update(0.016f);  // idles with nothing queued
  EXPECT_EQ(manager.GetCurrent(), nullptr);
  auto* first = new TestDialog(&log, "a");
  manager.QueueDialog(first);
  manager.QueueDialog(new TestDialog(&log, "b"));
  manager.Update(0.016f);  // takes a, which fails to start
  manager.Update(0.016f);  // starts a
  manager.Update(0.016f);  // polls a
  // The flag is read after Poll, so the next Update logs "poll a" and then "closed a". The dialog
  // is polled once more before the manager, which owns it, deletes it.
  first->closed = true;
  manager.Update(0.016f);  // polls, then closes a
  manager.Update(0.016f);  // polls, then deletes a
  EXPECT_EQ(manager.GetCurrent(), nullptr);
  manager.Update(0.016f);  // takes b
  EXPECT_EQ(log, (std::vector<std::string>{"start a", "start a", "poll a", "poll a", "closed a",
                                           "poll a", "delete a", "start b"}));
  // Dialog b has been taken but has not started yet, and Shutdown deletes it all the same.
  manager.Shutdown();
  EXPECT_EQ(log.back(), "delete b");
}

TEST(BuildFlagSystem, FollowsGdcBuildOfTheGameNamespace) {
  qvl::ConfigSystem_c* config = new qvl::ConfigSystem_c();
  // With no GDC_Build variable in the configuration the answer is false.
  BuildFlagSystem* absent = BuildFlagSystem::Create();
  EXPECT_FALSE(absent->IsGdcBuild());
  delete absent;

  qvl::ConfigVar_c* variable = config->GetFloat("GDC_Build", "Game", 0.5f, false, false);
  BuildFlagSystem* flags = BuildFlagSystem::Create();
  EXPECT_EQ(BuildFlagSystem::GetInstance(), flags);
  // Cut to an integer, 0.5 would be zero and the flag false.
  EXPECT_TRUE(flags->IsGdcBuild());  // a float compares its float value
  variable->SetBool(false);
  variable->Notify();
  EXPECT_FALSE(flags->IsGdcBuild());
  variable->SetBool(true);
  variable->Notify();
  EXPECT_TRUE(flags->IsGdcBuild());
  // A float keeps comparing its float value when it changes: 1.0 has a zero
  // low byte, 0.0 is zero.
  variable->SetFloat(1.0f);
  variable->Notify();
  EXPECT_TRUE(flags->IsGdcBuild());
  variable->SetFloat(0.0f);
  variable->Notify();
  EXPECT_FALSE(flags->IsGdcBuild());
  // 256 is 0x100, whose low byte is zero, so the whole integer must be compared to get true.
  variable->SetInt(256);
  variable->Notify();
  EXPECT_TRUE(flags->IsGdcBuild());
  flags->Shutdown();
  delete flags;
  EXPECT_EQ(BuildFlagSystem::GetInstance(), nullptr);
  // The configuration goes last because the flag system follows one of its variables.
  delete config;
}

TEST(TimeHelpers, SecondsSince05AndDateText) {
  EXPECT_EQ(qvl::secsSince05(1103760000), 0);  // 2004-12-23 00:00:00 UTC
  EXPECT_EQ(qvl::secsSince05(1103760061), 61);
  qvl::DateTime_s date{2014, 2, 3, 9, 5, 30, 0};
  // The text holds the first five numbers without zero padding and leaves out the 30 and the final
  // 0.
  EXPECT_STREQ(qvl::formatDate(date).Data(), "2014 2 3 9 5");
  EXPECT_GT(qvl::getSecsSince05(), 0);
  EXPECT_EQ(qvl::getUnixTime32(), static_cast<std::int32_t>(qvl::getUnixTime64()));
}

TEST(TimeHelpers, GlobalCounterAdvancesAndShortTextIsCut) {
  // The counter is global and may have been moved before, so the test compares with its starting
  // value and not with zero.
  std::uint32_t before = qvl::getGlobalTimeCounter();
  qvl::advanceGlobalTimeCounter(32);
  EXPECT_EQ(qvl::getGlobalTimeCounter(), before + 32);
  // Eleven bytes are just enough for the ten characters of "0xDEADBEEF" and the terminator. Longer
  // text is cut to ten characters and still terminated.
  char text[11];
  qvl::formatShortText(text, "0x%08X", 0xDEADBEEFu);
  EXPECT_STREQ(text, "0xDEADBEEF");
  qvl::formatShortText(text, "%s", "a text longer than the buffer");
  EXPECT_EQ(std::strlen(text), 10u);
}

TEST(IntervalTimer, ZeroIntervalRestartsAtOnce) {
  qvl::IntervalTimer_c timer;
  timer.SetInterval(0);
  EXPECT_FALSE(timer.IsWaiting());
  timer.SetInterval(0xFFFFFFFFu);
  EXPECT_TRUE(timer.IsWaiting());
}

// Sets only the first count bytes, so a test can choose how much of the id is filled for a kind.
qvl::NetworkUserId_s makeId(std::uint8_t kind, std::uint8_t fill, int count) {
  qvl::NetworkUserId_s id;
  id.kind = kind;
  std::memset(id.id, fill, static_cast<std::size_t>(count));
  return id;
}

TEST(NetworkUserId, ComparesTheBytesOfItsKind) {
  qvl::NetworkUserId_s a = makeId(3, 7, 8);
  qvl::NetworkUserId_s b = makeId(3, 7, 8);
  b.id[20] = 99;  // beyond the 64-bit id
  EXPECT_TRUE(a == b);
  // Kind 3 compares eight bytes. Index 7 is the last of them and counts, while index 20 above did
  // not.
  b.id[7] = 1;
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(makeId(1, 5, 16) == makeId(1, 5, 16));
  EXPECT_FALSE(makeId(1, 5, 16) == makeId(4, 5, 16));
  EXPECT_TRUE(makeId(4, 5, 32) == makeId(4, 5, 32));
  // Two ids of kind 2 are unequal even when built alike, and two of kind 0 are equal whatever
  // their bytes hold.
  EXPECT_FALSE(makeId(2, 0, 0) == makeId(2, 0, 0));
  EXPECT_TRUE(makeId(0, 0, 0) == makeId(0, 9, 9));
  qvl::NetworkUserId_s cleared = makeId(4, 5, 32);
  qvl::clearNetworkUserId(cleared);
  EXPECT_EQ(cleared.kind, 0);
  for (std::uint8_t byte : cleared.id) EXPECT_EQ(byte, 0);
}

TEST(MapVectors, PutTheHeightInTheMiddle) {
  // The planar pair (1, 2) goes to x and z and the height 3 to y. Going back from (4, 6, 5) drops
  // the height and returns (4, 5).
  qvl::Vector3_s v = qvl::vec3FromPlanar({1, 2}, 3);
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, 3);
  EXPECT_EQ(v.z, 2);
  qvl::Vector3_s w = qvl::vec3FromXYH(4, 5, 6);
  EXPECT_EQ(w.y, 6);
  qvl::Point2_s p = qvl::planarFromVec3(w);
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.y, 5);
}

}  // namespace
