/*
 * Links a leaderboard page to a list movie that asks for rows in ranges. OnPageAssigned registers
 * a callback on the page; the movie's data request goes to the page as RequestRange, and the
 * entries come back through that callback to OnEntries, which sends them on as row objects.
 * Spinner changes activate a page item first and then refresh the texts from the page, so the page
 * holds the type and view and this class keeps no copy. A pending scroll is kept while the
 * player's rank is unknown, and OnUpdate retries it.
 */
#include "game/ui/menus/MultiplayerLeaderboardsInterface.h"

#include <string>

#include "engine/core/string/NameHash.h"
#include "game/ui/FrontEndPage.h"
#include "game/ui/LocalisedText.h"
#include "game/ui/dialogs/MessageBoxRequest.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kRequestData = qvl::constHashString("REQUEST_DATA");
constexpr std::uint32_t kSpinnerModify = qvl::constHashString("OPTION_SPINNER_MODIFY");
constexpr std::uint32_t kSpinnerSelect = qvl::constHashString("OPTION_SPINNER_SELECT");
constexpr std::uint32_t kButtonSelected = qvl::constHashString("BUTTON_SELECTED");
constexpr std::uint32_t kTypeItem = 0x1094B07Eu;     // "LeaderboardType"
constexpr std::uint32_t kViewItem = 0x3E662701u;     // "LeaderboardView"
constexpr std::uint32_t kProfileItem = 0x825AEFDDu;  // "ViewProfile"
constexpr std::uint32_t kUnrankedText = 0xE8284861u;
constexpr std::uint32_t kTypeTexts[2] = {0x09BB7EA0u, 0x8D823678u};
constexpr std::uint32_t kViewTexts[4] = {0x9B8480C7u, 0xD095620Cu, 0xFE847DE6u, 0x9F9FBEEAu};

// A number the movie hands over outside the 32-bit range (or not a number)
// reads as the fallback instead of converting out of range.
std::int32_t intArg(const uikit::Value* args, unsigned count, unsigned index, std::int32_t fallback) {
  const double value = index < count ? args[index].ToNumber() : 0.0;
  return index < count && value >= -2147483648.0 && value <= 2147483647.0 ? static_cast<std::int32_t>(value)
                                                                          : fallback;
}

std::string textOf(const std::uint32_t* ids, std::int32_t count, std::int32_t index) {
  // The index comes from the page, so one outside the table gives an empty text instead of a read
  // past its end.
  return index >= 0 && index < count ? localisedText(ids[index]) : std::string();
}

}  // namespace

LeaderboardsTarget_c* MultiplayerLeaderboardsInterface::Target() const {
  return dynamic_cast<LeaderboardsTarget_c*>(GetPage());
}

void MultiplayerLeaderboardsInterface::Invoke(const char* method, const uikit::Value* args, unsigned count) {
  if (uikit::Movie* movie = GetMovie()) movie->Invoke(std::string("root.") + method, args, count);
}

void MultiplayerLeaderboardsInterface::SetupInput() {
  SetMouseInput(true, 4);
  SetTouchInput(true, true, 4);
  SetPadInput(true, true);
  SetKeyboardInput(true);
  SetDirectionRepeat(false);
  // Pairs of an input and the action it gives in group 4. Several inputs share an action: 32, 47
  // and 41 all give 1003. The base class's setup isn't called, so the whole input setup stands
  // here.
  const std::uint32_t map[][2] = {{32, 1003}, {33, 1004}, {30, 1005}, {31, 1006}, {36, 1001}, {37, 1002},
                                  {47, 1003}, {48, 1004}, {45, 1005}, {46, 1006}, {41, 1003}, {42, 1004}};
  for (const auto& entry : map) SetInputMapping(4, entry[0], entry[1]);
}

void MultiplayerLeaderboardsInterface::OnPageAssigned(std::uint32_t, FrontEndPage_c*) {
  LeaderboardsTarget_c* target = Target();
  if (!target) return;
  // A delivery after the screen has gone reaches nothing.
  target->SetEntriesCallback([screen = std::weak_ptr<MultiplayerLeaderboardsInterface*>(m_self)](
                                 std::int32_t first, std::int32_t count, std::int32_t total,
                                 const std::vector<LeaderboardEntry_s>& entries) {
    // The screen alone owns m_self, so the lock fails once the screen is destroyed, and its
    // pointer is used only while the lock holds.
    if (const auto alive = screen.lock()) (*alive)->OnEntries(first, count, total, entries);
  });
  // The last two texts are blank; HandleCallback acts on buttons 0 and 1.
  const uikit::Value buttons[4] = {uikit::Value(localisedText(0x33D7C65Cu)),
                                   uikit::Value(localisedText(0x19984301u)), uikit::Value(""),
                                   uikit::Value("")};
  Invoke("setButtonStrings", buttons, 4);
  const uikit::Value spinners[3] = {uikit::Value(localisedText(0x9754DC35u)),
                                    uikit::Value(localisedText(0x6249CBDAu)),
                                    uikit::Value(localisedText(kStrOk))};
  Invoke("SetOptionsSpinnerStrings", spinners, 3);
  RefreshWidgets();
  Invoke("initFirstPage");
}

