/*
 * Checks the list that decides in which order screens are drawn and keeps them alive while they
 * are on it. Screens are made in a UI system without a real renderer and log their name when
 * drawn, so a test can compare the order as a list of strings. Other tests follow the reference
 * counts and the block-wise storage of the entries. The manager is a global object, so each test
 * destroys it, and does so before the UI system goes.
 */
#include "game/ui/InterfaceLayerManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScaleformSystem.h"
#include "platform/uikit/NullRuntime.h"

namespace {

std::vector<std::string> g_drawn;

class NamedScreen_c : public qvl::QVLScaleformInterface_c {
 public:
  std::string name;

 protected:
  // Runs only for a screen that is really drawn, so hidden screens and entries without a live
  // screen leave no trace in the log.
  void OnPreDraw() override { g_drawn.push_back(name); }
};

class InterfaceLayerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_drawn.clear();
    m_system = qvl::ScaleformSystem_c::Create(new uikit::NullRuntime());
    ASSERT_NE(m_system, nullptr);
  }
  void TearDown() override {
    destroyInterfaceLayerManager();
    delete m_system;
  }
  // Creates a screen and returns its handle, which is the hash of the name; the creator's own
  // reference stays with the handle.
  std::uint32_t Screen(const char* name) {
    NamedScreen_c* screen = nullptr;
    const std::uint32_t handle = m_system->CreateInterface(name, &screen);
    screen->name = name;
    return handle;
  }
  std::vector<std::string> Drawn() {
    g_drawn.clear();
    getInterfaceLayerManager()->DrawAll();
    return g_drawn;
  }
  qvl::ScaleformSystem_c* m_system = nullptr;
};

TEST_F(InterfaceLayerManagerTest, LargerUnsignedLayersAreDrawnFirst) {
  InterfaceLayerManager_c* layers = getInterfaceLayerManager();
  EXPECT_TRUE(Drawn().empty());
  layers->SetLayer(Screen("MainHUD"), 4100);
  layers->SetLayer(Screen("QVLWaitBar"), 4101);
  layers->SetLayer(Screen("QVLHintBar"), 4099);
  // As an unsigned number -11 is 4294967285, and -1 is 4294967295, so these two come first. A
  // signed comparison would draw them last, over everything else.
  layers->SetLayer(Screen("CommonBGInterface"), static_cast<std::uint32_t>(-11));
  layers->SetLayer(Screen("InSimulation"), static_cast<std::uint32_t>(-1));
  layers->SetLayer(Screen("Dialog"), 1014);
  layers->SetLayer(Screen("HubInterface"), 1025);
  layers->SetLayer(Screen("ListMenuInterface"), 1025);  // equal layers: the newer in front
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"InSimulation", "CommonBGInterface", "QVLWaitBar",
                                               "MainHUD", "QVLHintBar", "HubInterface",
                                               "ListMenuInterface", "Dialog"}));
  // A hidden screen keeps its place but draws nothing.
  m_system->GetInterface(qvl::hashString("MainHUD"), false)->Hide();
  EXPECT_EQ(Drawn().size(), 7u);
}

TEST_F(InterfaceLayerManagerTest, EntriesHoldReferencesAndADoubleSetLayerDrawsTwice) {
  InterfaceLayerManager_c* layers = getInterfaceLayerManager();
  const std::uint32_t hub = Screen("HubInterface");
  layers->SetLayer(hub, 1025);
  layers->SetLayer(hub, 1025);
  qvl::QVLScaleformInterface_c* ui = m_system->GetInterface(hub, false);
  // One reference from the creation and one for each of the two entries.
  EXPECT_EQ(ui->GetRefCount(), 3);
  EXPECT_EQ(Drawn().size(), 2u);
  // The owner lets go; the entries keep the screen alive.
  EXPECT_FALSE(m_system->ReleaseHandle(hub));
  // Removes one entry per call. The count goes from 3 to 2 with the owner's release and to 1 here,
  // and the next removal destroys the screen.
  layers->RemoveInterface(hub);
  EXPECT_EQ(ui->GetRefCount(), 1);
  EXPECT_EQ(Drawn().size(), 1u);
  layers->RemoveInterface(hub);
  EXPECT_EQ(m_system->GetInterface(hub, false), nullptr);
  layers->RemoveInterface(hub);  // not in the list: nothing
  // A handle that is not live gives an entry that never draws.
  layers->SetLayer(qvl::hashString("NotCreated"), 10);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(InterfaceLayerManagerTest, TheSixtyFifthNodeOpensASecondBlock) {
  InterfaceLayerManager_c* layers = getInterfaceLayerManager();
  EXPECT_EQ(layers->GetBlockCount(), 1u);
  // None of these handles is live, which is enough to fill nodes. A block holds 64, so handle
  // 1064, the 65th, lands in the second.
  for (std::uint32_t i = 0; i < 65; ++i) layers->SetLayer(1000 + i, i);
  EXPECT_EQ(layers->GetBlockCount(), 2u);
  EXPECT_EQ(layers->GetBlockUse(0), 64u);
  EXPECT_EQ(layers->GetBlockUse(1), 1u);
  layers->RemoveInterface(1064);
  layers->RemoveInterface(1000);
  EXPECT_EQ(layers->GetBlockUse(0), 63u);
  EXPECT_EQ(layers->GetBlockUse(1), 0u);
  // The peak keeps the highest use and does not fall with the removals.
  EXPECT_EQ(layers->GetBlockPeak(0), 64u);
  layers->SetLayer(2000, 5);  // the freed node of the first block is taken again
  EXPECT_EQ(layers->GetBlockUse(0), 64u);
  layers->Clear();
  EXPECT_TRUE(layers->GetDrawOrder().empty());
  EXPECT_EQ(layers->GetBlockUse(0) + layers->GetBlockUse(1), 0u);
}

TEST_F(InterfaceLayerManagerTest, ClearingBeforeTheUiShutdownDestroysEveryScreen) {
  InterfaceLayerManager_c* layers = getInterfaceLayerManager();
  const std::uint32_t hud = Screen("MainHUD");
  layers->SetLayer(hud, 4100);
  // The entry's reference has to go first; left in place, it would keep the screen alive past the
  // owner's release.
  destroyInterfaceLayerManager();
  m_system->Shutdown();
  EXPECT_EQ(m_system->GetInterface(hud, false), nullptr);
  EXPECT_EQ(m_system->GetInterfaceCount(), 0);
}

}  // namespace
