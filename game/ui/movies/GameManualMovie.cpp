// The game manual: a panel with the page's title and its text (the tag
// "STR_MANUAL_PAGE_" and the page's name, translated as it is drawn), and
// the back, previous and next buttons, which raise "OPTION_SELECTED" with
// 0, 2 and 1; left and right step too, and the back key goes back. The first and the last page say so
// beside the buttons.
#include <memory>
#include <string>

#include "game/ui/menus/GameManualInterface.h"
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

constexpr float kPanelX = 120, kPanelY = 30, kPanelWidth = 720, kPanelHeight = 484;

class GameManualMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    m_title = &panel->AddChild(makeText("title", "", 24, 16, kPanelWidth - 48, 40, look::kTitleSize));
    auto body = makeText("$body", "", 24, 72, kPanelWidth - 48, 340, look::kTextSize);
    body->format.wrap = true;
    m_body = body.get();
    panel->AddChild(body);
    m_place = &panel->AddChild(makeText("place", "", 24, kPanelHeight - 80, kPanelWidth - 48, 24, look::kSmallSize,
                                        uikit::TextAlign::kRight, look::kDimTextColour));
    const struct {
      const char* name;
      int action;
      float x;
      const char* label;
    } buttons[] = {{"back", 0, 24, ""}, {"previous", 2, kPanelWidth - 344, "<"}, {"next", 1, kPanelWidth - 184, ">"}};
    for (const auto& b : buttons) {
      auto button = std::make_shared<CallButton>(b.name, 160, 32, "OPTION_SELECTED", b.label,
                                                 std::vector<Value>{Value(b.action)});
      button->matrix = uikit::Matrix2D::Translation(b.x, kPanelHeight - 48);
      m_buttons[b.action] = button.get();
      panel->AddChild(button);
    }
    root.AddChild(panel);

    AddMethod("SetStrings", [this](const Value* args, unsigned count) {
      // The back button is named after the menu it returns to; the steps
      // are arrows.
      m_buttons[0]->SetText(stringArg(args, count, 0));
      return Value();
    });
    AddMethod("buildScreen", [this](const Value* args, unsigned count) {
      m_title->text = stringArg(args, count, 0);
      m_body->text = "STR_MANUAL_PAGE_" + stringArg(args, count, 1);
      const int position = static_cast<int>(movieparts::numberArg(args, count, 2));
      m_place->text = position < 0 ? "1 / 6" : position > 0 ? "6 / 6" : "";
      return Value();
    });
  }

  bool OnKey(const uikit::Event& event) override {
    if (event.type == uikit::Event::kKeyDown) {
      const uikit::NavKey key = uikit::navKeyOf(event.keyCode);
      if (key == uikit::NavKey::kLeft || key == uikit::NavKey::kRight) {
        Call("OPTION_SELECTED", {Value(key == uikit::NavKey::kRight ? 1 : 2)});
        return true;
      }
      if (key == uikit::NavKey::kBack) {
        Call("OPTION_SELECTED", {Value(0)});
        return true;
      }
    }
    return FrontEndMovie::OnKey(event);
  }

 private:
  DisplayNode* m_title = nullptr;
  DisplayNode* m_body = nullptr;
  DisplayNode* m_place = nullptr;
  CallButton* m_buttons[3] = {};
};

}  // namespace

void registerGameManualMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<GameManualMovie>(registry, GameManualInterface::kMoviePath);
}
