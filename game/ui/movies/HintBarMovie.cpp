// The hint bar: a strip above the timeline with the current hints side by
// side. A new list shows the strip and, a frame later, reports it shown
// ("InterfaceHidden" false); "Hide" hides it and reports it hidden.
#include <memory>
#include <string>

#include "game/ui/hud/HintBarInterface.h"
#include "game/ui/movies/HUDMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/MovieScript.h"

namespace {

using movieparts::numberArg;
using movieparts::stringArg;
using uikit::DisplayNode;
using uikit::Value;

// The strip is centred on the 960 wide stage, with 160 left free on both sides.
constexpr float kWidth = 640, kHeight = 28, kX = 160, kY = 436;
constexpr const char* kSeparator = "   |   ";

// Hints gather in a single text field and appear only through Reveal, so a new list is set by
// ResetHintStrings, then AddHintString for each hint, then StartNewHintStrings.
class HintBarMovie : public uikit::MovieScript {
 protected:
  void Build(DisplayNode& root) override {
    auto bar = movieparts::makeGroup("bar", kX, kY);
    m_bar = bar.get();
    bar->visible = false;
    bar->AddChild(movieparts::makeBox("bg", 0, 0, kWidth, kHeight, movieparts::kPanelColour));
    auto text = movieparts::makeText("hints", "", 8, 6, kWidth - 16, 18, 14, uikit::TextAlign::kCentre);
    text->format.autoFit = true;
    m_text = text.get();
    bar->AddChild(text);
    root.AddChild(bar);

    // Clears the text alone; the bar keeps its visibility until the next Reveal, hide or
    // SetHidden.
    AddMethod("ResetHintStrings", [this](const Value*, unsigned) {
      m_text->text.clear();
      return Value();
    });
    AddMethod("AddHintString", [this](const Value* args, unsigned count) {
      const std::string hint = stringArg(args, count, 0);
      if (hint.empty()) return Value();
      // The separator goes only between hints: "A" and then "B" give "A   |   B". Empty hints are
      // dropped above, so they leave no stray separator.
      if (!m_text->text.empty()) m_text->text += kSeparator;
      m_text->text += hint;
      return Value();
    });
    AddMethod("StartNewHintStrings", [this](const Value*, unsigned) {
      Reveal();
      return Value();
    });
    AddMethod("SetMain", [this](const Value*, unsigned) {
      Reveal();
      return Value();
    });
    // Hides without a report, unlike "Hide", and cancels one still waiting for Tick.
    AddMethod("SetHidden", [this](const Value*, unsigned) {
      m_bar->visible = false;
      m_reportShown = false;
      return Value();
    });
    AddMethod("Hide", [this](const Value*, unsigned) {
      // Visibility is read before it is cleared, so hiding a hidden bar reports nothing.
      const bool wasShown = m_bar->visible;
      m_bar->visible = false;
      m_reportShown = false;
      if (wasShown) Call("InterfaceHidden", {Value(true)});
      return Value();
    });
    AddMethod("SetScale", [this](const Value* args, unsigned count) {
      const float scale = static_cast<float>(numberArg(args, count, 0, 1));
      // The pivot is (320, 28), the middle of the bar's lower edge.
      movieparts::scaleAbout(*m_bar, scale, kWidth / 2, kHeight, kX, kY);
      return Value();
    });
  }

  void Tick(float) override {
    if (!m_reportShown) return;
    // Cleared before the call, so one Reveal gives one report.
    m_reportShown = false;
    Call("InterfaceHidden", {Value(false)});
  }

 private:
  // With no hints this hides the bar and drops the pending report, so an empty strip is never
  // announced as shown.
  void Reveal() {
    m_bar->visible = !m_text->text.empty();
    m_reportShown = m_bar->visible;
  }

  DisplayNode* m_bar = nullptr;
  DisplayNode* m_text = nullptr;
  bool m_reportShown = false;
};

}  // namespace

void registerHintBarMovie(uikit::MovieRegistry& registry) {
  registerHUDMovie<HintBarMovie>(registry, HintBarInterface_c::kMoviePath);
}
