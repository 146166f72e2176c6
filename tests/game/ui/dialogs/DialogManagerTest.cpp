/*
 * Queues message boxes and plays the confirm dialog's movie by hand, to check their order, their
 * answers and who holds the camera and input meanwhile. A request waits in the queue until an
 * Update finds no box up; the movie then receives its texts and buttons, and fired movie events
 * stand for the player. A recording movie keeps the calls it got, from which the titles and button
 * arguments are read back. The last test leaves out the UI system, so that boxes can't be shown.
 */
#include "game/ui/DialogManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/ui/ConsoleRegistration.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/menus/QVLConfirmDialogInterface.h"
#include "platform/script/Console.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

struct Answer_s {
  std::string name;
  bool cancelled;
  std::int32_t result;
};

// Records the answers of the boxes it asked for.
class Asker {
 public:
  // The list is tied to this object, so a queued request can tell whether its asker still exists
  // when the answer comes.
  Asker() : m_owners(this) {}
  qvl::RefList_c& refList() { return m_owners; }
  void Answered(bool cancelled, std::int32_t result, const char* name) {
    answers.push_back({name, cancelled, result});
  }
  std::vector<Answer_s> answers;

 private:
  qvl::RefList_c m_owners;
};

// Each button's result is its own caption id, so an answer directly names the button pressed.
MessageBoxRequest box(const char* title) {
  MessageBoxRequest request;
  request.title.literal = title;
  request.message.literal = "text";
  request.addButton(static_cast<std::int32_t>(kStrYes), kStrYes);
  request.addButton(static_cast<std::int32_t>(kStrNo), kStrNo);
  return request;
}

class DialogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pointer is caught when the movie is made. It stays null until the first box needs the
    // dialog, which is why Titles checks it.
    uikit::RecordingMovie::RegisterAt(m_registry, QVLConfirmDialogInterface_c::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_input = qvl::InputInterfaceSystem_c::Create();
    m_input->activeLevel = 2;
    m_dialogs = DialogManager_c::Create();
  }
  void TearDown() override {
    // The reverse of the creation order: the dialogs go first, while the UI and input systems they
    // use still exist.
    delete m_dialogs;
    destroyInterfaceLayerManager();
    delete m_ui;
    delete m_input;
  }
  void Frame() { m_dialogs->Update(0.016f); }
  // The titles the confirm dialog was shown with, in order.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    if (!m_movie) return titles;
    for (const auto& entry : m_movie->GetLog())
      if (entry.name == "SetBoxText") titles.push_back(entry.args[0].GetString());
    return titles;
  }
  // Gives the latest call of the method, or null if there was none. The pointer leads into the
  // movie's own log, and unlike Titles this needs the movie to exist already.
  const uikit::RecordingMovie::Entry* Last(const char* method) const {
    const uikit::RecordingMovie::Entry* found = nullptr;
    for (const auto& entry : m_movie->GetLog())
      if (entry.name == method) found = &entry;
    return found;
  }
  // The player presses the button of the value, and the box closes.
  void Press(std::int32_t value) {
    // One click takes two events: the value of the button, then the end of the closing animation.
    m_movie->Fire("BOX_BUTTON_PRESSED", {uikit::Value(value)});
    m_movie->Fire("OUTRO_DONE");
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  qvl::InputInterfaceSystem_c* m_input = nullptr;
  DialogManager_c* m_dialogs = nullptr;
  GameRenderView_c m_view;
  Asker m_asker;
};

TEST_F(DialogManagerTest, BoxesOfOneFrameShowInOrderAndOnlyTheLastGivesTheCameraAndInputBack) {
  m_dialogs->QueueRequestFor(&m_asker, &Asker::Answered, "first", box("A"));
  m_dialogs->QueueRequestFor(&m_asker, &Asker::Answered, "second", box("B"));
  Frame();
  // Both boxes were queued before this frame, but only one goes up at a time.
  EXPECT_EQ(Titles(), std::vector<std::string>{"A"});
  EXPECT_FALSE(m_view.IsCursorEnabled());
  EXPECT_EQ(m_input->activeLevel, 0);
  Press(static_cast<std::int32_t>(kStrYes));
  // B is still waiting although no box is up. Giving the camera and input back here would let the
  // player act for a moment between the two boxes.
  EXPECT_FALSE(m_view.IsCursorEnabled());
  EXPECT_EQ(m_input->activeLevel, 0);
  Frame();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
  Press(static_cast<std::int32_t>(kStrNo));
  EXPECT_TRUE(m_view.IsCursorEnabled());
  EXPECT_EQ(m_input->activeLevel, 2);
  // -1 means no level is saved. The 2 from SetUp was kept while the boxes held the input at 0, and
  // has now been restored.
  EXPECT_EQ(m_dialogs->GetSavedInputLevel(), -1);
  ASSERT_EQ(m_asker.answers.size(), 2u);
  EXPECT_EQ(m_asker.answers[0].name, "first");
  EXPECT_EQ(m_asker.answers[0].result, static_cast<std::int32_t>(kStrYes));
  EXPECT_EQ(m_asker.answers[1].result, static_cast<std::int32_t>(kStrNo));
}

