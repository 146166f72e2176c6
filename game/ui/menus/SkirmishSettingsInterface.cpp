/*
 * Shows match settings as a list of spinners and passes the player's steps to the page that owns
 * them. OnPageAssigned keeps the page hash, which selects the set of spinners and the way Confirm
 * ends. After a step HandleCallback has UpdateSpinners rebuild the list from the settings, so what
 * is shown is what the page accepted. Choosing an opponent takes two trips: ShowFriendList sends
 * names to the movie, and a later callback brings one back to ChooseFriend. Confirming online can
 * also wait for an answer, which arrives in OnStartConfirmAnswer.
 */
#include "game/ui/menus/SkirmishSettingsInterface.h"

#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/system/Localisation.h"
#include "game/ui/DialogManager.h"
#include "game/ui/LocalisedText.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/SkirmishSettingsTarget.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kModifyTheme = qvl::constHashString("MODIFY_THEME");
constexpr std::uint32_t kModifyOpponent = qvl::constHashString("MODIFY_OPPONENT");
constexpr std::uint32_t kModifyMatchType = qvl::constHashString("MODIFY_MATCH_TYPE");
constexpr std::uint32_t kModifyAIDifficulty = qvl::constHashString("MODIFY_AI_DIFFICULTY");
constexpr std::uint32_t kModifyAIStyle = qvl::constHashString("MODIFY_AI_STYLE");
constexpr std::uint32_t kModifySpawnType = qvl::constHashString("MODIFY_SPAWNTYPE");
constexpr std::uint32_t kModifyVisibility = qvl::constHashString("MODIFY_VISIBILITY");
constexpr std::uint32_t kModifyCycles = qvl::constHashString("MODIFY_CYCLES");
constexpr std::uint32_t kFriendChosen = qvl::constHashString("FRIEND_CHOSEN");
constexpr std::uint32_t kConfirm = qvl::constHashString("CONFIRM");

constexpr std::uint32_t kRandomWord = 0x998C6CA9u;
constexpr std::uint32_t kRandomOpponentText = 0x153B6B5Bu;
constexpr std::uint32_t kNamedOpponentHint = 0xDE5FA2A5u;
constexpr std::uint32_t kMatchTypeHint = 0xE9B34148u;

// The values index kSpinners, so both must keep the same order.
enum Spinner_e { kTheme, kOpponent, kMatchType, kAIDifficulty, kAIStyle, kSpawnType, kVisibility, kCycles };

// The name is sent to the movie as the spinner's "msg", and its hash is what HandleCallback
// compares against. A name changed here must change in the matching constant above as well.
struct SpinnerRow_s {
  const char* name;
  std::uint32_t label;
  std::uint32_t description;
};
constexpr SpinnerRow_s kSpinners[] = {
    {"MODIFY_THEME", 0xBB457523u, 0xEA705785u},
    {"MODIFY_OPPONENT", 0xFF7CB7DBu, 0x6DEB8515u},
    {"MODIFY_MATCH_TYPE", 0x1BE7357Au, 0x19B0A32Fu},
    {"MODIFY_AI_DIFFICULTY", 0xD3F12AD0u, 0xF041F1A0u},
    {"MODIFY_AI_STYLE", 0x9EDAA5B2u, 0x7BA51DE2u},
    {"MODIFY_SPAWNTYPE", 0x49803C29u, 0xDEE3EA6Eu},
    {"MODIFY_VISIBILITY", 0x2DA99165u, 0x90205386u},
    {"MODIFY_CYCLES", 0x258F6DC1u, 0xC12276A7u},
};

// One source is shared by all instances of the interface. As a local static it is built on first
// use, and it holds no function until SetFriendListSource gives it one.
SkirmishSettingsInterface::FriendListSource_t& friendListSource() {
  static SkirmishSettingsInterface::FriendListSource_t source;
  return source;
}

bool randomFlag(const MatchSettings& settings, std::uint8_t flag) {
  return (settings.randomFlags & flag) != 0;
}

// Spawning and cycles are the players' choice only in an extermination, or
// while the mode is left to chance.
bool modeHasSpawnChoice(const MatchSettings& settings) {
  return randomFlag(settings, MatchSettings::kRandomGameMode) ||
         settings.options.gameMode == MatchSettings::kExtermination;
}

