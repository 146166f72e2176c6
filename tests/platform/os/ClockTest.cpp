/*
 * Checks the clock functions, the message box when it has no window to appear in, and the
 * program's own command line. The time zone test changes TZ for the whole process and puts it
 * back, while the message box test captures standard error around each call.
 */
#include <errno.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"

namespace {

TEST(Clock, PerformanceCounterNeverGoesBack) {
  // A billion ticks a second makes one tick a nanosecond.
  EXPECT_EQ(os::performanceFrequency(), 1000000000u);
  std::uint64_t first = os::performanceCounter();
  std::uint64_t second = os::performanceCounter();
  // Equal readings are allowed, since two calls may fall within one tick.
  EXPECT_LE(first, second);
}

TEST(Clock, LocalTimeSplitsTheCalendarSecond) {
  const char* saved = std::getenv("TZ");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  std::string previous = saved ? saved : "";
  setenv("TZ", "UTC", 1);
  // The C library takes up a changed TZ when tzset runs, hence this call and the one after the old
  // value is restored.
  tzset();
  // 2014-02-03 09:05:07 UTC.
  os::LocalTime time = os::localTimeOf(1391418307, 250);
  EXPECT_EQ(time.year, 2014);
  // Months count from 1 here, unlike tm_mon in the C library, which would give 1 for February.
  EXPECT_EQ(time.month, 2);
  EXPECT_EQ(time.day, 3);
  EXPECT_EQ(time.hour, 9);
  EXPECT_EQ(time.minute, 5);
  EXPECT_EQ(time.second, 7);
  EXPECT_EQ(time.millisecond, 250);
  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(Clock, UnixTimeIsAfterTheEngineEpoch) {
  EXPECT_GT(os::unixTime64(), 1103760000);
}

TEST(MessageBox, HeadlessBoxGoesToStandardErrorWithTheFirstAnswer) {
  struct Case {
    os::MessageBoxButtons buttons;
    os::MessageBoxResult answer;
  };
  const Case cases[] = {
      {os::MessageBoxButtons::Ok, os::MessageBoxResult::Ok},
      {os::MessageBoxButtons::OkCancel, os::MessageBoxResult::Ok},
      {os::MessageBoxButtons::YesNo, os::MessageBoxResult::Yes},
      {os::MessageBoxButtons::YesNoCancel, os::MessageBoxResult::Yes},
      {os::MessageBoxButtons::RetryCancel, os::MessageBoxResult::Retry},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(os::showMessageBox("Engine", "Out of memory", c.buttons), c.answer);
    // The GNU variable program_invocation_short_name holds the program's name without its folder,
    // so the expected line does not depend on where the test is started from.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(program_invocation_short_name) + ": Engine: Out of memory\n");
  }
}

}  // namespace

#include "platform/os/CommandLine.h"

namespace {

TEST(CommandLine, StartsWithTheProgramPath) {
  std::vector<std::string> arguments = os::processCommandLine();
  ASSERT_FALSE(arguments.empty());
  // Searches within the path, as the program may be started by an absolute or a relative one.
  EXPECT_NE(arguments[0].find("test_platform_os"), std::string::npos);
}

}  // namespace
