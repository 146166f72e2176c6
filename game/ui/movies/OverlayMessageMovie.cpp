// The overlay message: a centred panel over the play field that fades in
// and out ("DoneFadeIn" and "Finished" when done) and shows a plain message
// with its turn label, a campaign turn result in up to three lines, or a
// versus result with both sides' labels, scores and rows of player icons.
// Up to three buttons raise "OPTION_SELECTED" with their number, from 1;
// the confirm key chooses the first button shown when none has the focus.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/hud/OverlayMessageInterface.h"
#include "game/ui/movies/HUDMovies.h"
#include "game/ui/movies/MovieParts.h"
#include "platform/uikit/Event.h"
#include "platform/uikit/MovieScript.h"

namespace {

using movieparts::addMethod;
using movieparts::boolArg;
using movieparts::CallButton;
using movieparts::makeText;
using movieparts::numberArg;
using movieparts::stringArg;
using uikit::DisplayNode;
using uikit::TextAlign;
using uikit::Value;

constexpr float kWidth = 560, kHeight = 300;
// Centres the panel on the stage: (960 - 560) / 2 = 200 and (544 - 300) / 2 = 122.
constexpr float kX = (movieparts::kStageWidth - kWidth) / 2, kY = (movieparts::kStageHeight - kHeight) / 2;
constexpr float kFadeSeconds = 0.25f;
constexpr float kIconSize = 24, kIconStep = 30;
// Indexed by the number "SetOverlayMode" sends; the first is also the fallback and the starting
// colour.
constexpr std::uint32_t kModeColours[] = {0xFFE8B040u, 0xFF60D080u, 0xFFE05050u, 0xFF5090E0u};

// Builds all nodes for the three kinds of message once; after that the bound methods only fill
// texts, switch visibility and rebuild the icon rows. The fade runs in Tick on the whole
// container.
class OverlayMessageMovie : public uikit::MovieScript {
 protected:
  void Build(DisplayNode& root) override {
    // The fade methods are bound to this container and the rest to "MessInst" inside it. The game
    // reaches them by instance path, so names and nesting must stay as they are.
    auto container = movieparts::makeGroup("ContainerInst", kX, kY);
    m_container = container.get();
    container->AddChild(movieparts::makeBox("bg", 0, 0, kWidth, kHeight, 0xE0141A22u));
    auto accent = movieparts::makeBox("accent", 0, 0, kWidth, 4, kModeColours[0]);
    m_accent = accent.get();
    container->AddChild(accent);
    auto message = DisplayNode::MakeContainer("MessInst");
    m_message = message.get();
    BuildTexts(*message);
    BuildVersus(*message);
    for (int index = 0; index < 3; ++index) {
      auto button = std::make_shared<CallButton>("button" + std::to_string(index), 160, 32,
                                                 "OPTION_SELECTED", "",
                                                 std::vector<Value>{Value(static_cast<std::int32_t>(index + 1))});
      m_buttons[index] = button.get();
      message->AddChild(button);
    }
    container->AddChild(message);
    root.AddChild(container);
    ShowKind(Kind::kPlain);
    PlaceButtons();

    addMethod(*m_container, "PlayFadeIn", [this](const Value*, unsigned) { StartFade(1); });
    addMethod(*m_container, "PlayFadeOut", [this](const Value*, unsigned) { StartFade(-1); });
    addMethod(*m_message, "SetOverlayMessageString", [this](const Value* args, unsigned count) {
      m_plain->text = stringArg(args, count, 0);
      m_turn->text = stringArg(args, count, 1);
      ShowKind(Kind::kPlain);
    });
    addMethod(*m_message, "SetCampaignMessageString", [this](const Value* args, unsigned count) {
      for (int line = 0; line < 3; ++line) m_lines[line]->text = stringArg(args, count, line);
      m_turn->text = stringArg(args, count, 3);
      ShowKind(Kind::kCampaign);
    });
    addMethod(*m_message, "SetVsMessageString", [this](const Value* args, unsigned count) {
      m_sideLabels[0]->text = stringArg(args, count, 0);
      m_sideLabels[1]->text = stringArg(args, count, 1);
      m_lines[0]->text = stringArg(args, count, 2);
      m_lines[1]->text = stringArg(args, count, 3);
      // A versus result has two lines, but ShowKind shows all three. The third spans y 128 to 156,
      // over the side labels at 136, so text left from a campaign message must go.
      m_lines[2]->text.clear();
      m_turn->text = stringArg(args, count, 4);
      ShowKind(Kind::kVersus);
    });
    addMethod(*m_message, "SetMessageButtonStrings", [this](const Value* args, unsigned count) {
      // The fourth argument switches all buttons; when it is missing they are hidden. A button
      // without text stays hidden in either case.
      const bool shown = boolArg(args, count, 3);
      for (int index = 0; index < 3; ++index) {
        const std::string text = stringArg(args, count, static_cast<unsigned>(index));
        m_buttons[index]->SetText(text);
        m_buttons[index]->visible = shown && !text.empty();
      }
      // Has to follow the loop, since the positions depend on how many buttons are visible.
      PlaceButtons();
    });
    addMethod(*m_message, "SetOverlayMode", [this](const Value* args, unsigned count) {
      const auto mode = static_cast<unsigned>(numberArg(args, count, 0));
      // A mode past the end of the table takes the first colour.
      m_accent->colour = kModeColours[mode < 4 ? mode : 0];
    });
    addMethod(*m_message, "ResetPlayerIcons", [this](const Value*, unsigned) {
      // Empties both the collected icons and the drawn ones, so a new set starts from nothing.
      m_pendingIcons.clear();
      for (DisplayNode* row : m_iconRows) ClearChildren(*row);
    });
    addMethod(*m_message, "AddPlayerIcon", [this](const Value* args, unsigned count) {
      // Only collects the icon; nothing is drawn until "SetPlayerIcons". A missing kind becomes
      // -1, which draws no number.
      m_pendingIcons.push_back({static_cast<unsigned>(numberArg(args, count, 0)),
                                static_cast<int>(numberArg(args, count, 1, -1)), boolArg(args, count, 2),
                                boolArg(args, count, 3), static_cast<std::uint32_t>(numberArg(args, count, 4))});
    });
    // Drawing leaves the collected list as it is, so icons added later join the earlier ones at
    // the next call unless "ResetPlayerIcons" comes between.
    addMethod(*m_message, "SetPlayerIcons", [this](const Value*, unsigned) { BuildIcons(); });
    addMethod(*m_message, "SetVsScores", [this](const Value* args, unsigned count) {
      for (unsigned side = 0; side < 2; ++side) {
        // A missing or negative score leaves the text blank, while 0 is shown as "0".
        const int score = static_cast<int>(numberArg(args, count, side, -1));
        m_scores[side]->text = score < 0 ? std::string() : std::to_string(score);
      }
    });
  }

