/*
 * Turns the results page's items into calls on the movie. Setup sorts the items by id into a
 * Results_s, picks the layout call from the mode and then sends the button count and captions;
 * nothing of this is kept between calls. Around that, activation and the intro take input capture
 * and the HUD's MP indicator for the screen, and OnDeactivated gives both back.
 */
#include "game/ui/menus/InGameResults.h"

#include <array>

#include "engine/system/Localisation.h"
#include "game/input/InputController.h"
#include "game/ui/HUDManager.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kModeItem = 0x5742F8D4u;
constexpr std::uint32_t kTitleItem = 0x88772C8Du;
constexpr std::uint32_t kCareerTextItem = 0x1ADACB45u;
constexpr std::uint32_t kMedalItem = 0xE94A681Bu;
constexpr std::uint32_t kTotalScoreItem = 0x5565B1DEu;
constexpr std::uint32_t kPlayerLineItems[3] = {0x4D3A6D9Cu, 0x4D3A6D9Du, 0x4D3A6D9Eu};
constexpr std::uint32_t kPlayerModifierItem = 0xF5617246u;
constexpr std::uint32_t kOpponentScoreItem = 0x39F05BD6u;
constexpr std::uint32_t kOpponentLineItems[3] = {0x271C947Cu, 0x271C947Du, 0x271C947Eu};
constexpr std::uint32_t kOpponentModifierItem = 0x8403104Cu;
constexpr std::uint32_t kPlayer1NameItem = 0xE99C62C5u;
constexpr std::uint32_t kPlayer2NameItem = 0xAC931FA0u;
constexpr std::uint32_t kPlayer1StatusItem = 0xDB89A59Au;
constexpr std::uint32_t kPlayer2StatusItem = 0x50BA059Fu;
constexpr std::uint32_t kReplayHeading = 0x4230D9DFu;

// The defaults count as much as the items: a page without a mode item keeps mode 0 and so gets the
// career layout, and a missing label goes out as an empty text.
struct Results_s {
  std::int32_t mode = 0;
  std::int32_t medal = 0;
  std::string title, careerText, points, modifier, opponentPoints, opponentModifier;
  std::string lines[3], opponentLines[3];
  std::string names[2], statuses[2];
  std::array<std::string, InGameResults::kButtons> captions;
  std::int32_t buttons = 0;
};

void setInputCapture(bool on) {
  if (InputController_c* input = InputController_c::Instance()) input->uiCapture = on;
}

// Starts from a fresh state on each call, so fields not set here go out with their defaults.
// Without a HUD manager nothing happens.
void setIndicator(bool inputEnabled, std::int32_t expanded) {
  HUDManager_c* hud = getHUDManager();
  if (!hud) return;
  MPIndicatorState state;
  state.inputEnabled = inputEnabled;
  state.inputPriority = 2;
  state.expanded = expanded;
  hud->SetMPIndicatorState(state);
}

}  // namespace

void InGameResults::SetPageItems(const std::vector<std::unique_ptr<FrontEndPageItem>>& items) {
  Setup(items);
}

