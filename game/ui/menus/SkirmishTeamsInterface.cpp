/*
 * Edits the two squads of a match through the SkirmishTeamsTarget_c behind the page and keeps
 * their layouts in slots. Changes go from HandleCallback to the target, and UpdateValues sends the
 * resulting counts, preset and colours back to the movie. Saving runs over several callbacks:
 * ShowSlotList sets the mode, ChooseSlot fixes the slot and asks, OnSaveSlotAnswer opens the name
 * popup, and the text entry callback does the saving. The mode, slot and name members carry the
 * state between those steps.
 */
#include "game/ui/menus/SkirmishTeamsInterface.h"

#include <string>

#include "engine/core/math/Colour.h"
#include "engine/core/string/NameHash.h"
#include "engine/system/Localisation.h"
#include "game/match/VorskManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/LocalisedText.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/SkirmishTeamsTarget.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kOptionSelect = qvl::constHashString("OPTION_SELECT");
constexpr std::int32_t kCustomPreset = 10;
constexpr std::int32_t kNoPreset = 11;

// Preset 4 looks up "STR_SQUAD_PRESET_4"; without a text for it the tag itself is shown.
std::string presetName(std::int32_t preset) {
  const std::string tag = "STR_SQUAD_PRESET_" + std::to_string(preset);
  const std::string text = localisedText(qvl::hashString(tag.c_str()));
  return text.empty() ? tag : text;
}

// Rockets and grenadiers are barred while the mode is one of the fixed-size
// ones, or left to chance.
bool heavyUnitsBarred(const MatchSettings& settings) {
  // The flag is tested along with the mode because a random mode may still turn out to be one of
  // the barred ones.
  const std::int32_t mode = settings.options.gameMode;
  return (settings.randomFlags & MatchSettings::kRandomGameMode) != 0 ||
         mode == MatchSettings::kSecure || mode == MatchSettings::kHostage ||
         mode == MatchSettings::kCharge;
}

// The fallback stands in for a missing argument only. A fraction is cut towards zero, so 1.9 gives
// 1.
std::int32_t intArg(const uikit::Value* args, unsigned count, unsigned index, std::int32_t fallback) {
  return index < count ? static_cast<std::int32_t>(args[index].ToNumber()) : fallback;
}

}  // namespace

SkirmishTeamsTarget_c* SkirmishTeamsInterface::Target() const {
  return dynamic_cast<SkirmishTeamsTarget_c*>(GetPage());
}

void SkirmishTeamsInterface::Invoke(const char* method, const uikit::Value* args, unsigned count) {
  if (uikit::Movie* movie = GetMovie()) movie->Invoke(std::string("root.") + method, args, count);
}

void SkirmishTeamsInterface::OnPageAssigned(std::uint32_t, FrontEndPage_c*) {
  if (!Target()) return;
  const uikit::Value title("STR_TEAM_SETTINGS");
  Invoke("setTitle", &title, 1);
  const uikit::Value buttons[4] = {
      uikit::Value(localisedText(0x9BE5A8E6u)), uikit::Value(localisedText(0x83B0B408u)),
      uikit::Value(localisedText(0x0919E838u)), uikit::Value(localisedText(0xA6611ADBu))};
  Invoke("setButtonStrings", buttons, 4);
  const uikit::Value entry[4] = {
      uikit::Value(localisedText(0x131277A0u)), uikit::Value(localisedText(0x9BE5A8E6u)),
      uikit::Value(localisedText(0x0D5AE9C4u)), uikit::Value(localisedText(0xA59469CFu))};
  Invoke("setTextEntryStrings", entry, 4);
  UpdateValues();
}

void SkirmishTeamsInterface::UpdateValues() {
  SkirmishTeamsTarget_c* target = Target();
  uikit::Value teams[2];
  // Both arrays must exist before anything is filled, so the movie never gets one squad without
  // the other.
  if (!target || !CreateArray(teams[0]) || !CreateArray(teams[1])) return;
  const MatchSettings& settings = target->GetSettings();
  const bool barred = heavyUnitsBarred(settings);
  for (int team = 0; team < 2; ++team) {
    const SquadCounts& squad = team == 0 ? settings.squad1 : settings.squad2;
    for (int kind = 0; kind < SquadCounts::kKinds; ++kind) {
      const bool heavy = kind == SquadCounts::kRocket || kind == SquadCounts::kGrenade;
      // A barred kind is sent as -1 in place of its count, and the settings keep the real number.
      // In a Secure match a squad with 2 rockets sends -1 for them, and 2 again once the mode
      // allows it.
      teams[team].SetElement(static_cast<unsigned>(kind),
                             uikit::Value(barred && heavy ? -1 : squad.get(kind)));
    }
  }
  // The screen can be shown without a manager; the default team colours are used then.
  const VorskManager* manager = VorskManager::getInstance();
  const Colour4 colours[2] = {
      manager ? manager->getTeam1Colour() : VorskManager::getDefaultTeam1Colour(),
      manager ? manager->getTeam2Colour() : VorskManager::getDefaultTeam2Colour()};
  // The movie takes each colour as a single ARGB number.
  const auto packed = [](const Colour4& c) { return qvl::Colour_c(c.r, c.g, c.b, c.a).ToARGB(); };
  const uikit::Value args[5] = {teams[0], teams[1], uikit::Value(presetName(target->GetSquadPreset())),
                                uikit::Value(packed(colours[0])), uikit::Value(packed(colours[1]))};
  Invoke("updateValues", args, 5);
}

