/*
 * Builds a movie that shows the UI kit's drawing features and widgets on one stage, and runs it as
 * a screen of the viewer. The scene's constructor registers a factory for the movie under its
 * path, and Load starts the UI system on that registry, creates the screen that asks for the path,
 * and steps it until it has settled. Draw then advances input, events and UI by the same time step
 * before it draws the frame, so it needs a Load that succeeded. A window has to be given before
 * Load, because input is set up only there.
 */
#include "tools/vorsk-view/SceneUI.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/input/DXInputSystem.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/ui/QVLScaleformInterface.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/ui/InterfaceLayerManager.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/os/sdl/SdlWindow.h"
#include "platform/uikit/Event.h"
#include "platform/uikit/MovieScript.h"
#include "platform/uikit/Widget.h"
#include "tools/vorsk-view/ViewerUI.h"

namespace vorsk_view {

namespace {

using uikit::DisplayNode;
using uikit::Matrix2D;

constexpr float kStageWidth = 960;
constexpr float kStageHeight = 544;
// Load steps the card by this much time before the first frame, in about 15 updates of a thirtieth
// of a second.
constexpr float kSettleSeconds = 0.5f;
constexpr float kSettleStep = 1.0f / 30.0f;
// The card's input group: the front end's.
constexpr int kInputGroup = 1;
constexpr std::uint32_t kBackdrop = 0xFF10151Cu;
constexpr std::uint32_t kCaption = 0xFFA0A8B0u;

// Replaces the node's whole matrix, so a scale or rotation set earlier is lost. It returns the
// same node as a plain DisplayNode, so that it nests inside AddChild; a caller that needs the
// widget's own type keeps its own pointer, as BuildWidgets does for its first button.
std::shared_ptr<DisplayNode> at(std::shared_ptr<DisplayNode> node, float x, float y) {
  node->matrix = Matrix2D::Translation(x, y);
  return node;
}

std::shared_ptr<DisplayNode> text(const std::string& name, const std::string& words, float x,
                                  float y, float width, float height, float size,
                                  bool bold = false,
                                  uikit::TextAlign align = uikit::TextAlign::kLeft,
                                  bool wrap = false, std::uint32_t colour = 0xFFF0F0F0u) {
  uikit::TextFormat format;
  // The weight is given twice, as the font's name and as the format's flag, and both follow the
  // one argument.
  format.font = bold ? "$BoldFont" : "$NormalFont";
  format.size = size;
  format.bold = bold;
  format.align = align;
  format.wrap = wrap;
  format.colour = colour;
  return at(DisplayNode::MakeText(name, words, width, height, format), x, y);
}

std::shared_ptr<DisplayNode> caption(const std::string& words, float x, float y) {
  return text("caption", words, x, y, 300, 16, 12, false, uikit::TextAlign::kLeft, false,
              kCaption);
}

// A square of four corners in two triangles, each corner its own colour.
std::shared_ptr<DisplayNode> gradient(const std::string& name, float width, float height,
                                      std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                      std::uint32_t d) {
  // The corners run from the origin along the width, then down the height, and the two triangles
  // share the edge from a to c. Giving a and d one colour and b and c another makes a plain left
  // to right blend, as the band in BuildBlends does.
  return DisplayNode::MakeShape(name, {{0, 0, a}, {width, 0, b}, {width, height, c}, {0, height, d}},
                                {0, 1, 2, 0, 2, 3}, true, 0xFFFFFFFFu);
}

// The popup's button: raises its call, closes the popup and hands the
// focus to the card's first widget.
class CloseButton : public uikit::Button {
 public:
  // Both arguments are kept as references. The popup holds this button as its child, so a shared
  // pointer back to it would make a cycle that never frees either.
  CloseButton(DisplayNode& popup, uikit::Widget*& next)
      : Button("ok", 100, 32, "CARD_BUTTON", "OK"), m_popup(popup), m_next(next) {}

 protected:
  void Activate(uikit::Movie& movie) override {
    Raise(movie);
    m_popup.visible = false;
    movie.SetFocus(m_next);
  }

