/*
 * Builds the pause screen from the page's items and handles its rows, the saving of map slots and
 * the text entry. A page refresh sends the rows, the game's title, map, sides and turn, then the
 * mission text, and last accepts input. Saving runs in steps that share m_slotIndex and
 * m_slotName: picking a slot sets both and asks the player, a yes opens the name popup, the text
 * entry may replace the name, and Save hands both to the page. The dialogs answer through member
 * callbacks, so the pending slot is kept in the object between steps.
 */
#include "game/ui/menus/PauseMenuInterface.h"

#include <vector>

#include "engine/system/Localisation.h"
#include "game/campaign/IMMovie.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/SpecialSkirmishList.h"
#include "game/match/VorskManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/LocalisedText.h"
#include "game/ui/MenuPage.h"
#include "game/ui/dialogs/MessageBoxRequest.h"
#include "game/ui/menus/PauseMenuTarget.h"
#include "game/ui/movies/CallNames.h"
#include "platform/os/DebugLog.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kSlotNameFormat = 0x77B51400u;
constexpr std::uint32_t kPlayerSide = 0xBD1B1284u;
constexpr std::uint32_t kComputerSide = 0xD60AC9E2u;
constexpr std::uint32_t kSkirmishTitle = 0xDAAF7215u;
constexpr std::uint32_t kTutorialTitle = 0x930B1E7Bu;
constexpr std::uint32_t kOpenSide = 0x153B6B5Bu;
constexpr std::uint32_t kTurnFormat = 0xD199CE03u;
constexpr std::uint32_t kTurnOfLimitFormat = 0xBD3D6E21u;
constexpr std::uint32_t kVersusFormat = 0x6CBF743Fu;
constexpr std::uint32_t kEntryTitle = 0x73322D4Eu;

std::string text(const qvl::TextString_c& value) {
  return std::string(value.Data(), static_cast<std::size_t>(value.Length()));
}

// Callers pass a fallback that leads to no action: -1 is a slot PickSlot refuses, and 2 is no
// known text entry action.
std::int32_t intArg(const uikit::Value* args, unsigned count, unsigned index, std::int32_t fallback) {
  return index < count ? static_cast<std::int32_t>(args[index].ToNumber()) : fallback;
}

// The match counts special skirmishes from 1, with 0 or less for none, while the list counts from
// 0: number 1 finds entry 0.
const SpecialSkirmishEntry* specialEntry(std::int32_t oneBased) {
  SpecialSkirmishList_c* list = getSpecialSkirmishList();
  return list && oneBased > 0 ? list->GetEntry(oneBased - 1) : nullptr;
}

// The stored name of the map slot, "" for none.
std::string storedSlotName(std::int32_t slot) {
  // Without a save game the name is empty, which PickSlot treats as an unused slot.
  QVLHJSaveGame_c* save = QVLHJSaveGame_c::GetInstance();
  if (!save) return {};
  save->ReadPrefVariables();
  return save->Prefs().mapPresets.name(slot);
}

}  // namespace

PauseMenuTarget_c* PauseMenuInterface_c::Target() const {
  // Null when there is no page or the page does not implement PauseMenuTarget_c; Save then does
  // nothing.
  return dynamic_cast<PauseMenuTarget_c*>(GetPage());
}

void PauseMenuInterface_c::Invoke(const char* method, std::initializer_list<uikit::Value> args) {
  uikit::Movie* movie = GetMovie();
  if (!movie) return;
  const std::vector<uikit::Value> values(args);
  movie->Invoke(std::string("root.") + method, values.data(), static_cast<unsigned>(values.size()));
}

void PauseMenuInterface_c::SetupInput() {
  SetInputMapping(4, 9, 1002);
  HJMenuInterface::SetupInput();
}

