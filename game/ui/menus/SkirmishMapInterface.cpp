/*
 * Edits a generated skirmish level through the SkirmishMapTarget_c behind the page. HandleCallback
 * turns the movie's callbacks into calls on that target, and UpdateValues then reads the settings
 * back and sends them to the movie, so no copy of the level options is kept here. The state held
 * is the chosen slot and the typed name, which a later save puts together. The preview takes its
 * own path: OnUpdate swaps in a picture of the render target whenever that target can be found.
 */
#include "game/ui/menus/SkirmishMapInterface.h"

#include <memory>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ResourceInterface.h"
#include "game/ui/DialogManager.h"
#include "game/ui/LocalisedText.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/SkirmishMapTarget.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kOptionSelect = qvl::constHashString("OPTION_SELECT");
constexpr std::uint32_t kDimensionFormat = 0x01D56308u;
constexpr float kPreviewWidth = 480, kPreviewHeight = 272;

// A number the movie hands over outside the 32-bit range (or not a number)
// reads as the fallback instead of converting out of range.
std::int32_t intArg(const uikit::Value* args, unsigned count, unsigned index, std::int32_t fallback) {
  // The index is tested before the argument is read, so a missing one is never touched. NaN fails
  // both comparisons and ends in the fallback too. For example 2.9 gives 2, while 3000000000 gives
  // the fallback.
  const double value = index < count ? args[index].ToNumber() : 0.0;
  return index < count && value >= -2147483648.0 && value <= 2147483647.0 ? static_cast<std::int32_t>(value)
                                                                          : fallback;
}

// Width and height are fixed by the Secure, Hostage and Charge modes.
bool sizeAvailable(MatchSettings& settings) {
  // These modes make UpdateValues mark the first two spinners as unavailable.
  const std::int32_t mode = settings.getGameMode();
  return mode != MatchSettings::kSecure && mode != MatchSettings::kHostage && mode != MatchSettings::kCharge;
}

// Preset 3 looks up the hash of "STR_MAP_PRESET_3". If no text comes back, the tag itself is
// shown, so the spinner is not left blank.
std::string presetName(std::int32_t preset) {
  const std::string tag = "STR_MAP_PRESET_" + std::to_string(preset);
  const std::string text = localisedText(qvl::hashString(tag.c_str()));
  return text.empty() ? tag : text;
}

}  // namespace

void showMapPreview(uikit::Movie* movie, const std::string& image, std::int32_t width, std::int32_t height) {
  uikit::DisplayNode* clip = movie ? movie->GetRoot().FindChild("placeholderMap") : nullptr;
  // An empty image would divide by zero.
  if (!clip || clip->GetType() != uikit::DisplayNode::Type::kContainer || image.empty() || width <= 0 ||
      height <= 0)
    return;
  while (!clip->GetChildren().empty()) clip->RemoveChild(clip->GetChildren().back().get());
  // The old pictures are removed first, because this runs again on every update and the children
  // would otherwise pile up.
  auto picture = uikit::DisplayNode::MakeImage("preview", image, static_cast<float>(width),
                                               static_cast<float>(height));
  // The picture is made at its own size and then scaled to the preview area: 960 by 544 gets a
  // scale of 0.5 on both axes. The axes are scaled separately, so an image of another shape is
  // stretched to fit.
  picture->matrix = uikit::Matrix2D::Scale(kPreviewWidth / static_cast<float>(width),
                                           kPreviewHeight / static_cast<float>(height));
  clip->AddChild(std::move(picture));
}

SkirmishMapTarget_c* SkirmishMapInterface::Target() const {
  return dynamic_cast<SkirmishMapTarget_c*>(GetPage());
}

void SkirmishMapInterface::Invoke(const char* method, const uikit::Value* args, unsigned count) {
  if (uikit::Movie* movie = GetMovie()) movie->Invoke(std::string("root.") + method, args, count);
}

// The target is looked up afresh each time, so a change of its size reaches the scale in
// showMapPreview. While there is no target, the picture already in the movie stays. Release comes
// last because the size is read from the target before it.
void SkirmishMapInterface::OnUpdate(float) {
  qvl::ResourceInterface_c* resources = qvl::GraphicsSystem_c::GetResourceInterface();
  qvl::RenderTarget_c* target = resources ? resources->FindRenderTarget(kPreviewTarget) : nullptr;
  if (!target) return;
  showMapPreview(GetMovie(), kPreviewTarget, target->GetWidth(), target->GetHeight());
  target->Release();
}

void SkirmishMapInterface::OnPageAssigned(std::uint32_t, FrontEndPage_c*) {
  if (!Target()) return;
  // Called by hand so that the preview is put in place at once instead of at the next update.
  OnUpdate(0);
  UpdateValues();
  const uikit::Value title("STR_SKIRMISH_MAP");
  Invoke("setTitle", &title, 1);
  const uikit::Value buttons[4] = {uikit::Value(localisedText(0x9BE5A8E6u)),
                                   uikit::Value(localisedText(0xA57B86A6u)), uikit::Value(""),
                                   uikit::Value("")};
  Invoke("setButtonStrings", buttons, 4);
  const uikit::Value entry[3] = {uikit::Value(localisedText(0x131277A0u)),
                                 uikit::Value(localisedText(0x9BE5A8E6u)),
                                 uikit::Value(localisedText(0xA59469CFu))};
  Invoke("setTextEntryStrings", entry, 3);
  const uikit::Value wait[2] = {uikit::Value(localisedText(0xFA107A6Bu)),
                                uikit::Value(localisedText(0xF1DDD890u))};
  Invoke("SetupWaitPopup", wait, 2);
}

