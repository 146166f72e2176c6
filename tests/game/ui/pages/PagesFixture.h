// The front end of a headless game for the page tests: a registered match
// manager, the preferences, a save store in memory, the dialog manager over
// the recording confirm dialog, and the script functions the pages call
// answered by recorders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/MountManager.h"
#include "engine/files/SaveGame.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/system/Engine.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/frontend/ConsoleRegistration.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/OverlayPageManager.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/ui/DialogManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/menus/QVLConfirmDialogInterface.h"
#include "platform/script/Console.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"
#include "tests/game/support/MatchTestSupport.h"

// Its clock stands still at 0, so code that measures time by GetTickCountMs() sees none pass,
// however many frames a test runs.
class PagesEngine : public qvl::Engine_c {
 public:
  std::uint32_t GetTickCountMs() override { return 0; }
};

// SetUp() builds the services before the front end that uses them, and TearDown() takes the front
// end down first. A derived fixture calls this SetUp() before its own steps and this TearDown()
// after them.
class PagesTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    Con::registerGameFrontEndEntries();
    qvl::MountManager_c::Create();
    store = qvl::SaveGameWin32_c::Create();
    ASSERT_EQ(store->SetFolder("memory:pages"), qvl::SAVEGAME_OK);
    QVLHJSaveGame_c::Create();
    // Runs when the confirm dialog's movie is made, so dialog stays null until then and afterwards
    // points at the latest one.
    uikit::RecordingMovie::RegisterAt(registry, QVLConfirmDialogInterface_c::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { dialog = &movie; });
    ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(registry));
    input = qvl::InputInterfaceSystem_c::Create();
    dialogs = DialogManager_c::Create();
    // The recorders are in place before the front end exists, so script calls made while it is
    // being created are caught too.
    for (const char* function : kRecorded) Record(function);
    createFrontEnd(true);
    frontEnd = FrontEndManager_c::GetInstance();
  }
  void TearDown() override {
    destroyFrontEnd();
    delete dialogs;
    destroyInterfaceLayerManager();
    delete ui;
    delete input;
    QVLHJSaveGame_c::Destroy();
    // The recorders captured this fixture, which is gone after the test. Handlers that capture
    // nothing take their place, so a later script call does not reach a dead object.
    for (const char* function : kRecorded) {
      Con::addScriptHandler(nullptr, function,
                            [](SimObject*, int, const char**) { return std::string(); });
    }
    MatchTest::TearDown();
  }

  // The script function records its calls and answers "".
  void Record(const char* function) {
    // Keeps the function pointer, not a copy of the text, so callers pass string literals. argv[0]
    // is skipped and the name put first instead: a call with 1 and 0 is stored as
    // {"playRandomSPMatch", "1", "0"}.
    Con::addScriptHandler(nullptr, function, [this, function](SimObject*, int argc, const char** argv) {
      std::vector<std::string> call{function};
      call.insert(call.end(), argv + 1, argv + argc);
      calls.push_back(call);
      return std::string();
    });
  }
  // Gives the matching calls in the order they were made, each with the function's name at index
  // 0.
  std::vector<std::vector<std::string>> CallsOf(const std::string& function) const {
    std::vector<std::vector<std::string>> found;
    for (const auto& call : calls)
      if (call[0] == function) found.push_back(call);
    return found;
  }
  // One step of the game: the dialogs move first, then the front end, which carries out a pending
  // page change.
  void Frame() {
    dialogs->Update(0.016f);
    updateFrontEnd();
  }
  // Requests the page and runs the frame that makes it current.
  void Goto(std::uint32_t page) {
    frontEnd->GotoPage(page);
    Frame();
  }
  // The player answers the message box shown with the button of the value.
  void Answer(std::uint32_t value) {
    // A failed assertion here ends this helper, not the test that called it.
    ASSERT_NE(dialog, nullptr);
    dialog->Fire("BOX_BUTTON_PRESSED", {uikit::Value(static_cast<std::int32_t>(value))});
    // The recording movie plays no closing animation, so its end is reported by hand after the
    // button.
    dialog->Fire("OUTRO_DONE");
  }
  FrontEndPage_c* Page() const { return frontEnd->GetCurrentPage(); }

  // Used by both SetUp() and TearDown(), so a function added here is recorded and also released
  // again.
  static constexpr const char* kRecorded[] = {
      "triggerEncProgressBarOn", "PlayCustomSPMatch", "playRandomSPMatch",
      "startSinglePlayerSpecial", "commandToServer", "loginToGS"};

  PagesEngine engine;
  qvl::SaveGame_c* store = nullptr;
  uikit::MovieRegistry registry;
  uikit::RecordingMovie* dialog = nullptr;
  qvl::ScaleformSystem_c* ui = nullptr;
  qvl::InputInterfaceSystem_c* input = nullptr;
  DialogManager_c* dialogs = nullptr;
  GameRenderView_c view;
  FrontEndManager_c* frontEnd = nullptr;
  // Grows over the whole test; a test that counts calls per case clears it first.
  std::vector<std::vector<std::string>> calls;
};
