// The opponent process: a started child is ours until it ends and is reaped;
// only our own child's id reaches the priority functions.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "game/ai/ConsoleRegistration.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/DebugLog.h"
#include "platform/os/Process.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Set while static objects are initialised, before main runs any test, so the variable is in place
// when logging is first asked for. The result is asserted by the test that needs the log.
const bool kDebugLogOn = ::setenv("VORSK_LOG", "1", 1) == 0;

// Waits (at most ten seconds) until the child is no longer ours.
bool waitUntilGone(int child) {
  // 1000 rounds of 10 ms make the ten seconds. The closing query asks once more, so an end during
  // the last sleep still counts.
  for (int i = 0; i < 1000 && os::isOwnChild(child); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !os::isOwnChild(child);
}

TEST(OpponentProcessTest, TheRunningExecutableIsKnown) {
  const std::string path = os::executablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path[0], '/');
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST(OpponentProcessTest, AChildThatEndsIsReapedAndNoLongerOurs) {
  // The short sleep keeps the child alive for the checks that expect it to be ours. The exit code
  // of 3 shows that a failing child is reaped as well.
  const int child = os::spawnChild("/bin/sh", {"-c", "sleep 0.2; exit 3"});
  ASSERT_GT(child, 0);
  EXPECT_TRUE(os::isOwnChild(child));
  EXPECT_TRUE(os::setChildPriority(child, os::ProcessPriority_e::BelowNormal));
  ASSERT_TRUE(waitUntilGone(child));
  // Reaped: not even an ended process of that id is left behind.
  EXPECT_FALSE(os::isProcessRunning(child));
  // Once a child is reaped the system may give its id to another process, so the id has to be
  // refused from then on.
  EXPECT_FALSE(os::setChildPriority(child, os::ProcessPriority_e::BelowNormal));
}

TEST(OpponentProcessTest, AProgramThatCannotStartGivesNoChild) {
  EXPECT_EQ(os::spawnChild("/nonexistent/vorsk", {}), -1);
  EXPECT_EQ(os::spawnChild("relative/path", {}), -1);
  EXPECT_EQ(os::spawnChild("", {}), -1);
}

TEST(OpponentProcessTest, IdsThatAreNotOurChildrenAreRefused) {
  // To POSIX calls 0 can mean the caller itself and -1 a whole set of processes, while 1 is the
  // system's first process. None of them may get through as a child.
  for (int id : {0, -1, 1, os::processId()}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(os::isOwnChild(id));
    EXPECT_FALSE(os::setChildPriority(id, os::ProcessPriority_e::BelowNormal));
  }
}

class OpponentProcessConsoleTest : public MatchTest {
 protected:
  void SetUp() override {
    Con::registerGameAiEntries();
    Con::registerGameMatchConsoleEntries();
    MatchTest::SetUp();
  }
};

TEST_F(OpponentProcessConsoleTest, MadeUpHandlesAreRefusedAndLogged) {
  EXPECT_STREQ(Con::executef("getMyHandle"), "-1");
  // With logging off nothing would be written and the comparison below would fail for the wrong
  // reason.
  ASSERT_TRUE(kDebugLogOn && os::debugLogEnabled());
  const std::string self = std::to_string(os::processId());
  testing::internal::CaptureStderr();
  Con::executef("makeHandleLowPriority", "-1");
  Con::executef("makeHandleLowPriority", self.c_str());
  Con::executef("makeHandleLowPriority", "abc");
  // Twenty digits do not fit into 64 bits. The log repeats the text as it was passed, not a
  // converted number.
  Con::executef("makeHandleLowPriority", "99999999999999999999");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "makeHandleLowPriority: not an opponent process of ours: -1\n"
            "makeHandleLowPriority: not an opponent process of ours: " + self + "\n" +
            "makeHandleLowPriority: not an opponent process of ours: abc\n"
            "makeHandleLowPriority: not an opponent process of ours: 99999999999999999999\n");
}

TEST_F(OpponentProcessConsoleTest, OurChildsHandleIsAccepted) {
  const int child = os::spawnChild("/bin/sh", {"-c", "sleep 0.3"});
  ASSERT_GT(child, 0);
  testing::internal::CaptureStderr();
  Con::executef("makeHandleLowPriority", std::to_string(child).c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Waiting here keeps the child from outliving the test.
  EXPECT_TRUE(waitUntilGone(child));
}

}  // namespace