// The random flag outranks the stored mode: with kRandomGameMode set, cycles are offered even if
// gameMode still holds kSecure.
bool modeHasCycles(const MatchSettings& settings) {
  const std::int32_t mode = settings.options.gameMode;
  return randomFlag(settings, MatchSettings::kRandomGameMode) ||
         !(mode == MatchSettings::kSecure || mode == MatchSettings::kHostage ||
           mode == MatchSettings::kCharge);
}

std::string themeText(const MatchSettings& settings) {
  // The random value is tested first so that it is never turned into a tag. Theme 2 becomes
  // "STR_THEME_2", and that tag is shown if it has no text.
  if (settings.theme == MatchSettings::kRandomTheme) return localisedText(kRandomWord);
  const std::string tag = "STR_THEME_" + std::to_string(settings.theme);
  const std::string text = localisedText(qvl::hashString(tag.c_str()));
  return text.empty() ? tag : text;
}

// A missing argument gives 0, which the match type and opponent spinners treat as a request to
// open a list or manual rather than as a step.
std::int32_t direction(const uikit::Value* args, unsigned count) {
  return count > 0 ? static_cast<std::int32_t>(args[0].ToNumber()) : 0;
}

}  // namespace

// Replaces the source for every instance. With an empty function, ShowFriendList reports the list
// as not ready.
void SkirmishSettingsInterface::SetFriendListSource(FriendListSource_t source) {
  friendListSource() = std::move(source);
}

// Null when the page does not implement the target interface, so every caller tests the result.
SkirmishSettingsTarget_c* SkirmishSettingsInterface::Target() const {
  return dynamic_cast<SkirmishSettingsTarget_c*>(GetPage());
}

void SkirmishSettingsInterface::SetupInput() {
  HJMenuInterface::SetupInput();
  SetInputMapping(4, 41, 6601);
  SetInputMapping(4, 42, 6602);
}

void SkirmishSettingsInterface::OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c*) {
  // Stored before UpdateSpinners runs, because that call picks its spinners by page.
  m_pageId = pageHash;
  SkirmishSettingsTarget_c* target = Target();
  if (!target) return;
  UpdateSpinners(true);
  const char* title = "STR_SKIRMISH_SETTINGS";
  // The order of the tests decides the title: an arena keeps its own title even on the online
  // page, and the online page comes before the general multiplayer case.
  if (target->IsArena()) {
    title = "STR_ARENA_SETTINGS";
  } else if (m_pageId == kOnlineSettingsPage) {
    title = "STR_MP_MATCH_SETTINGS";
  } else if (target->IsMultiplayer()) {
    title = "STR_MP_ADVANCED_SETTINGS";
  }
  const uikit::Value text(title);
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("root.setTitle", &text, 1);
}

