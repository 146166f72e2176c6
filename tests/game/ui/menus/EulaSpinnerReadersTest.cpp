// The save spinner, the multiplayer terms prompt and its screen, and the
// readers of the friends file and the player's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/menus/FileListTable.h"
#include "game/ui/menus/LoadSaveInterface.h"
#include "game/ui/menus/MPEulaInterface.h"
#include "game/ui/menus/MPEulaScreen.h"
#include "game/ui/menus/ProfileRecord.h"
#include "platform/script/Console.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

// A line becomes a record if it has at least eight tab-separated columns. The first line is
// dropped as the header, short and empty lines are skipped without ending the read, and the last
// line needs no line end.
TEST(FileListTableTest, LinesOfEightColumnsAfterTheHeaderBecomeRecords) {
  const struct {
    const char* text;
    std::size_t records;
  } cases[] = {
      {"header only", 0},
      {"header\n", 0},
      {"", 0},
      {"h\n00000000000000aa\t1\t0\t3\t1\t0\t0\t0\n", 1},
      {"h\r\n00000000000000aa\t1\t0\t3\t1\t0\t0\t0\r\n\n", 1},  // CRLF, empty last line
      {"h\nshort\t1\t0\n00000000000000bb\t0\t1\t0\t0\t0\t0\t0", 1},
      {"h\na\t1\t1\t1\t1\t1\t1\t1\tmore\n", 1},  // further columns are ignored
  };
  for (const auto& c : cases) EXPECT_EQ(readFileListTable(c.text).size(), c.records) << c.text;

  // The columns map in order to name, flagA, flagB, valueC, flagD, valueE, valueF and valueG. A
  // bad number doesn't reject the line: 99999999999 and x become 0, a leading plus is accepted,
  // and 2 counts as a set flag.
  const auto table =
      readFileListTable("h\n00000000000000aa\t1\t0\t-3\t2\t99999999999\t+7\tx\n");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].name, "00000000000000aa");
  EXPECT_TRUE(table[0].flagA);
  EXPECT_FALSE(table[0].flagB);
  EXPECT_EQ(table[0].valueC, -3);
  EXPECT_TRUE(table[0].flagD);
  EXPECT_EQ(table[0].valueE, 0);  // beyond 32 bits
  EXPECT_EQ(table[0].valueF, 7);
  EXPECT_EQ(table[0].valueG, 0);  // no number
}

