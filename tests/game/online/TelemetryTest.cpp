/*
 * Checks when gathered telemetry is flushed and where it goes, using a clock that the tests move
 * by hand. Once more than a minute has passed, Update sends the text as a file when both console
 * flags are on, and otherwise puts it in a ring of four buffers. The first flush after
 * reconnecting sends the ring's content ahead of the new text. The last tests drive the ring
 * directly to pin down its size limits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "game/online/TelemetrySystem.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"

namespace {

// Time in milliseconds as the system under test sees it; it moves only when a test changes it.
std::uint64_t g_now = 0;
std::uint64_t fakeClock() {
  return g_now;
}
// One millisecond over a minute, because the check is strictly "more than".
constexpr std::uint64_t kMinute = 60 * 1000 + 1;

// One entry per call of the script send function, holding its arguments without the function name.
std::vector<std::vector<std::string>> g_sent;

std::string readMemoryFile(const std::string& path) {
  qvl::FileSystem_c* memory = qvl::MountManager_c::Create()->GetMountedFileSystem("memory:");
  std::unique_ptr<qvl::Stream_c> file(memory->OpenRead(path.c_str(), qvl::SHARE_READ, 0));
  if (!file) return "(none)";
  std::string text;
  char chunk[4096];
  for (std::int32_t got; (got = file->Read(chunk, sizeof chunk)) > 0;) text.append(chunk, got);
  return text;
}

class TelemetryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the system is created, as its timer starts from the clock's value at that moment.
    g_now = 1000;
    g_sent.clear();
    qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
    // The in-memory files outlive a test: each starts without the uploads.
    mounts->Remove("memory:Telemetry0.txt");
    mounts->Remove("memory:TempTelemetryFile0.txt");
    Con::setBoolVariable("$serverCon", false);
    Con::setBoolVariable("$telemetryEnabled", false);
    Con::setVariable("$sessionID", "S1");
    Con::addScriptHandler(nullptr, "sendFileToGS", [](SimObject*, int argc, const char** argv) {
      g_sent.push_back(std::vector<std::string>(argv + 1, argv + argc));
      return std::string();
    });
    // The second argument is the clock's ticks per second, so the limit is 60 x 1000 = 60,000
    // ticks.
    telemetry = std::make_unique<TelemetrySystem_c>(&fakeClock, 1000);
  }
  void TearDown() override {
    telemetry.reset();
    Con::addScriptHandler(nullptr, "sendFileToGS",
                          [](SimObject*, int, const char**) { return std::string(); });
  }
  void minute() {
    g_now += kMinute;
    telemetry->Update(0.016f);
  }

  std::unique_ptr<TelemetrySystem_c> telemetry;
};

TEST_F(TelemetryTest, NothingGatheredNothingSent) {
  Con::setBoolVariable("$serverCon", true);
  Con::setBoolVariable("$telemetryEnabled", true);
  // Each empty minute restarts the timer, so the exact minute added below counts from the tenth
  // one.
  for (int i = 0; i < 10; ++i) minute();
  EXPECT_TRUE(g_sent.empty());
  g_now += 60 * 1000;  // exactly a minute is not more than one
  telemetry->Record("x");
  telemetry->Update(0.016f);
  EXPECT_EQ(telemetry->GetGatheredSize(), 1);
}

TEST_F(TelemetryTest, OfflineEachMinuteFillsTheNextRingBuffer) {
  // Two blocks of 5,000 bytes exceed a buffer of 8,192, so each flush after the first has to move
  // on: the indexes run 0, 1, 2, 3, 0.
  const std::string text(5000, 'a');
  for (int i = 0; i < 5; ++i) {
    telemetry->Record(text);
    minute();
    EXPECT_EQ(telemetry->GetBacklog().GetCurrentIndex(), i % 4) << i;
    EXPECT_EQ(telemetry->GetGatheredSize(), 0);
  }
  EXPECT_EQ(telemetry->GetBacklog().GetSize(0), 5000) << "emptied and reused";
  EXPECT_EQ(telemetry->GetBacklog().GetSize(3), 5000);
  EXPECT_TRUE(g_sent.empty());
}

TEST_F(TelemetryTest, ReconnectingSendsTheRingFileThenTheMainFile) {
  // Flushed while the flags are off, so "kept" goes to ring buffer 0 and no file is sent.
  telemetry->Record("kept");
  minute();
  Con::setBoolVariable("$serverCon", true);
  Con::setBoolVariable("$telemetryEnabled", true);
  telemetry->Record("now");
  minute();
  ASSERT_EQ(g_sent.size(), 2u);
  // The remote name puts the session id "S1" between a prefix and the local file name; the prefix
  // ends in "telembl" for the ring and "telem" for the main file.
  EXPECT_EQ(g_sent[0], (std::vector<std::string>{
                           "TempTelemetryFile0.txt",
                           "vorsk/grandServer/rec/telemblS1TempTelemetryFile0.txt", "1"}));
  EXPECT_EQ(g_sent[1],
            (std::vector<std::string>{"Telemetry0.txt",
                                      "vorsk/grandServer/rec/telemS1Telemetry0.txt", "1"}));
  EXPECT_EQ(readMemoryFile("TempTelemetryFile0.txt"), "text\nTelemetry\nkept");
  EXPECT_EQ(readMemoryFile("Telemetry0.txt"), "text\nTelemetry\nnow");
  // A buffer is emptied once it is sent, so the next flush does not send it again.
  EXPECT_EQ(telemetry->GetBacklog().GetSize(0), 0);
}

TEST_F(TelemetryTest, TheMinuteCheckFiresOnlyAfterMoreThanSixtyTimesTheFrequency) {
  telemetry->Record("x");
  // The clock goes from 1,000 to 61,000: a difference of exactly 60,000, which is not enough.
  g_now += 60 * 1000;
  telemetry->Update(0.016f);
  EXPECT_EQ(telemetry->GetGatheredSize(), 1) << "exactly 60 x f does not fire";
  g_now += 1;
  telemetry->Update(0.016f);
  EXPECT_EQ(telemetry->GetGatheredSize(), 0);
  EXPECT_EQ(telemetry->GetBacklog().GetSize(0), 1);
}

TEST_F(TelemetryTest, AnEmptyMinuteRestartsTheTimer) {
  g_now += kMinute;
  telemetry->Update(0.016f);  // nothing gathered: no flush, timer restarted
  telemetry->Record("x");
  // Now 30,000 ms after the restart but 90,001 ms after creation, so a timer that had not
  // restarted would flush here.
  g_now += 30 * 1000;
  telemetry->Update(0.016f);
  EXPECT_EQ(telemetry->GetGatheredSize(), 1) << "half a minute after the restart";
  EXPECT_EQ(telemetry->GetBacklog().GetSize(0), 0);
}

TEST_F(TelemetryTest, ShuttingDownUploadsAndWritesNothing) {
  Con::setBoolVariable("$serverCon", true);
  Con::setBoolVariable("$telemetryEnabled", true);
  telemetry->Record("gathered");
  telemetry->GetBacklog().Append(reinterpret_cast<const std::uint8_t*>("kept"), 4);
  // Both flags are on and both places hold data, so an upload at destruction would show.
  // TearDown's second reset then finds a null pointer and does nothing.
  telemetry.reset();
  EXPECT_TRUE(g_sent.empty());
  EXPECT_EQ(readMemoryFile("Telemetry0.txt"), "(none)");
}

std::vector<std::uint8_t> block(std::size_t bytes) {
  return std::vector<std::uint8_t>(bytes, 'b');
}

TEST(TelemetryBacklogTest, ABlockThatFillsTheBufferExactlyStaysAndOneMoreByteMovesOn) {
  TelemetryBacklog_c backlog;
  // The temporary vector lives until the end of the statement, so the pointer stays valid for the
  // whole call.
  backlog.Append(block(8092).data(), 8092);
  EXPECT_EQ(backlog.GetCurrentIndex(), 0);
  // 8,092 + 100 is exactly 8,192, which still fits; only a sum above the capacity moves to the
  // next buffer.
  backlog.Append(block(100).data(), 100);
  EXPECT_EQ(backlog.GetCurrentIndex(), 0);
  EXPECT_EQ(backlog.GetSize(0), 8192);
  backlog.Append(block(1).data(), 1);
  EXPECT_EQ(backlog.GetCurrentIndex(), 1);
  EXPECT_EQ(backlog.GetSize(1), 1);
  EXPECT_EQ(backlog.GetSize(0), 8192) << "the older buffer is kept";
}

TEST(TelemetryBacklogTest, ALargeBlockMovesOnLandsWholeAndGrowsItsBuffer) {
  TelemetryBacklog_c backlog;
  // A block is never split. 10,000 bytes do not fit in buffer 0 even though it is empty, so the
  // ring moves to buffer 1 and enlarges that one.
  backlog.Append(block(10000).data(), 10000);
  EXPECT_EQ(backlog.GetCurrentIndex(), 1) << "moves on even from an empty buffer";
  EXPECT_EQ(backlog.GetSize(1), 10000);
  EXPECT_EQ(backlog.GetCapacity(1), 10000);
  backlog.Append(block(0).data(), 0);
  backlog.Append(block(1).data(), -5);
  EXPECT_EQ(backlog.GetSize(1), 10000) << "empty and negative blocks are refused";
  EXPECT_EQ(backlog.GetCurrentIndex(), 1);
}

TEST(TelemetryBacklogTest, FiveMovesGoRoundTheRingEmptyingEachBufferTheyLandOn) {
  TelemetryBacklog_c backlog;
  backlog.Append(block(5000).data(), 5000);
  // The block added first sits in buffer 0. A size of 5,000 after each move, not 10,000, shows
  // that buffers 0 and 1 were emptied when reached again.
  const int expected[] = {1, 2, 3, 0, 1};
  for (int move = 0; move < 5; ++move) {
    backlog.Append(block(5000).data(), 5000);
    EXPECT_EQ(backlog.GetCurrentIndex(), expected[move]) << move;
    EXPECT_EQ(backlog.GetSize(expected[move]), 5000) << move;
  }
}

}  // namespace
