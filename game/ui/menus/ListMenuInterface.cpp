/*
 * Builds a list page and carries the player's choice back to it. OnPageRefreshed splits the page's
 * items into steering items and rows, fills one option object per row, settles the title and back
 * button and hands everything to the movie. The classID and instanceID of an option are the two
 * values HandleCallback expects back and passes to ActivateItem. The selected row and the previous
 * page type are kept between builds, while the player's details come from one source shared by all
 * instances.
 */
#include "game/ui/menus/ListMenuInterface.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/system/Localisation.h"
#include "game/campaign/MissionManager.h"
#include "game/ui/LocalisedText.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kButtonPress = qvl::constHashString("BUTTON_PRESS");

constexpr std::uint32_t kTutorialsPage = 0x47ED13E7u;
constexpr std::uint32_t kMainPage = 0x5040BCD7u;
constexpr std::uint32_t kProfilePage = 0x6EA8CDF9u;
constexpr std::uint32_t kReplayPage = 0x74277FE1u;
constexpr std::uint32_t kCutscenesPage = 0x8E5527F1u;
constexpr std::uint32_t kCampaignPage = 0xB81FEE56u;
constexpr std::uint32_t kMultiplayerPage = 0xE3F296EAu;
constexpr std::uint32_t kExtrasPage = 0xF7F9D399u;
constexpr std::uint32_t kReplayChannelsPage = 0xF9CCECB9u;
constexpr std::uint32_t kManualsPage = 0xFAD0D7C9u;

constexpr std::uint32_t kOpenGamesFormat = 0x8FCF4D3Eu;
constexpr std::uint32_t kRecordFormat = 0x4DCFA5A6u;
constexpr std::uint32_t kUnrankedText = 0xE8284861u;

struct Title_s {
  std::uint32_t page;
  const char* key;
};
constexpr Title_s kTitles[] = {
    {kTutorialsPage, "STR_TUT_MENU_TITLE"},    {kMainPage, "STR_MAIN_MENU_TITLE"},
    {kProfilePage, "STR_PRF_MENU_TITLE"},      {kReplayPage, "STR_CMP_REPLAY_TITLE"},
    {kCutscenesPage, "STR_CS_MENU_TITLE"},     {kCampaignPage, "STR_CMP_MENU_TITLE"},
    {kMultiplayerPage, "STR_MP_MENU_TITLE"},   {kExtrasPage, "STR_EXTRAS_MENU_TITLE"},
    {kReplayChannelsPage, "STR_RPCHAN_TITLE"}, {kManualsPage, "STR_MANUALS_TITLE"},
};

// Here the page field holds the id of a channel's row item, not a page hash: OnPageRefreshed
// compares it with item.id.
constexpr Title_s kChannelHints[] = {
    {0x0508F994u, "STR_RPCHAN_ALL_MATCHES_HINT"}, {0x2338DE99u, "STR_RPCHAN_FAVOURITES_HINT"},
    {0x6E7E7EADu, "STR_RPCHAN_MY_MATCHES_HINT"},  {0x96657F75u, "STR_RPCHAN_SEARCH_HINT"},
    {0xB36B1C50u, "STR_RPCHAN_FRIENDS_HINT"},     {0xC365B660u, "STR_RPCHAN_TOP_MATCHES_HINT"},
};

// A function-local static is constructed on first use, so SetPlayerInfoSource may run at any point
// of start-up. Callers must test the function before calling it, as it is empty until set.
ListMenuInterface::PlayerInfoSource_t& playerInfoSource() {
  static ListMenuInterface::PlayerInfoSource_t source;
  return source;
}

std::string localised(std::uint32_t id) {
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  if (!texts) return {};
  const qvl::TextString_c& text = texts->GetString(id);
  return std::string(text.Data(), static_cast<std::size_t>(text.Length()));
}

