/*
 * Turns the page's items into widget descriptions for the movie and routes the movie's events back
 * to the page. A press or selection activates an item by id and instance, a slider change writes
 * the item's value and runs its callback, and an option change goes through OptionsTarget_c. After
 * a slider or option change, and on focus, the item is looked up again and its text or index sent
 * back, so the page's item decides what is shown.
 */
#include "game/ui/menus/OptionsInterface.h"

#include <cstdio>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/system/Localisation.h"
#include "game/match/VorskManager.h"
#include "game/ui/LocalisedText.h"
#include "game/ui/menus/OptionsTarget.h"
#include "platform/os/DebugLog.h"
#include "platform/uikit/Movie.h"

namespace {

// These hashes have to be compile-time constants because HandleCallback uses them as case labels;
// two names with the same hash would then fail to compile.
constexpr std::uint32_t kButtonPress = qvl::constHashString("BUTTON_PRESS");
constexpr std::uint32_t kSliderChange = qvl::constHashString("SLIDER_CHANGE");
constexpr std::uint32_t kTogglePress = qvl::constHashString("TOGGLE_PRESS");
constexpr std::uint32_t kOptionChanged = qvl::constHashString("OPTION_CHANGED");
constexpr std::uint32_t kButtonSelected = qvl::constHashString("BUTTON_SELECTED");
constexpr std::uint32_t kButtonFocus = qvl::constHashString("BUTTON_FOCUS");

// The switches shown "On" or "Off", the volumes shown in per cent and the
// choices shown by index.
constexpr std::uint32_t kOnOffItems[] = {0x2304C790u, 0x34A78E9Fu, 0x72B4D0BEu, 0x9341662Cu};
constexpr std::uint32_t kChannelItem = 0x3145313Fu;
constexpr std::uint32_t kPercentItems[] = {0xA524CFD1u, 0xA5B13970u, 0xE4FDA918u};
constexpr std::uint32_t kIndexItems[] = {0x424E82EAu, 0xDE7D359Au};
constexpr std::uint32_t kOnText = 0x1F82679Cu;
constexpr std::uint32_t kOffText = 0x2E490DBAu;
constexpr std::uint32_t kFriendsText = 0x03B18A31u;
constexpr std::uint32_t kTopText = 0x1121C225u;
constexpr std::uint32_t kAnyoneText = 0x153B6B5Bu;

template <std::size_t N>
bool among(const std::uint32_t (&ids)[N], std::uint32_t id) {
  for (const std::uint32_t known : ids) {
    if (known == id) return true;
  }
  return false;
}

bool inMatch() {
  const VorskManager* manager = VorskManager::getInstance();
  return manager && manager->isInMatch();
}

// An argument the movie left out reads as 0, so a short call never reads past the array.
std::uint32_t uintArg(const uikit::Value* args, unsigned count, unsigned index) {
  return index < count ? static_cast<std::uint32_t>(args[index].ToNumber()) : 0;
}

std::int32_t intArg(const uikit::Value* args, unsigned count, unsigned index) {
  return index < count ? static_cast<std::int32_t>(args[index].ToNumber()) : 0;
}

// The widget the movie shows for a page item's kind; -1 for none.
std::int32_t widgetType(std::int32_t kind) {
  switch (kind) {
    case FrontEndPageItem::kPlain: return 0;
    case FrontEndPageItem::kSlider: return 2;
    case FrontEndPageItem::kSwitch: return 1;
    case 3: return 3;
    default: return -1;
  }
}

}  // namespace

// A call made while there is no movie is dropped, so callers need no check of their own.
void OptionsInterface::Invoke(const char* method, const uikit::Value* args, unsigned count) {
  if (uikit::Movie* movie = GetMovie()) movie->Invoke(std::string("root.") + method, args, count);
}

bool OptionsInterface::ShowsBackground() const { return !inMatch(); }

void OptionsInterface::OnMovieLoaded() {
  const uikit::Value repeats[4] = {uikit::Value(500.0), uikit::Value(1), uikit::Value(100.0),
                                   uikit::Value(20.0)};
  Invoke("SetOptionRepeats", repeats, 4);
}

void OptionsInterface::SetupInput() {
  SetMouseInput(true, 4);
  SetTouchInput(true, true, 4);
  SetPadInput(true, true);
  SetKeyboardInput(true);
  SetDirectionRepeat(false);
  // Each pair supplies the last two arguments of SetInputMapping. Different first numbers may
  // share a second one, as 28 and 43 both go with 1003.
  const std::uint32_t map[][2] = {{28, 1003}, {29, 1004}, {34, 1005}, {35, 1006}, {36, 1001}, {37, 1002},
                                  {43, 1003}, {44, 1004}, {49, 1005}, {50, 1006}, {41, 6601}, {42, 6602}};
  for (const auto& entry : map) SetInputMapping(4, entry[0], entry[1]);
  // Input stays off until OnActivated turns it on.
  SetAcceptsInput(false);
}

void OptionsInterface::PlayInterfaceOutro() {
  SetAcceptsInput(false);
  HJMenuInterface::PlayInterfaceOutro();
}

