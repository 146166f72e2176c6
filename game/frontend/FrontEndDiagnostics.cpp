// Console functions that let a test drive the front end without a screen:
// the current page's id, activating one of its items, stepping back,
// reading one of its texts or items, going to a page, answering the EULA
// prompt or the message box on screen, and what the lobby and replay list
// screens do with their pages (asking for rows, reading one, accepting a
// game, downloading a replay).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/frontend/ConsoleRegistration.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/OpenGamesPage.h"
#include "game/frontend/pages/ReplayPages.h"
#include "game/ui/DialogManager.h"
#include "game/ui/menus/MPEulaInterface.h"
#include "game/ui/menus/QVLConfirmDialogInterface.h"
#include "platform/script/Console.h"
#include "platform/uikit/Movie.h"

CONSOLE_FILE(Con::registerFrontEndDiagnostics);

namespace {

// A number of the scripts: decimal, or hexadecimal after "0x".
std::uint32_t number(const char* text) {
  return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0));
}

FrontEndPage_c* currentPage() {
  FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance();
  return frontEnd ? frontEnd->GetCurrentPage() : nullptr;
}

OpenGamesPage_c* openGamesPage() { return dynamic_cast<OpenGamesPage_c*>(currentPage()); }
ReplayListPage_c* replayListPage() { return dynamic_cast<ReplayListPage_c*>(currentPage()); }

}  // namespace

// The current page's id as 8 hexadecimal digits; empty without a front end.
CONSOLE_FUNCTION(frontEndPage, const char*, 1, 1, "frontEndPage()") {
  const FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance();
  if (!frontEnd) return "";
  char* text = Con::allocateReturnBuffer(12);
  std::snprintf(text, 12, "%08x", frontEnd->GetCurrentPageHash());
  return text;
}

// Chooses the current page's item (id, instance) with the value: a slider
// or a switch takes the value, as on a screen; its callback runs, or a link
// item goes to its page. False without the item.
CONSOLE_FUNCTION(frontEndActivate, bool, 4, 4, "frontEndActivate(itemId, instance, value)") {
  FrontEndPage_c* page = currentPage();
  FrontEndPageItem* item =
      page ? page->FindItem(number(argv[1]), static_cast<std::int32_t>(number(argv[2])), true)
           : nullptr;
  if (!item) return false;
  if (item->kind == FrontEndPageItem::kSlider || item->kind == FrontEndPageItem::kSwitch)
    item->value = static_cast<float>(std::atof(argv[3]));
  if (item->callback) {
    item->callback(item->id, std::atof(argv[3]));
  } else {
    page->GetOwner()->GotoPage(static_cast<std::uint32_t>(item->instance));
  }
  return true;
}

CONSOLE_FUNCTION(frontEndBack, bool, 1, 1, "frontEndBack()") {
  FrontEndPage_c* page = currentPage();
  if (!page) return false;
  page->OnBack();
  return true;
}

// The current page's text of the id; empty without one.
CONSOLE_FUNCTION(frontEndText, const char*, 2, 2, "frontEndText(textId)") {
  const FrontEndPage_c* page = currentPage();
  const qvl::String_c* text = page ? page->FindText(number(argv[1])) : nullptr;
  return text ? Con::copyToReturnBuffer(text->Data()) : "";
}

// Answers the open EULA prompt; false when none is open.
CONSOLE_FUNCTION(frontEndAnswerEula, bool, 2, 2, "frontEndAnswerEula(accepted)") {
  MPEulaInterface_c* prompt = MPEulaInterface_c::Find();
  if (!prompt || !prompt->IsOpen()) return false;
  prompt->Close(std::atoi(argv[1]) != 0);
  return true;
}

// Asks the front end to go to the page of the id at its next update.
CONSOLE_FUNCTION(frontEndGoto, bool, 2, 2, "frontEndGoto(pageId)") {
  FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance();
  if (!frontEnd) return false;
  frontEnd->GotoPage(number(argv[1]));
  return true;
}

