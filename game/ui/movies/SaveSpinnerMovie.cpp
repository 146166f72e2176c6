// The save spinner: a turning square and "Saving" in the lower right
// corner of the stage.
#include <cmath>

#include "game/ui/menus/LoadSaveInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using uikit::DisplayNode;
namespace look = frontendlook;

class SaveSpinnerMovie : public uikit::MovieScript {
 protected:
  void Build(DisplayNode& root) override {
    auto group = movieparts::makeGroup("spinner", look::kStageWidth - 150, look::kStageHeight - 56);
    group->AddChild(movieparts::makeBox("bg", 0, 0, 130, 36, look::kPanelColour));
    m_square = &group->AddChild(movieparts::makeBox("square", 0, 0, 14, 14, look::kAccentColour));
    group->AddChild(movieparts::makeText("text", "Saving", 40, 8, 84, 22, look::kSmallSize));
    root.AddChild(group);
    Turn();
  }
  void Tick(float seconds) override {
    m_angle += seconds * 4.0f;
    Turn();
  }

 private:
  void Turn() {
    const float c = std::cos(m_angle), s = std::sin(m_angle);
    // The square turns about its middle, which sits at (20, 18).
    m_square->matrix = {c, s, -s, c, 20 - 7 * c + 7 * s, 18 - 7 * s - 7 * c};
  }

  DisplayNode* m_square = nullptr;
  float m_angle = 0;
};

}  // namespace

void registerSaveSpinnerMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<SaveSpinnerMovie>(registry, LoadSaveInterface_c::kMoviePath);
}