void MultiplayerLeaderboardsInterface::OnEntries(std::int32_t first, std::int32_t count, std::int32_t total,
                                                 const std::vector<LeaderboardEntry_s>& entries) {
  uikit::Value rows;
  if (!Target() || !CreateArray(rows)) return;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const LeaderboardEntry_s& entry = entries[i];
    uikit::Value details;
    // Leaves without sending anything, so the movie gets no half-filled list.
    if (!CreateObject(details, "qvl.EntryDetails", nullptr, 0)) return;
    const bool ranked = !entry.rank.empty() && entry.rank != "0";
    details.SetMember("rank", uikit::Value(ranked ? entry.rank : localisedText(kUnrankedText)));
    details.SetMember("points", uikit::Value(entry.score));
    details.SetMember("playerName", uikit::Value(entry.name));
    details.SetMember("level", uikit::Value(entry.level));
    details.SetMember("wins", uikit::Value(entry.wins));
    details.SetMember("draws", uikit::Value(entry.draws));
    details.SetMember("losses", uikit::Value(entry.losses));
    // Bit 0 wins over bit 1: flags 3 give style 1, flags 2 give style 2, and neither bit gives 0.
    details.SetMember("style", uikit::Value((entry.flags & 1) ? 1 : (entry.flags & 2) ? 2 : 0));
    rows.SetElement(static_cast<unsigned>(i), details);
  }
  const uikit::Value args[4] = {uikit::Value(first), uikit::Value(count), uikit::Value(total), rows};
  Invoke("dataReceived", args, 4);
}

void MultiplayerLeaderboardsInterface::RefreshWidgets() {
  const LeaderboardsTarget_c* target = Target();
  if (!target) return;
  const uikit::Value args[2] = {uikit::Value(textOf(kTypeTexts, 2, target->GetLeaderboardType())),
                                uikit::Value(textOf(kViewTexts, 4, target->GetView()))};
  Invoke("updateWidgets", args, 2);
  Scroll();
}

void MultiplayerLeaderboardsInterface::GoToListIndex(std::int32_t index) {
  // Cleared first: this move settles a waiting scroll, so OnUpdate doesn't repeat it.
  m_scrollPending = false;
  const uikit::Value row(index);
  Invoke("goToListIndex", &row, 1);
}

void MultiplayerLeaderboardsInterface::Scroll() {
  const LeaderboardsTarget_c* target = Target();
  if (!target) return;
  switch (target->GetView()) {
    case 0: {
      // Ranks count from 1 and rows from 0, so rank 25 goes to row 24. The value -1 means the rank
      // isn't known yet, and the scroll is left for OnUpdate to try again.
      const std::int32_t position = target->GetLocalRank(target->GetLeaderboardType());
      if (position == -1) {
        m_scrollPending = true;
      } else {
        GoToListIndex(position - 1);
      }
      return;
    }
    case 2: GoToListIndex(0); return;
    // The remaining views keep the list where it is.
    default: m_scrollPending = false; return;
  }
}

void MultiplayerLeaderboardsInterface::OnUpdate(float) {
  // Only view 0 waits for the player's rank.
  if (AcceptsInput() && m_scrollPending) Scroll();
}

bool MultiplayerLeaderboardsInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                                      unsigned count) {
  switch (hash) {
    case kRequestData:
      if (LeaderboardsTarget_c* target = Target()) {
        // The movie sends a start and a length, while RequestRange takes a start and an end: 20
        // and 10 become 20 and 30.
        const std::int32_t first = intArg(args, count, 0, 0);
        target->RequestRange(first, first + intArg(args, count, 1, 0));
      }
      return true;
    case kSpinnerModify:
      OnSpinner(count > 0 && args[0].ToNumber() != 0, intArg(args, count, 2, 0));
      return true;
    case kSpinnerSelect: return true;
    case kButtonSelected: {
      const std::int32_t row = intArg(args, count, 1, -1);
      // A press without a row does nothing, popView included.
      if (row < 0) return true;
      const std::int32_t action = intArg(args, count, 0, -1);
      if (action == 0) {
        Invoke("popView");
      } else if (action == 1) {
        if (FrontEndPage_c* page = GetPage()) page->ActivateItem(kProfileItem, row);
      }
      return true;
    }
    default: return HJMenuInterface::HandleCallback(hash, args, count);
  }
}

void MultiplayerLeaderboardsInterface::OnSpinner(bool type, std::int32_t index) {
  FrontEndPage_c* page = GetPage();
  const LeaderboardsTarget_c* target = Target();
  m_scrollPending = false;
  if (!page || !target) return;
  if (type) {
    page->ActivateItem(kTypeItem, index);
    Invoke("resetList");
  } else {
    // Page and target are the same object, so the second GetView reads the view the activated item
    // left behind. The list is reset just when view 1 is entered or left: 0 to 1 resets, 0 to 2
    // doesn't.
    const bool wasFriends = target->GetView() == 1;
    page->ActivateItem(kViewItem, index);
    if (wasFriends != (target->GetView() == 1)) Invoke("resetList");
  }
  // Runs last so that the texts and the scroll follow the new type and view.
  RefreshWidgets();
}
