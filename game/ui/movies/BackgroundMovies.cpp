// The front end's background, a dark stage with the game's name in a band
// of the accent colour, and the common UI movie, an empty stage.
#include "game/ui/menus/CommonBGInterface.h"
#include "game/ui/menus/QVLCommonUIInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using uikit::DisplayNode;
namespace look = frontendlook;

// Fixed shapes placed once in Build, with no methods, keys or state. It derives from MovieScript
// directly, not from FrontEndMovie.
class BackgroundMovie : public uikit::MovieScript {
 protected:
  void Build(DisplayNode& root) override {
    root.AddChild(movieparts::makeBox("backdrop", 0, 0, look::kStageWidth, look::kStageHeight,
                                      look::kBackdropColour));
    // Starts at 0.6 of the stage height and is 0.4 of it tall, so it reaches exactly to the bottom
    // edge; the two factors must keep adding up to one.
    root.AddChild(movieparts::makeBox("shade", 0, look::kStageHeight * 0.6f, look::kStageWidth,
                                      look::kStageHeight * 0.4f, 0xFF0A0E13u));
    root.AddChild(movieparts::makeBox("band", 0, look::kStageHeight - 30, look::kStageWidth, 2,
                                      look::kAccentColour));
    // The text starts 4 units below the band's lower edge, and its right side lies 260 - 240 = 20
    // units from the stage edge.
    root.AddChild(movieparts::makeText("name", "VORSK", look::kStageWidth - 260, look::kStageHeight - 24,
                                       240, 22, look::kSmallSize, uikit::TextAlign::kRight,
                                       look::kDimTextColour));
  }
};

// Adds nothing to the base script, which leaves the stage empty.
class CommonUIMovie : public uikit::MovieScript {};

}  // namespace

void registerBackgroundMovies(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<BackgroundMovie>(registry, CommonBGInterface::kMoviePath);
  registerFrontEndMovie<CommonUIMovie>(registry, QVLCommonUIInterface_c::kMoviePath);
}