  // The confirm key chooses the focused button, or without one the first
  // button shown (the pointer's and the actions' releases clear the focus).
  bool OnKey(const uikit::Event& event) override {
    if (event.type != uikit::Event::kKeyDown || GetFocus() != nullptr) return false;
    if (uikit::navKeyOf(event.keyCode) != uikit::NavKey::kConfirm) return false;
    // Hidden buttons are passed over, so the key can't choose an option the player doesn't see.
    for (CallButton* button : m_buttons)
      if (button->visible) return button->OnNav(*this, uikit::NavKey::kConfirm);
    return false;
  }

  void Tick(float seconds) override {
    if (m_fade == 0) return;
    m_elapsed += seconds;
    // The share of the fade that is over, capped at 1 for a long frame. After 0.1 of the 0.25
    // seconds it is 0.4, which gives an alpha of 0.4 fading in and 0.6 fading out.
    const float done = m_elapsed >= kFadeSeconds ? 1.0f : m_elapsed / kFadeSeconds;
    m_container->cxform.mul[3] = m_fade > 0 ? done : 1.0f - done;
    if (done < 1.0f) return;
    const int fade = m_fade;
    // Cleared before the call below, so that a fade started in answer to it is not wiped out
    // afterwards.
    m_fade = 0;
    Call(fade > 0 ? "DoneFadeIn" : "Finished");
  }

 private:
  enum class Kind { kPlain, kCampaign, kVersus };
  struct Icon {
    // 0 is the left side and 1 the right; BuildIcons skips an icon with another row.
    unsigned row;
    int kind;
    bool outOfPlay;
    bool outWithBoxes;
    std::uint32_t colour;
  };

  // The plain text and the three lines share the same area of the panel, so they must not be
  // visible together; ShowKind sees to that. The turn label belongs to all kinds and is never
  // hidden.
  void BuildTexts(DisplayNode& message) {
    auto turn = makeText("turnLabel", "", 20, 16, kWidth - 40, 20, 15, TextAlign::kCentre,
                         movieparts::kDimTextColour);
    m_turn = turn.get();
    message.AddChild(turn);
    auto plain = makeText("message", "", 20, 96, kWidth - 40, 80, 26, TextAlign::kCentre);
    // Only the plain message wraps, within its height of 80; the campaign and versus texts have
    // one node per line.
    plain->format.wrap = true;
    m_plain = plain.get();
    message.AddChild(plain);
    for (int line = 0; line < 3; ++line) {
      auto text = makeText("line" + std::to_string(line), "", 20, 60 + 34.0f * static_cast<float>(line),
                           kWidth - 40, 28, line == 0 ? 22.0f : 17.0f, TextAlign::kCentre);
      m_lines[line] = text.get();
      message.AddChild(text);
    }
  }