// Gives a null value when the object cannot be made. The name and the open games are set with or
// without a profile.
uikit::Value playerInfo(qvl::QVLScaleformInterface_c& screen) {
  const ListMenuInterface::PlayerInfo_s info =
      playerInfoSource() ? playerInfoSource()() : ListMenuInterface::PlayerInfo_s();
  uikit::Value object;
  if (!screen.CreateObject(object, "qvl.PlayerInfo", nullptr, 0)) return uikit::Value::Null();
  object.SetMember("playerName", uikit::Value(info.playerName));
  object.SetMember("statusMsg", uikit::Value(formattedText(kOpenGamesFormat, info.openGames)));
  if (!info.profileAvailable) {
    object.SetMember("level", uikit::Value(""));
    object.SetMember("record", uikit::Value(""));
    object.SetMember("global", uikit::Value(""));
  } else {
    // The array holds wins, losses and draws in that order, but the record format takes wins,
    // draws, losses: {12, 30, 8, 5, 0} is level 12 with a record formatted from 30, 5, 8. Its rank
    // of 0 shows the unranked text instead of a number.
    const std::int32_t* profile = info.profile;
    object.SetMember("level", uikit::Value(profile[0]));
    object.SetMember(
        "record", uikit::Value(formattedText(kRecordFormat, profile[1], profile[3], profile[2])));
    object.SetMember("global", profile[4] == 0 ? uikit::Value(localised(kUnrankedText))
                                               : uikit::Value(profile[4]));
  }
  return object;
}

// A row's text: the label's localised text when the label is a text tag
// the tables hold (as the movie's own "$" fields are translated), else the
// label itself.
std::string rowText(const qvl::String_c& label) {
  const std::string tag = label.Data();
  if (tag.compare(0, 4, "STR_") != 0) return tag;
  const std::string text = localisedText(qvl::hashString(tag.c_str()));
  return text.empty() ? tag : text;
}

// Any other value gives null, and the caller then sets no icon member at all.
const char* medalIcon(std::int32_t medal) {
  switch (medal) {
    case 1: return "Bronze";
    case 2: return "Silver";
    case 3: return "Gold";
    default: return nullptr;
  }
}

}  // namespace

void ListMenuInterface::SetPlayerInfoSource(PlayerInfoSource_t source) {
  playerInfoSource() = std::move(source);
}

bool ListMenuInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                       unsigned count) {
  if (hash == kButtonPress) {
    if (FrontEndPage_c* page = GetPage()) {
      // Missing arguments count as 0. The press is reported as handled even without a page, so the
      // base class does not see it.
      const std::uint32_t id = count > 0 ? static_cast<std::uint32_t>(args[0].ToNumber()) : 0;
      const double instance = count > 1 ? args[1].ToNumber() : 0;
      page->ActivateItem(id, instance);
    }
    return true;
  }
  return HJMenuInterface::HandleCallback(hash, args, count);
}

void ListMenuInterface::SetupInput() {
  HJMenuInterface::SetupInput();
  SetInputMapping(4, 41, 6601);
  SetInputMapping(4, 42, 6602);
}

// The list pages share this screen's key, so stepping from one to another plays no outro; leaving
// for a different screen does.
bool ListMenuInterface::PlaysOutroOnLeave(std::uint32_t screenKey) const {
  return screenKey != qvl::constHashString(kInterfaceName);
}

void ListMenuInterface::PlayInterfaceIntro() {
  // Input stays off from before the intro starts until OnActivated turns it on again.
  SetAcceptsInput(false);
  HJMenuInterface::PlayInterfaceIntro();
}

