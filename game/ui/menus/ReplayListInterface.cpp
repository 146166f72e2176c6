/*
 * Connects the replay list movie with the page that owns the channel, the filters and the server's
 * entries. Assigning a page registers the data callback and sends the captions; the movie then
 * asks for ranges of entries, which go to the page and come back through OnDataReceived as an
 * array of detail objects. Popup and button calls change the page's settings first and then tell
 * the movie to reset its list. The selected code and the typed code are kept apart: the first
 * serves watching and favourites, the second only searching.
 */
#include "game/ui/menus/ReplayListInterface.h"

#include <cctype>
#include <cstdio>

#include "engine/core/string/NameHash.h"
#include "engine/system/Localisation.h"
#include "game/campaign/CharacterNames.h"
#include "game/campaign/SpecialSkirmishList.h"
#include "game/ui/DialogManager.h"
#include "game/ui/LocalisedText.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/GameModeTexts.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kRequestData = qvl::constHashString("REQUEST_DATA");
constexpr std::uint32_t kOptionsChanged = qvl::constHashString("OPTIONS_CHANGED");
constexpr std::uint32_t kTriggerSearch = qvl::constHashString("TRIGGER_SEARCH");
constexpr std::uint32_t kSpinnerModify = qvl::constHashString("OPTION_SPINNER_MODIFY");
constexpr std::uint32_t kSpinnerSelect = qvl::constHashString("OPTION_SPINNER_SELECT");
constexpr std::uint32_t kButtonSelected = qvl::constHashString("BUTTON_SELECTED");
constexpr std::uint32_t kFilterDown = 0x36491DF0u, kFilterUp = 0x36491DF6u;
constexpr std::uint32_t kSortDown = 0xDDA5776Fu, kSortUp = 0xDDA57769u;
// Indexed by the channel number, so the order must follow Channel_e: channel 2 gives
// STR_RPCHAN_FAVOURITES.
constexpr const char* kChannelTitles[] = {"STR_RPCHAN_MY_MATCHES",  "STR_RPCHAN_FRIENDS",
                                          "STR_RPCHAN_FAVOURITES",  "STR_RPCHAN_TOP_MATCHES",
                                          "STR_RPCHAN_ALL_MATCHES", "STR_RPCHAN_SEARCH"};

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// An absent argument gives the fallback. The popup and button calls pass -1 for it, which lands in
// their default case and does nothing.
std::int32_t intArg(const uikit::Value* args, unsigned count, unsigned index, std::int32_t fallback = 0) {
  return index < count ? static_cast<std::int32_t>(args[index].ToNumber()) : fallback;
}

}  // namespace

// Null when there is no page or when the page is not a replay page; callers check for both with
// one test.
ReplayListTarget_c* ReplayListInterface::Target() const { return dynamic_cast<ReplayListTarget_c*>(GetPage()); }

// Method names are given without their path: "setTitle" reaches the movie as "root.setTitle".
// Without a movie the call is dropped.
void ReplayListInterface::Invoke(const char* method, const uikit::Value* args, unsigned count) {
  if (uikit::Movie* movie = GetMovie()) movie->Invoke(std::string("root.") + method, args, count);
}

void ReplayListInterface::OnPageAssigned(std::uint32_t, FrontEndPage_c*) {
  ReplayListTarget_c* target = Target();
  if (!target) return;
  // A delivery after the screen has gone reaches nothing.
  target->SetDataCallback([screen = std::weak_ptr<ReplayListInterface*>(m_self)](
                              std::int32_t first, std::int32_t total, std::int32_t count,
                              const std::vector<ReplayEntry_s>& entries) {
    if (const auto alive = screen.lock()) (*alive)->OnDataReceived(first, total, count, entries);
  });
  UpdateWidgets();
  const std::int32_t channel = target->GetChannel();
  const uikit::Value title(channel >= 0 && channel < 6 ? kChannelTitles[channel] : "");
  Invoke("setTitle", &title, 1);
  // The second caption differs on the favourites channel. The third is blank on the search
  // channel, where OnButton ignores button 2 as well.
  const uikit::Value buttons[4] = {
      uikit::Value(localisedText(0x6FB5650Du)),
      uikit::Value(
          localisedText(channel == ReplayListTarget_c::kFavourites ? 0x7D23ED3Du : 0x6FBE1719u)),
      uikit::Value(channel == ReplayListTarget_c::kSearch ? std::string()
                                                          : localisedText(0x2ABC85A9u)),
      uikit::Value(std::string())};
  Invoke("setButtonStrings", buttons, 4);
  const uikit::Value spinners[5] = {
      uikit::Value(localisedText(0x372BE982u)), uikit::Value(localisedText(0x1BE7357Au)),
      uikit::Value(localisedText(0x4F6D4F00u)), uikit::Value(localisedText(0xD310EDF7u)),
      uikit::Value(localisedText(kStrOk))};
  Invoke("SetOptionsSpinnerStrings", spinners, 5);
  const uikit::Value search[4] = {
      uikit::Value(localisedText(0x1BC458DFu)), uikit::Value(localisedText(0xA59469CFu)),
      uikit::Value(localisedText(0x96041E95u)), uikit::Value(localisedText(0x1BC458DFu))};
  Invoke("SetSearchCodeStrings", search, 4);
  // The page's search and the selection start afresh, but m_typedCode is kept, so the text entry
  // opens with the code typed last.
  target->SetSearchString("");
  m_selectedCode.clear();
  Invoke("HidePopups");
  // The search channel has nothing to list before a code is given, so it starts with the search
  // popup instead of a first page.
  Invoke(channel == ReplayListTarget_c::kSearch ? "popSearch" : "initFirstPage");
}

