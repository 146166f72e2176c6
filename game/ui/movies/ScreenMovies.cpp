/*
 * Puts the game's screen movies into a registry, each path paired with a factory and, for the
 * processing movie here, a fixed stage size. The processing movie's Build lays out a bar and a
 * text inside one container, then adds three named methods that change them later. Those methods
 * work through raw pointers taken in Build, so the nodes must stay in the tree for as long as the
 * movie can be called. The menu base runs on FrontEndMovie itself, and the remaining movies are
 * added by their own register functions.
 */
#include "game/ui/movies/ScreenMovies.h"

#include <memory>

#include "game/ui/HJMenuInterface.h"
#include "game/ui/hud/ProcessingScreenInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/HUDMovies.h"
#include "platform/uikit/MovieScript.h"
#include "platform/uikit/Widget.h"

namespace {

constexpr float kStageWidth = 960;
constexpr float kStageHeight = 544;

// The processing screen: a bar in the middle of the stage and the
// deliberating text above it.
class ProcessingMovie : public uikit::MovieScript {
 protected:
  void Build(uikit::DisplayNode& root) override {
    constexpr float width = 480, height = 24;
    auto panel = uikit::DisplayNode::MakeContainer("panel");
    // The container's origin is the bar's top left corner: (960 - 480) / 2 = 240 across and 544 /
    // 2 = 272 down.
    panel->matrix = uikit::Matrix2D::Translation((kStageWidth - width) / 2, kStageHeight / 2);
    auto bar = std::make_shared<uikit::ProgressBar>("bar", width, height, 0.0f);
    m_bar = bar.get();
    panel->AddChild(bar);
    uikit::TextFormat format;
    format.align = uikit::TextAlign::kCentre;
    format.size = 20;
    auto text = uikit::DisplayNode::MakeText("deliberating", "Deliberating...", width, 28, format);
    // The text is 28 high and starts at -36, so it ends 8 units above the bar and moves with the
    // container.
    text->matrix = uikit::Matrix2D::Translation(0, -36);
    m_text = text.get();
    panel->AddChild(text);
    m_panel = &root.AddChild(panel);
    // This hides the whole container, so the text goes with the bar whatever its own flag says. A
    // call without arguments counts as false.
    AddMethod("BarActive", [this](const uikit::Value* args, unsigned count) {
      m_panel->visible = count > 0 && args[0].GetBool();
      return uikit::Value();
    });
    AddMethod("SetLoadBar", [this](const uikit::Value* args, unsigned count) {
      if (count > 0) m_bar->SetFraction(static_cast<float>(args[0].ToNumber()));
      return uikit::Value();
    });
    AddMethod("EnableDeliberatingString", [this](const uikit::Value* args, unsigned count) {
      m_text->visible = count > 0 && args[0].GetBool();
      return uikit::Value();
    });
  }

 private:
  uikit::DisplayNode* m_panel = nullptr;
  uikit::ProgressBar* m_bar = nullptr;
  uikit::DisplayNode* m_text = nullptr;
};

// T needs a default constructor, since the factory makes a new T with no arguments on each call.
template <typename T>
void add(uikit::MovieRegistry& registry, const char* path) {
  uikit::MovieEntry entry;
  entry.factory = [] { return std::make_unique<T>(); };
  entry.stageWidth = kStageWidth;
  entry.stageHeight = kStageHeight;
  registry.Register(path, std::move(entry));
}

}  // namespace

void registerScreenMovies(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<FrontEndMovie>(registry, HJMenuInterface::kMoviePath);
  add<ProcessingMovie>(registry, ProcessingScreenInterface_c::kMoviePath);
  registerMainHUDMovie(registry);
  registerControlWheelMovie(registry);
  registerHintBarMovie(registry);
  registerMPIndicatorMovie(registry);
  registerOverlayMessageMovie(registry);
  registerWaitBarMovie(registry);
  registerFrontEndMovies(registry);
}
