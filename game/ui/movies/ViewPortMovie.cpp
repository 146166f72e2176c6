// The viewport screen: one line of text in a strip across the top of the
// game view, which "SetText" fills.
#include <memory>

#include "game/ui/menus/ViewPortInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using uikit::Value;
namespace look = frontendlook;

// Builds the strip once and from then on changes just the text of its line, which starts empty and
// is replaced whole by each call; the background box stays in place even when the text is empty.
class ViewPortMovie : public FrontEndMovie {
 protected:
  void Build(uikit::DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto strip = movieparts::makeGroup("strip", 0, 24);
    strip->AddChild(movieparts::makeBox("bg", 0, 0, look::kStageWidth, 40, look::kPanelColour));
    auto line = movieparts::makeText("line", "", 20, 9, look::kStageWidth - 40, 24, look::kTextSize,
                                     uikit::TextAlign::kCentre);
    // A plain pointer for the SetText handler to write through; the strip holds the node, so it
    // outlives this local.
    m_line = line.get();
    strip->AddChild(line);
    root.AddChild(strip);
    AddMethod("SetText", [this](const Value* args, unsigned count) {
      m_line->text = movieparts::stringArg(args, count, 0);
      return Value();
    });
  }

 private:
  uikit::DisplayNode* m_line = nullptr;
};

}  // namespace

void registerViewPortMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<ViewPortMovie>(registry, ViewPortInterface_c::kMoviePath);
}