void ReplayListInterface::UpdateWidgets() {
  ReplayListTarget_c* target = Target();
  if (!target) return;
  const std::int32_t mode = target->GetGameModeFilter();
  // A filter of -1 is no game mode, so it has a text of its own instead of a mode's name.
  const uikit::Value args[4] = {
      uikit::Value(mode == -1 ? localisedText(0x1F1B9E7Bu) : gameModeDisplayName(mode)),
      uikit::Value(target->GetSortText()),
      uikit::Value(localisedText(m_favourites ? 0x8D7CD5F9u : 0x68A881CAu)),
      uikit::Value(m_favourites)};
  Invoke("updateWidgets", args, 4);
}

void ReplayListInterface::OnDataReceived(std::int32_t first, std::int32_t total, std::int32_t count,
                                         const std::vector<ReplayEntry_s>& entries) {
  ReplayListTarget_c* target = Target();
  // An empty delivery from entry 0 on the search channel means the code found no match. The movie
  // is sent no data; a message box opens, and its answer leads back to the search popup. An empty
  // delivery further down the list is passed on like those of other channels.
  if (target && target->GetChannel() == ReplayListTarget_c::kSearch && first == 0 && entries.empty()) {
    if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) {
      MessageBoxRequest request;
      request.title.id = 0xE60F2053u;
      request.message.id = 0x07085F67u;
      request.addButton(static_cast<std::int32_t>(kStrOk), kStrOk);
      request.defaultResult = static_cast<std::int32_t>(kStrOk);
      dialogs->QueueRequestFor(this, &ReplayListInterface::OnSearchFailedAnswer, 0, request);
    }
    return;
  }
  // With no entries the movie gets the three numbers alone, without a list argument.
  if (entries.empty()) {
    const uikit::Value args[3] = {uikit::Value(first), uikit::Value(total), uikit::Value(count)};
    Invoke("dataReceived", args, 3);
    return;
  }
  uikit::Value list;
  if (!CreateArray(list)) return;
  SpecialSkirmishList_c* arenas = getSpecialSkirmishList();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ReplayEntry_s& entry = entries[i];
    uikit::Value details;
    // If one object cannot be made the whole delivery is dropped, so the movie is not sent a
    // partly filled list.
    if (!CreateObject(details, "qvl.GameDetails", nullptr, 0)) return;
    details.SetMember("playerA", uikit::Value(entry.playerA));
    details.SetMember("playerA_level", uikit::Value(formattedText(0xE54ED70Fu, entry.levelA, "")));
    details.SetMember("playerB", uikit::Value(entry.playerB));
    details.SetMember("playerB_level", uikit::Value(formattedText(0xE54ED70Fu, entry.levelB, "")));
    // The movie counts the players from 0: winner 1 becomes 0, 2 becomes 1, and no winner becomes
    // -1.
    details.SetMember("winner", uikit::Value(entry.winner == 1 ? 0 : entry.winner == 2 ? 1 : -1));
    std::string type, name;
    // Arenas count from 1 while the skirmish list is read from 0: arena 3 gives the type
    // "Arena_03" and the name of list entry 2. If the list or the entry is missing, the name stays
    // blank.
    if (entry.arena != 0) {
      char arena[16];
      std::snprintf(arena, sizeof arena, "Arena_%.2d", entry.arena);
      type = arena;
      const SpecialSkirmishEntry* special = arenas ? arenas->GetEntry(entry.arena - 1) : nullptr;
      name = special ? localisedText(special->listText) : "";
    } else {
      type = getGameTypeShortName(entry.gameType);
      name = gameModeDisplayName(entry.gameType);
    }
    details.SetMember("matchType", uikit::Value(type));
    const qvl::TextString_c ago = formatTimeAgo(entry.timePlayed);
    // One field carries two things: how long ago the match was played, then the mode or arena name
    // in brackets.
    details.SetMember("date", uikit::Value(std::string(ago.Data(), static_cast<std::size_t>(ago.Length())) +
                                           " (" + name + ")"));
    details.SetMember("visibility", uikit::Value(entry.visible));
    details.SetMember("favourite", uikit::Value(entry.favourite));
    details.SetMember("code", uikit::Value(entry.code));
    list.SetElement(static_cast<unsigned>(i), details);
  }
  const uikit::Value args[4] = {uikit::Value(first), uikit::Value(total), uikit::Value(count), list};
  Invoke("dataReceived", args, 4);
}

