/*
 * Drives a movie from outside as a program would: by dotted paths, method calls, key, pointer and
 * touch events, and captured frames. The fixture registers a small menu, creates it through the
 * loader and logs each call the movie raises to the outside, so a test sends input and then looks
 * at the focus, a widget's value or the log. Events go to the movie, which finds the widget, and
 * the widget's call comes back through the handler. The hit test and capture tests build bare
 * movies of their own instead.
 */
#include "platform/uikit/Movie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/uikit/Loader.h"
#include "platform/uikit/MovieScript.h"
#include "platform/uikit/Widget.h"

namespace {

// A call handler that writes down each call by name with its arguments.
struct CallLog : uikit::ExternalInterfaceHandler {
  std::vector<std::string> calls;
  // Handed back for each call until a test changes it; it starts out undefined.
  uikit::Value answer;
  void Callback(uikit::Movie& movie, const char* method, const uikit::Value* args,
                unsigned count) override {
    std::string line = method;
    // Describe gives type and value, so a call is logged as, for example, onItem string "item1".
    for (unsigned i = 0; i < count; ++i) line += " " + args[i].Describe();
    calls.push_back(line);
    // Callback returns nothing itself; the answer travels through the movie and comes out as the
    // result of RaiseCall.
    movie.SetExternalInterfaceReturn(answer);
  }
};

// A menu: a title, three buttons, a slider and a toggle, and a method.
class MenuMovie : public uikit::MovieScript {
 public:
  // Running total of the Show calls, kept between them.
  int shown = 0;

 protected:
  void Build(uikit::DisplayNode& root) override {
    auto menu = uikit::DisplayNode::MakeContainer("menu");
    // This offset adds to those of the children, which puts item0 to item2 at (100, 90), (100,
    // 140) and (100, 190), volume at (100, 250) and subtitles at (100, 280). The pointer tests use
    // these places, so moving anything here changes what they hit.
    menu->matrix = uikit::Matrix2D::Translation(100, 50);
    menu->AddChild(uikit::DisplayNode::MakeText("$title", "STR_MENU", 300, 30, {}));
    for (int i = 0; i < 3; ++i) {
      // The button raises "onItem" with its own name as the argument, so one call name serves all
      // three.
      auto button = std::make_shared<uikit::Button>("item" + std::to_string(i), 200, 40,
                                                    "onItem", "Item");
      button->matrix = uikit::Matrix2D::Translation(0, 40.0f + 50.0f * i);
      menu->AddChild(std::move(button));
    }
    auto slider = std::make_shared<uikit::Slider>("volume", 200, 20, "onSlider", 0.5f);
    slider->matrix = uikit::Matrix2D::Translation(0, 200);
    menu->AddChild(std::move(slider));
    auto toggle = std::make_shared<uikit::Toggle>("subtitles", 200, 40, "onToggle", "Subs", false);
    toggle->matrix = uikit::Matrix2D::Translation(0, 230);
    menu->AddChild(std::move(toggle));
    root.AddChild(std::move(menu));
    AddMethod("Show", [this](const uikit::Value* args, unsigned count) {
      // args may be null when count is 0, so count is tested first. A call without arguments adds
      // 1.
      shown += count ? args[0].GetInt() : 1;
      return uikit::Value(std::int32_t{shown});
    });
  }
};

struct UiKitMovie : ::testing::Test {
  // Has to come before loader, which takes a reference to it: members are made in this order and
  // destroyed in reverse.
  uikit::MovieRegistry registry;
  uikit::Loader loader{registry};
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<uikit::Movie> movie;