// The flag changes nothing in the list itself; it is handed to the movie as the second argument,
// true only for the first list after a page is assigned.
void SkirmishSettingsInterface::UpdateSpinners(bool initial) {
  SkirmishSettingsTarget_c* target = Target();
  uikit::Movie* movie = GetMovie();
  uikit::Value array;
  if (!target || !movie || !CreateArray(array)) return;
  const MatchSettings& settings = target->GetSettings();
  const bool online = m_pageId == kOnlineSettingsPage;
  std::vector<Spinner_e> order;
  // The online page has the opponent in place of the AI spinners, and the match type where there
  // is no arena. An arena offline keeps the AI style but not the difficulty.
  if (online) {
    order = target->IsArena()
                ? std::vector<Spinner_e>{kTheme, kOpponent, kVisibility, kCycles}
                : std::vector<Spinner_e>{kTheme, kOpponent, kMatchType, kSpawnType, kVisibility, kCycles};
  } else {
    order = target->IsArena()
                ? std::vector<Spinner_e>{kTheme, kAIStyle, kVisibility, kCycles}
                : std::vector<Spinner_e>{kTheme, kAIDifficulty, kAIStyle, kSpawnType, kVisibility, kCycles};
  }
  const bool randomOpponent = randomFlag(settings, MatchSettings::kRandomOpponent);
  const bool randomMode = randomFlag(settings, MatchSettings::kRandomGameMode);
  for (std::size_t i = 0; i < order.size(); ++i) {
    // The row is found by the spinner's enum value, not by its position. Offline without an arena,
    // position 1 is kAIDifficulty and takes row 3.
    const SpinnerRow_s& row = kSpinners[order[i]];
    std::string value, hint;
    bool enabled = true;
    switch (order[i]) {
      case kTheme: value = themeText(settings); break;
      case kOpponent:
        value = randomOpponent ? localisedText(kRandomOpponentText) : settings.options.extraName;
        // The hint appears only for a named opponent, and likewise below only for a fixed match
        // type.
        hint = randomOpponent ? "" : localisedText(kNamedOpponentHint);
        break;
      case kMatchType:
        value = settings.getChoiceText(MatchSettings::kGameModeText);
        hint = randomMode ? "" : localisedText(kMatchTypeHint);
        break;
      case kAIDifficulty: value = settings.getChoiceText(MatchSettings::kAIDifficultyText); break;
      case kAIStyle: value = settings.getChoiceText(MatchSettings::kAIStyleText); break;
      case kSpawnType:
        value = settings.getChoiceText(MatchSettings::kBaseSpawningText);
        // The spinner stays in the list but is disabled. HandleCallback makes the same test before
        // it steps, so the two must agree; the same holds for cycles.
        enabled = modeHasSpawnChoice(settings);
        break;
      case kVisibility: value = settings.getChoiceText(MatchSettings::kDarkModeText); break;
      case kCycles:
        value = settings.getNumberOrRandomText();
        enabled = modeHasCycles(settings);
        break;
    }
    uikit::Value spinner;
    // Giving up here leaves the movie with the spinners it already had, since the list is sent
    // only after the loop.
    if (!CreateObject(spinner, "qvl.SpinnerDesc", nullptr, 0)) return;
    spinner.SetMember("label", uikit::Value(localisedText(row.label)));
    spinner.SetMember("msg", uikit::Value(row.name));
    spinner.SetMember("value", uikit::Value(value));
    // The hint texts belong to the opponent and match type spinners, which only the online page
    // lists.
    if (online) spinner.SetMember("hint", uikit::Value(hint));
    spinner.SetMember("enabled", uikit::Value(enabled));
    spinner.SetMember("spinnerDescription", uikit::Value(localisedText(row.description)));
    array.SetElement(static_cast<unsigned>(i), spinner);
  }
  const uikit::Value args[2] = {array, uikit::Value(initial)};
  movie->Invoke("root.updateSpinners", args, 2);
}

bool SkirmishSettingsInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                               unsigned count) {
  SkirmishSettingsTarget_c* target = Target();
  const std::int32_t step = direction(args, count);
  // This first switch only sorts out which hashes belong here. Others reach the base class even
  // without a target, while these count as handled without one.
  switch (hash) {
    case kModifyTheme:
    case kModifyAIDifficulty:
    case kModifyAIStyle:
    case kModifySpawnType:
    case kModifyVisibility:
    case kModifyCycles:
    case kModifyMatchType:
    case kModifyOpponent:
    case kFriendChosen:
    case kConfirm: break;
    default: return HJMenuInterface::HandleCallback(hash, args, count);
  }
  if (!target) return true;
  // A reference to the page's own settings, so the guards below judge the state before the step.
  const MatchSettings& settings = target->GetSettings();
  switch (hash) {
    case kModifyTheme: target->StepTheme(step); break;
    case kModifyAIDifficulty: target->StepAIDifficulty(step); break;
    case kModifyAIStyle: target->StepAIStyle(step); break;
    case kModifySpawnType:
      if (modeHasSpawnChoice(settings)) target->StepBaseSpawning(step);
      break;
    case kModifyVisibility: target->StepVisibility(step); break;
    case kModifyCycles:
      if (modeHasCycles(settings)) target->StepCycles(step);
      break;
    case kModifyMatchType:
      // A step of 0 opens the manual instead of moving the mode.
      if (step != 0) {
        target->StepGameMode(step);
      } else {
        target->OpenMatchTypesManual();
      }
      break;
    case kModifyOpponent:
      // A step of 0 opens the friend list and skips the resend, as no setting has changed yet. Any
      // other step switches sides whatever its sign: a named opponent becomes random, and a random
      // one leads to the friend list to pick a name.
      if (step == 0) {
        ShowFriendList();
        return true;
      }
      if (!randomFlag(settings, MatchSettings::kRandomOpponent)) {
        target->SetRandomOpponent();
      } else {
        ShowFriendList();
      }
      break;
    case kFriendChosen:
      // The name is the second argument. If it is missing or not a string, an empty name is passed
      // on.
      ChooseFriend(count > 1 && args[1].IsString() ? args[1].GetString() : std::string());
      break;
    // Returns without resending the spinners, because confirming ends the editing or waits for an
    // answer.
    case kConfirm: Confirm(); return true;
    default: break;
  }
  UpdateSpinners(false);
  return true;
}