 private:
  DisplayNode& m_popup;
  // A reference to the movie's pointer, not a copy: it is read when the button is used, so it
  // follows a later change of the first widget.
  uikit::Widget*& m_next;
};

class TestCardMovie : public uikit::MovieScript {
 protected:
  void Build(DisplayNode& root) override {
    root.AddChild(DisplayNode::MakeRectangle("backdrop", kStageWidth, kStageHeight, kBackdrop));
    root.AddChild(text("title", "UI kit test card", 20, 12, 600, 30, 24, true));
    BuildFills(root);
    BuildTexts(root);
    BuildBlends(root);
    BuildWidgets(root);
  }
  // Takes only the press of a key that maps to back; its release and all other keys return false.
  bool OnKey(const uikit::Event& event) override {
    if (event.type != uikit::Event::kKeyDown ||
        uikit::navKeyOf(event.keyCode) != uikit::NavKey::kBack)
      return false;
    Call(SceneUI_c::kBackCall);
    return true;
  }

 private:
  void BuildFills(DisplayNode& root) {
    auto fills = at(DisplayNode::MakeContainer("fills"), 20, 56);
    fills->AddChild(caption("solid, vertex colours, shape, image", 0, 0));
    fills->AddChild(at(DisplayNode::MakeRectangle("solid", 70, 70, 0xFFD04030u), 0, 20));
    fills->AddChild(at(gradient("vertex", 70, 70, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                0xFFFFFFFFu),
                       84, 20));
    fills->AddChild(at(DisplayNode::MakeShape("triangle", {{35, 0}, {70, 70}, {0, 70}}, {0, 1, 2},
                                              false, 0xFF40C0E0u),
                       168, 20));
    fills->AddChild(at(DisplayNode::MakeImage("image", "Textures/Default.dds", 70, 70), 252, 20));
    // The same square under three colour transforms: half alpha, a red
    // tint, and blue added.
    fills->AddChild(caption("colour transforms", 340, 0));
    for (int i = 0; i < 3; ++i) {
      auto square = at(DisplayNode::MakeRectangle("cx", 50, 70, 0xFFC0C0C0u), 340 + 58.0f * i, 20);
      if (i == 0) square->cxform.mul[3] = 0.5f;
      // Red keeps its 0xC0, about 0.75, while green and blue fall to about 0.23.
      if (i == 1) square->cxform.mul[1] = square->cxform.mul[2] = 0.3f;
      // Blue goes from about 0.75 to 1.35, past the full value, while red and green stay as they
      // are.
      if (i == 2) square->cxform.add[2] = 0.6f;
      fills->AddChild(square);
    }
    root.AddChild(fills);
  }

  void BuildTexts(DisplayNode& root) {
    auto texts = at(DisplayNode::MakeContainer("texts"), 20, 160);
    texts->AddChild(caption("text: sizes, weights, alignment, wrapping", 0, 0));
    const float sizes[] = {12, 18, 30};
    float y = 20;
    for (float size : sizes) {
      texts->AddChild(text("normal", "Squad " + std::to_string(static_cast<int>(size)), 0, y, 170,
                           size + 6, size));
      texts->AddChild(text("bold", "Breach " + std::to_string(static_cast<int>(size)), 180, y, 200,
                           size + 6, size, true));
      // Each row's box is 6 taller than its text, which leaves a gap of 4: the rows start at 20,
      // 42 and 70.
      y += size + 10;
    }
    const uikit::TextAlign aligns[] = {uikit::TextAlign::kLeft, uikit::TextAlign::kCentre,
                                       uikit::TextAlign::kRight};
    const char* names[] = {"left", "centre", "right"};
    for (int i = 0; i < 3; ++i) {
      // The bar is exactly as wide as the text's box, so its ends show where each alignment should
      // put the words.
      texts->AddChild(at(DisplayNode::MakeRectangle("line", 180, 22, 0xFF2A3140u), 390, 20 + 28.0f * i));
      texts->AddChild(text("aligned", names[i], 390, 22 + 28.0f * i, 180, 20, 16, false, aligns[i]));
    }
    texts->AddChild(at(DisplayNode::MakeRectangle("box", 180, 92, 0xFF2A3140u), 390, 106));
    // The text's box is inset in the one behind it by 4 at the sides and 2 at the top and bottom,
    // so a wrong wrap shows as words that leave the box.
    texts->AddChild(text("wrapped",
                         "Two guards hold the east door; send the breacher in first and keep "
                         "the others back.",
                         394, 108, 172, 88, 14, false, uikit::TextAlign::kLeft, true));
    root.AddChild(texts);
  }

