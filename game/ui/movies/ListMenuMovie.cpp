// The list menu: a panel on the left with the page's title, one button per
// option row (raising "BUTTON_PRESS" with the row's class and instance),
// dim caption lines between rows, medal badges, the focused row's hint
// below the rows and a back button; on the multiplayer menu a second panel
// shows the player's name, status, level, record and rank.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/ListMenuInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using movieparts::CallButton;
using movieparts::makeText;
using movieparts::textMember;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

// With these sizes the rows have 292 units between their top at 72 and the hint at 364. Seven
// plain rows end at 6 * 38 + 32 = 260 and fit, while an eighth would end at 298. Each caption
// takes another 26, and BuildScreen sets no limit.
constexpr float kPanelX = 60, kPanelY = 48, kPanelWidth = 420, kPanelHeight = 448;
constexpr float kRowWidth = 380, kRowHeight = 32, kRowStep = 38, kCaptionStep = 26;
constexpr float kRowsTop = 72;

// Build makes the fixed nodes once, and each "buildScreen" call replaces the rows and refills the
// rest. The node tree owns the nodes through shared pointers; the members are plain pointers into
// it, so a node must stay in the tree for as long as its pointer is used.
class ListMenuMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = look::makePanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    m_panel = panel.get();
    auto title = makeText("$title", "", 20, 18, kPanelWidth - 40, 40, look::kTitleSize);
    m_title = title.get();
    panel->AddChild(title);
    auto rows = movieparts::makeGroup("rows", 20, kRowsTop);
    m_rows = rows.get();
    panel->AddChild(rows);
    auto hint = makeText("$hint", "", 20, kPanelHeight - 84, kPanelWidth - 40, 40, look::kSmallSize,
                         uikit::TextAlign::kLeft, look::kDimTextColour);
    m_hint = hint.get();
    panel->AddChild(hint);
    auto back = std::make_shared<CallButton>("back", 120, 30, "PAGE_BACK", "Back");
    back->matrix = uikit::Matrix2D::Translation(20, kPanelHeight - 44);
    m_back = back.get();
    panel->AddChild(back);
    root.AddChild(panel);
    BuildPlayerPanel(root);
    // The back key works from the start; BuildScreen then sets it from its own argument on each
    // call.
    SetBackKey(true);

    AddMethod("buildScreen", [this](const Value* args, unsigned count) {
      BuildScreen(args, count);
      return Value();
    });
  }

  // Polls the focus each frame and copies the hint of the row that holds it. When the focus is on
  // the back button no entry matches, so the last row's hint stays up.
  void Tick(float seconds) override {
    FrontEndMovie::Tick(seconds);
    uikit::Widget* focus = GetFocus();
    // The null test skips caption entries. Without it a caption's null would equal an empty focus
    // and blank the hint.
    for (std::size_t i = 0; i < m_rowButtons.size(); ++i) {
      if (m_rowButtons[i] && m_rowButtons[i] == focus) m_hint->text = m_hints[i];
    }
  }

 private:
  void BuildPlayerPanel(DisplayNode& root) {
    auto panel = movieparts::makeGroup("player", 520, kPanelY);
    m_player = panel.get();
    panel->AddChild(movieparts::makeBox("bg", 0, 0, 380, 190, look::kPanelColour));
    panel->AddChild(movieparts::makeBox("accent", 0, 0, 380, 4, look::kAccentColour));
    const char* names[] = {"playerName", "statusMsg", "level", "record", "global"};
    // The order of the names fixes the indices BuildScreen writes to. Lines start at 18, 50, 82,
    // 114 and 146, so the last ends at 174 inside the 190 high box.
    for (int i = 0; i < 5; ++i) {
      auto text = makeText(names[i], "", 20, 18.0f + 32.0f * static_cast<float>(i), 340, 28,
                           i == 0 ? 22 : look::kTextSize, uikit::TextAlign::kLeft,
                           i == 0 ? look::kTextColour : look::kDimTextColour);
      m_playerTexts[i] = text.get();
      panel->AddChild(text);
    }
    panel->visible = false;
    root.AddChild(panel);
  }

  // Arguments used: 0 the rows, 1 the title, 4 the player's details, 5 the selected index and 6
  // whether going back is allowed. Those left out fall back to an empty title, a hidden player
  // panel, no selection and no back button.
  void BuildScreen(const Value* args, unsigned count) {
    while (!m_rows->GetChildren().empty()) m_rows->RemoveChild(m_rows->GetChildren().back().get());
    // The buttons were owned by the children just removed, so the old pointers must go before
    // anything reads them.
    m_rowButtons.clear();
    m_hints.clear();
    const Value rows = count > 0 ? args[0] : Value();
    float y = 0;
    for (unsigned i = 0; i < rows.GetArraySize(); ++i) {
      Value row;
      rows.GetElement(i, row);
      const std::string caption = textMember(row, "caption");
      // A caption belongs to the row that carries it but takes an index of its own. For rows A, B
      // with a caption, and C, the indices are A 0, caption 1, B 2, C 3, and the y positions are
      // 0, 38, 64 and 102.
      if (!caption.empty()) {
        m_rows->AddChild(makeText("caption" + std::to_string(i), caption, 4, y, kRowWidth,
                                  kCaptionStep, look::kSmallSize, uikit::TextAlign::kLeft,
                                  look::kAccentColour));
        y += kCaptionStep;
        // The null button and empty hint keep both lists in step with the game's index.
        m_rowButtons.push_back(nullptr);
        m_hints.emplace_back();
      }
      Value classId, instanceId, enabled;
      row.GetMember("classID", classId);
      row.GetMember("instanceID", instanceId);
      row.GetMember("enabled", enabled);
      auto button = std::make_shared<CallButton>(
          "row" + std::to_string(i), kRowWidth, kRowHeight, "BUTTON_PRESS", textMember(row, "text"),
          std::vector<Value>{Value(static_cast<std::uint32_t>(classId.ToNumber())),
                             Value(static_cast<std::uint32_t>(instanceId.ToNumber()))});
      button->matrix = uikit::Matrix2D::Translation(0, y);
      button->Label().format.align = uikit::TextAlign::kLeft;
      // A row without the "enabled" member counts as enabled.
      button->SetEnabled(enabled.IsUndefined() || enabled.GetBool());
      const std::string icon = textMember(row, "icon");
      if (!icon.empty()) {
        button->AddChild(makeText("icon", icon, kRowWidth - 90, 6, 80, 20, look::kSmallSize,
                                  uikit::TextAlign::kRight, look::kAccentColour));
      }
      m_rowButtons.push_back(button.get());
      m_hints.push_back(textMember(row, "hint"));
      m_rows->AddChild(button);
      y += kRowStep;
    }
    m_title->text = count > 1 && args[1].IsString() ? args[1].GetString() : std::string();
    const Value info = count > 4 ? args[4] : Value();
    // Anything but an object hides the panel; the old texts stay in it unseen until the next
    // object replaces them.
    m_player->visible = info.IsObjectLike();
    if (info.IsObjectLike()) {
      m_playerTexts[0]->text = textMember(info, "playerName");
      m_playerTexts[1]->text = textMember(info, "statusMsg");
      const std::string level = textMember(info, "level");
      m_playerTexts[2]->text = level.empty() ? "" : "Level " + level;
      m_playerTexts[3]->text = textMember(info, "record");
      const std::string rank = textMember(info, "global");
      m_playerTexts[4]->text = rank.empty() ? "" : "Rank " + rank;
    }
    const int selected = count > 5 ? static_cast<int>(args[5].ToNumber()) : -1;
    const bool back = count > 6 && args[6].GetBool();
    m_back->visible = back;
    // The button and the key are switched together, so a hidden back button leaves no other way to
    // go back through this movie.
    m_back->SetEnabled(back);
    SetBackKey(back);
    // The default focus comes first so that a selection that is negative, too large or on a
    // caption still leaves a usable one. A valid selection then overrides it.
    ResetFocus(0);
    if (selected >= 0 && static_cast<std::size_t>(selected) < m_rowButtons.size() &&
        m_rowButtons[static_cast<std::size_t>(selected)]) {
      SetFocus(m_rowButtons[static_cast<std::size_t>(selected)]);
    }
    // Drops the previous page's hint; the next Tick fills in that of the newly focused row.
    m_hint->text.clear();
  }

  DisplayNode* m_panel = nullptr;
  DisplayNode* m_title = nullptr;
  DisplayNode* m_rows = nullptr;
  DisplayNode* m_hint = nullptr;
  DisplayNode* m_player = nullptr;
  DisplayNode* m_playerTexts[5] = {};
  CallButton* m_back = nullptr;
  // By row index as the game counts them, captions included (null).
  std::vector<CallButton*> m_rowButtons;
  // Same length and index as m_rowButtons, with an empty string for each caption.
  std::vector<std::string> m_hints;
};

}  // namespace

void registerListMenuMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<ListMenuMovie>(registry, ListMenuInterface::kMoviePath);
}
