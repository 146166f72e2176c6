// The online profile: a panel titled with the player's name over nine
// captioned values (wins, draws, losses, level, rank, the two further
// statistics, the favourite mode and side and the favourite class), as
// "SetValues" hands them in that order after the name. A value not handed
// over keeps what it showed.
#include <memory>
#include <string>

#include "game/ui/menus/MPProfileInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using movieparts::makeText;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

constexpr float kPanelX = 200, kPanelY = 50, kPanelWidth = 560, kPanelHeight = 444;
constexpr float kRowsTop = 84, kRowStep = 36;
constexpr const char* kCaptions[MPProfileInterface::kValues - 1] = {
    "STR_MP_PROFILE_WINS",  "STR_MP_PROFILE_DRAWS",   "STR_MP_PROFILE_LOSSES",
    "STR_MP_PROFILE_LEVEL", "STR_MP_PROFILE_RANK",    "STR_MP_PROFILE_STAT1",
    "STR_MP_PROFILE_STAT2", "STR_MP_PROFILE_FAVMODE", "STR_MP_PROFILE_FAVCLASS"};

class MultiplayerProfileMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    m_values[0] = &panel->AddChild(makeText("name", "", 24, 16, kPanelWidth - 48, 40, look::kTitleSize));
    for (int i = 1; i < MPProfileInterface::kValues; ++i) {
      const float y = kRowsTop + kRowStep * static_cast<float>(i - 1);
      const std::string tag = std::to_string(i);
      panel->AddChild(movieparts::makeBox("line" + tag, 24, y + 28, kPanelWidth - 48, 1, look::kRowColour));
      panel->AddChild(makeText("$caption" + tag, kCaptions[i - 1], 24, y, 300, 28, look::kTextSize,
                               uikit::TextAlign::kLeft, look::kDimTextColour));
      m_values[i] = &panel->AddChild(makeText("value" + tag, "", 300, y, kPanelWidth - 324, 28,
                                              look::kTextSize, uikit::TextAlign::kRight));
    }
    root.AddChild(panel);
    SetBackKey(true);

    AddMethod("SetValues", [this](const Value* args, unsigned count) {
      for (unsigned i = 0; i < MPProfileInterface::kValues && i < count; ++i)
        if (args[i].IsString()) m_values[i]->text = args[i].GetString();
      return Value();
    });
  }

 private:
  DisplayNode* m_values[MPProfileInterface::kValues] = {};
};

}  // namespace

void registerMultiplayerProfileMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<MultiplayerProfileMovie>(registry, MPProfileInterface::kMoviePath);
}
