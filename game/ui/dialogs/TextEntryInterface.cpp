/*
 * Runs one text entry from start to callback. StartBox fills the movie, shows the virtual keyboard
 * and sets the countdown; OnUpdate then polls the keyboard, copies its text through the filter to
 * the box, and counts down once the keyboard is gone. Complete ends the entry by restoring the
 * input level and calling the callback. A press on the box's buttons goes the same way, since
 * HandleCallback hides the keyboard and leaves the rest to OnUpdate.
 */
#include "game/ui/dialogs/TextEntryInterface.h"

#include "engine/core/string/NameHash.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualKeyboard.h"
#include "engine/system/Localisation.h"
#include "game/ui/LocalisedText.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kButtonPressed = qvl::constHashString("BOX_BUTTON_PRESSED");
constexpr std::uint32_t kConfirmText = 0x9BE5A8E6u;
constexpr std::uint32_t kCancelText = 0xA59469CFu;

qvl::VirtualKeyboard_c* keyboard() {
  qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance();
  return input ? input->VirtualKeyboard() : nullptr;
}

}  // namespace

void TextEntryInterface_c::OnMovieLoaded() {
  SetAcceptsInput(false);
  Hide();
  const uikit::Value buttons[2] = {uikit::Value(localisedText(kConfirmText)),
                                   uikit::Value(localisedText(kCancelText))};
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("SetButtons", buttons, 2);
}

void TextEntryInterface_c::SetupInput() {
  SetMouseInput(true, 4);
  SetTouchInput(true, true, 4);
  SetPadInput(true, true);
  SetKeyboardInput(true);
  // Like the confirm dialog, the popup takes input at level 0.
  SetInputGroup(0);
  const std::uint32_t map[][2] = {{30, 1005}, {31, 1006}, {36, 1001}, {45, 1005}, {46, 1006}};
  for (const auto& entry : map) SetInputMapping(4, entry[0], entry[1]);
}

void TextEntryInterface_c::StartBox(TextEntryCallback* callback, const TextEntryRequest& request) {
  // The reset destroys a callback still waiting from an earlier entry without calling it.
  m_callback.reset(callback);
  m_filter = request.filter;
  m_masked = request.password != 0;
  m_cancelled = false;
  m_initialText = request.initialText.Data();
  m_currentText = m_initialText;
  const uikit::Value title(std::string(request.title.Data()));
  if (uikit::Movie* movie = GetMovie()) {
    movie->Invoke("StartBox", nullptr, 0);
    movie->Invoke("SetTitleText", &title, 1);
  }
  SetBoxText();
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("ShowTextBox", nullptr, 0);
  SetAcceptsInput(true);
  Show();

  qvl::VirtualKeyboard_c* keys = keyboard();
  qvl::TextEntryRequest_s entry;
  entry.kind = request.kind;
  entry.password = request.password;
  entry.title = request.title;
  entry.initialText = request.initialText;
  entry.maximumLength = request.maximumLength;
  if (!keys || keys->IsActive() || !keys->Show(entry)) {
    // Nothing to type on: the entry ends now, unchanged.
    Complete();
    return;
  }
  // Stays at 5 while the keyboard is active, because OnUpdate returns before counting.
  m_countdown = kCloseFrames;
  if (qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance()) {
    // A level saved already belongs to an entry still open; saving again would store its 0 and
    // lose the level to go back to.
    if (m_savedInputLevel == -1) m_savedInputLevel = input->activeLevel;
    input->activeLevel = 0;
  }
}

bool TextEntryInterface_c::HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) {
  if (hash != kButtonPressed) return false;
  // Button 1 cancels: putting the initial text back makes Complete report it unchanged, and
  // m_cancelled stops OnUpdate from reading the keyboard's final text over it.
  if (count > 0 && static_cast<int>(args[0].ToNumber()) == 1) {
    m_currentText = m_initialText;
    m_cancelled = true;
  }
  if (qvl::VirtualKeyboard_c* keys = keyboard(); keys && keys->IsActive()) keys->Hide();
  SetAcceptsInput(false);
  return true;
}

void TextEntryInterface_c::OnUpdate(float) {
  if (m_countdown == -1) return;
  qvl::VirtualKeyboard_c* keys = keyboard();
  qvl::TextString_c text;
  if (keys && keys->IsActive()) {
    if (keys->GetText(text)) m_currentText = m_filter ? m_filter(text.Data()) : std::string(text.Data());
    SetBoxText();
    return;
  }
  // Taken once, on the first update without the keyboard. From 5 the count passes 4, 3, 2, 1 and
  // 0, so Complete runs on the sixth such update, five after CloseTextBox.
  if (m_countdown == kCloseFrames) {
    // The keyboard hands out the text it ended with once.
    if (!m_cancelled && keys && keys->GetText(text)) {
      m_currentText = m_filter ? m_filter(text.Data()) : std::string(text.Data());
      SetBoxText();
    }
    if (uikit::Movie* movie = GetMovie()) movie->Invoke("CloseTextBox", nullptr, 0);
  }
  if (m_countdown-- == 0) {
    // The callback may start the next entry, with its own countdown.
    m_countdown = -1;
    Complete();
  }
}

void TextEntryInterface_c::SetBoxText() {
  // The mask has one asterisk per char, as "abc" gives "***"; m_currentText keeps the real text
  // for the callback.
  const uikit::Value text(m_masked ? std::string(m_currentText.size(), '*') : m_currentText);
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("SetBoxText", &text, 1);
}

void TextEntryInterface_c::Complete() {
  SetAcceptsInput(false);
  Hide();
  // -1 means no level was saved, as when the keyboard could not be shown.
  if (m_savedInputLevel != -1) {
    if (qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance())
      input->activeLevel = m_savedInputLevel;
    m_savedInputLevel = -1;
  }
  // The callback may start the next entry; it is let go of first.
  if (std::unique_ptr<TextEntryCallback> callback = std::move(m_callback))
    callback->call(m_currentText == m_initialText, m_currentText);
}