  void SetUp() override {
    uikit::MovieEntry entry;
    entry.factory = [] { return std::make_unique<MenuMovie>(); };
    registry.Register("QVLInterfaces/Menu.gfx", entry);
    loader.SetExternalInterfaceHandler(log);
    // The path must be registered by now, as the result of CreateMovie is used without a null
    // check.
    movie = loader.CreateMovie("QVLInterfaces/Menu.gfx")->CreateInstance();
  }
  // Finds a widget of the menu by name. The returned reference outlives v because the menu holds
  // the widget too. The cast is not checked at run time, so the name must be that of a button, the
  // slider or the toggle, not "$title".
  uikit::Widget& widget(const char* name) {
    uikit::Value v;
    EXPECT_TRUE(movie->GetVariable(std::string("root.menu.") + name, v));
    return *std::static_pointer_cast<uikit::Widget>(v.GetObject());
  }
  void key(std::uint32_t code) { movie->HandleEvent(uikit::Event::Key(uikit::Event::kKeyDown, code)); }
};

TEST_F(UiKitMovie, DottedPathsReachNodesMembersAndGlobals) {
  uikit::Value v;
  ASSERT_TRUE(movie->GetVariable("root.menu.$title.text", v));
  EXPECT_EQ(v.GetString(), "STR_MENU");
  EXPECT_TRUE(movie->GetVariable("_root.menu", v));
  EXPECT_TRUE(v.IsDisplayObject());
  EXPECT_TRUE(movie->GetVariable("menu.item1", v));  // a root member without "root."
  ASSERT_TRUE(movie->GetVariable("qvl.Scaleform", v));
  EXPECT_TRUE(v.IsObjectLike());
  EXPECT_FALSE(movie->GetVariable("root.menu.nothing.text", v));
  // A failed read clears the output: v held the qvl.Scaleform object until then.
  EXPECT_TRUE(v.IsUndefined());
  EXPECT_FALSE(movie->GetVariable("qvl.Missing", v));

  EXPECT_TRUE(movie->SetVariable("root.menu.visible", uikit::Value(false)));
  EXPECT_TRUE(movie->SetVariable("root.menu.x", uikit::Value(12.0)));
  EXPECT_TRUE(movie->SetVariable("root.tabEnabled", uikit::Value(false)));
  EXPECT_FALSE(movie->SetVariable("root.none.x", uikit::Value(1.0)));
  uikit::Value menu;
  movie->GetVariable("root.menu", menu);
  auto& node = static_cast<uikit::DisplayNode&>(*menu.GetObject());
  EXPECT_FALSE(node.visible);
  // Member x is the translation in the node's matrix; 12 replaces the 100 given in Build.
  EXPECT_EQ(node.matrix.tx, 12.0f);
  EXPECT_TRUE(movie->GetVariable("root.tabEnabled", v));
  EXPECT_FALSE(v.GetBool());
}

TEST_F(UiKitMovie, InvokeAnswersFalseForAMissingInstanceOrMethod) {
  const uikit::Value three(std::int32_t{3});
  uikit::Value result;
  EXPECT_TRUE(movie->Invoke("Show", &three, 1, &result));
  EXPECT_EQ(result.GetInt(), 3);
  EXPECT_TRUE(movie->Invoke("root.Show", nullptr, 0, &result));
  // 3 from the first call and 1 more for this one without arguments. "Show" and "root.Show" reach
  // the same method.
  EXPECT_EQ(result.GetInt(), 4);
  EXPECT_FALSE(movie->Invoke("root.nowhere.Show", nullptr, 0, &result));
  // The node root.menu exists, but the method was added to the movie's root, not to it.
  EXPECT_FALSE(movie->Invoke("root.menu.Show", nullptr, 0, &result));
  EXPECT_FALSE(movie->Invoke("Hide", nullptr, 0, &result));
  // The failed calls cleared the 4 that was stored here.
  EXPECT_TRUE(result.IsUndefined());
}

TEST_F(UiKitMovie, FirstFrameRaisesTheReadyCallOnceAndPadStateArrives) {
  // A step of 0 counts as the first frame, and the second step must not raise the ready call
  // again.
  movie->Advance(0);
  movie->Advance(0.1f);
  ASSERT_EQ(log->calls.size(), 1u);
  EXPECT_EQ(log->calls[0], uikit::MovieScript::kMovieReadyCall);
  uikit::Value scaleform;
  ASSERT_TRUE(movie->GetVariable("qvl.Scaleform", scaleform));
  const uikit::Value on(true);
  EXPECT_TRUE(scaleform.Invoke(*movie, "SetPadConnected", &on, 1));
  // The call went to the qvl.Scaleform object, yet the state is read from the movie's script, so
  // the two are connected.
  EXPECT_TRUE(static_cast<uikit::MovieScript&>(*movie).IsPadConnected());
  // Time is the sum of the steps, 0 and 0.1f; the float literal widens to the very same double,
  // which 0.1 would not.
  EXPECT_DOUBLE_EQ(movie->GetTime(), 0.1f);
}

TEST_F(UiKitMovie, RaisedCallsTakeTheExternalInterfaceAnswer) {
  log->answer = uikit::Value("RETURN");
  const uikit::Value button("X");
  const uikit::Value answer = movie->RaiseCall(uikit::MovieScript::kButtonKeyNameCall, &button, 1);
  EXPECT_EQ(answer.GetString(), "RETURN");
  // The answer belongs to one call only.
  log->answer = uikit::Value();
  EXPECT_TRUE(movie->RaiseCall("other").IsUndefined());
}

TEST_F(UiKitMovie, CreatedObjectsUseTheMoviesClasses) {
  uikit::Value array, text, object;
  movie->CreateArray(array);
  movie->CreateString(text, "caf\xC3\xA9");
  movie->CreateObject(object, "qvl.OptionDesc", nullptr, 0);
  EXPECT_TRUE(array.IsArray());
  // The two bytes after "caf" are one letter in UTF-8 and must come back untouched.
  EXPECT_EQ(text.GetString(), "caf\xC3\xA9");
  EXPECT_EQ(object.GetObject()->GetClassName(), "qvl.OptionDesc");
}

TEST_F(UiKitMovie, FocusMovesWithTheMenuKeysArrowsAndPadAndConfirmRaisesTheCall) {
  key(1004);  // down: the first widget
  EXPECT_EQ(movie->GetFocus(), &widget("item0"));
  EXPECT_TRUE(widget("item0").FindChild("focus")->visible);
  // 40 and 0xFF0B mean down like 1004, so these two steps lead from item0 over item1 to item2.
  key(40);
  key(0xFF0B);
  EXPECT_EQ(movie->GetFocus(), &widget("item2"));
  // Each widget has a child named "focus" as its highlight, which must be hidden again when the
  // focus moves on.
  EXPECT_FALSE(widget("item0").FindChild("focus")->visible);
  key(38);  // up
  EXPECT_EQ(movie->GetFocus(), &widget("item1"));
  // 13 and 1001 both confirm, so the focused item1 raises its call twice.
  key(13);
  key(1001);
  ASSERT_EQ(log->calls.size(), 2u);
  EXPECT_EQ(log->calls[1], "onItem string \"item1\"");
  // On a slider, left and right step its value.
  movie->SetFocus(&widget("volume"));
  key(1006);
  // One step is 0.05 here, up from the starting 0.5.
  EXPECT_FLOAT_EQ(static_cast<uikit::Slider&>(widget("volume")).GetValue(), 0.55f);
  // Up leaves the slider, since only left and right change its value. The order is the one in
  // which Build added the widgets, so item2 comes before volume.
  key(1003);
  EXPECT_EQ(movie->GetFocus(), &widget("item2"));
  // The last wraps to the first.
  movie->SetFocus(&widget("subtitles"));
  key(1004);
  EXPECT_EQ(movie->GetFocus(), &widget("item0"));
  movie->ResetFocus();
  EXPECT_EQ(movie->GetFocus(), nullptr);
  // A hidden widget takes no focus.
  widget("item0").visible = false;
  // With no focus set, down looks for the first widget that can take it and passes over the hidden
  // item0.
  key(1004);
  EXPECT_EQ(movie->GetFocus(), &widget("item1"));
}

TEST_F(UiKitMovie, PointerHoverFocusesClickRaisesAndDragMovesTheSlider) {
  using uikit::Event;
  // The button spans x 100 to 300 and y 90 to 130, so the point lies inside and hovering alone
  // gives the focus.
  movie->HandleEvent(Event::Mouse(Event::kMouseMove, 150, 110));  // item0 at (100, 90)
  EXPECT_EQ(movie->GetFocus(), &widget("item0"));
  movie->HandleEvent(Event::Mouse(Event::kMouseDown, 150, 110));
  movie->HandleEvent(Event::Mouse(Event::kMouseUp, 150, 110));
  ASSERT_EQ(log->calls.size(), 1u);
  EXPECT_EQ(log->calls[0], "onItem string \"item0\"");
  // A press that leaves the button before its release does nothing.
  movie->HandleEvent(Event::Mouse(Event::kMouseDown, 150, 110));
  movie->HandleEvent(Event::Mouse(Event::kMouseUp, 900, 500));
  EXPECT_EQ(log->calls.size(), 1u);
  // The slider at (100, 250), 200 wide, follows a drag even off its track.
  movie->HandleEvent(Event::Mouse(Event::kMouseDown, 150, 255));
  movie->HandleEvent(Event::Mouse(Event::kMouseMove, 400, 255));
  movie->HandleEvent(Event::Mouse(Event::kMouseUp, 400, 255));
  // 400 is 300 from the left end of a track 200 wide; that would be 1.5, which is limited to 1.
  EXPECT_FLOAT_EQ(static_cast<uikit::Slider&>(widget("volume")).GetValue(), 1.0f);
  // Looks at the last call only, as the press and the move may have raised calls of their own.
  EXPECT_EQ(log->calls.back(), "onSlider string \"volume\" number 1");
  // Touch works as the mouse.
  movie->HandleEvent(Event::Touch(Event::kTouchBegin, 150, 300, 1));
  movie->HandleEvent(Event::Touch(Event::kTouchEnd, 150, 300, 1));
  // The toggle covers y 280 to 320. It was built as off, so one tap turns it on, and its call
  // reports the new state.
  EXPECT_TRUE(static_cast<uikit::Toggle&>(widget("subtitles")).IsOn());
  EXPECT_EQ(log->calls.back(), "onToggle string \"subtitles\" bool true");
}

TEST_F(UiKitMovie, PointerPositionsFollowTheViewportByScaleMode) {
  uikit::Viewport viewport;
  viewport.bufferWidth = viewport.width = 1920;
  viewport.bufferHeight = viewport.height = 1088;
  movie->SetViewport(viewport);
  movie->SetViewScaleMode(uikit::ScaleMode::kExactFit);
  // The viewport is twice the 960 by 544 stage in both directions, so each position halves.
  const uikit::Point p = movie->ViewportToStage(960, 544);
  EXPECT_FLOAT_EQ(p.x, 480);
  EXPECT_FLOAT_EQ(p.y, 272);
  movie->HandleEvent(uikit::Event::Mouse(uikit::Event::kMouseMove, 300, 220));  // stage (150, 110)
  EXPECT_EQ(movie->GetFocus(), &widget("item0"));
}

TEST(UiKitHitTest, KindsTellBoundsShapesAndVisibility) {
  uikit::Movie movie;
  // A triangle whose bounds are (0, 0)-(100, 100), covering the lower left.
  auto triangle = uikit::DisplayNode::MakeShape(
      "tri", {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}}, {0, 1, 2}, false, 0xFFFFFFFFu);
  // Moves the triangle to (100, 100)-(200, 200) on the stage. With y pointing down it covers the
  // points whose own y is at least x: (110, 190) is (10, 90) inside it, while (190, 110) is (90,
  // 10) and lies outside.
  triangle->matrix = uikit::Matrix2D::Translation(100, 100);
  auto hidden = uikit::DisplayNode::MakeRectangle("hidden", 50, 50, 0xFF000000u);
  hidden->matrix = uikit::Matrix2D::Translation(500, 100);
  hidden->visible = false;
  movie.GetRoot().AddChild(triangle);
  movie.GetRoot().AddChild(hidden);
  struct Case {
    float x, y;
    bool bounds, shapes, visibleBounds, visibleShapes;
  };
  const Case cases[] = {
      {110, 190, true, true, true, true},       // inside the triangle
      {190, 110, true, false, true, false},     // in its bounds, outside its shape
      {520, 120, true, true, false, false},     // the hidden rectangle
      {400, 400, false, false, false, false},   // nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(movie.HitTest(c.x, c.y, uikit::kHitBounds), c.bounds) << c.x << "," << c.y;
    EXPECT_EQ(movie.HitTest(c.x, c.y, uikit::kHitShapes), c.shapes) << c.x << "," << c.y;
    EXPECT_EQ(movie.HitTest(c.x, c.y, uikit::kHitVisibleBounds), c.visibleBounds);
    EXPECT_EQ(movie.HitTest(c.x, c.y, uikit::kHitVisibleShapes), c.visibleShapes);
  }
  // The four kinds above all answer true at this point, so false shows that 4 is taken as no kind
  // at all.
  EXPECT_FALSE(movie.HitTest(110, 190, 4));
}

