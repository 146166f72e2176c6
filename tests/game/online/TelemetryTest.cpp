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

std::uint64_t g_now = 0;
std::uint64_t fakeClock() {
  return g_now;
}
constexpr std::uint64_t kMinute = 60 * 1000 + 1;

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
    g_now = 1000;
    g_sent.clear();
    qvl::MountManager_c::Create();
    Con::setBoolVariable("$serverCon", false);
    Con::setBoolVariable("$telemetryEnabled", false);
    Con::setVariable("$sessionID", "S1");
    Con::addScriptHandler(nullptr, "sendFileToGS", [](SimObject*, int argc, const char** argv) {
      g_sent.push_back(std::vector<std::string>(argv + 1, argv + argc));
      return std::string();
    });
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
  for (int i = 0; i < 10; ++i) minute();
  EXPECT_TRUE(g_sent.empty());
  g_now += 60 * 1000;  // exactly a minute is not more than one
  telemetry->Record("x");
  telemetry->Update(0.016f);
  EXPECT_EQ(telemetry->GetGatheredSize(), 1);
}

TEST_F(TelemetryTest, OfflineEachMinuteFillsTheNextRingBuffer) {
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
  telemetry->Record("kept");
  minute();
  Con::setBoolVariable("$serverCon", true);
  Con::setBoolVariable("$telemetryEnabled", true);
  telemetry->Record("now");
  minute();
  ASSERT_EQ(g_sent.size(), 2u);
  EXPECT_EQ(g_sent[0], (std::vector<std::string>{
                           "TempTelemetryFile0.txt",
                           "vorsk/grandServer/rec/telemblS1TempTelemetryFile0.txt", "1"}));
  EXPECT_EQ(g_sent[1],
            (std::vector<std::string>{"Telemetry0.txt",
                                      "vorsk/grandServer/rec/telemS1Telemetry0.txt", "1"}));
  EXPECT_EQ(readMemoryFile("TempTelemetryFile0.txt"), "text\nTelemetry\nkept");
  EXPECT_EQ(readMemoryFile("Telemetry0.txt"), "text\nTelemetry\nnow");
  EXPECT_EQ(telemetry->GetBacklog().GetSize(0), 0);
}

}  // namespace
