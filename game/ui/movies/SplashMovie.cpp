// The splash: the game's name, then the autosave notice for the delay the
// game gives; once the game's systems are ready as well it asks the player
// to start. A confirming key (Enter, Space, the pad's start) or a click then
// raises "Press_Start", the splash page's item, and the finished call.
#include "game/ui/menus/SplashScreen.h"
#include "game/ui/movies/CallNames.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/Event.h"

namespace {

using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kLogoSeconds = 1.5f;
// The key code the splash screen maps the pad's start to.
constexpr std::uint32_t kStartKey = 1025;
constexpr std::uint32_t kSpaceKey = 32;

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
    m_prompt = &root.AddChild(movieparts::makeText("prompt", "Press Enter to start", 0, 330,
                                                   look::kStageWidth, 40, look::kTextSize,
                                                   uikit::TextAlign::kCentre, look::kAccentColour));
    m_prompt->visible = false;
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
    m_prompt->visible = m_ready && m_elapsed >= kLogoSeconds + m_delay;
  }
  bool OnKey(const uikit::Event& event) override {
    if (event.type != uikit::Event::kKeyDown) return false;
    const bool start = event.keyCode == kStartKey || event.keyCode == kSpaceKey ||
                       uikit::navKeyOf(event.keyCode) == uikit::NavKey::kConfirm;
    return start && Start();
  }
  bool HandleEvent(const uikit::Event& event) override {
    if (event.type == uikit::Event::kMouseDown) return Start();
    return uikit::MovieScript::HandleEvent(event);
  }

 private:
  // The player's start, once the prompt shows; false before.
  bool Start() {
    if (m_done || !m_prompt->visible) return false;
    m_done = true;
    Call("Press_Start");
    Call(callnames::kSplashFinished.name);
    return true;
  }

  DisplayNode* m_logo = nullptr;
  DisplayNode* m_notice = nullptr;
  DisplayNode* m_prompt = nullptr;
  float m_delay = 3.0f;
  float m_elapsed = 0;
  bool m_ready = false;
  bool m_done = false;
};

}  // namespace

void registerSplashMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<SplashMovie>(registry, SplashScreen::kMoviePath);
}
