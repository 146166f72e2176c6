// The multiplayer message: a panel with a title, a text that waits and one
// button, which goes back ("PAGE_BACK"), as "buildScreen" (title, text,
// caption) gives them.
#include <memory>

#include "game/ui/menus/MultiplayerMessageInterface.h"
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

// Centred on the 960 by 544 stage: 230 + 500 / 2 = 480 and 170 + 204 / 2 = 272. Change position
// and size together.
constexpr float kPanelX = 230, kPanelY = 170, kPanelWidth = 500, kPanelHeight = 204;

class MultiplayerMessageMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    // The panel owns the nodes; the raw pointers kept here are for the buildScreen method below,
    // which fills the texts later.
    DisplayNode* title = &panel->AddChild(makeText("title", "", 24, 16, kPanelWidth - 48, 36, 26));
    DisplayNode* text = &panel->AddChild(makeText("text", "", 24, 64, kPanelWidth - 48, 60, look::kTextSize,
                                                  uikit::TextAlign::kLeft, look::kDimTextColour));
    auto button = std::make_shared<CallButton>("button", 160, 34, "PAGE_BACK", "");
    // Centred in the panel at x (500 - 160) / 2 = 170, with its top at 204 - 52 = 152, which
    // leaves 18 below its height of 34.
    button->matrix = uikit::Matrix2D::Translation((kPanelWidth - 160) / 2, kPanelHeight - 52);
    CallButton* caption = button.get();
    panel->AddChild(button);
    root.AddChild(panel);
    SetBackKey(true);

    // Each call replaces all three texts. An argument that is missing or not a string empties its
    // text instead of keeping the old one.
    AddMethod("buildScreen", [title, text, caption](const Value* args, unsigned count) {
      title->text = stringArg(args, count, 0);
      text->text = stringArg(args, count, 1);
      caption->SetText(stringArg(args, count, 2));
      return Value();
    });
  }
};

}  // namespace

void registerMultiplayerMessageMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<MultiplayerMessageMovie>(registry, MultiplayerMessageInterface::kMoviePath);
}