void ListMenuInterface::OnPageRefreshed(std::uint32_t pageHash, FrontEndPage_c* page) {
  if (!page) return;
  // Forgets the last build's selection, so that a build without a match sends -1.
  m_selectedRow = -1;
  std::uint32_t highlight = 0;
  bool backButton = true;
  bool extraFlag = false;
  uikit::Value title;
  // Borrowed pointers into the page's items, good for this call only. Keeping the steering items
  // out leaves the array below without gaps.
  std::vector<const FrontEndPageItem*> rows;
  for (const auto& item : page->GetItems()) {
    switch (item->id) {
      // The instance carries the id of the item to select, not a row number; 0 selects nothing.
      case kHighlightItem: highlight = static_cast<std::uint32_t>(item->instance); break;
      case kHeadingItem:
        title = uikit::Value(item->label.Data());
        backButton = item->instance != 0;
        break;
      case kExtraFlagItem: extraFlag = true; break;
      default: rows.push_back(item.get());
    }
  }

  uikit::Value array;
  if (!CreateArray(array)) return;
  MissionManager_c* missions = MissionManager_c::GetInstance();
  const HJMission* previous = nullptr;
  // Counts rows as shown, captions included, so on the replay page it runs ahead of the array
  // index i.
  std::int32_t row = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FrontEndPageItem& item = *rows[i];
    uikit::Value option;
    CreateObject(option, "qvl.OptionDesc", nullptr, 0);
    option.SetMember("classID", uikit::Value(item.id));
    option.SetMember("instanceID", uikit::Value(static_cast<std::uint32_t>(item.instance)));
    // Only a negative value disables the row; 0 is enabled.
    option.SetMember("enabled", uikit::Value(item.value >= 0));
    option.SetMember("legacy", uikit::Value(false));
    option.SetMember("text", uikit::Value(rowText(item.label)));
    if (pageHash == kReplayPage && missions) {
      if (const HJMission* mission = missions->GetMissionById(item.id)) {
        // A caption opens each run of missions with the same map text and takes up a row itself.
        // Two missions on one map and one on the next give caption 0, missions 1 and 2, caption 3,
        // mission 4: the last has array index 2 but selected row 4.
        if (!previous || previous->mapTextId != mission->mapTextId) {
          option.SetMember("caption", uikit::Value(mission->mapTextTitle.Data()));
          ++row;
        }
        previous = mission;
        if (const char* icon = medalIcon(missions->GetMedal(*mission, false)))
          option.SetMember("icon", uikit::Value(icon));
        // The current mission wins over the highlight item: it overwrites a row chosen earlier,
        // and the test for a negative m_selectedRow below keeps a later highlight out.
        if (missions->GetCurrentMissionId() == item.id) m_selectedRow = row;
      }
    } else if (pageHash == kReplayChannelsPage) {
      for (const Title_s& hint : kChannelHints) {
        if (hint.page == item.id) option.SetMember("hint", uikit::Value(hint.key));
      }
    } else if (pageHash == kMultiplayerPage) {
      // Calls the source again for each row, and playerInfo calls it once more, so a slow source
      // would hold up the build. Without a source the login counts as valid.
      const bool valid = !playerInfoSource() || playerInfoSource()().validLogin;
      option.SetMember("hint", uikit::Value(valid ? "" : "STR_LOGIN_FAILED_INVALID_ID"));
    }
    array.SetElement(static_cast<unsigned>(i), option);
    if (m_selectedRow < 0 && highlight != 0 && highlight == item.id) m_selectedRow = row;
    ++row;
  }

  // A page listed in kTitles gets that title even if it has a heading item, whose label then
  // serves only the other pages. These titles travel as text tags, while row texts are localised
  // here.
  for (const Title_s& entry : kTitles) {
    if (entry.page == pageHash) title = uikit::Value(entry.key);
  }
  if (pageHash == kMainPage) backButton = false;

  const uikit::Value args[8] = {
      array,
      title,
      uikit::Value(pageHash),
      uikit::Value(m_previousPageType),
      pageHash == kMultiplayerPage ? playerInfo(*this) : uikit::Value::Null(),
      uikit::Value(m_selectedRow),
      uikit::Value(backButton),
      uikit::Value(extraFlag),
  };
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("buildScreen", args, 8);
  // Stored after the call, so that the movie is given the page built before this one: 0 on the
  // first build, the same hash when a page is refreshed in place.
  m_previousPageType = pageHash;
}