// Without a movie it returns before reading the items, and nothing is stored for a later try.
void InGameResults::Setup(const std::vector<std::unique_ptr<FrontEndPageItem>>& items) {
  uikit::Movie* movie = GetMovie();
  if (!movie) return;
  Results_s r;
  for (const auto& item : items) {
    // A std::string must not be built from a null pointer, so a label without data becomes an
    // empty text.
    const std::string label = item->label.Data() ? item->label.Data() : "";
    switch (item->id) {
      case kModeItem: r.mode = item->instance; break;
      case kTitleItem: r.title = label; break;
      case kCareerTextItem: r.careerText = label; break;
      case kMedalItem: r.medal = item->instance; break;
      case kTotalScoreItem: r.points = label; break;
      case kPlayerModifierItem: r.modifier = label; break;
      case kOpponentScoreItem: r.opponentPoints = label; break;
      case kOpponentModifierItem: r.opponentModifier = label; break;
      case kPlayer1NameItem: r.names[0] = label; break;
      case kPlayer2NameItem: r.names[1] = label; break;
      case kPlayer1StatusItem: r.statuses[0] = label; break;
      case kPlayer2StatusItem: r.statuses[1] = label; break;
      case kButtonItem:
        // A button outside the four captions is counted but has no place.
        ++r.buttons;
        if (item->instance >= 0 && item->instance < kButtons)
          r.captions[static_cast<std::size_t>(item->instance)] = label;
        break;
      default:
        // Score lines are found by their position in the two id tables: 0x271C947D equals
        // kOpponentLineItems[1] and fills opponentLines[1]. An id in neither table changes
        // nothing.
        for (int i = 0; i < 3; ++i) {
          if (item->id == kPlayerLineItems[i]) r.lines[i] = label;
          if (item->id == kOpponentLineItems[i]) r.opponentLines[i] = label;
        }
    }
  }
  // A mode outside 0 to 4 calls no layout, yet the buttons below are still set.
  switch (r.mode) {
    case 0:
    case 4: {
      const uikit::Value args[3] = {uikit::Value(r.title), uikit::Value(r.careerText), uikit::Value(r.medal)};
      movie->Invoke("root.SetupCareer", args, 3);
      break;
    }
    case 1:
    case 2: {
      // The versus call carries only the player's own figures; the opponent's points, modifier and
      // lines go out in the replay layout alone.
      const uikit::Value args[6] = {uikit::Value(r.title), uikit::Value(r.modifier), uikit::Value(r.points),
                                    uikit::Value(r.lines[0]), uikit::Value(r.lines[1]), uikit::Value(r.lines[2])};
      movie->Invoke("root.SetupVs", args, 6);
      break;
    }
    case 3: {
      qvl::TextString_c heading;
      if (const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance())
        texts->FormatString(kReplayHeading, heading, r.names[0].c_str(), r.names[1].c_str());
      uikit::Value players[2];
      for (int p = 0; p < 2; ++p) {
        // If an object cannot be made, Setup ends here and the button calls below are not made
        // either.
        if (!CreateObject(players[p], "Object", nullptr, 0)) return;
        const std::string* lines = p == 0 ? r.lines : r.opponentLines;
        players[p].SetMember("name", uikit::Value(r.names[p]));
        players[p].SetMember("status", uikit::Value(r.statuses[p]));
        for (int i = 0; i < 3; ++i)
          players[p].SetMember("scoreLine" + std::to_string(i), uikit::Value(lines[i]));
        players[p].SetMember("points", uikit::Value(p == 0 ? r.points : r.opponentPoints));
        players[p].SetMember("modifier", uikit::Value(p == 0 ? r.modifier : r.opponentModifier));
      }
      const uikit::Value args[3] = {uikit::Value(heading.Data() ? heading.Data() : ""), players[0],
                                    players[1]};
      movie->Invoke("root.SetupReplay", args, 3);
      break;
    }
    default: break;
  }
  const uikit::Value count(r.buttons);
  movie->Invoke("root.SetButtons", &count, 1);
  // Sends all four captions, used or not: with buttons at 0 and 1 only, captions 2 and 3 go out
  // empty and replace whatever an earlier setup sent.
  for (int i = 0; i < kButtons; ++i) {
    const uikit::Value args[2] = {uikit::Value(i), uikit::Value(r.captions[static_cast<std::size_t>(i)])};
    movie->Invoke("root.SetButtonText", args, 2);
  }
}

// Needs its counterpart OnDeactivated: the capture flag sits on the shared input controller and
// would outlast this screen.
void InGameResults::OnActivated() {
  SetAcceptsInput(true);
  setInputCapture(true);
}

void InGameResults::OnDeactivated() {
  setInputCapture(false);
  setIndicator(true, -1);
}

void InGameResults::PlayInterfaceIntro() {
  HJMenuInterface::PlayInterfaceIntro();
  setIndicator(false, 1);
}
