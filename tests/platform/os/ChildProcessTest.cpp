/*
 * Starts real system programs to check that children are reaped or stopped, and checks how user
 * folders follow from the environment. The folder test works through environment variables, which
 * belong to the whole process, so its cases run in sequence.
 */
#include "platform/os/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/os/UserFolders.h"

namespace {

TEST(ChildProcess, WaitingForChildrenReapsThoseThatEndAndStopsTheRest) {
  const int quick = os::spawnChild("/bin/true", {});
  ASSERT_GT(quick, 0);
  const auto start = std::chrono::steady_clock::now();
  // The limit is ten seconds, so returning in under five shows that the wait ended with the child.
  os::waitForChildren(10000);
  EXPECT_FALSE(os::isOwnChild(quick));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
      << "a child that ended is not waited for to the limit";

  const int slow = os::spawnChild("/bin/sleep", {"60"});
  ASSERT_GT(slow, 0);
  // The child would sleep for a minute, so this short limit runs out first and the stopping path
  // is taken.
  os::waitForChildren(100);
  EXPECT_FALSE(os::isOwnChild(slow)) << "a child still running at the limit is stopped and reaped";
}

TEST(ChildProcess, ATestProgramIsNotStartedByACopyOfItself) {
  EXPECT_FALSE(os::parentRunsThisProgram());
}

TEST(UserFolders, XdgBasesWinOverTheHomeAndRelativeBasesAreIgnored) {
  struct Case {
    const char* base;  // XDG_DATA_HOME, or null for unset
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/x/data", "/home/a", "/x/data/vorsk"},
      {nullptr, "/home/a", "/home/a/.local/share/vorsk"},
      {"relative", "/home/a", "/home/a/.local/share/vorsk"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    // An unset variable is a case of its own, and setenv takes no null value, so null goes to
    // unsetenv.
    c.base ? ::setenv("XDG_DATA_HOME", c.base, 1) : ::unsetenv("XDG_DATA_HOME");
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    EXPECT_EQ(os::userFolder(os::UserFolder_e::Data), c.folder) << (c.base ? c.base : "(unset)");
  }
  ::setenv("XDG_CACHE_HOME", "/x/cache", 1);
  // The last case left HOME unset, so this path can only come from XDG_CACHE_HOME.
  EXPECT_EQ(os::userFolder(os::UserFolder_e::Cache), "/x/cache/vorsk");
}

}  // namespace
