// The basic text list: a panel with one row per widget the game put in the
// root's "widgets" array (a button raising "ButtonCB", or a text field
// raising "SUBMIT_TEXT_FIELD" with the text, masked for the password) and
// the texts of its "LabelList" below them.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/BasicTextInterface.h"
#include "game/ui/movies/FrontEndMovie.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "game/ui/movies/MovieParts.h"

namespace {

using movieparts::CallButton;
using movieparts::EntryField;
using movieparts::makeText;
using movieparts::stringMember;
using uikit::DisplayNode;
using uikit::Value;
namespace look = frontendlook;

// The groups start at x 20, so rows 460 wide leave an equal margin of 20 on the right of the 500
// wide panel.
constexpr float kX = 60, kY = 48, kWidth = 500, kHeight = 448;
constexpr float kRowWidth = 460, kRowHeight = 32, kRowStep = 40, kLabelStep = 24;

// A missing member reads as 0, so a description without "widgetType" becomes a button.
std::uint32_t number(const Value& object, const char* name) {
  Value value;
  return object.GetMember(name, value) ? static_cast<std::uint32_t>(value.ToNumber()) : 0;
}

// Draws from two arrays kept on the root, and only on request: changing an array shows nothing
// until "updateWidgets" or "ReOrderLabels" is called. Rebuilding the widgets also rebuilds the
// labels, since their position depends on the height of the rows; rebuilding the labels alone
// reuses the height stored last.
class BasicTextListMovie : public FrontEndMovie {
 protected:
  void Build(DisplayNode& root) override {
    FrontEndMovie::Build(root);
    auto panel = movieparts::makeGroup("panel", kX, kY);
    panel->AddChild(movieparts::makeBox("bg", 0, 0, kWidth, kHeight, look::kPanelColour));
    panel->AddChild(movieparts::makeBox("accent", 0, 0, kWidth, 4, look::kAccentColour));
    m_rows = &panel->AddChild(movieparts::makeGroup("rows", 20, 24));
    m_labels = &panel->AddChild(movieparts::makeGroup("labels", 20, 24));
    root.AddChild(panel);
    Value widgets, labels;
    // Both arrays are put on the root while the movie is built, so they exist, empty, before the
    // first rebuild asks for them.
    CreateArray(widgets);
    CreateArray(labels);
    root.SetMember("widgets", widgets);
    root.SetMember("LabelList", labels);
    SetBackKey(true);

    AddMethod("updateWidgets", [this](const Value*, unsigned) {
      BuildWidgets();
      return Value();
    });
    AddMethod("ReOrderLabels", [this](const Value*, unsigned) {
      BuildLabels();
      return Value();
    });
    AddMethod("resetHighlight", [this](const Value*, unsigned) {
      ResetFocus(0);
      return Value();
    });
  }

 private:
  static void Clear(DisplayNode& node) {
    while (!node.GetChildren().empty()) node.RemoveChild(node.GetChildren().back().get());
  }
  // Reads the member afresh on each call, so an array that has been replaced on the root since
  // Build is picked up too.
  Value RootArray(const char* name) const {
    Value array;
    Root().GetMember(name, array);
    return array;
  }
  void BuildWidgets() {
    Clear(*m_rows);
    const Value widgets = RootArray("widgets");
    float y = 0;
    for (unsigned i = 0; i < widgets.GetArraySize(); ++i) {
      Value desc;
      widgets.GetElement(i, desc);
      const std::uint32_t classId = number(desc, "classID");
      // The ids travel with the widget's call, which lets the receiver tell which item raised it.
      const std::vector<Value> args{Value(classId), Value(number(desc, "instanceID"))};
      std::shared_ptr<uikit::Widget> widget;
      // Type 1 is a text field with a caption above it; other types become buttons that carry
      // their text themselves. A field at y 0 has its caption there and its box at 20, and the
      // next widget starts at 60.
      if (number(desc, "widgetType") == 1) {
        m_rows->AddChild(makeText("caption" + std::to_string(i), stringMember(desc, "text"), 0, y,
                                  kRowWidth, 20, look::kSmallSize, uikit::TextAlign::kLeft,
                                  look::kDimTextColour));
        y += 20;
        widget = std::make_shared<EntryField>("field" + std::to_string(i), kRowWidth, kRowHeight,
                                              "SUBMIT_TEXT_FIELD", args,
                                              classId == BasicTextInterface::kPasswordItem);
      } else {
        widget = std::make_shared<CallButton>("button" + std::to_string(i), kRowWidth, kRowHeight,
                                              "ButtonCB", stringMember(desc, "text"), args);
      }
      widget->matrix = uikit::Matrix2D::Translation(0, y);
      m_rows->AddChild(widget);
      y += kRowStep;
    }
    // Must be stored before BuildLabels runs, which places the labels by it.
    m_rowsHeight = y;
    BuildLabels();
  }
  void BuildLabels() {
    Clear(*m_labels);
    // The labels start 12 units below the space taken by the rows: one field and one button take
    // 60 + 40 = 100, which puts them at 24 + 100 + 12 = 136.
    m_labels->matrix = uikit::Matrix2D::Translation(20, 24 + m_rowsHeight + 12);
    const Value labels = RootArray("LabelList");
    for (unsigned i = 0; i < labels.GetArraySize(); ++i) {
      Value text;
      labels.GetElement(i, text);
      // An entry that is not a string shows as an empty line but keeps its place, so the labels
      // after it do not move up.
      m_labels->AddChild(makeText("label" + std::to_string(i), text.IsString() ? text.GetString() : "",
                                  0, kLabelStep * static_cast<float>(i), kRowWidth, kLabelStep,
                                  look::kSmallSize, uikit::TextAlign::kLeft, look::kDimTextColour));
    }
  }

  DisplayNode* m_rows = nullptr;
  DisplayNode* m_labels = nullptr;
  float m_rowsHeight = 0;
};

}  // namespace

void registerBasicTextListMovie(uikit::MovieRegistry& registry) {
  registerFrontEndMovie<BasicTextListMovie>(registry, BasicTextInterface::kMoviePath);
}