bool SkirmishTeamsInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                            unsigned count) {
  if (hash != kCountChangedCall && hash != kSlotChosenCall && hash != kOptionSelect &&
      hash != kTextEntryCall) {
    return HJMenuInterface::HandleCallback(hash, args, count);
  }
  SkirmishTeamsTarget_c* target = Target();
  if (!target) return true;
  switch (hash) {
    case kCountChangedCall: {
      // The arguments are team, unit kind and change. Team -1 stands for the preset spinner, which
      // has no kind.
      const std::int32_t team = intArg(args, count, 0, 0);
      const std::int32_t change = intArg(args, count, 2, 0);
      if (team == -1) {
        target->StepSquadPreset(change);
      } else {
        // Team 1 is squad 1, and any other number except -1 is squad 2. A missing kind is passed
        // on as -1.
        target->ChangeSquadCount(team == 1 ? 1 : 2, intArg(args, count, 1, -1), change);
      }
      UpdateValues();
      return true;
    }
    case kSlotChosenCall:
      // Only a first argument of 0 counts as a choice. A missing slot becomes -1, which ChooseSlot
      // turns away by its range check.
      if (intArg(args, count, 0, -1) == 0) ChooseSlot(intArg(args, count, 1, -1));
      return true;
    case kOptionSelect:
      switch (intArg(args, count, 0, -1)) {
        case 0: target->Accept(); break;
        case 1:
          target->CopyTeam1ToTeam2();
          UpdateValues();
          break;
        // Buttons 2 and 3 open the same list; the flag decides whether the slot picked there is
        // loaded or saved.
        case 2: ShowSlotList(false); break;
        case 3: ShowSlotList(true); break;
        default: break;
      }
      return true;
    default:
      // The fallback of 99 matches no case, so a missing argument does nothing. Code 0 saves, 1
      // and -1 open the text entry, and 2 and -2 close the popup without saving.
      switch (intArg(args, count, 0, 99)) {
        case 0:
          // Slot and name were set in earlier callbacks: ChooseSlot fixed the slot, and the name
          // is its suggestion unless OnNameEntered replaced it.
          target->SaveTeamSlot(m_slot, m_slotName);
          Invoke("closeTextEntryPopup", nullptr, 0);
          break;
        case 1:
        case -1: OpenTextEntry(); break;
        case 2:
        case -2: Invoke("closeTextEntryPopup", nullptr, 0); break;
        default: break;
      }
      return true;
  }
}

void SkirmishTeamsInterface::ShowSlotList(bool save) {
  SkirmishTeamsTarget_c* target = Target();
  uikit::Value names;
  if (!target || !CreateArray(names)) return;
  // Kept for ChooseSlot, since the callback that reports the slot does not say which list it came
  // from.
  m_saveMode = save;
  // Every slot, named or not, so that a position is a slot.
  for (int slot = 0; slot < SkirmishTeamsTarget_c::kSlots; ++slot)
    names.SetElement(static_cast<unsigned>(slot), uikit::Value(target->GetTeamSlotName(slot)));
  const uikit::Value args[4] = {
      names, uikit::Value(localisedText(save ? 0xA2610A52u : 0xFA2CC179u)),
      uikit::Value(localisedText(0x99847D17u)), uikit::Value(localisedText(0xA59469CFu))};
  Invoke("startListPopup", args, 4);
}

void SkirmishTeamsInterface::ChooseSlot(std::int32_t slot) {
  SkirmishTeamsTarget_c* target = Target();
  if (!target || slot < 0 || slot >= SkirmishTeamsTarget_c::kSlots) return;
  // Remembered for the save, which happens in a later callback.
  m_slot = slot;
  if (!m_saveMode) {
    target->LoadTeamSlot(slot);
    UpdateValues();
    return;
  }
  const std::string saved = target->GetTeamSlotName(slot);
  // An unnamed slot gets a suggested name with a number counted from 1, so slot 0 is formatted
  // with 1. A named slot offers its present name again.
  m_slotName = saved.empty() ? formattedText(0x77B51400u, slot + 1) : saved;
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  MessageBoxRequest request;
  // The title and message differ between an unnamed slot and one that already has a name.
  request.title.id = saved.empty() ? 0x9D0BE833u : 0x1F155FE9u;
  request.message.literal =
      formattedText(saved.empty() ? 0xF97250A8u : 0x571A6C92u, m_slotName.c_str());
  request.addButton(static_cast<std::int32_t>(kStrYes), kStrYes);
  request.addButton(static_cast<std::int32_t>(kStrNo), kStrNo);
  request.defaultResult = static_cast<std::int32_t>(kStrNo);
  dialogs->QueueRequestFor(this, &SkirmishTeamsInterface::OnSaveSlotAnswer, 0, request);
}

// A Yes does not save yet; it opens the name popup with the name ChooseSlot prepared. Any other
// result leaves the slot as it was.
void SkirmishTeamsInterface::OnSaveSlotAnswer(bool cancelled, std::int32_t result, int) {
  if (cancelled || result != static_cast<std::int32_t>(kStrYes)) return;
  const uikit::Value name(m_slotName);
  Invoke("showTextEntryPopup", &name, 1);
}

void SkirmishTeamsInterface::OpenTextEntry() {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  TextEntryRequest request;
  request.title = localisedText(0x5D58D962u).c_str();
  request.initialText = m_slotName.c_str();
  request.maximumLength = kMaxNameLength;
  // Input stays off until OnNameEntered turns it on again, so it is turned off only after the
  // dialog manager has been found.
  SetAcceptsInput(false);
  dialogs->ShowTextEntryFor(this, &SkirmishTeamsInterface::OnNameEntered, 0, request);
}

// The text is taken whatever the first parameter says. It is stored for the save and echoed to the
// popup, which stays open for the player to confirm.
void SkirmishTeamsInterface::OnNameEntered(bool, const std::string& text, int) {
  m_slotName = text;
  const uikit::Value typed(text);
  Invoke("updateTextEntryText", &typed, 1);
  SetAcceptsInput(true);
}