TEST(UiKitCapture, SnapshotsVisibleNodesWithWorldMatricesAndColourTransforms) {
  struct Upper : uikit::Translator {
    bool Translate(const std::string& name, const std::string& text, std::string& out) override {
      // False leaves the text as it stands, which is why "plain" keeps STR_PAUSED. An empty name
      // is fine here, as name[0] is then the zero character.
      if (name[0] != '$') return false;
      out = "Paused (" + text + ")";
      return true;
    }
  };
  uikit::MovieRegistry registry;
  uikit::Loader loader(registry);
  loader.SetTranslator(std::make_shared<Upper>());
  uikit::Movie movie;
  // This movie did not come from the loader, so Attach has to tie it to one; the capture gets its
  // translator from there.
  movie.Attach(&loader, "test", 960, 544);
  auto group = uikit::DisplayNode::MakeContainer("group");
  group->matrix = uikit::Matrix2D::Translation(10, 20);
  group->cxform.mul[3] = 0.5f;
  group->blend = uikit::BlendMode::kAdd;
  auto box = uikit::DisplayNode::MakeRectangle("box", 30, 40, 0xFF112233u);
  box->matrix = uikit::Matrix2D::Scale(2, 2);
  box->cxform.add[0] = 0.25f;
  group->AddChild(box);
  group->AddChild(uikit::DisplayNode::MakeImage("pic", "flag", 64, 32));
  group->AddChild(uikit::DisplayNode::MakeText("$label", "STR_PAUSED", 100, 20, {}));
  group->AddChild(uikit::DisplayNode::MakeText("plain", "STR_PAUSED", 100, 20, {}));
  auto hidden = uikit::DisplayNode::MakeRectangle("hidden", 5, 5, 0xFFFFFFFFu);
  hidden->visible = false;
  group->AddChild(hidden);
  // Its alpha, the top byte, is 0. It yields no primitive, and neither does the hidden one, so
  // box, pic and the two texts make the four expected below.
  group->AddChild(uikit::DisplayNode::MakeRectangle("clear", 5, 5, 0x00FFFFFFu));
  movie.GetRoot().AddChild(group);

  // Building the tree captures nothing; the first frame comes with Advance.
  EXPECT_FALSE(movie.GetDisplayHandle()->HasNewCapture());
  movie.Advance(0);
  ASSERT_TRUE(movie.GetDisplayHandle()->HasNewCapture());
  const auto frame = movie.GetDisplayHandle()->Take();
  EXPECT_FALSE(movie.GetDisplayHandle()->HasNewCapture());
  ASSERT_EQ(frame->primitives.size(), 4u);
  const uikit::Primitive& rect = frame->primitives[0];
  EXPECT_EQ(rect.fillType, uikit::kFillVertexColour);
  EXPECT_EQ(rect.vertexCount, 4u);
  // Vertices stay in the box's own units. Its scale and the group's offset are in the matrix
  // alone.
  EXPECT_EQ(rect.VertexAt(2).x, 30);
  EXPECT_EQ(rect.VertexAt(2).colour, 0xFF112233u);
  EXPECT_EQ(rect.matrix.Apply({30, 40}).x, 70);   // 10 + 2 × 30
  EXPECT_EQ(rect.matrix.Apply({30, 40}).y, 100);  // 20 + 2 × 40
  // The factor is the group's and the added 0.25 the box's: colour transforms combine down the
  // tree. The blend mode comes from the group as well, since the box sets none.
  EXPECT_EQ(rect.cxform.mul[3], 0.5f);
  EXPECT_EQ(rect.cxform.add[0], 0.25f);
  EXPECT_EQ(rect.blend, uikit::BlendMode::kAdd);
  EXPECT_EQ(frame->primitives[1].fillType, uikit::kFillTextureFromVertices);
  EXPECT_EQ(frame->primitives[1].texture, "flag");
  EXPECT_EQ(frame->primitives[1].VertexAt(2).u, 1);
  EXPECT_EQ(frame->primitives[2].kind, uikit::Primitive::Kind::kText);
  EXPECT_EQ(frame->primitives[2].text, "Paused (STR_PAUSED)");
  EXPECT_EQ(frame->primitives[3].text, "STR_PAUSED");
  // Every capture yields a frame, changed or not.
  movie.Capture();
  EXPECT_TRUE(movie.GetDisplayHandle()->HasNewCapture());
  EXPECT_EQ(movie.GetDisplayHandle()->Peek()->serial, frame->serial + 1);
}

TEST(UiKitCapture, ShapesWithBadIndicesDrawNothing) {
  auto shape = uikit::DisplayNode::MakeShape("s", {{0, 0, 0}, {1, 0, 0}}, {0, 1, 7}, true, 0);
  // Index 7 points past the two vertices. The whole list is dropped, not just the bad index, so
  // the valid 0 and 1 draw nothing either.
  EXPECT_TRUE(shape->indices.empty());
  uikit::Movie movie;
  movie.GetRoot().AddChild(shape);
  movie.Capture();
  EXPECT_TRUE(movie.GetDisplayHandle()->Peek()->primitives.empty());
}

}  // namespace