TEST_F(DialogManagerTest, ABoxQueuedWhileOneIsUpFollowsWithoutTheCameraComingBackBetween) {
  m_dialogs->QueueRequestFor(&m_asker, &Asker::Answered, "first", box("A"));
  Frame();
  m_dialogs->QueueRequestFor(&m_asker, &Asker::Answered, "second", box("B"));
  // An update with a box up must leave the queue alone; otherwise B would replace A before A was
  // answered.
  Frame();  // the first box is still up
  EXPECT_EQ(Titles().size(), 1u);
  Press(1);
  EXPECT_FALSE(m_view.IsCursorEnabled());
  Frame();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(DialogManagerTest, ACancelReportsTrueAndZeroAndAGoneOwnerIsNotCalled) {
  m_dialogs->QueueRequestFor(&m_asker, &Asker::Answered, "first", box("A"));
  Frame();
  m_movie->Fire("BOX_CANCELLED");
  m_movie->Fire("OUTRO_DONE");
  ASSERT_EQ(m_asker.answers.size(), 1u);
  EXPECT_TRUE(m_asker.answers[0].cancelled);
  // Zero is not the id of a button here. The cancelled flag is what tells a cancel from an answer.
  EXPECT_EQ(m_asker.answers[0].result, 0);

  auto* gone = new Asker();
  m_dialogs->QueueRequestFor(gone, &Asker::Answered, "gone", box("B"));
  // The owner dies while its request is still queued. The box is shown and closed all the same,
  // only the call to the owner is dropped, and the camera must still come back.
  delete gone;
  Frame();
  Press(1);
  EXPECT_TRUE(m_view.IsCursorEnabled());
}

TEST_F(DialogManagerTest, TheButtonsAreSentAsElevenArgumentsWithEmptySlotsForMissingButtons) {
  struct Case_s {
    int buttons;
    std::vector<std::string> captions;
    std::vector<std::uint32_t> results;
  };
  // Arguments 0 to 3 are captions and 4 to 7 results, with an empty string and ~0u for a missing
  // button. Then come the button count, the default result and a last ~0u. One button gives "Ok"
  // and 7 in the first slots, and a count of 1.
  const Case_s cases[] = {
      {0, {"", "", "", ""}, {~0u, ~0u, ~0u, ~0u}},
      {1, {"Ok", "", "", ""}, {7u, ~0u, ~0u, ~0u}},
      {4, {"Ok", "Ok", "Ok", "Ok"}, {7u, 7u, 7u, 7u}},
  };
  for (const Case_s& c : cases) {
    MessageBoxRequest request;
    request.defaultResult = 7;
    for (int i = 0; i < c.buttons; ++i) {
      request.addButton(7, 0);
      // The button just added has index i, so its literal caption goes into the same slot.
      request.captions[i].literal = "Ok";
    }
    // The fifth button is tried only in the last case, because && stops at the first false. The
    // refusal leaves the request at four buttons, as the count sent below shows.
    EXPECT_FALSE(c.buttons == 4 && request.addButton(8, 0)) << "a fifth button is refused";
    m_dialogs->QueueRequest(nullptr, request);
    Frame();
    const auto* buttons = Last("SetButtons");
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->args.size(), 11u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(buttons->args[i].GetString(), c.captions[i]) << c.buttons;
      EXPECT_EQ(buttons->args[4 + i].GetUInt(), c.results[i]) << c.buttons;
    }
    EXPECT_EQ(buttons->args[8].GetUInt(), static_cast<std::uint32_t>(c.buttons));
    EXPECT_EQ(buttons->args[9].GetUInt(), 7u);
    EXPECT_EQ(buttons->args[10].GetUInt(), ~0u);
    // Closes the box so that the next case's request can be shown in its own frame.
    Press(7);
  }
}

TEST_F(DialogManagerTest, TheConsoleBoxShowsItsTextsAsTyped) {
  Con::registerGameUiEntries();
  // The count passed includes the function's name. The percent signs are there to prove that the
  // texts are not used as format strings: "%d" must arrive unchanged behind the prefix.
  const char* argv[] = {"messageBoxOk", "A 100%", "B %d"};
  Con::execute(3, argv);
  Frame();
  ASSERT_NE(Last("SetBoxText"), nullptr);
  EXPECT_EQ(Last("SetBoxText")->args[0].GetString(), "**NOT LOCALISED**: A 100%");
  EXPECT_EQ(Last("SetBoxText")->args[1].GetString(), "**NOT LOCALISED**: B %d");
  const auto* buttons = Last("SetButtons");
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->args[4].GetUInt(), kStrOk);
  EXPECT_EQ(buttons->args[8].GetUInt(), 1u);
  Press(static_cast<std::int32_t>(kStrOk));
  EXPECT_TRUE(m_view.IsCursorEnabled());
}

TEST(DialogManagerWithoutScreen, ABoxThatCannotBeShownIsAnsweredAsCancelledAtOnce) {
  DialogManager_c* dialogs = DialogManager_c::Create();  // no UI system
  Asker asker;
  dialogs->QueueRequestFor(&asker, &Asker::Answered, "lost", box("A"));
  // The asker gets its answer within this one update and the queue is empty afterwards, so a
  // script waiting for an answer isn't left hanging.
  dialogs->Update(0.016f);
  ASSERT_EQ(asker.answers.size(), 1u);
  EXPECT_TRUE(asker.answers[0].cancelled);
  EXPECT_EQ(asker.answers[0].result, 0);
  EXPECT_EQ(dialogs->GetQueuedCount(), 0u);
  EXPECT_EQ(dialogs->ShowSaveSpinner(true), nullptr);
  delete dialogs;
}

}  // namespace