// The current page's item (id, instance) as "label TAB value"; empty
// without the item.
CONSOLE_FUNCTION(frontEndItem, const char*, 3, 3, "frontEndItem(itemId, instance)") {
  const FrontEndPage_c* page = currentPage();
  const FrontEndPageItem* item =
      page ? page->FindItem(number(argv[1]), static_cast<std::int32_t>(number(argv[2])), true)
           : nullptr;
  if (!item) return "";
  char value[32];
  std::snprintf(value, sizeof value, "%g", static_cast<double>(item->value));
  return Con::copyToReturnBuffer(std::string(item->label.Data()) + "\t" + value);
}

// Answers the message box shown with the button's value: the box shown as
// text, or the box on screen as its movie does (the press, then the end of
// its outro). False when no box is shown.
CONSOLE_FUNCTION(frontEndAnswerBox, bool, 2, 2, "frontEndAnswerBox(value)") {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (dialogs && dialogs->GetTextBox()) {
    dialogs->AnswerTextBox(false, static_cast<std::int32_t>(number(argv[1])));
    return true;
  }
  QVLConfirmDialogInterface_c* box = dialogs ? dialogs->GetConfirmDialog() : nullptr;
  uikit::Movie* movie = box && box->IsVisible() ? box->GetMovie() : nullptr;
  if (!movie) return false;
  const uikit::Value value(static_cast<std::int32_t>(number(argv[1])));
  movie->RaiseCall("BOX_BUTTON_PRESSED", &value, 1);
  movie->RaiseCall("OUTRO_DONE");
  return true;
}

// The open-games page or the replay list asks for its rows [first, last)
// afresh (the cached rows go first); false on another page.
CONSOLE_FUNCTION(frontEndRequestRows, bool, 3, 3, "frontEndRequestRows(first, last)") {
  const std::int32_t first = std::atoi(argv[1]), last = std::atoi(argv[2]);
  if (OpenGamesPage_c* page = openGamesPage()) {
    page->ClearList();
    page->RequestRows(first, last);
    return true;
  }
  if (ReplayListPage_c* page = replayListPage()) {
    page->ClearList();
    page->RequestRange(first, last);
    return true;
  }
  return false;
}

// The cached row of the index: on the open-games page "game id TAB
// creator's key TAB game type", on the replay list "game id TAB search code
// TAB second player"; empty without it.
CONSOLE_FUNCTION(frontEndListRow, const char*, 2, 2, "frontEndListRow(index)") {
  const std::int32_t index = std::atoi(argv[1]);
  if (const OpenGamesPage_c* page = openGamesPage()) {
    const MPGameRecord* row = page->GetList().FindRow(index);
    if (!row) return "";
    return Con::copyToReturnBuffer(std::to_string(row->mGameId) + "\t" +
                                   row->mPlayers[1].mPlayerKey + "\t" + row->mGameType);
  }
  const ReplayListPage_c* replays = replayListPage();
  const ReplayRow* row = replays ? replays->GetList().FindRow(index) : nullptr;
  if (!row) return "";
  return Con::copyToReturnBuffer(std::to_string(row->gameId) + "\t" + row->entry.code + "\t" +
                                 row->entry.playerB);
}

// The replay list downloads the match of the search code; false on another
// page.
CONSOLE_FUNCTION(frontEndDownloadReplay, bool, 2, 2, "frontEndDownloadReplay(code)") {
  ReplayListPage_c* page = replayListPage();
  if (!page) return false;
  page->DownloadReplay(argv[1]);
  return true;
}

// The open-games page accepts the game; false on another page.
CONSOLE_FUNCTION(frontEndAcceptGame, bool, 2, 2, "frontEndAcceptGame(gameId)") {
  OpenGamesPage_c* page = openGamesPage();
  if (!page) return false;
  page->AcceptGame(std::atoi(argv[1]));
  return true;
}