void SkirmishSettingsInterface::ShowFriendList() {
  SkirmishSettingsTarget_c* target = Target();
  if (!target) return;
  // The function is tested first because calling an empty std::function throws. The default list
  // has ready set to false and so ends in the first message box.
  const FriendList_s list = friendListSource() ? friendListSource()() : FriendList_s();
  auto* page = dynamic_cast<MenuPage_c*>(GetPage());
  if (!list.ready) {
    showPageOkMessageBox(page, 0x43BC3946u, 0x256371F6u);
    return;
  }
  // A list that has arrived but is empty gets a different message from one that has not arrived.
  if (list.friends.empty()) {
    showPageOkMessageBox(page, 0x626A5BA0u, 0x1AF295E1u);
    return;
  }
  uikit::Value names;
  if (!CreateArray(names)) return;
  for (std::size_t i = 0; i < list.friends.size(); ++i)
    names.SetElement(static_cast<unsigned>(i), uikit::Value(list.friends[i].second));
  const MatchSettings& settings = target->GetSettings();
  // The second argument is the current opponent's name, or null while the opponent is random and
  // no friend is the current one.
  const uikit::Value args[4] = {names,
                                randomFlag(settings, MatchSettings::kRandomOpponent)
                                    ? uikit::Value::Null()
                                    : uikit::Value(settings.options.opponentName),
                                uikit::Value(localisedText(0xC135E71Du)),
                                uikit::Value(localisedText(0x9BE5A8E6u))};
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("root.selectFriend", args, 4);
}

void SkirmishSettingsInterface::ChooseFriend(const std::string& name) {
  SkirmishSettingsTarget_c* target = Target();
  if (!target) return;
  // The movie returns only a name, so the list is fetched again to find the user id. The first
  // friend of that name wins: with (u1, Ann) and (u2, Ann), "Ann" gives u1. If none matches, the
  // name itself serves as the id.
  const FriendList_s list = friendListSource() ? friendListSource()() : FriendList_s();
  std::string id = name;
  for (const auto& [friendId, friendName] : list.friends) {
    if (friendName == name) {
      id = friendId;
      break;
    }
  }
  target->SetOpponent(id, name);
}

void SkirmishSettingsInterface::Confirm() {
  SkirmishSettingsTarget_c* target = Target();
  if (!target) return;
  if (m_pageId != kOnlineSettingsPage) {
    target->Accept();
    return;
  }
  constexpr std::int32_t kCustomPreset = 10;
  // The question is asked only if the game mode differs from the one the page was entered with and
  // at least one preset is custom. A changed mode with level preset 10 asks; with presets 3 and 4
  // it is accepted at once.
  if (target->GetSettings().options.gameMode == target->GetEntrySettings().options.gameMode ||
      (target->GetLevelPreset() != kCustomPreset && target->GetSquadPreset() != kCustomPreset)) {
    target->AcceptOnline();
    return;
  }
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  // Without a dialog manager nothing is accepted, and the player stays on the page.
  if (!dialogs) return;
  MessageBoxRequest request;
  request.title.id = 0x5A4CC2CFu;
  request.message.id = 0xF2EA3BFBu;
  request.addButton(static_cast<std::int32_t>(kStrYes), kStrYes);
  request.addButton(static_cast<std::int32_t>(kStrNo), kStrNo);
  request.defaultResult = static_cast<std::int32_t>(kStrNo);
  // The request is only queued here. Accepting is left to OnStartConfirmAnswer.
  dialogs->QueueRequestFor(this, &SkirmishSettingsInterface::OnStartConfirmAnswer, 0, request);
}

void SkirmishSettingsInterface::OnStartConfirmAnswer(bool, std::int32_t result, int) {
  // The target is looked up again because the answer comes in a later call, when the page may no
  // longer be the same.
  SkirmishSettingsTarget_c* target = Target();
  if (!target) return;
  if (result == static_cast<std::int32_t>(kStrYes)) {
    target->AcceptOnline();
  } else if (result == static_cast<std::int32_t>(kStrNo)) {
    // After a No the movie is pointed to the setting that caused the question. The string must
    // equal that spinner's name in kSpinners. Any result other than Yes or No does nothing.
    const uikit::Value name("MODIFY_MATCH_TYPE");
    if (uikit::Movie* movie = GetMovie()) movie->Invoke("root.HighlightSpinner", &name, 1);
  }
}