void ReplayListInterface::OnSearchFailedAnswer(bool, std::int32_t, int) { Invoke("popSearch"); }

bool ReplayListInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) {
  switch (hash) {
    case kRequestData:
      if (ReplayListTarget_c* target = Target()) target->RequestEntries(intArg(args, count, 0), intArg(args, count, 1));
      return true;
    case kEntrySelectedCall:
      // Codes are held in capitals, as typed ones are: "ab12c" becomes "AB12C". An argument that
      // is not a string leaves the earlier selection in place.
      if (count > 0 && args[0].IsString()) m_selectedCode = upper(args[0].GetString());
      return true;
    case kOptionsChanged: Invoke("resetList"); return true;
    // Accepted without effect; a search starts from action 1 of the search popup.
    case kTriggerSearch: return true;
    case kSpinnerModify: {
      FrontEndPage_c* page = GetPage();
      if (!page) return true;
      const std::int32_t option = intArg(args, count, 0);
      // The second argument gives the direction: above 0 is up, while 0, a negative number or none
      // is down.
      const bool up = intArg(args, count, 1) > 0;
      if (option == 0) {
        page->ActivateItem(up ? kFilterUp : kFilterDown, up ? 1 : -1);
      } else if (option == 1) {
        page->ActivateItem(up ? kSortUp : kSortDown, up ? 1 : -1);
      } else if (option == 2) {
        // This choice is held by the screen itself and reaches the movie through UpdateWidgets;
        // filter and sort belong to the page and change by activating its items.
        m_favourites = !m_favourites;
      } else {
        return true;
      }
      // Must follow the change, since it reads the filter and sort text back from the page. An
      // unknown option has already returned, so it resets nothing.
      UpdateWidgets();
      Invoke("resetList");
      return true;
    }
    case kSpinnerSelect: Invoke("popOptions"); return true;
    case kSearchPopupCall: OnSearchPopup(intArg(args, count, 0, -1)); return true;
    case kButtonSelected: OnButton(intArg(args, count, 0, -1)); return true;
    default: return HJMenuInterface::HandleCallback(hash, args, count);
  }
}

void ReplayListInterface::OnSearchPopup(std::int32_t action) {
  ReplayListTarget_c* target = Target();
  if (!target) return;
  switch (action) {
    case 0:
      Invoke("popSearch");
      if (FrontEndPage_c* page = GetPage()) page->OnBack();
      return;
    case 1:
      // The page gets the code before the list is reset, so that entries asked for afterwards
      // belong to the new search. Without a code, confirming leaves the page as action 0 does.
      if (!m_typedCode.empty()) {
        target->SetSearchString(m_typedCode);
        Invoke("resetList");
      } else if (FrontEndPage_c* page = GetPage()) {
        page->OnBack();
      }
      Invoke("popSearch");
      return;
    case 2: {
      DialogManager_c* dialogs = DialogManager_c::GetInstance();
      if (!dialogs) return;
      TextEntryRequest request;
      request.title = localisedText(0x1BC458DFu).c_str();
      request.initialText = m_typedCode.c_str();
      request.maximumLength = kCodeLength;
      // The search's mode flag; the keyboard still takes letters, which
      // the codes hold (a numbers-only kind would refuse them).
      request.flags = 1;
      request.filter = upper;
      // Input stays off while the text is being typed; OnCodeEntered turns it on again.
      SetAcceptsInput(false);
      dialogs->ShowTextEntryFor(this, &ReplayListInterface::OnCodeEntered, 0, request);
      return;
    }
    default: return;
  }
}

void ReplayListInterface::OnCodeEntered(bool unchanged, const std::string& text, int) {
  // An emptied text is stored too, after which action 1 of the popup goes back instead of
  // searching.
  if (!unchanged) {
    m_typedCode = text;
    if (!m_typedCode.empty()) {
      m_typedCode = upper(m_typedCode);
      const uikit::Value code(m_typedCode);
      Invoke("updateSearchCode", &code, 1);
    }
  }
  // Runs for a changed and an unchanged text alike; otherwise leaving the text entry without a
  // change would keep the screen's input off.
  SetAcceptsInput(true);
}

void ReplayListInterface::OnButton(std::int32_t button) {
  ReplayListTarget_c* target = Target();
  // While a download is pending every button is ignored, so a second replay cannot be started over
  // the first.
  if (!target || target->GetPendingDownload() != -1) return;
  switch (button) {
    case 0:
      target->WatchReplay(m_selectedCode);
      // Asked again because WatchReplay may not have started a download; input goes off only if
      // one is now pending. OnActivated turns it on again.
      if (target->GetPendingDownload() != -1) SetAcceptsInput(false);
      return;
    case 1:
      target->ToggleFavourite(m_selectedCode);
      // The toggled match may no longer belong to the favourites, so that channel's list is reset.
      if (target->GetChannel() == ReplayListTarget_c::kFavourites) Invoke("resetList");
      return;
    case 2:
      if (target->GetChannel() != ReplayListTarget_c::kSearch) Invoke("popOptions");
      return;
    default: return;
  }
}
