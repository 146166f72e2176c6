// The credits roll: the title and the subtitle ("SetStrings") over the
// lines "SetMainCredits" appends, centred. The lines hold for two seconds,
// then roll up; when the last has left the panel the movie raises
// "CREDITS_COMPLETE". The back key leaves at once.
#include <memory>
#include <string>

#include "game/ui/menus/CreditsInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using movieparts::makeText;
using movieparts::stringArg;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kPanelX = 120, kPanelY = 30, kPanelWidth = 720, kPanelHeight = 484;
constexpr float kRollTop = 110, kLineStep = 30;
constexpr float kHoldSeconds = 2, kRollSpeed = 30;

class CreditsMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    m_title = &panel->AddChild(makeText("title", "", 20, 16, kPanelWidth - 40, 40, look::kTitleSize,
                                        uikit::TextAlign::kCentre));
    m_subtitle = &panel->AddChild(makeText("subtitle", "", 20, 58, kPanelWidth - 40, 24, look::kSmallSize,
                                           uikit::TextAlign::kCentre, look::kDimTextColour));
    m_lines = &panel->AddChild(movieparts::makeGroup("lines", 20, kRollTop));
    root.AddChild(panel);
    SetBackKey(true);

    AddMethod("SetStrings", [this](const Value* args, unsigned count) {
      m_title->text = stringArg(args, count, 0);
      m_subtitle->text = stringArg(args, count, 1);
      return Value();
    });
    AddMethod("SetMainCredits", [this](const Value* args, unsigned count) {
      const float y = kLineStep * static_cast<float>(m_count);
      m_lines->AddChild(makeText("credit" + std::to_string(m_count), stringArg(args, count, 0), 0, y,
                                 kPanelWidth - 40, kLineStep, m_count == 0 ? 20 : look::kTextSize,
                                 uikit::TextAlign::kCentre, m_count == 0 ? look::kAccentColour : look::kTextColour));
      ++m_count;
      return Value();
    });
  }

  void Tick(float seconds) override {
    FrontEndMovie::Tick(seconds);
    if (m_done) return;
    m_time += seconds;
    const float rolled = m_time > kHoldSeconds ? (m_time - kHoldSeconds) * kRollSpeed : 0;
    m_lines->matrix = uikit::Matrix2D::Translation(20, kRollTop - rolled);
    // Only the lines wholly inside the roll's area show.
    for (const auto& credit : m_lines->GetChildren()) {
      const float y = kRollTop - rolled + credit->matrix.ty;
      credit->visible = y >= kRollTop - 1 && y + kLineStep <= kPanelHeight - 8;
    }
    // The roll ends when its last line is above the panel's lines area.
    if (kRollTop - rolled + kLineStep * static_cast<float>(m_count) < kRollTop - kLineStep) {
      m_done = true;
      Call("CREDITS_COMPLETE");
    }
  }

 private:
  DisplayNode* m_title = nullptr;
  DisplayNode* m_subtitle = nullptr;
  DisplayNode* m_lines = nullptr;
  int m_count = 0;
  float m_time = 0;
  bool m_done = false;
};

}  // namespace

void registerCreditsMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<CreditsMovie>(registry, CreditsInterface::kMoviePath);
}
