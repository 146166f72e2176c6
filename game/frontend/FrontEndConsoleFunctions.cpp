// The console functions the scripts call back into the front end with:
// the in-game pause, the match's end, the mission selector, a finished
// download, a status of the game server, a local turn ready to go and the
// EULA text.
#include <cstdint>
#include <memory>

#include "engine/core/string/NameHash.h"
#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "game/frontend/ConsoleRegistration.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/OverlayPageManager.h"
#include "game/match/VorskManager.h"
#include "game/online/MPGameList.h"
#include "platform/script/Console.h"

// Ties this file's entries to the named register function; the steps at the end of the file add
// the commands one by one.
CONSOLE_FILE(Con::registerFrontEndConsoleFunctions);

namespace {

// Null when there is no overlay manager or it has no current page, so callers test the result.
FrontEndPage_c* overlayPage() {
  OverlayPageManager_c* overlay = getOverlayPageManager();
  return overlay ? overlay->GetCurrentPage() : nullptr;
}

void qvlInGamePause(SimObject*, int, const char**) {
  // The match is marked as paused even when there is no front end to show the pause page.
  if (VorskManager* match = VorskManager::getInstance()) match->inGamePause = true;
  if (FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance())
    frontEnd->GotoPage(frontend_page::kInGamePause);
}

// The match has ended: its results page follows.
void showContinueHide(SimObject*, int, const char**) {
  if (FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance()) frontEnd->GotoResultsPage();
}

void qvlFrontendGotoMissionSelector(SimObject*, int, const char**) {
  if (FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance())
    frontEnd->GotoPage(frontend_page::kMapScreen);
}

void qvlFrontEndOnFTPFinished(SimObject*, int, const char** argv) {
  // argv[0] is the command's own name, so the file name is argv[1]. The front end and the overlay
  // page are both told, whether or not the other exists.
  if (FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance())
    frontEnd->OnFileReceived(argv[1]);
  if (FrontEndPage_c* page = overlayPage()) page->OnFileReceived(argv[1]);
}

void qvlFrontEndServerStatusMessage(SimObject*, int, const char** argv) {
  FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance();
  // The front end gets the status first. The overlay page hears of it only when there is no front
  // end or OnServerStatus returned false, so a handled status is not delivered twice.
  if (frontEnd && frontEnd->OnServerStatus(argv[1], argv[2])) return;
  if (FrontEndPage_c* page = overlayPage()) page->OnServerMessage(argv[1], argv[2]);
}

// The game comes from the turn file's own header; the id is not used.
void qvlFrontEndSubmitTurn(SimObject*, int, const char** argv) {
  FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance();
  // Without a front end or a game list the call does nothing. argv[2] is the local file name;
  // argv[1], the id, is skipped.
  if (MPGameList_c* games = frontEnd ? frontEnd->GetGameList() : nullptr)
    games->SubmitTurn(argv[2]);
}

// The FNV-1 hash of the file's bytes; 0 when it cannot be read.
std::int32_t qvlFrontEndEulaReceived(SimObject*, int, const char** argv) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  // The unique_ptr releases the stream on every return path, and without a mount manager it is
  // simply empty.
  std::unique_ptr<qvl::Stream_c> file(mounts ? mounts->OpenRead(argv[1], qvl::SHARE_READ, 0)
                                             : nullptr);
  if (!file) return 0;
  // The running hash is passed back in with each chunk, so the result does not depend on where the
  // chunks are split. A 10000-byte file read in full chunks is hashed as 4096, 4096 and 1808
  // bytes. An empty file yields the offset basis, not 0.
  std::uint32_t hash = qvl::kFnv1OffsetBasis;
  char chunk[4096];
  for (std::int32_t got; (got = file->Read(chunk, sizeof chunk)) > 0;)
    hash = qvl::hashFnv1(chunk, static_cast<std::uint32_t>(got), hash);
  // Reached only when the file could be opened, so a failed open leaves the EULA state as it was.
  if (FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance())
    frontEnd->SetEulaState(FrontEndManager_c::kEulaReceived);
  // The script receives a signed number: a hash of 0x80000000 or more arrives negative, for
  // example 0xFFFFFFFF as -1.
  return static_cast<std::int32_t>(hash);
}

}  // namespace

// The last two numbers are the least and greatest argument count, with the command name included,
// so 1, 1 means no parameters.
CONSOLE_FILE_STEP(inGamePauseStep,
                  Con::addCommand(nullptr, "qvlInGamePause", &qvlInGamePause, "qvlInGamePause()",
                                  1, 1));
CONSOLE_FILE_STEP(continueHideStep,
                  Con::addCommand(nullptr, "ShowContinueHide", &showContinueHide,
                                  "ShowContinueHide()", 1, 1));
CONSOLE_FILE_STEP(missionSelectorStep,
                  Con::addCommand(nullptr, "qvlFrontendGotoMissionSelector",
                                  &qvlFrontendGotoMissionSelector,
                                  "qvlFrontendGotoMissionSelector()", 1, 1));
// The count of 2 guarantees that argv[1] is there, which the callback reads without checking.
CONSOLE_FILE_STEP(ftpFinishedStep,
                  Con::addCommand(nullptr, "qvlFrontEndOnFTPFinished", &qvlFrontEndOnFTPFinished,
                                  "qvlFrontEndOnFTPFinished(string filename)", 2, 2));
// Three arguments are the name and two strings, matching the callback's use of argv[1] and
// argv[2].
CONSOLE_FILE_STEP(serverStatusStep,
                  Con::addCommand(nullptr, "qvlFrontEndServerStatusMessage",
                                  &qvlFrontEndServerStatusMessage,
                                  "qvlFrontEndServerStatusMessage(string statusEnum,string data)",
                                  3, 3));
CONSOLE_FILE_STEP(submitTurnStep,
                  Con::addCommand(nullptr, "qvlFrontEndSubmitTurn", &qvlFrontEndSubmitTurn,
                                  "qvlFrontEndSubmitTurn(int gameUID, string localEncounterFileName)",
                                  3, 3));
// This callback returns an integer, so the script gets the hash as the value of the call.
CONSOLE_FILE_STEP(eulaReceivedStep,
                  Con::addCommand(nullptr, "qvlFrontEndEulaReceived", &qvlFrontEndEulaReceived,
                                  "qvlFrontEndEulaReceived(string filename)", 2, 2));
// The group is opened and closed at once, so this step adds no command to it.
CONSOLE_FILE_STEP(imGroupStep, Con::beginGroup("IMs", "QVL IM functions.");
                  Con::endGroup("IMs"));