  void BuildVersus(DisplayNode& message) {
    auto versus = DisplayNode::MakeContainer("versus");
    m_versus = versus.get();
    for (int side = 0; side < 2; ++side) {
      // Two columns of 250 with equal margins: the left runs from 20 to 270, the right from 290 to
      // 540 with its text aligned to the outer edge.
      const float x = side == 0 ? 20.0f : kWidth / 2 + 10;
      const TextAlign align = side == 0 ? TextAlign::kLeft : TextAlign::kRight;
      auto label = makeText("side" + std::to_string(side), "", x, 136, kWidth / 2 - 30, 22, 17, align);
      m_sideLabels[side] = label.get();
      versus->AddChild(label);
      auto score = makeText("score" + std::to_string(side), "", x, 160, kWidth / 2 - 30, 30, 26, align,
                            0xFFE8B040u);
      m_scores[side] = score.get();
      versus->AddChild(score);
      auto row = movieparts::makeGroup("icons" + std::to_string(side), x, 196);
      m_iconRows[side] = row.get();
      versus->AddChild(row);
    }
    versus->AddChild(makeText("vs", "vs", kWidth / 2 - 20, 160, 40, 30, 20, TextAlign::kCentre,
                              movieparts::kDimTextColour));
    message.AddChild(versus);
  }

  void ShowKind(Kind kind) {
    m_plain->visible = kind == Kind::kPlain;
    // The lines serve both campaign and versus results.
    for (DisplayNode* line : m_lines) line->visible = kind != Kind::kPlain;
    m_versus->visible = kind == Kind::kVersus;
  }

  // The shown buttons side by side in the middle of the bottom edge.
  void PlaceButtons() {
    int shown = 0;
    for (CallButton* button : m_buttons) shown += button->visible ? 1 : 0;
    // Each button takes 160 and a gap of 10, with no gap after the last. Two buttons need 2 * 170
    // - 10 = 330, so the first starts at (560 - 330) / 2 = 115 and the second at 285, ending 115
    // from the right edge.
    float x = (kWidth - (170.0f * static_cast<float>(shown) - 10)) / 2;
    for (CallButton* button : m_buttons) {
      if (!button->visible) continue;
      button->matrix = uikit::Matrix2D::Translation(x, kHeight - 48);
      x += 170;
    }
  }

  // One square per icon in its side's colour, dimmed when out of play,
  // with a gold corner when it got out with boxes and the icon's number.
  void BuildIcons() {
    for (DisplayNode* row : m_iconRows) ClearChildren(*row);
    // Counts the icons placed on each side so far, so the two rows fill independently whatever
    // order the icons came in.
    unsigned placed[2] = {0, 0};
    for (const Icon& icon : m_pendingIcons) {
      // Must come before placed and m_iconRows are indexed, since both have only two entries.
      if (icon.row > 1) continue;
      const float x = kIconStep * static_cast<float>(placed[icon.row]);
      // The left row grows rightwards from 0. The right one grows inwards from its outer edge: the
      // first icon sits at 280 - 30 - 24 = 226 and ends at the column's width of 250, the second
      // sits at 196.
      const float x0 = icon.row == 0 ? x : kWidth / 2 - 30 - kIconSize - x;
      ++placed[icon.row];
      auto square = movieparts::makeGroup("icon", x0, 0);
      // Forces the top byte on, so the square is opaque whatever alpha the game sent.
      square->AddChild(movieparts::makeBox("fill", 0, 0, kIconSize, kIconSize, icon.colour | 0xFF000000u));
      if (icon.outWithBoxes) square->AddChild(movieparts::makeBox("boxes", kIconSize - 8, 0, 8, 8, 0xFFE8B040u));
      if (icon.kind >= 0) {
        square->AddChild(makeText("kind", std::to_string(icon.kind), 0, 4, kIconSize, 16, 13,
                                  TextAlign::kCentre, 0xFF101010u));
      }
      // Set on the group, so the corner and the number dim together with the square.
      if (icon.outOfPlay) square->cxform.mul[3] = 0.35f;
      m_iconRows[icon.row]->AddChild(square);
    }
  }

  static void ClearChildren(DisplayNode& node) {
    while (!node.GetChildren().empty()) node.RemoveChild(node.GetChildren().back().get());
  }

  // Starts from the beginning even if another fade is still running; that one is dropped and never
  // reports its end. The alpha is set at once so the panel doesn't show its old state until the
  // next Tick.
  void StartFade(int fade) {
    m_fade = fade;
    m_elapsed = 0;
    m_container->cxform.mul[3] = fade > 0 ? 0.0f : 1.0f;
  }

  // The node pointers here are set in Build and point into the tree under the root, which owns the
  // nodes.
  DisplayNode* m_container = nullptr;
  DisplayNode* m_accent = nullptr;
  DisplayNode* m_message = nullptr;
  DisplayNode* m_turn = nullptr;
  DisplayNode* m_plain = nullptr;
  DisplayNode* m_lines[3] = {};
  DisplayNode* m_versus = nullptr;
  DisplayNode* m_sideLabels[2] = {};
  DisplayNode* m_scores[2] = {};
  DisplayNode* m_iconRows[2] = {};
  CallButton* m_buttons[3] = {};
  std::vector<Icon> m_pendingIcons;
  // 1 while fading in, -1 while fading out, 0 when no fade runs.
  int m_fade = 0;
  float m_elapsed = 0;
};

}  // namespace

void registerOverlayMessageMovie(uikit::MovieRegistry& registry) {
  registerHUDMovie<OverlayMessageMovie>(registry, OverlayMessageInterface_c::kMoviePath);
}
