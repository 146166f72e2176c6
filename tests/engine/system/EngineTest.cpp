/*
 * Runs the engine through construction, Init, Update and Shutdown, mostly on a clock that the
 * tests move by hand. Systems are registered on the heap and then belong to the engine, which
 * updates those marked per frame and shuts all of them down. Their calls go to a log in the
 * fixture, so order can be checked after they are gone. The engine and the systems it brings up
 * are global instances, so each test ends with destroyEngine before the next one builds its own.
 * The profiler tests need no engine.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/components/ComponentSystem.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/thread/Profiler.h"
#include "engine/files/MountManager.h"
#include "engine/system/Engine.h"
#include "engine/system/EngineEvents.h"
#include "engine/system/Win7Engine.h"

namespace {

using qvl::Engine_c;

// An engine whose millisecond tick source the test sets.
class ClockedEngine : public Engine_c {
 public:
  std::uint32_t GetTickCountMs() override { return now; }
  std::uint32_t now = 1000;
};

class RecordingSystem : public qvl::EngineSystem_c {
 public:
  RecordingSystem(std::vector<int>* log, int id) : m_log(log), m_id(id) {}
  void Update(float dt) override {
    m_log->push_back(m_id);
    lastDt = dt;
  }
  // The negated id marks a shutdown, so one log shows updates and shutdowns in their order.
  void Shutdown() override { m_log->push_back(-m_id); }
  float lastDt = 0;

 private:
  // Borrowed: Shutdown still writes to it, so the vector has to outlive the engine.
  std::vector<int>* m_log;
  int m_id;
};

class EngineTest : public testing::Test {
 protected:
  void SetUp() override {
    m_engine = new ClockedEngine();
    ASSERT_TRUE(m_engine->Init(0, nullptr));
  }
  void TearDown() override {
    // This also deletes m_engine, so the fixture must not.
    qvl::destroyEngine();
    EXPECT_EQ(Engine_c::GetInstance(), nullptr);
  }
  ClockedEngine* m_engine = nullptr;
  // Outlives the systems, which the engine deletes in TearDown.
  std::vector<int> m_log;
};

TEST_F(EngineTest, FirstFrameIsASixtiethAndLaterFramesAreClamped) {
  EXPECT_FLOAT_EQ(m_engine->GetFrameDelta(), 1.0f / 60.0f);
  m_engine->now = 50000;  // the first update does not read the clock difference
  EXPECT_FALSE(m_engine->Update());
  EXPECT_EQ(m_engine->GetFrameDelta(), 1.0f / 60.0f);

  struct Case {
    std::uint32_t advanceMs;
    float delta;
  };
  // Deltas are milliseconds over 1000, held between 0.0001 and 10 seconds. The first case gives
  // 0.016, so the first Update did store 50000 as its reference even though it reported a
  // sixtieth; measured from 1000 the delta would be clamped to 10.
  const Case cases[] = {{16, 0.016f}, {0, 0.0001f}, {20000, 10.0f}, {10000, 10.0f}, {250, 0.25f}};
  for (const Case& c : cases) {
    m_engine->now += c.advanceMs;
    m_engine->Update();
    EXPECT_FLOAT_EQ(m_engine->GetFrameDelta(), c.delta) << c.advanceMs << " ms";
  }
}

TEST_F(EngineTest, UpdatesPerFrameSystemsInOrderAndReturnsTheQuitFlag) {
  std::vector<int>& log = m_log;
  auto* a = new RecordingSystem(&log, 1);
  auto* b = new RecordingSystem(&log, 2);
  auto* c = new RecordingSystem(&log, 3);
  m_engine->RegisterSystem(a, true);
  m_engine->RegisterSystem(b, false);
  m_engine->RegisterSystem(c, true);
  // b stays out of the per-frame list: the log below holds 1 and 3 but no 2. It is still shut down
  // with the others.
  m_engine->RegisterSystem(b, true);  // a second registration changes nothing
  m_engine->Update();
  EXPECT_EQ(log, (std::vector<int>{1, 3}));
  EXPECT_FLOAT_EQ(c->lastDt, 1.0f / 60.0f);
  m_engine->SetQuit(true);
  EXPECT_TRUE(m_engine->Update());

  log.clear();
  // TearDown calls destroyEngine after this, so an engine that is already shut down must bear
  // being destroyed.
  m_engine->Shutdown();
  EXPECT_EQ(log, (std::vector<int>{-3, -2, -1}));  // newest first
  EXPECT_EQ(qvl::EventSystem_c::GetInstance(), nullptr);
  EXPECT_TRUE(m_engine->GetSystems().IsEmpty());
}

TEST_F(EngineTest, SystemRegistersItselfThroughTheEngineInstance) {
  auto* system = new RecordingSystem(&m_log, 7);
  // The system gets no engine pointer and finds it through GetInstance, so the engine must exist
  // before this call.
  system->Register(true);
  EXPECT_EQ(m_engine->GetUpdateSystems().Back(), system);
  EXPECT_EQ(m_engine->GetSystems().Back(), system);
}

TEST(EngineArguments, KeyValueArgumentsLandInCommandLineArgs) {
  ClockedEngine* engine = new ClockedEngine();
  // The first entry is the program name and is skipped. The results fit a split at '=' that drops
  // empty pieces: two pieces are name and value, so a==b sets a to b; a single piece stores the
  // whole argument under itself, as with =lead; three pieces store nothing. For a repeated name
  // the last value wins.
  const char* arguments[] = {
      "vorsk", "SaveGameDir=c:\\saves", "a==b", "x=y=z", "-dontusepackages", "Demo=1", "Demo=2",
      "=lead"};
  engine->Init(8, const_cast<char**>(arguments));
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  ASSERT_NE(config, nullptr);
  struct Case {
    const char* name;
    const char* value;  // null: no variable
  };
  const Case cases[] = {
      {"SaveGameDir", "c:\\saves"},
      {"a", "b"},
      {"x", nullptr},
      {"x=y=z", nullptr},
      {"-dontusepackages", "-dontusepackages"},
      {"Demo", "2"},
      {"=lead", "=lead"},
      {"vorsk", nullptr},
  };
  for (const Case& c : cases) {
    qvl::ConfigVar_c* variable = config->FindVariable(c.name, qvl::getCommandLineArgsNamespace());
    if (!c.value) {
      EXPECT_EQ(variable, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(variable, nullptr) << c.name;
    EXPECT_EQ(static_cast<int>(variable->GetType()), 0) << c.name;
    EXPECT_STREQ(variable->GetString().Data(), c.value) << c.name;
    EXPECT_FALSE(variable->IsVisible());
  }
  qvl::destroyEngine();
}

TEST(Win7Engine, UsesTheHighResolutionTimer) {
  qvl::Win7Engine_c* engine = qvl::Win7Engine_c::Create();
  EXPECT_TRUE(engine->IsHighResTimer());
  EXPECT_NE(qvl::EventSystem_c::GetInstance(), nullptr);
  EXPECT_NE(qvl::ResourceSystem_c::GetInstance(), nullptr);
  EXPECT_NE(qvl::ComponentSystem_c::GetInstance(), nullptr);
  EXPECT_NE(qvl::MountManager_c::GetInstance(), nullptr);
  EXPECT_EQ(Engine_c::GetInstance(), engine);
  EXPECT_STREQ(engine->GetName().Data(), "Engine");
  EXPECT_TRUE(engine->Startup("", nullptr, nullptr));
  EXPECT_NE(qvl::SuspendEventManager_t::GetInstance(), nullptr);
  EXPECT_NE(qvl::ResumeEventManager_t::GetInstance(), nullptr);
  EXPECT_NE(qvl::ChangeWindowsDeviceEventManager_t::GetInstance(), nullptr);
  engine->Update();
  // The first update uses the fixed sixtieth, so a second one is needed to measure time. It runs
  // on the real clock, so the test can check just the clamp bounds.
  engine->Update();
  EXPECT_GE(engine->GetFrameDelta(), Engine_c::kMinFrameDelta);
  EXPECT_LE(engine->GetFrameDelta(), Engine_c::kMaxFrameDelta);
  qvl::destroyEngine();
  // The event managers and the resource system go down with the engine, so pointers to them must
  // not be kept past destroyEngine.
  EXPECT_EQ(qvl::SuspendEventManager_t::GetInstance(), nullptr);
  EXPECT_EQ(qvl::ResourceSystem_c::GetInstance(), nullptr);
}

}  // namespace

#include <cstdio>

namespace {

TEST(EngineConfigFile, ConfigXmlInTheWorkingFolderIsReadAtConstruction) {
  const char* text =
      "<namespace Name=\"EngineTest\"><int ConfigXmlProbe=\"7\" min=\"1\" max=\"9\"/></namespace>";
  // The file has to be in place before the constructor runs, because that is when it is read.
  std::FILE* file = std::fopen("Config.xml", "wb");
  ASSERT_NE(file, nullptr);
  std::fputs(text, file);
  std::fclose(file);
  ClockedEngine* engine = new ClockedEngine();
  // The file can go already: the probe is found below without it and without a call to Init.
  std::remove("Config.xml");
  qvl::ConfigVar_c* probe =
      qvl::ConfigSystem_c::GetInstance()->FindVariable("ConfigXmlProbe", "EngineTest");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->GetInt(), 7);
  (void)engine;
  qvl::destroyEngine();
}

TEST(Profiler, SamplesCountCallsAndCutLongNames) {
  qvl::Profiler_c profiler;
  EXPECT_EQ(qvl::Profiler_c::GetInstance(), &profiler);
  profiler.BeginSample(3, "AVeryLongSampleNameOfMoreThanThirtyOneCharacters");
  // A name is cut to 31 characters.
  EXPECT_EQ(std::strlen(profiler.GetName(3)), 31u);
  std::uint64_t first = profiler.EndSample(3);
  // EndSample may be called again without a new BeginSample. Both calls count, and the total is
  // the sum of what they returned. BeginSample on the same slot then sets the count back to 0.
  std::uint64_t second = profiler.EndSample(3);
  EXPECT_EQ(profiler.GetCallCount(3), 2u);
  EXPECT_EQ(profiler.GetTotalTicks(3), first + second);
  profiler.BeginSample(3, "Again");
  EXPECT_EQ(profiler.GetCallCount(3), 0u);
  profiler.BeginSample(400, "Outside");  // ignored
  EXPECT_EQ(profiler.EndSample(-1), 0u);
}

TEST(Profiler, AFlagMarksASlotUntilItBeginsAgain) {
  qvl::Profiler_c profiler;
  profiler.BeginSample(0, "Init time");
  EXPECT_FALSE(profiler.GetFlag(0));
  profiler.EndSample(0);
  profiler.SetFlag(0);
  EXPECT_TRUE(profiler.GetFlag(0));
  EXPECT_FALSE(profiler.GetFlag(1));
  profiler.BeginSample(0, "Init");
  // BeginSample clears the flag, so SetFlag has to come after it to last.
  EXPECT_FALSE(profiler.GetFlag(0));
  profiler.SetFlag(-1);  // ignored
  // kSlotCount is the first index past the end. There is nothing to read back, so the test is that
  // the call returns.
  profiler.SetFlag(qvl::Profiler_c::kSlotCount);
}

}  // namespace