  void BuildBlends(DisplayNode& root) {
    auto blends = at(DisplayNode::MakeContainer("blends"), 20, 380);
    blends->AddChild(caption("blend modes over a band", 0, 0));
    // The band is 40 high and the squares 60, starting 10 above it, so each mode shows both over
    // the band and over the backdrop. The band's colour changes along its width, so each square
    // lies over a different part of it.
    blends->AddChild(at(gradient("band", 570, 40, 0xFF202060u, 0xFFE0E040u, 0xFFE0E040u,
                                 0xFF202060u),
                        0, 44));
    const uikit::BlendMode modes[] = {uikit::BlendMode::kNormal,   uikit::BlendMode::kMultiply,
                                      uikit::BlendMode::kScreen,   uikit::BlendMode::kAdd,
                                      uikit::BlendMode::kSubtract, uikit::BlendMode::kDarken,
                                      uikit::BlendMode::kLighten};
    // The names match the modes by index, and the loop's count of 7 has to change with both
    // arrays.
    const char* names[] = {"normal", "multiply", "screen", "add", "subtract", "darken", "lighten"};
    for (int i = 0; i < 7; ++i) {
      const float x = 10 + 80.0f * i;
      blends->AddChild(text("mode", names[i], x, 18, 70, 14, 11, false, uikit::TextAlign::kCentre,
                            false, kCaption));
      auto square = at(DisplayNode::MakeRectangle("square", 60, 60, 0xFF8040C0u), x + 5, 34);
      square->blend = modes[i];
      blends->AddChild(square);
    }
    root.AddChild(blends);
  }

  void BuildWidgets(DisplayNode& root) {
    auto widgets = at(DisplayNode::MakeContainer("widgets"), 620, 56);
    widgets->AddChild(caption("widgets", 0, 0));
    auto play = std::make_shared<uikit::Button>("play", 150, 32, "CARD_BUTTON", "Play");
    // A plain pointer into the tree: the widgets' container keeps the button alive.
    m_first = play.get();
    widgets->AddChild(at(play, 0, 20));
    widgets->AddChild(at(std::make_shared<uikit::Button>("quit", 150, 32, "CARD_BUTTON", "Quit"),
                         170, 20));
    widgets->AddChild(
        at(std::make_shared<uikit::Toggle>("sound", 320, 32, "CARD_TOGGLE", "Sound", true), 0, 62));
    widgets->AddChild(
        at(std::make_shared<uikit::Slider>("volume", 320, 24, "CARD_SLIDER", 0.5f, 0.1f), 0, 104));
    widgets->AddChild(at(std::make_shared<uikit::Spinner>(
                             "difficulty", 320, 32, "CARD_OPTION", "Difficulty",
                             std::vector<std::string>{"Easy", "Normal", "Hard"}, 1),
                         0, 138));
    auto entry = std::make_shared<uikit::TextEntry>("name", 320, 32, "CARD_TEXT", "Marlowe");
    widgets->AddChild(at(entry, 0, 180));
    widgets->AddChild(at(std::make_shared<uikit::ProgressBar>("progress", 320, 16, 0.6f), 0, 222));
    // The popup is open: the focus stays on its button until it closes.
    auto popup = std::make_shared<uikit::Popup>("popup", 320, 170, "A popup");
    popup->AddChild(at(std::make_shared<uikit::ImageArea>("picture", 110, 110, "Textures/Default.dds"),
                       10, 48));
    popup->AddChild(text("words", "An image area in a popup.", 134, 52, 176, 40, 14, false,
                         uikit::TextAlign::kLeft, true));
    auto ok = std::make_shared<CloseButton>(*popup, m_first);
    m_ok = ok.get();
    popup->AddChild(at(ok, 170, 120));
    widgets->AddChild(at(popup, 0, 250));
    root.AddChild(widgets);
  }