// Without a match the info keeps its initial values. Only match type 1 fills the map, and only
// type 3 puts the side names into the versus line.
PauseMenuInterface_c::GameInfo_s PauseMenuInterface_c::MakeGameInfo() {
  GameInfo_s info;
  const VorskManager* match = VorskManager::getInstance();
  if (!match) return info;
  std::string first = localisedText(kPlayerSide);
  std::string second;
  switch (match->getMatchType()) {
    case 0:
      if (const SpecialSkirmishEntry* entry = specialEntry(match->specialSkirmish)) {
        info.title = localisedText(entry->listText);
        second = localisedText(entry->oppText);
      } else {
        info.title = localisedText(kSkirmishTitle);
        second = localisedText(kComputerSide);
      }
      break;
    case 1:
      second = localisedText(kComputerSide);
      if (MissionManager_c* missions = MissionManager_c::GetInstance()) {
        if (const HJMission* mission = missions->GetCurrentMission()) {
          info.title = mission->getLocalisedName();
          info.map = localisedText(mission->mapTextId);
        }
      }
      break;
    case 2:
      second = localisedText(kComputerSide);
      info.title = localisedText(kTutorialTitle);
      break;
    case 3:
      first = match->getTeam1Name();
      second = match->getTeam2Name();
      // "Open" is compared as a literal team name and swapped for localised text before the versus
      // line is formatted.
      if (second == "Open") second = localisedText(kOpenSide);
      if (const SpecialSkirmishEntry* entry = specialEntry(match->specialSkirmish))
        info.title = localisedText(entry->listText);
      info.versus = formattedText(kVersusFormat, first.c_str(), second.c_str());
      break;
    default: break;
  }
  // Turns are counted from 0 but shown from 1, and a limit below 1 means none. Turn number 4 with
  // a limit of 30 passes 5 and 30 to the format; with a limit of 0 it passes just 5.
  const std::int32_t turn = match->getTurnNumber() + 1;
  const std::int32_t limit = match->getGameTurnLimit();
  info.turn =
      limit < 1 ? formattedText(kTurnFormat, turn) : formattedText(kTurnOfLimitFormat, turn, limit);
  return info;
}

void PauseMenuInterface_c::OnPageRefreshed(std::uint32_t, FrontEndPage_c* page) {
  if (!page) return;
  const auto& items = page->GetItems();
  for (const auto& item : items) {
    // An item with this id is a signal, not a row: the screen plays its outro and is not rebuilt.
    // The scan comes first so that nothing has been sent to the movie by then.
    if (item->id == kRestartFlagItem) {
      PlayInterfaceOutro();
      return;
    }
  }
  uikit::Value rows;
  if (!CreateArray(rows)) return;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const FrontEndPageItem& item = *items[i];
    uikit::Value option;
    CreateObject(option, "qvl.OptionDesc", nullptr, 0);
    option.SetMember("classID", uikit::Value(item.id));
    option.SetMember("instanceID", uikit::Value(static_cast<std::uint32_t>(item.instance)));
    // A negative item value marks a row as disabled; 0 and above leave it enabled.
    option.SetMember("enabled", uikit::Value(item.value >= 0));
    option.SetMember("legacy", uikit::Value(false));
    option.SetMember("text", uikit::Value(item.label.Data()));
    rows.SetElement(static_cast<unsigned>(i), option);
  }
  Invoke("setTextEntryStrings",
         {uikit::Value(localisedText(kEntryTitle)), uikit::Value(localisedText(0xDC7B9B9Du)),
          uikit::Value(localisedText(0x9BE5A8E6u)), uikit::Value(localisedText(0xA59469CFu))});
  Invoke("buildScreen", {rows, uikit::Value("STR_MENU_PAUSED")});
  const GameInfo_s info = MakeGameInfo();
  Invoke("setGameInfo", {uikit::Value(info.title), uikit::Value(info.map), uikit::Value(info.versus),
                         uikit::Value(info.turn)});
  SendMissionInfo();
  // Input comes on only once the screen is filled. This also restores it after a chosen row has
  // turned it off.
  SetAcceptsInput(true);
}

// Match types other than 1 hide the mission panel. A mission without text returns early, sending
// neither a hide nor new text.
void PauseMenuInterface_c::SendMissionInfo() {
  const VorskManager* match = VorskManager::getInstance();
  if (!match || match->getMatchType() != 1) {
    Invoke("hideMissionInfo");
    return;
  }
  MissionManager_c* missions = MissionManager_c::GetInstance();
  const HJMission* mission = missions ? missions->GetCurrentMission() : nullptr;
  const qvl::TextString_c* objective = mission ? mission->lookupMissionText() : nullptr;
  if (!objective) return;
  std::string body = text(*objective);
  std::string tag;
  // Splits a leading speaker tag from the text: "[AB] Hello" gives the tag "AB" and the body
  // "Hello". Only one space after the bracket is dropped, and without a closing bracket the whole
  // text stays in the body.
  if (!body.empty() && body[0] == '[') {
    const std::size_t close = body.find(']');
    if (close != std::string::npos) {
      tag = body.substr(1, close - 1);
      body = body.substr(close + 1);
      if (!body.empty() && body[0] == ' ') body.erase(0, 1);
    }
  }
  // Tags shorter than two characters are not looked up, and a speaker that is not found is sent as
  // an empty string.
  const char* speakerId = tag.size() >= 2 ? getSpeakerNameTextId(tag.c_str()) : nullptr;
  Invoke("setMissionInfo", {uikit::Value(tag), uikit::Value(speakerId ? speakerId : ""), uikit::Value(body)});
}

