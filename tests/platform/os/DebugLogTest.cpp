#include "platform/os/DebugLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The log reads VORSK_LOG once, at its first use: this program sets it first.
TEST(DebugLog, WritesToStandardErrorWhenVorskLogIsSet) {
  ::setenv("VORSK_LOG", "1", 1);
  ASSERT_TRUE(os::debugLogEnabled());
  testing::internal::CaptureStderr();
  os::debugLog("plain ");
  os::debugLogLine("%s (%d): %s", "a.cs", 7, "message");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "plain a.cs (7): message\n");
}

}  // namespace