  void Tick(float) override {
    // The focus starts on the popup's button, once the widgets are on the
    // stage.
    if (m_ok) SetFocus(m_ok);
    // Cleared so that the focus is set once; otherwise every tick would pull it back to the
    // popup's button, even after the popup has closed.
    m_ok = nullptr;
  }

  uikit::Widget* m_first = nullptr;
  uikit::Widget* m_ok = nullptr;
};

// The card's screen: keys and the pointer in the front end's group.
class TestCardInterface_c : public qvl::QVLScaleformInterface_c {
 protected:
  const char* GetMoviePath() const override { return SceneUI_c::kMoviePath; }
  void SetupInput() override {
    SetMouseInput(true, 4);
    SetKeyboardInput(true);
    // The same group that Load makes the events' active level; the two have to agree.
    SetInputGroup(kInputGroup);
    SetAcceptsInput(true);
  }
};

}  // namespace

SceneUI_c::SceneUI_c(bool printCalls) : m_printCalls(printCalls) {
  uikit::MovieEntry entry;
  entry.factory = [] { return std::make_unique<TestCardMovie>(); };
  entry.stageWidth = kStageWidth;
  entry.stageHeight = kStageHeight;
  m_registry.Register(kMoviePath, std::move(entry));
}

// Also runs after a Load that failed or never happened, when the handle may be 0 and the pointers
// null. The screen is released while its system still exists, and the events are reset by hand
// because as a member they would otherwise outlive the input system deleted here. The registry, a
// member, outlives the UI system.
SceneUI_c::~SceneUI_c() {
  if (m_ui && m_handle) m_ui->ReleaseHandle(m_handle);
  destroyInterfaceLayerManager();
  delete m_ui;
  m_events.reset();
  delete m_input;
}

// The window is not owned, and Load reads it once.
void SceneUI_c::UseWindow(os::SdlWindow* window) { m_window = window; }

bool SceneUI_c::Load(std::string& error) {
  m_ui = startViewerUI(m_registry, m_printCalls ? makePrintingCalls() : nullptr, error);
  // Failure is told by the text alone, so the caller has to pass in an empty error.
  if (!error.empty()) return false;
  SDL_Window* window = m_window ? m_window->GetSdlWindow() : nullptr;
  // Without a window, or with a hidden one, both input objects stay null and Draw skips them.
  if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) == 0) {
    m_input = qvl::DXInputSystem_c::Create(new input::SdlInput(window));
    m_events.reset(qvl::InputInterfaceSystem_c::Create());
    m_events->activeLevel = kInputGroup;
  }
  TestCardInterface_c* card = nullptr;
  m_handle = m_ui->CreateInterface("ViewerTestCard", &card);
  // The handle is already stored, so the destructor releases the screen even when this fails.
  if (!card->Load(nullptr)) {
    error = std::string("the test card ") + kMoviePath + " does not load";
    return false;
  }
  getInterfaceLayerManager()->SetLayer(m_handle, 1025);
  // A first Draw at time 0 has a step of 0, so without these updates it would show the card before
  // any time had passed in it.
  for (float t = 0; t < kSettleSeconds; t += kSettleStep) m_ui->Update(kSettleStep);
  return true;
}

void SceneUI_c::Draw(float time, int /*width*/, int /*height*/) {
  // Time that stands still or runs back gives a step of 0: after 1.5, a time of 2.0 steps 0.5, and
  // a time of 1.0 steps 0 and becomes the new start for the next step.
  const float dt = time > m_lastTime ? time - m_lastTime : 0.0f;
  m_lastTime = time;
  if (m_input) m_input->Update(dt);
  if (m_events) m_events->Update(dt);
  m_ui->Update(dt);
  m_ui->DrawFrame();
}

}  // namespace vorsk_view