bool PauseMenuInterface_c::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                          unsigned count) {
  if (hash == callnames::kRowChosen.hash) {
    FrontEndPage_c* page = GetPage();
    const std::uint32_t id = count > 0 ? static_cast<std::uint32_t>(args[0].ToNumber()) : 0;
    if (!page || id == kIgnoredItem) return true;
    Invoke("DoBackGroundTransition", {uikit::Value(id != kOptionsItem)});
    page->ActivateItem(id, count > 1 ? args[1].ToNumber() : 0);
    // Input goes off so that a second press cannot activate another row; the next page refresh
    // turns it on again.
    SetAcceptsInput(false);
    return true;
  }
  if (hash == callnames::kSaveSlotPicked.hash) {
    // A true first argument means that no slot is to be picked. A missing index becomes -1, which
    // PickSlot refuses.
    if (GetPage() && !(count > 0 && args[0].GetBool())) PickSlot(intArg(args, count, 1, -1));
    return true;
  }
  if (hash == callnames::kTextEntryAction.hash) {
    if (!GetPage()) return true;
    // -1 opens the text entry, 0 saves and closes the popup, and 1 closes it without saving.
    switch (intArg(args, count, 0, 2)) {
      case -1: OpenTextEntry(); break;
      case 0:
        Save();
        Invoke("closeTextEntryPopup");
        break;
      case 1: Invoke("closeTextEntryPopup"); break;
      default: break;
    }
    return true;
  }
  if (hash == callnames::kSaveSlotNow.hash) {
    if (GetPage()) Save();
    return true;
  }
  return HJMenuInterface::HandleCallback(hash, args, count);
}

void PauseMenuInterface_c::PickSlot(std::int32_t slot) {
  // The preferences keep ten map slots; an index past them would only look
  // saved.
  if (slot < 0 || slot >= PauseMenuTarget_c::kSlots) {
    os::debugLogLine("pause menu: map slot %d refused (slots are 0 to 9)", slot);
    return;
  }
  // The slot and its name are set before the question is asked, and stay set even if the player
  // declines.
  m_slotIndex = slot;
  const std::string stored = storedSlotName(slot);
  // An unused slot gets a default name numbered from 1, so slot 0 is offered with the number 1.
  m_slotName = stored.empty() ? formattedText(kSlotNameFormat, slot + 1) : stored;
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  MessageBoxRequest request;
  request.title.id = stored.empty() ? 0x3754001Bu : 0x88DD157Bu;
  request.message.literal =
      formattedText(stored.empty() ? 0x0F343414u : 0xE066ABDCu, m_slotName.c_str());
  // Each button's result is its own text id, which is what OnSaveSlotAnswer compares. The default
  // result is that of the other button, so it does not count as a yes.
  request.addButton(static_cast<std::int32_t>(kStrYes), kStrYes);
  request.addButton(static_cast<std::int32_t>(0xA59469CFu), 0xA59469CFu);
  request.defaultResult = static_cast<std::int32_t>(0xA59469CFu);
  dialogs->QueueRequestFor(this, &PauseMenuInterface_c::OnSaveSlotAnswer, 0, request);
}

void PauseMenuInterface_c::OnSaveSlotAnswer(bool, std::int32_t result, int) {
  if (result != static_cast<std::int32_t>(kStrYes)) return;
  Invoke("showTextEntryPopup", {uikit::Value(m_slotName)});
}

void PauseMenuInterface_c::OpenTextEntry() {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  TextEntryRequest request;
  request.title = localisedText(kEntryTitle).c_str();
  request.initialText = m_slotName.c_str();
  request.maximumLength = kMaxNameLength;
  dialogs->ShowTextEntryFor(this, &PauseMenuInterface_c::OnNameEntered, 0, request);
}

void PauseMenuInterface_c::OnNameEntered(bool, const std::string& typed, int) {
  // The typed name is only kept and shown here; it reaches the page when Save runs.
  m_slotName = typed;
  Invoke("updateTextEntryText", {uikit::Value(typed)});
}

void PauseMenuInterface_c::Save() {
  if (PauseMenuTarget_c* target = Target()) target->SaveMapSettings(m_slotIndex, m_slotName);
}
