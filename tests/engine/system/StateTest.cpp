/*
 * Exercises the tree of State_c objects and the engine loop that runs on top of it. The first
 * tests link states by hand and check how adding, pushing and removing children switches the
 * parent on and off, in which order updates run and which state gets the focus. The later ones let
 * the engine's root state create the state named in the configuration and run it until the engine
 * quits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/system/Engine.h"
#include "engine/system/EngineState.h"
#include "engine/system/State.h"

namespace {

using qvl::State_c;

TEST(State, PushDeactivatesTheParentAndRemovingTheLastChildReactivatesIt) {
  State_c root("root");
  State_c parent("parent");
  State_c a("a");
  State_c b("b");
  // AddChild activates the child it links. PushChild below does the same and also deactivates the
  // parent.
  root.AddChild(&parent);
  EXPECT_TRUE(parent.IsActive());
  parent.PushChild(&a);
  EXPECT_FALSE(parent.IsActive());
  EXPECT_TRUE(a.IsActive());
  EXPECT_EQ(a.GetParent(), &parent);
  parent.AddChild(&b);
  EXPECT_EQ(parent.GetChildCount(), 2);

  parent.RemoveChild(&a);  // one of several: the parent stays inactive
  EXPECT_FALSE(parent.IsActive());
  b.Pop();  // the last one: the parent is active again
  EXPECT_TRUE(parent.IsActive());
  EXPECT_EQ(parent.GetChildCount(), 0);
}

TEST(State, QuietRemovalOnlyUnlinksWhileOthersRemain) {
  State_c parent("parent");
  State_c a("a");
  State_c b("b");
  // This parent has no parent of its own to activate it, so the test does so by hand.
  parent.Activate(nullptr);
  parent.PushChild(&a);
  parent.PushChild(&b);
  a.PopQuietly();
  EXPECT_EQ(parent.GetChildCount(), 1);
  EXPECT_FALSE(parent.IsActive());
  b.PopQuietly();  // the only child: a full removal
  EXPECT_TRUE(parent.IsActive());
}

class Recorder : public State_c {
 public:
  Recorder(std::vector<std::string>* log, const char* name, bool focusable)
      : State_c(name), m_log(log) {
    SetFocusable(focusable);
  }
  // The entry is logged before the base class updates the children, so a parent appears ahead of
  // them. Pop runs in the middle of the update, while the parent is still going through its list.
  void Update(float dt) override {
    m_log->push_back(std::string("update ") + GetName().Data());
    if (removeOnUpdate) Pop();
    State_c::Update(dt);
  }
  void Focus() override { m_log->push_back(std::string("focus ") + GetName().Data()); }
  bool removeOnUpdate = false;

 private:
  std::vector<std::string>* m_log;
};

TEST(State, DeepestFocusableStateWinsAndChildrenMayLeaveDuringUpdate) {
  std::vector<std::string> log;
  State_c root;
  Recorder shallow(&log, "shallow", true);
  Recorder leaving(&log, "leaving", false);
  Recorder deep(&log, "deep", true);
  Recorder deepOther(&log, "deepOther", true);
  root.AddChild(&shallow);
  root.AddChild(&leaving);
  shallow.AddChild(&deep);
  shallow.AddChild(&deepOther);
  leaving.removeOnUpdate = true;
  root.Update(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"update shallow", "update deep", "update deepOther",
                                           "update leaving"}));
  // Only "leaving" removed itself, so "shallow" remains.
  EXPECT_EQ(root.GetChildCount(), 1);

  // The search starts below depth 0, so that any focusable state can beat it. Root is depth 0,
  // shallow 1, and the two deep states 2.
  int bestDepth = -1;
  State_c* best = nullptr;
  root.FindFocus(0, bestDepth, best);
  EXPECT_EQ(best, &deepOther);  // equally deep: the newest is visited first
  EXPECT_EQ(bestDepth, 2);
}

// An engine whose frames the test counts.
class CountingEngine : public qvl::Engine_c {
 public:
  std::uint32_t GetTickCountMs() override { return 0; }
  // Quit is requested on the third frame, which bounds Run and gives the tests an exact count to
  // expect.
  bool Update() override {
    ++frames;
    if (frames == 3) SetQuit(true);
    return Engine_c::Update();
  }
  int frames = 0;
};

State_c* makeMenuState() {
  return new State_c("Menu_c");
}

TEST(EngineState, RunWithoutAConfiguredStateReturnsAtOnce) {
  CountingEngine* engine = new CountingEngine();
  engine->Init(0, nullptr);
  qvl::EngineState_c* root = engine->GetRootState();
  ASSERT_NE(root, nullptr);
  root->RegisterState("Menu_c", makeMenuState);
  root->Run();
  EXPECT_EQ(engine->frames, 0);

  // The name is now configured but no factory is registered for it, and Run again returns without
  // a frame.
  qvl::ConfigSystem_c::GetInstance()->GetString("GameState", "", "Unknown", false, false);
  root->Run();
  EXPECT_EQ(engine->frames, 0);
  qvl::destroyEngine();
}

TEST(EngineState, ConfiguredStateWithOrWithoutSuffixRunsUntilQuit) {
  for (const char* configured : {"Menu", "Menu_c"}) {
    CountingEngine* engine = new CountingEngine();
    engine->Init(0, nullptr);
    qvl::EngineState_c* root = engine->GetRootState();
    root->RegisterState("Menu_c", makeMenuState);
    qvl::ConfigSystem_c::GetInstance()->GetString("GameState", "", configured, false, false);
    // The caller owns the state it gets here and deletes it. Run then creates another one for
    // itself.
    State_c* state = root->CreateConfiguredState();
    ASSERT_NE(state, nullptr) << configured;
    EXPECT_STREQ(state->GetName().Data(), "Menu_c");
    delete state;
    root->Run();
    EXPECT_EQ(engine->frames, 3) << configured;
    EXPECT_FALSE(root->HasChildren());
    qvl::destroyEngine();
  }
}

}  // namespace