// Builds the whole array in page order before the single setWidgets call. If an array or object
// cannot be created it returns early, so the movie is never handed a partial list.
void OptionsInterface::SetPageItems(const std::vector<std::unique_ptr<FrontEndPageItem>>& items) {
  uikit::Value widgets;
  if (!CreateArray(widgets)) return;
  unsigned index = 0;
  for (const auto& item : items) {
    uikit::Value desc;
    if (!CreateObject(desc, "qvl.WidgetDesc", nullptr, 0)) return;
    // An item of an unknown kind still takes its place in the array, only without a widgetType
    // member.
    if (const std::int32_t type = widgetType(item->kind); type >= 0)
      desc.SetMember("widgetType", uikit::Value(static_cast<std::uint32_t>(type)));
    desc.SetMember("classID", uikit::Value(item->id));
    desc.SetMember("instanceID", uikit::Value(static_cast<std::uint32_t>(item->instance)));
    desc.SetMember("text", uikit::Value(std::string(item->label.Data())));
    desc.SetMember("value", uikit::Value(static_cast<double>(item->value)));
    widgets.SetElement(index++, desc);
  }
  const uikit::Value args[2] = {widgets, uikit::Value(inMatch())};
  Invoke("setWidgets", args, 2);
}

bool OptionsInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) {
  switch (hash) {
    case kButtonPress:
    case kTogglePress:
      if (FrontEndPage_c* page = GetPage()) page->ActivateItem(uintArg(args, count, 0), intArg(args, count, 1));
      return true;
    // Id and instance sit at 1 and 2 here, one place later than in a press. Option changes and
    // focus events use the same later places.
    case kButtonSelected:
      if (FrontEndPage_c* page = GetPage()) page->ActivateItem(uintArg(args, count, 1), intArg(args, count, 2));
      return true;
    case kSliderChange: {
      FrontEndPage_c* page = GetPage();
      if (!page) return true;
      const std::uint32_t id = uintArg(args, count, 0);
      const std::int32_t instance = intArg(args, count, 1);
      FrontEndPageItem* item = page->FindItem(id, instance, true);
      if (!item) {
        os::debugLogLine("options: no item %08x %d for a slider's change", id, instance);
        return true;
      }
      // The value is stored before the callback runs, so page code that reads the item sees the
      // new one. A missing value counts as 0.
      item->value = static_cast<float>(count > 2 ? args[2].ToNumber() : 0.0);
      // The slider's callback is given its new value, not the instance an
      // activation by id would pass.
      if (item->callback) item->callback(id, item->value);
      // Finds the item again instead of reusing the pointer, so the text shows whatever value the
      // callback left behind.
      RefreshOption(id, instance);
      return true;
    }
    case kOptionChanged: {
      // OptionsTarget_c is separate from the page class, so a cast is needed; for a page that does
      // not implement it the event is consumed without effect.
      auto* target = dynamic_cast<OptionsTarget_c*>(GetPage());
      if (!target) return true;
      const std::uint32_t id = uintArg(args, count, 1);
      const std::int32_t instance = intArg(args, count, 2);
      // The page applies the step through the item's own change.
      target->ChangeOption(id, instance, intArg(args, count, 3));
      RefreshOption(id, instance);
      return true;
    }
    case kButtonFocus:
      if (GetPage()) RefreshOption(uintArg(args, count, 1), intArg(args, count, 2));
      return true;
    default: return HJMenuInterface::HandleCallback(hash, args, count);
  }
}

// Sends text for sliders and switches, and an index for the listed items of kind 3; other items
// send nothing. A slider or switch in none of the id lists sends an empty text with its raw value.
void OptionsInterface::RefreshOption(std::uint32_t id, std::int32_t instance) {
  FrontEndPage_c* page = GetPage();
  const FrontEndPageItem* item = page ? page->FindItem(id, instance, true) : nullptr;
  if (!item) return;
  if (item->kind == FrontEndPageItem::kSlider || item->kind == FrontEndPageItem::kSwitch) {
    std::string text;
    if (among(kOnOffItems, id)) {
      // Only exactly 1 counts as on; 0.5 would show the off text.
      text = localisedText(item->value == 1.0f ? kOnText : kOffText);
    } else if (id == kChannelItem) {
      const auto channel = static_cast<std::int32_t>(item->value);
      // 1 shows the friends text, 2 the top text, and 0 or another number the anyone text.
      text = localisedText(channel == 1 ? kFriendsText : channel == 2 ? kTopText : kAnyoneText);
    } else if (among(kPercentItems, id)) {
      char buffer[32];
      // The value is a fraction and is rounded to a whole number without a per cent sign: 0.5
      // gives "50" and 0.256 gives "26".
      std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(item->value) * 100.0);
      text = buffer;
    }
    const uikit::Value args[2] = {uikit::Value(text), uikit::Value(static_cast<double>(item->value))};
    Invoke("SetOptionText", args, 2);
  } else if (item->kind == 3 && among(kIndexItems, id)) {
    const uikit::Value index(static_cast<std::int32_t>(item->value));
    Invoke("SetOptionIndex", &index, 1);
  }
}
