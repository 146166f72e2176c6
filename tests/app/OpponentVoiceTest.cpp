/*
 * Checks how Game::updateOpponentVoice keeps one voice talker in step with the opponent id that a
 * script function reports. The fixture puts up what the call reaches: the script handler, a
 * connected network with a voice service, the headset system, a running match and a recorded HUD.
 * A test changes the id, the match flag or the headsets, calls the update, and then looks at the
 * talker, the headset list and the last thing the indicator was told.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Game.h"
#include "engine/online/SteamNetworkManager.h"
#include "engine/online/VoiceHeadsetSystem.h"
#include "game/frontend/FrontEndManager.h"
#include "game/match/VorskManager.h"
#include "platform/script/Console.h"
#include "platform/script/Sim.h"
#include "tests/game/ui/hud/RecordedHUD.h"

namespace {

// A voice service whose talkers are active at once.
class ActiveVoice : public qvl::VoiceService_c {
 public:
  // The service keeps no pointer to the talker it hands out, only the count, which lets a test
  // tell a talker that was kept from one that was replaced by its like.
  Talker* RequestTalker(const qvl::NetworkUserId_s& userId) override {
    ++requests;
    return new Talker(userId, Talker::kStateActive);
  }
  int requests = 0;
};

// An online network manager that offers voice.
class OnlineNetwork : public qvl::NetworkManager_c {
 public:
  // Sets the connected state and the voice service directly in the base class, so no real
  // connection is needed.
  explicit OnlineNetwork(qvl::VoiceService_c* voice) {
    m_serviceState = kStateConnected;
    m_voice = voice;
  }
  void OnServersConnected() override {}
  const char* GetStoreLanguage() const override { return ""; }
};

// The opponent's id as the scripts carry it: kind 1 and a 16-byte id.
const char* const kOpponent = "\\u0001\\0\\0\\0ABCDEFGHIJKLMNOP";

class OpponentVoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::create();
    game = Game::getInstance();
    createFrontEnd();
    headsets = VoiceHeadsetSystem::Create();
    Sim::init();
    match = new VorskManager;
    match->registerObject();
    match->setMatchType(3);  // online: the HUD has the indicator
    match->inMatch = true;
    hud = std::make_unique<RecordedHUD>();
    // The handler reads the fixture's opponent string at each call, so a test changes the opponent
    // by assigning to it.
    Con::addScriptHandler(nullptr, "GetCurrMtOppUserId",
                          [this](SimObject*, int, const char**) { return opponent; });
  }
  void TearDown() override {
    // The handler from SetUp captures the fixture, which is about to go. One that captures nothing
    // takes its place, so a later script call cannot reach a dead object.
    Con::addScriptHandler(nullptr, "GetCurrMtOppUserId",
                          [](SimObject*, int, const char**) { return std::string(); });
    // The game goes first, while the headset system, the HUD and the match it worked with still
    // exist.
    game->shutdown();
    Game::destroy();
    VoiceHeadsetSystem::Destroy();
    hud.reset();
    match->deleteObject();
    Sim::shutdown();
    destroyFrontEnd();
  }

  Game* game = nullptr;
  VoiceHeadsetSystem* headsets = nullptr;
  VorskManager* match = nullptr;
  std::unique_ptr<RecordedHUD> hud;
  // What the indicator was last told of the opponent's voice.
  std::string Speaking() const {
    const auto calls = hud->Calls(MPHudIndicatorInterface_c::kMoviePath, "SetOpponentSpeaking");
    // An indicator that was told nothing counts as silent, so a test can compare one text in both
    // cases.
    return calls.empty() ? "bool false" : calls.back();
  }
  ActiveVoice voice;
  // Declared after voice because it is built with its address; it is also destroyed before it.
  OnlineNetwork network{&voice};
  std::string opponent = kOpponent;
};

TEST_F(OpponentVoiceTest, KeepsOneTalkerForTheOpponent) {
  game->updateOpponentVoice();
  ASSERT_NE(game->getOpponentTalker(), nullptr);
  // The first four escaped characters of the id text, 1 0 0 0, make kind 1, and the id's own bytes
  // start after them at 'A'.
  EXPECT_EQ(game->getOpponentTalker()->GetUserId().kind, 1);
  EXPECT_EQ(game->getOpponentTalker()->GetUserId().id[0], 'A');
  EXPECT_TRUE(headsets->Contains(game->getOpponentTalker()->GetUserId()));
  EXPECT_EQ(Speaking(), "bool true");
  // The same id again must keep the talker, so the request count stays at 1.
  game->updateOpponentVoice();
  EXPECT_EQ(voice.requests, 1);
}

TEST_F(OpponentVoiceTest, DummyOrEmptyOpponentRemovesTheTalker) {
  for (const char* none : {"dummy", ""}) {
    opponent = kOpponent;
    game->updateOpponentVoice();
    ASSERT_NE(game->getOpponentTalker(), nullptr) << none;
    // Copied by value, because the headset check needs the id after the talker has been removed.
    const qvl::NetworkUserId_s id = game->getOpponentTalker()->GetUserId();
    opponent = none;
    game->updateOpponentVoice();
    EXPECT_EQ(game->getOpponentTalker(), nullptr) << none;
    EXPECT_FALSE(headsets->Contains(id)) << none;
    EXPECT_EQ(Speaking(), "bool false") << none;
  }
}

TEST_F(OpponentVoiceTest, NoVoiceOutsideAMatchOrWithoutHeadsets) {
  // The two conditions are tried one at a time: first headsets without a match, then a match
  // without headsets.
  match->inMatch = false;
  game->updateOpponentVoice();
  EXPECT_EQ(game->getOpponentTalker(), nullptr);
  match->inMatch = true;
  headsets->SetAvailable(false);
  game->updateOpponentVoice();
  EXPECT_EQ(game->getOpponentTalker(), nullptr);
  // Zero requests show that no talker was made at all, not even one that was dropped again.
  EXPECT_EQ(voice.requests, 0);
}

}  // namespace
