// The bid mode: units hidden while bidding, bid zones turned on and off by
// clicks and cleared by undo, and the commit question's answers.
#include <gtest/gtest.h>

#include <string>

#include "game/match/modes/ActionModeInstaller.h"
#include "game/match/modes/BidMode.h"
#include "platform/script/Console.h"
#include "tests/game/match/modes/ModeTestSupport.h"

namespace {

// The reply of the test's guiPrime command: "0" refuses the prime and "1" accepts it. It outlives
// a single test, as the call count below does, so SetUp resets both.
std::string g_primeAnswer = "1";
int g_primeCalls = 0;

const char* guiPrime(SimObject*, int, const char**) {
  ++g_primeCalls;
  return g_primeAnswer.c_str();
}

class BidModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    g_primeAnswer = "1";
    g_primeCalls = 0;
    Con::addCommand(nullptr, "guiPrime", &guiPrime, "()", 1, 1);
    // The controller from the base SetUp was created without Init and so has no modes installed.
    // It is replaced here by one whose slots the installer fills, or enter() would find no bid
    // mode.
    InputController_c::Destroy();
    InputController_c::Create()->Init(&installActionModes);
    zone = new Trigger("bid1");
    zone->setRect({200.0f, 150.0f, 100.0f, 100.0f});
    zone->bidZone = true;
    encounter->addTrigger(zone);
    // With 1 a click toggles the bid zone under it; the click test later sets 0 and expects the
    // zone to stay as it was.
    manager->biddingPhase = 1;
  }
  BidMode& enter() {
    input().SetMode(ActionModeBase::kBidMode, 0.0f);
    auto* mode = dynamic_cast<BidMode*>(input().GetCurrentMode());
    EXPECT_NE(mode, nullptr);
    return *mode;
  }
  Trigger* zone = nullptr;
};

TEST_F(BidModeTest, WhileBiddingTheUnitsAreHidden) {
  enter();
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(unit(i)->isVisible());
}

TEST_F(BidModeTest, AClickTurnsTheBidZoneUnderItOnAndOff) {
  BidMode& bid = enter();
  // The toggle comes on the release. Three clicks leave the zone on, so the fourth, made in phase
  // 0, would show as off if it still counted.
  bid.releaseAt({250.0f, 200.0f}, true);
  EXPECT_TRUE(zone->bidActivated);
  bid.releaseAt({250.0f, 200.0f}, true);
  EXPECT_FALSE(zone->bidActivated);
  bid.releaseAt({250.0f, 200.0f}, true);
  manager->biddingPhase = 0;
  bid.releaseAt({250.0f, 200.0f}, true);  // outside the zone choice nothing changes
  EXPECT_TRUE(zone->bidActivated);
}

TEST_F(BidModeTest, ACommittedBidPrimesAndGoesOnToTheCommitMode) {
  BidMode& bid = enter();
  // Answering no calls no prime. Answering yes calls guiPrime, and its reply decides whether the
  // mode changes.
  bid.onCommitAnswer(BidMode::kCommitNo);
  EXPECT_EQ(g_primeCalls, 0);
  g_primeAnswer = "0";
  bid.onCommitAnswer(BidMode::kCommitYes);
  EXPECT_EQ(g_primeCalls, 1);
  EXPECT_EQ(input().GetMode(), ActionModeBase::kBidMode);  // a refused prime stays
  g_primeAnswer = "1";
  bid.onConfirmButton();  // headless the question is answered with its first button, yes
  EXPECT_GE(g_primeCalls, 2);
  EXPECT_EQ(input().GetMode(), ActionModeBase::kCommitMode);
}

TEST_F(BidModeTest, OutsidePlanningConfirmAsksNothing) {
  BidMode& bid = enter();
  manager->setInPlanningPhase(false);
  bid.onConfirmButton();
  EXPECT_EQ(g_primeCalls, 0);
}

}  // namespace