TEST(ProfileRecordTest, FieldsAreReadUntilTheFirstThatIsNoNumberInRange) {
  // Without text the record is marked unavailable; given a text, even an empty one, it is
  // available and the fields that were not read stay 0.
  EXPECT_EQ(ProfileRecord().unavailable, 1);
  const ProfileRecord full("4\t10\t3\t2\t17\t15\t1520.5\t-12.25");
  EXPECT_EQ(full.unavailable, 0);
  EXPECT_EQ(full.values[0], 4);
  EXPECT_EQ(full.values[4], 17);
  EXPECT_EQ(full.values[5], 15);
  EXPECT_FLOAT_EQ(full.rating, 1520.5f);
  EXPECT_FLOAT_EQ(full.ratingChange, -12.25f);

  // The whole numbers in the rows count up from 1, so field i holds i + 1 if it was read and 0 if
  // not. In the fourth row 99999999999 stops the read at the third field, so the good columns
  // after it are lost and rating stays 0.
  const struct {
    const char* text;
    int values;  // how many of the six whole numbers are read
    bool rating;
  } cases[] = {
      {"", 0, false},
      {"1\t2", 2, false},
      {"1\t2\t3\t4\t5\t6", 6, false},
      {"1\t2\t99999999999\t4\t5\t6\t1\t1", 2, false},
      {"1\t2\t3\t4\t5\t6\tnan\t1", 6, false},
      {"1\t2\t3\t4\t5\t6\t1e30\t1", 6, false},
      {"1\tx\t3", 1, false},
      {"1\t2\t3\t4\t5\t6\t7\t8", 6, true},
  };
  for (const auto& c : cases) {
    const ProfileRecord record(c.text);
    EXPECT_EQ(record.unavailable, 0) << c.text;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(record.values[i], i < c.values ? i + 1 : 0) << c.text;
    EXPECT_EQ(record.rating, c.rating ? 7.0f : 0.0f) << c.text;
    EXPECT_TRUE(std::isfinite(record.ratingChange)) << c.text;
  }
}

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvl::MountManager_c::Create();
    for (const char* path : {LoadSaveInterface_c::kMoviePath, MPEulaScreen_c::kMoviePath}) {
      uikit::RecordingMovie::RegisterAt(m_registry, path,
                                        [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    }
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_input.reset(qvl::InputInterfaceSystem_c::Create());
    // The prompt sets level 0 while it is open, so a start value other than 0 is needed to see
    // that the old level comes back.
    m_input->activeLevel = 2;
    // No test writes this file, so a prompt finds no terms unless the test names another file.
    AnswerFileName("memory:vorsk/none.txt");
  }
  void TearDown() override {
    // A test that stopped halfway can leave the prompt open. Closing it and running one update
    // lets its screen go before the layer manager and the interface system are destroyed.
    if (MPEulaInterface_c* prompt = MPEulaInterface_c::Find()) prompt->Close(false);
    m_ui->Update(0.016f);
    destroyInterfaceLayerManager();
    delete m_ui;
    m_input.reset();
  }
  // The name is captured by value because the handler stays registered after this call. A later
  // call takes the place of the answer given in SetUp.
  static void AnswerFileName(std::string name) {
    Con::addScriptHandler(nullptr, "getClientEulaFilename",
                          [name](SimObject*, int, const char**) { return name; });
  }
  static void WriteMemory(const std::string& path, const std::string& bytes) {
    qvl::FileSystem_c* memory = qvl::MountManager_c::GetInstance()->GetMountedFileSystem("memory:");
    memory->CreateDirectoryTree("vorsk");
    std::unique_ptr<qvl::Stream_c> file(memory->OpenWrite(path.c_str(), false, 0));
    ASSERT_NE(file, nullptr) << path;
    file->Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
  // Gives the first call of that name in the newest movie's log, or null if there was none. The
  // pointer leads into the log, so read it before the movie gets further calls.
  const uikit::RecordingMovie::Entry* Find(const char* method) const {
    for (const auto& entry : m_movie->GetLog()) {
      if (entry.name == method) return &entry;
    }
    return nullptr;
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  std::unique_ptr<qvl::InputInterfaceSystem_c> m_input;
};

TEST_F(ScreensTest, TheSpinnerStaysThreeSecondsAfterShowOrTheLastBusyFrame) {
  LoadSaveInterface_c* spinner = nullptr;
  const std::uint32_t handle = m_ui->CreateInterface("LoadSaveInterface_c", &spinner);
  ASSERT_TRUE(spinner->Load(nullptr));
  EXPECT_FALSE(spinner->IsSpinnerShown());
  EXPECT_FALSE(spinner->AcceptsInput());
  spinner->Show(true);
  EXPECT_TRUE(spinner->IsSpinnerShown());
  // 29 frames of 0.1 s make 2.9 s, just short of the three seconds; three more make 3.2 s, which
  // leaves room for rounding in the sum.
  for (int frame = 0; frame < 29; ++frame) m_ui->Update(0.1f);
  EXPECT_TRUE(spinner->IsSpinnerShown());
  for (int frame = 0; frame < 3; ++frame) m_ui->Update(0.1f);
  EXPECT_FALSE(spinner->IsSpinnerShown());
  spinner->Show(false);  // the countdown alone hides it
  EXPECT_FALSE(spinner->IsSpinnerShown());
  spinner->Show(true);
  // The movie can end the display early: no update runs between Show and the check, so the
  // countdown can't be what hides the spinner.
  m_movie->Fire("Finished");
  EXPECT_FALSE(spinner->IsSpinnerShown());
  m_ui->ReleaseHandle(handle);
}

TEST_F(ScreensTest, TheTermsTextLosesItsByteOrderMarkAndStopsAtTheLimit) {
  WriteMemory("vorsk/eula.txt", "\xEF\xBB\xBFTerms of play");
  EXPECT_EQ(MPEulaScreen_c::ReadTermsText("memory:vorsk/eula.txt"), "Terms of play");
  EXPECT_EQ(MPEulaScreen_c::ReadTermsText("memory:vorsk/none.txt"), MPEulaScreen_c::kMissingText);
  EXPECT_EQ(MPEulaScreen_c::ReadTermsText(""), MPEulaScreen_c::kMissingText);
  // A long text is cut at the limit, on a whole character.
  std::string big(MPEulaScreen_c::kMaxTextBytes - 1, 'a');
  // The accented letter takes two bytes. After limit - 1 letters its first byte would still fit
  // and its second would not, so the whole letter is dropped and the result is one byte under the
  // limit.
  big += "\xC3\xA9 and more";
  WriteMemory("vorsk/long.txt", big);
  const std::string shown = MPEulaScreen_c::ReadTermsText("memory:vorsk/long.txt");
  EXPECT_EQ(shown, std::string(MPEulaScreen_c::kMaxTextBytes - 1, 'a'));
}

// The prompt owns the listener, so the answers go into a vector that belongs to the test and can
// still be read when the prompt is gone.
struct Answers : EulaListener_c {
  explicit Answers(std::vector<bool>* into) : into(into) {}
  void OnEulaAnswered(bool accepted) override { into->push_back(accepted); }
  std::vector<bool>* into;
};

TEST_F(ScreensTest, ThePromptShowsTheTermsTakesTheInputAndHandsOnTheAnswer) {
  WriteMemory("vorsk/terms.txt", "Our terms");
  AnswerFileName("memory:vorsk/terms.txt");
  std::vector<bool> answers;
  MPEulaInterface_c* prompt = MPEulaInterface_c::GetInstance();
  prompt->Open(std::make_unique<Answers>(&answers));
  prompt->Open(std::make_unique<Answers>(&answers));  // the first saved level stays
  // The first Open saved 2 and set 0. Had the second saved again, it would have stored 0 and the
  // old level would be lost.
  EXPECT_EQ(prompt->GetSavedInputLevel(), 2);
  EXPECT_EQ(m_input->activeLevel, 0);
  MPEulaScreen_c* screen = prompt->GetScreen();
  ASSERT_NE(screen, nullptr);
  const std::vector<std::uint32_t> layered = getInterfaceLayerManager()->GetDrawOrder();
  EXPECT_NE(std::find(layered.begin(), layered.end(), qvl::hashString("MPEulaInterface_c")),
            layered.end());
  const auto* body = Find("setEULABodyText");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->args[0], uikit::Value("Our terms"));
  ASSERT_NE(Find("setAcceptCB"), nullptr);
  EXPECT_EQ(Find("setAcceptCB")->args[0], uikit::Value("Accept"));
  EXPECT_EQ(Find("setDeclineCB")->args[0], uikit::Value("Decline"));
  EXPECT_EQ(Find("SetEULAStrings")->args.size(), 5u);
  ASSERT_NE(Find("PlayInterfaceIntro"), nullptr);
  EXPECT_FALSE(screen->AcceptsInput());
  EXPECT_EQ(screen->GetInput().GetInputGroup(), 0);

  m_movie->Fire("IntroDone");
  EXPECT_TRUE(screen->AcceptsInput());
  m_movie->Fire("Accept");
  EXPECT_FALSE(screen->AcceptsInput());
  ASSERT_NE(Find("PlayInterfaceOutro"), nullptr);
  EXPECT_TRUE(answers.empty());
  m_movie->Fire("OutroDone");
  // Both listeners write to this vector, so a single entry shows that two calls of Open give one
  // answer.
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(m_input->activeLevel, 2);
  EXPECT_EQ(MPEulaInterface_c::Find(), nullptr);
  // The screen goes at the next update.
  const std::int32_t before = m_ui->GetInterfaceCount();
  m_ui->Update(0.016f);
  EXPECT_EQ(m_ui->GetInterfaceCount(), before - 1);
}

TEST_F(ScreensTest, BackAndDeclineAnswerNoAndAPromptWithoutItsFileStillWorks) {
  for (const char* call : {"PAGE_BACK", "Decline"}) {
    std::vector<bool> answers;
    MPEulaInterface_c::GetInstance()->Open(std::make_unique<Answers>(&answers));
    EXPECT_EQ(Find("setEULABodyText")->args[0], uikit::Value(MPEulaScreen_c::kMissingText));
    m_movie->Fire("Accept");
    m_movie->Fire(call);  // the last choice before the outro counts
    m_movie->Fire("OutroDone");
    EXPECT_EQ(answers, std::vector<bool>{false}) << call;
    // Removes the old screen before the next round, in which a new prompt brings a new movie and
    // with it a fresh log for Find.
    m_ui->Update(0.016f);
  }
}

}  // namespace
