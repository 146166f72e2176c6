// The splash: the game's name, then the autosave notice for the delay the
// game gives; once the game's systems are ready as well it raises the
// finished call.
#include "game/ui/menus/SplashScreen.h"
#include "game/ui/movies/CallNames.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kLogoSeconds = 1.5f;

class SplashMovie : public uikit::MovieScript {
 protected:
  void Build(DisplayNode& root) override {
    root.AddChild(movieparts::makeBox("backdrop", 0, 0, look::kStageWidth, look::kStageHeight, 0xFF000000u));
    m_logo = &root.AddChild(movieparts::makeText("logo", "VORSK", 0, 230, look::kStageWidth, 60, 48,
                                                 uikit::TextAlign::kCentre, look::kAccentColour));
    m_notice = &root.AddChild(movieparts::makeText(
        "notice", "This game saves automatically. Do not switch off while the saving sign shows.",
        80, 250, look::kStageWidth - 160, 40, look::kTextSize, uikit::TextAlign::kCentre));
    m_notice->visible = false;
    AddMethod("SetAutosaveDelay", [this](const Value* args, unsigned count) {
      m_delay = static_cast<float>(movieparts::numberArg(args, count, 0, 3.0));
      return Value();
    });
    AddMethod("onSystemsReady", [this](const Value*, unsigned) {
      m_ready = true;
      return Value();
    });
  }
  void Tick(float seconds) override {
    if (m_done) return;
    m_elapsed += seconds;
    m_logo->visible = m_elapsed < kLogoSeconds;
    m_notice->visible = !m_logo->visible;
    if (m_ready && m_elapsed >= kLogoSeconds + m_delay) {
      m_done = true;
      Call(callnames::kSplashFinished.name);
    }
  }

 private:
  DisplayNode* m_logo = nullptr;
  DisplayNode* m_notice = nullptr;
  float m_delay = 3.0f;
  float m_elapsed = 0;
  bool m_ready = false;
  bool m_done = false;
};

}  // namespace

void registerSplashMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<SplashMovie>(registry, SplashScreen::kMoviePath);
}
