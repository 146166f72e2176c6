/*
 * Shows a message box chosen by the selected unit's class and returns to the Path mode once it is
 * answered. A table lookup with a default entry supplies the title and text tags; entering the
 * mode hashes them into a request with one OK button, and the box's answer comes back through
 * onAnswer.
 */
#include "game/match/modes/UnitStateMode.h"

#include "engine/core/string/NameHash.h"
#include "game/input/InputController.h"
#include "game/match/modes/ActionCallback.h"
#include "game/ui/HUDManager.h"
#include "game/ui/dialogs/MessageBoxRequest.h"
#include "game/units/Player.h"

namespace {

struct ClassMessage {
  std::int32_t unitClass;
  const char* title;
  const char* text;
};
constexpr ClassMessage kMessages[] = {
    {1, "STR_UNIT_STATE_TITLE_1", "STR_UNIT_STATE_1"},
    {2, "STR_UNIT_STATE_TITLE_2", "STR_UNIT_STATE_2"},
    {3, "STR_UNIT_STATE_TITLE_3", "STR_UNIT_STATE_3"},
    {4, "STR_UNIT_STATE_TITLE_4", "STR_UNIT_STATE_4"},
    {5, "STR_UNIT_STATE_TITLE_5", "STR_UNIT_STATE_5"},
    {8, "STR_UNIT_STATE_TITLE_8", "STR_UNIT_STATE_8"},
    {9, "STR_UNIT_STATE_TITLE_9", "STR_UNIT_STATE_9"},
};
constexpr ClassMessage kDefaultMessage = {-1, "STR_UNIT_STATE_TITLE", "STR_UNIT_STATE"};

// Returns a reference into the static tables, not a copy: hasOwnMessage compares its address with
// that of kDefaultMessage. Class 8 finds its own entry; class 6 has none and gets the default.
const ClassMessage& messageOf(std::int32_t unitClass) {
  for (const ClassMessage& message : kMessages)
    if (message.unitClass == unitClass) return message;
  return kDefaultMessage;
}

}  // namespace

bool UnitStateMode::hasOwnMessage(std::int32_t unitClass) {
  return &messageOf(unitClass) != &kDefaultMessage;
}

const char* UnitStateMode::titleTag(std::int32_t unitClass) {
  return messageOf(unitClass).title;
}

const char* UnitStateMode::textTag(std::int32_t unitClass) {
  return messageOf(unitClass).text;
}

void UnitStateMode::enter(int previous) {
  // The base's enter does not run: the mode only shows its box.
  previousMode = previous;
  Player* unit = selectedUnit();
  if (unit == nullptr) {
    switchTo(kPathMode);
    return;
  }
  MessageBoxRequest request;
  request.title = {qvl::hashString(titleTag(unit->unitClass)), ""};
  request.message = {qvl::hashString(textTag(unit->unitClass)), ""};
  request.addButton(0, kStrOk);
  getHUDManager()->HideHintBar(true);
  askWithBox(request, new ActionCallback(this, &UnitStateMode::onAnswer));
}

void UnitStateMode::onAnswer(bool first) {
  (void)first;
  // Switches only while this mode is still current, so a late answer does not pull the player out
  // of another mode.
  if (InputController_c* input = InputController_c::Instance();
      input != nullptr && input->GetCurrentMode() == this)
    switchTo(kPathMode);
}
