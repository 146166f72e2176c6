// The text-entry popup: a centred panel over a shade with the title, the
// text as it is typed (with a caret) and the confirm and cancel buttons,
// which raise "BOX_BUTTON_PRESSED" with 0 and 1. "CloseTextBox" takes the
// caret away and dims the box until the game hides the popup.
#include <memory>
#include <string>

#include "game/ui/dialogs/TextEntryInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using movieparts::stringArg;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

// Displays text handed in through SetBoxText: it is kept in m_typed, and Show joins it with a
// caret that depends on m_open. StartBox empties the text, so it has to come before the SetBoxText
// that gives a starting text. CloseTextBox keeps the text on show. The title and the button labels
// are set by calls of their own, and StartBox leaves them as they are.
constexpr float kWidth = 520, kHeight = 200;
constexpr float kX = (look::kStageWidth - kWidth) / 2, kY = (look::kStageHeight - kHeight) / 2;
constexpr float kButtonWidth = 124, kButtonGap = 8;

class TextEntryPopupMovie : public uikit::MovieScript {
 protected:
  void Build(DisplayNode& root) override {
    root.AddChild(movieparts::makeBox("shade", 0, 0, look::kStageWidth, look::kStageHeight, 0x90000000u));
    auto box = look::makePanel(kX, kY, kWidth, kHeight);
    // The members are plain pointers; the node tree under root keeps the box and its children
    // alive once Build returns.
    m_box = box.get();
    m_title = &box->AddChild(makeText("title", "", 24, 16, kWidth - 48, 32, 24));
    box->AddChild(movieparts::makeBox("field", 24, 64, kWidth - 48, 40, look::kRowColour));
    m_text = &box->AddChild(makeText("text", "", 36, 72, kWidth - 72, 28, look::kTextSize));
    for (int i = 0; i < 2; ++i) {
      // The index is both the argument the call carries and the button's place in SetButtons, so
      // confirm has to stay first. The labels are empty until SetButtons runs.
      auto button = std::make_shared<CallButton>(i == 0 ? "confirm" : "cancel", kButtonWidth, 34,
                                                 "BOX_BUTTON_PRESSED", "", std::vector<Value>{Value(i)});
      // Counted from the right edge: confirm sits at 520 - 24 - 248 - 8 = 240 and cancel at 372,
      // which ends at 496, 24 short of the box's edge.
      button->matrix = uikit::Matrix2D::Translation(
          kWidth - 24 - static_cast<float>(2 - i) * kButtonWidth - static_cast<float>(1 - i) * kButtonGap,
          kHeight - 54);
      m_buttons[i] = button.get();
      box->AddChild(button);
    }
    root.AddChild(box);

    AddMethod("SetButtons", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < 2; ++i) m_buttons[i]->SetText(stringArg(args, count, i));
      return Value();
    });
    AddMethod("StartBox", [this](const Value*, unsigned) {
      m_typed.clear();
      m_open = true;
      // Undoes the 0.6 that CloseTextBox leaves, as the same box is used for the next entry.
      m_box->cxform.mul[3] = 1;
      Show();
      return Value();
    });
    AddMethod("SetTitleText", [this](const Value* args, unsigned count) {
      m_title->text = stringArg(args, count, 0);
      return Value();
    });
    AddMethod("SetBoxText", [this](const Value* args, unsigned count) {
      m_typed = stringArg(args, count, 0);
      Show();
      return Value();
    });
    AddMethod("ShowTextBox", [this](const Value*, unsigned) {
      ResetFocus(0);
      return Value();
    });
    AddMethod("CloseTextBox", [this](const Value*, unsigned) {
      m_open = false;
      m_box->cxform.mul[3] = 0.6f;
      Show();
      return Value();
    });
  }

 private:
  void Show() { m_text->text = m_typed + (m_open ? "_" : ""); }

  DisplayNode* m_box = nullptr;
  DisplayNode* m_title = nullptr;
  DisplayNode* m_text = nullptr;
  CallButton* m_buttons[2] = {};
  std::string m_typed;
  bool m_open = false;
};

}  // namespace

void registerTextEntryPopupMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<TextEntryPopupMovie>(registry, TextEntryInterface_c::kMoviePath);
}
