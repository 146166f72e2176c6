/*
 * Runs one message box from request to answer. StartBox takes over the callback, sends the movie
 * its texts and buttons, clears the last answer and shows the screen. The movie then calls back
 * twice: a press or a cancel stores the answer and turns input off, and the end of the outro hands
 * the stored answer to the callback and hides the box.
 */
#include "game/ui/menus/QVLConfirmDialogInterface.h"

#include <cstdint>
#include <string>

#include "engine/core/string/NameHash.h"
#include "game/ui/UISound.h"

namespace {

constexpr std::uint32_t kButtonPressed = qvl::constHashString("BOX_BUTTON_PRESSED");
constexpr std::uint32_t kCancelled = qvl::constHashString("BOX_CANCELLED");
constexpr std::uint32_t kOutroDone = qvl::constHashString("OUTRO_DONE");
constexpr std::uint32_t kSelectSound = qvl::constHashString("Select");

void invoke(qvl::QVLScaleformInterface_c& ui, const char* method, const uikit::Value* args,
            unsigned count) {
  if (uikit::Movie* movie = ui.GetMovie()) movie->Invoke(method, args, count);
}

// A button's answer as the movie hands it back: a caption id, as the
// unsigned number the box was given or as a signed one. Its low 32 bits are
// the answer; anything outside both ranges answers 0.
std::int32_t answerOf(double number) {
  // Written as a negated range test so that NaN, which fails both comparisons, also answers 0. The
  // cast goes through 64 bits so that negative numbers wrap as wanted: 4294967295 and -1 both
  // answer -1.
  if (!(number >= -2147483648.0 && number < 4294967296.0)) return 0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(number)));
}

}  // namespace

void QVLConfirmDialogInterface_c::StartBox(const MessageBoxRequest& request,
                                           MessageBoxCallback* callback) {
  // A callback still held from an earlier box is destroyed here without being called.
  m_callback.reset(callback);
  const uikit::Value start(request.startFlag);
  invoke(*this, "StartBox", &start, 1);
  const uikit::Value texts[2] = {uikit::Value(request.title.Resolve()),
                                 uikit::Value(request.message.Resolve())};
  invoke(*this, "SetBoxText", texts, 2);
  uikit::Value buttons[11];
  const int shown = request.buttonCount < 0 ? 0
                    : request.buttonCount > MessageBoxRequest::kMaxButtons
                        ? MessageBoxRequest::kMaxButtons
                        : request.buttonCount;
  // Captions fill the slots from 0 and results those from 4. With two buttons, slots 0 and 1 hold
  // captions, 4 and 5 their results; an unused button gets an empty caption and -1, sent as
  // 4294967295.
  for (int i = 0; i < MessageBoxRequest::kMaxButtons; ++i) {
    const bool used = i < shown;
    buttons[i] = uikit::Value(used ? request.captions[i].Resolve() : std::string());
    buttons[4 + i] = uikit::Value(static_cast<std::uint32_t>(used ? request.buttonResults[i] : -1));
  }
  buttons[8] = uikit::Value(static_cast<std::uint32_t>(request.buttonCount));
  buttons[9] = uikit::Value(static_cast<std::uint32_t>(request.defaultResult));
  buttons[10] = uikit::Value(static_cast<std::uint32_t>(request.extraResult));
  invoke(*this, "SetButtons", buttons, 11);
  m_cancelled = false;
  m_result = 0;
  invoke(*this, "UpdateBox", nullptr, 0);
  Show();
  SetAcceptsInput(true);
}

bool QVLConfirmDialogInterface_c::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                                 unsigned count) {
  switch (hash) {
    case kButtonPressed:
      m_cancelled = false;
      // A press without an argument stores 0, as a cancel does; m_cancelled is what tells the two
      // apart.
      m_result = count > 0 ? answerOf(args[0].ToNumber()) : 0;
      playUIEffect(kSelectSound);
      SetAcceptsInput(false);
      return true;
    case kCancelled:
      m_cancelled = true;
      m_result = 0;
      playUIEffect(kSelectSound);
      SetAcceptsInput(false);
      return true;
    case kOutroDone:
      // The callback may queue the next box; it is let go of first.
      if (std::unique_ptr<MessageBoxCallback> callback = std::move(m_callback))
        callback->call(m_cancelled, m_result);
      Hide();
      SetAcceptsInput(false);
      return true;
    default: return false;
  }
}

// The loaded movie stays hidden and without input until StartBox shows it.
void QVLConfirmDialogInterface_c::OnMovieLoaded() {
  Hide();
  SetAcceptsInput(false);
}

void QVLConfirmDialogInterface_c::SetupInput() {
  SetMouseInput(true, 4);
  SetTouchInput(true, true, 4);
  SetPadInput(true, true);
  SetKeyboardInput(true);
  SetInputGroup(0);
  const std::uint32_t map[][2] = {{30, 1005}, {31, 1006}, {36, 1001}, {37, 1002},
                                  {39, 1007}, {45, 1005}, {46, 1006}};
  for (const auto& entry : map) SetInputMapping(4, entry[0], entry[1]);
}