void SkirmishMapInterface::OnPageRefreshed(std::uint32_t, FrontEndPage_c*) {
  const SkirmishMapTarget_c* target = Target();
  if (!target) return;
  // This is the one place that shows or hides the popup, so it follows IsBusy only when the page
  // is refreshed. A rebuild that ended without a refresh would leave it on screen.
  Invoke(target->IsBusy() ? "ShowWaitPopUp" : "HideWaitPopUp");
}

void SkirmishMapInterface::UpdateValues() {
  SkirmishMapTarget_c* target = Target();
  uikit::Value values, available;
  if (!target || !CreateArray(values) || !CreateArray(available)) return;
  MatchSettings& settings = target->GetSettings();
  // The order has to match the option numbers of StepOption, because HandleCallback passes a
  // spinner's index straight on as the option.
  const std::string texts[SkirmishMapTarget_c::kOptions] = {
      formattedText(kDimensionFormat, settings.levelGen.levelWidth),
      formattedText(kDimensionFormat, settings.levelGen.levelHeight),
      settings.getPercentageText(MatchSettings::kRoomSizeText),
      settings.getPercentageText(MatchSettings::kDeteriorationText),
      settings.getPercentageText(MatchSettings::kRoomsText),
      settings.getPercentageText(MatchSettings::kDoorsText),
      settings.getPercentageText(MatchSettings::kWindowsText),
      settings.getPercentageText(MatchSettings::kCoverText)};
  const bool size = sizeAvailable(settings);
  for (unsigned i = 0; i < SkirmishMapTarget_c::kOptions; ++i) {
    values.SetElement(i, uikit::Value(texts[i]));
    // Only entries 0 and 1, width and height, depend on the mode. In a Secure match they are sent
    // as false and entries 2 to 7 as true.
    available.SetElement(i, uikit::Value(i >= 2 || size));
  }
  const uikit::Value args[2] = {values, uikit::Value(presetName(target->GetMapPreset()))};
  Invoke("updateValues", args, 2);
  Invoke("SetAvailableSpinners", &available, 1);
}

bool SkirmishMapInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) {
  // Other hashes go to the base class before the target is looked at, so they work without one.
  // The four handled here count as handled even when there is no target.
  if (hash != kOptionSelect && hash != kSpinnerChangedCall && hash != kSlotChosenCall &&
      hash != kTextEntryCall)
    return HJMenuInterface::HandleCallback(hash, args, count);
  SkirmishMapTarget_c* target = Target();
  if (!target) return true;
  switch (hash) {
    case kOptionSelect:
      switch (intArg(args, count, 0, -1)) {
        case 0: target->Accept(); break;
        case 1:
          target->NewSeed();
          UpdateValues();
          break;
        default: break;
      }
      return true;
    case kSpinnerChangedCall: {
      const std::int32_t spinner = intArg(args, count, 0, -2);
      // The size of the step is dropped: 5 becomes +1, while 0, a negative number or a missing
      // argument becomes -1.
      const std::int32_t step = intArg(args, count, 1, 0) > 0 ? 1 : -1;
      // Spinner -1 is the preset and 0 to 7 are the level options. The fallback of -2 is neither,
      // so a missing argument changes nothing.
      if (spinner == -1) {
        target->StepMapPreset(step);
      } else if (spinner >= 0 && spinner < SkirmishMapTarget_c::kOptions) {
        target->StepOption(spinner, step);
      }
      UpdateValues();
      return true;
    }
    case kSlotChosenCall:
      // A slot is taken only when the first argument is 0. It is remembered as well as loaded,
      // because a later save writes to the same slot.
      if (intArg(args, count, 0, -1) == 0) {
        m_slot = intArg(args, count, 1, 0);
        target->LoadMapSlot(m_slot);
        UpdateValues();
      }
      return true;
    default:
      // The fallback is 99 because -1, 0 and 1 all have a meaning here, and a missing argument
      // must not save or open anything.
      switch (intArg(args, count, 0, 99)) {
        case -1: OpenTextEntry(); break;
        case 0:
          // The name is the one OnNameEntered stored last, not an argument of this callback.
          target->SaveMapSlot(m_slot, m_slotName);
          Invoke("closeTextEntryPopup");
          break;
        case 1: Invoke("closeTextEntryPopup"); break;
        default: break;
      }
      return true;
  }
}

void SkirmishMapInterface::OpenTextEntry() {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  TextEntryRequest request;
  request.title = localisedText(0x5D58D962u).c_str();
  request.initialText = m_slotName.c_str();
  request.maximumLength = kMaxNameLength;
  // Input is turned off only once a dialog manager is known to exist. OnNameEntered turns it on
  // again, so returning after this line without showing the dialog would leave the screen deaf.
  SetAcceptsInput(false);
  dialogs->ShowTextEntryFor(this, &SkirmishMapInterface::OnNameEntered, 0, request);
}

// The first parameter is ignored: the text is stored and sent to the movie whether or not it was
// changed. Nothing is saved yet; that waits for code 0 of the text entry callback.
void SkirmishMapInterface::OnNameEntered(bool, const std::string& text, int) {
  m_slotName = text;
  const uikit::Value typed(text);
  Invoke("updateTextEntryText", &typed, 1);
  SetAcceptsInput(true);
}
