// The confirm dialog every message box shows on: a centred panel with the
// title, the message and up to four buttons. "SetButtons" gives the four
// captions, the four results, the count, the default result (its button
// takes the focus, and the confirm key presses it while no button has the
// focus) and the extra result; "UpdateBox" fades the box in. A button
// raises "BOX_BUTTON_PRESSED" with its result, the back key
// "BOX_CANCELLED"; either fades the box out and ends with "OUTRO_DONE".
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/QVLConfirmDialogInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/Event.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using movieparts::stringArg;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kWidth = 560, kHeight = 240;
constexpr float kX = (look::kStageWidth - kWidth) / 2, kY = (look::kStageHeight - kHeight) / 2;
constexpr float kButtonWidth = 124, kButtonGap = 8;
constexpr float kFadeSeconds = 0.2f;

// A 32-bit argument as the game packs it: results go as unsigned numbers,
// -1 among them; the fallback when the call gave fewer or no whole number.
std::int32_t wholeArg(const Value* args, unsigned count, unsigned index, std::int32_t fallback) {
  if (index >= count) return fallback;
  if (args[index].IsUInt()) return static_cast<std::int32_t>(args[index].GetUInt());
  if (args[index].IsInt()) return args[index].GetInt();
  return fallback;
}

class ConfirmDialogMovie : public uikit::MovieScript {
 protected:
  void Build(DisplayNode& root) override {
    root.AddChild(movieparts::makeBox("shade", 0, 0, look::kStageWidth, look::kStageHeight, 0x90000000u));
    auto box = movieparts::makeGroup("box", kX, kY);
    box->AddChild(movieparts::makeBox("bg", 0, 0, kWidth, kHeight, 0xF0182028u));
    box->AddChild(movieparts::makeBox("accent", 0, 0, kWidth, 4, look::kAccentColour));
    m_title = &box->AddChild(makeText("title", "", 24, 16, kWidth - 48, 32, 24));
    auto text = makeText("text", "", 24, 56, kWidth - 48, 110, look::kTextSize);
    text->format.wrap = true;
    m_text = text.get();
    box->AddChild(text);
    for (int i = 0; i < 4; ++i) {
      auto button = std::make_shared<CallButton>("button" + std::to_string(i), kButtonWidth, 34, "", "");
      button->SetClick([this, i] { Press(i); });
      m_buttons[i] = button.get();
      box->AddChild(button);
    }
    root.AddChild(box);
    root.visible = false;
    m_root = &root;

    AddMethod("StartBox", [this](const Value*, unsigned) {
      m_root->visible = false;
      return Value();
    });
    AddMethod("SetBoxText", [this](const Value* args, unsigned count) {
      m_title->text = stringArg(args, count, 0);
      m_text->text = stringArg(args, count, 1);
      return Value();
    });
    AddMethod("SetButtons", [this](const Value* args, unsigned count) {
      m_count = wholeArg(args, count, 8, 0);
      if (m_count < 0) m_count = 0;
      if (m_count > 4) m_count = 4;
      for (int i = 0; i < 4; ++i) {
        m_buttons[i]->SetText(stringArg(args, count, static_cast<unsigned>(i)));
        m_results[i] = wholeArg(args, count, 4u + static_cast<unsigned>(i), -1);
      }
      m_default = wholeArg(args, count, 9, 0);
      return Value();
    });
    AddMethod("UpdateBox", [this](const Value*, unsigned) {
      Open();
      return Value();
    });
  }

  void Tick(float seconds) override {
    if (m_fade == 0) return;
    m_elapsed += seconds;
    const float done = m_elapsed >= kFadeSeconds ? 1.0f : m_elapsed / kFadeSeconds;
    m_root->cxform.mul[3] = m_fade > 0 ? done : 1.0f - done;
    if (done < 1.0f) return;
    const int fade = m_fade;
    m_fade = 0;
    if (fade < 0) {
      m_root->visible = false;
      Call("OUTRO_DONE");
    }
  }

  bool OnKey(const uikit::Event& event) override {
    if (event.type != uikit::Event::kKeyDown || !m_open) return false;
    const uikit::NavKey key = uikit::navKeyOf(event.keyCode);
    // The confirm key presses the focused button; with none (a release of
    // the pointer or of an action clears the focus) the default one.
    if (key == uikit::NavKey::kConfirm && !GetFocus() && m_defaultButton >= 0) {
      Press(m_defaultButton);
      return true;
    }
    if (key != uikit::NavKey::kBack) return false;
    Close();
    Call("BOX_CANCELLED");
    return true;
  }

 private:
  void Open() {
    const float row = static_cast<float>(m_count) * kButtonWidth +
                      static_cast<float>(m_count > 0 ? m_count - 1 : 0) * kButtonGap;
    float x = kWidth - 24 - row;
    m_defaultButton = -1;
    for (int i = 0; i < 4; ++i) {
      const bool used = i < m_count;
      m_buttons[i]->visible = used;
      m_buttons[i]->SetEnabled(used);
      m_buttons[i]->matrix = uikit::Matrix2D::Translation(x, kHeight - 54);
      if (used) x += kButtonWidth + kButtonGap;
      if (used && (m_defaultButton < 0 || m_results[i] == m_default)) m_defaultButton = i;
    }
    uikit::Widget* focus = m_defaultButton >= 0 ? m_buttons[m_defaultButton] : nullptr;
    m_root->visible = true;
    m_root->cxform.mul[3] = 0;
    m_fade = 1;
    m_elapsed = 0;
    m_open = true;
    ResetFocus(0);
    if (focus) SetFocus(focus);
  }
  void Press(int index) {
    if (!m_open) return;
    Close();
    Call("BOX_BUTTON_PRESSED", {Value(m_results[index])});
  }
  void Close() {
    m_open = false;
    m_fade = -1;
    m_elapsed = 0;
  }

  DisplayNode* m_root = nullptr;
  DisplayNode* m_title = nullptr;
  DisplayNode* m_text = nullptr;
  CallButton* m_buttons[4] = {};
  std::int32_t m_results[4] = {-1, -1, -1, -1};
  int m_count = 0;
  std::int32_t m_default = 0;
  // The button of the default result, -1 without buttons.
  int m_defaultButton = -1;
  bool m_open = false;
  int m_fade = 0;
  float m_elapsed = 0;
};

}  // namespace

void registerConfirmDialogMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<ConfirmDialogMovie>(registry, QVLConfirmDialogInterface_c::kMoviePath);
}
