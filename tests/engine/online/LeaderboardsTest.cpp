/*
 * Drives the Steam leaderboards manager over the fake service one frame at a time. Requests and
 * uploads are queued, Update starts the next step and world.Frame delivers its answer, so the
 * tests can follow a find, an upload and a download frame by frame. A finished download reports
 * through the entries callback, which records whether it failed, while the outcome of an upload is
 * read from GetLastRank.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "OnlineWorld.h"
#include "engine/online/LeaderboardsManager.h"

namespace {

struct Answers {
  std::vector<bool> failed;
};

void recordAnswer(bool failed, void* context, void*) {
  static_cast<Answers*>(context)->failed.push_back(failed);
}

class LeaderboardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.hub.AddLeaderboard("Global");
    world.hub.AddLeaderboard("Daily");
    // The fixture does not register this board; one test does so later under index 5.
    world.hub.AddLeaderboard("Wide");
    world.hub.AddUser(2002, "Ana");
    world.hub.AddUser(3003, "Bo");
    world.hub.MakeFriends(OnlineWorld::kLocal, 2002);
    world.Start();
    boards.reset(qvl::SteamLeaderboardsManager_c::Create());
    boards->RegisterLeaderboard(1, "Global", 4);
    boards->RegisterLeaderboard(0, "Daily", 4);
    boards->SetEntriesCallback(&answers, &recordAnswer, nullptr);
  }
  void TearDown() override { boards.reset(); }

  // Update comes first so that the frame after it can answer what was just started; each round
  // therefore moves an operation one step on.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      boards->Update(0.016f);
      world.Frame();
    }
  }
  // Fills all eight details whatever the count says, so a test can see where copying stops. With
  // value 500 and count 4, details[3] is 503 and comes back, while details[4] is 504 here but
  // reads 0 after the download.
  static qvl::LeaderboardScore_s score(int value, int details) {
    qvl::LeaderboardScore_s s;
    s.score = value;
    s.detailCount = details;
    for (int i = 0; i < 8; ++i) s.details[i] = value + i;
    return s;
  }

  OnlineWorld world;
  Answers answers;
  std::unique_ptr<qvl::LeaderboardsManager_c> boards;
};

TEST_F(LeaderboardsTest, AnUploadRunsBeforeADownloadOfTheSameFrame) {
  // Asked for before the upload, yet the download is expected to run after it and so already
  // contains the score of 500.
  boards->RequestEntries(1, qvl::LeaderboardsManager_c::kKindGlobal, 1, 10);
  boards->UploadScore(1, score(500, 4));
  boards->Update(0.016f);  // finds "Global"
  EXPECT_TRUE(boards->IsBusy());
  world.Frame();  // found: the upload starts
  // A rank of -1 stands both for an upload still under way and, in the failure test, for one that
  // failed.
  EXPECT_EQ(boards->GetLastRank(1), -1) << "pending";
  world.Frame();  // uploaded
  EXPECT_FALSE(boards->IsBusy());
  EXPECT_EQ(boards->GetLastRank(1), 1);
  EXPECT_TRUE(answers.failed.empty());
  run(2);
  ASSERT_EQ(answers.failed, (std::vector<bool>{false}));
  ASSERT_TRUE(boards->AreEntriesValid());
  ASSERT_EQ(boards->GetEntries().size(), 1u);
  const qvl::LeaderboardEntry_s& entry = boards->GetEntries()[0];
  EXPECT_EQ(entry.score, 500);
  EXPECT_EQ(entry.globalRank, 1);
  EXPECT_EQ(entry.name, "Local");
  EXPECT_TRUE(entry.isLocalUser);
  EXPECT_EQ(entry.details[3], 503);
  EXPECT_EQ(entry.details[4], 0);
  EXPECT_EQ(boards->GetTotalEntries(), 1);
  EXPECT_EQ(boards->GetRangeStart(), 1);
  EXPECT_EQ(boards->GetRangeCount(), 10);
  EXPECT_EQ(world.service->GetFinds(), 1) << "the same index reuses its handle";
}

TEST_F(LeaderboardsTest, AnotherIndexFindsAgain) {
  boards->RequestEntries(1, qvl::LeaderboardsManager_c::kKindFriends, 0, 0);
  boards->RequestEntries(1, qvl::LeaderboardsManager_c::kKindAroundUser, -2, 2);
  // Three downloads need two finds: the first two share index 1 and its handle, and the change to
  // index 0 costs another find.
  boards->RequestEntries(0, qvl::LeaderboardsManager_c::kKindGlobal, 1, 5);
  run(8);
  EXPECT_EQ(answers.failed, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(world.service->GetFinds(), 2);
  EXPECT_EQ(boards->GetRequestIndex(), 0);
}

TEST_F(LeaderboardsTest, TheFirstRegistrationStaysAndDetailsStopAtEight) {
  // Index 1 is taken, so this call changes neither its name nor its count of 4.
  boards->RegisterLeaderboard(1, "Nope", 2);
  // The count of 12 is cut to 8: the last detail kept is 20 + 7 = 27, and the hub stores eight
  // values.
  boards->RegisterLeaderboard(5, "Wide", 12);
  boards->UploadScore(1, score(10, 4));
  boards->UploadScore(5, score(20, 12));
  boards->RequestEntries(1, qvl::LeaderboardsManager_c::kKindGlobal, 1, 10);
  run(10);
  ASSERT_EQ(answers.failed, (std::vector<bool>{false}));
  EXPECT_EQ(boards->GetEntries()[0].details[3], 13) << "still 4 details, still \"Global\"";
  boards->RequestEntries(5, qvl::LeaderboardsManager_c::kKindGlobal, 1, 10);
  run(4);
  ASSERT_EQ(answers.failed.size(), 2u);
  EXPECT_EQ(boards->GetEntries()[0].details[7], 27);
  ASSERT_EQ(world.hub.GetScores("Wide").size(), 1u);
  EXPECT_EQ(world.hub.GetScores("Wide")[0].details.size(), 8u);
}

TEST_F(LeaderboardsTest, FailuresFinishTheirOperation) {
  // Index 7 was never registered; the request still has to answer, with the failed flag set, and
  // leave the manager free for the next one.
  boards->RequestEntries(7, qvl::LeaderboardsManager_c::kKindGlobal, 1, 10);
  run(2);
  EXPECT_EQ(answers.failed, (std::vector<bool>{true}));
  EXPECT_FALSE(boards->IsBusy());

  world.hub.FailNextUpload();
  boards->UploadScore(1, score(10, 4));
  run(4);
  EXPECT_EQ(boards->GetLastRank(1), -1);
  EXPECT_FALSE(boards->IsBusy());
  // The same score again goes through, which shows that the failed upload did not block the queue.
  boards->UploadScore(1, score(10, 4));
  run(2);
  EXPECT_EQ(boards->GetLastRank(1), 1);
}

}  // namespace
