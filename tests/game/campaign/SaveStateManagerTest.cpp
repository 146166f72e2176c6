/*
 * Checks the state machine that turns the results of loading and saving into questions for the
 * player and actions for its owner. A finished load or save only sets a pending state; the next
 * Update applies it, asks the question that belongs to it and returns an action such as kLoad or
 * kDeleteThenSave, which is left to the owner to carry out. The tests queue the player's answers
 * with scriptSaveProblemAnswers before an Update and read back the numbers of the boxes asked with
 * takeAskedSaveProblems.
 */
#include "game/campaign/SaveStateManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/files/MountManager.h"
#include "engine/files/SaveGame.h"
#include "game/campaign/SaveProblemMessages.h"

namespace {

using S = SaveStateManager_c;
constexpr int kOk = kSaveAnswerOk;
constexpr int kNo = kSaveAnswerNo;
constexpr int kCancel = kSaveAnswerCancel;

TEST(SaveStateManagerTest, StoreResultsSetThePendingState) {
  // The flag save chooses which of the two callbacks gets the result. Codes with no state of their
  // own, such as 77 for a load or -1 for a save, count as a plain failure.
  struct Case {
    bool save;
    int result;
    int pending;
  } cases[] = {{false, 0, S::kLoaded},     {false, 1, S::kNoData},  {false, 2, S::kLoadFailed},
               {false, 4, S::kLoadFailed}, {false, 77, S::kLoadFailed}, {true, 0, S::kIdle},
               {true, 3, S::kNoSpace},     {true, 4, S::kSaveFailed}, {true, -1, S::kSaveFailed}};
  for (const Case& c : cases) {
    S manager("test");
    manager.m_initialSave = true;
    if (c.save) {
      manager.OnSaveFinished(c.result);
    } else {
      manager.OnLoadFinished(c.result);
    }
    EXPECT_EQ(manager.GetPendingState(), c.pending) << c.save << " " << c.result;
    EXPECT_EQ(manager.GetState(), S::kIdle) << "only the next update applies it";
    EXPECT_TRUE(manager.NeedsUpdate());
    // Only a successful save ends the initial save. A load, even a good one, and a failed save
    // leave the mark in place.
    EXPECT_EQ(manager.m_initialSave, !(c.save && c.result == 0));
  }
}

// Every state of the table with the answers the player gives: the boxes
// asked, the action returned and the state left.
TEST(SaveStateManagerTest, EachStateAsksItsQuestionAndFollowsTheAnswer) {
  // One row is one Update from the given state. Where the action is a load, a save or a delete and
  // save, the state stays as it was, because the outcome comes back later through the finish
  // callbacks.
  struct Case {
    int state;
    bool initialSave;
    std::vector<int> answers;
    std::vector<int> asked;
    S::Action_e action;
    int after;
  } cases[] = {
      {S::kNoSpace, true, {}, {0}, S::kNoAction, S::kInitialSaveNoSpace},
      {S::kNoSpace, false, {kOk}, {1}, S::kNoAction, S::kSaveFailed},
      {S::kLoadFailed, false, {kOk}, {3}, S::kLoad, S::kLoadFailed},
      {S::kLoadFailed, false, {kNo}, {3}, S::kNoAction, S::kAskGiveUpData},
      {S::kAskGiveUpData, false, {kOk}, {5}, S::kNoAction, S::kConfirmOverwrite},
      {S::kAskGiveUpData, false, {kNo}, {5}, S::kNoAction, S::kAskContinueWithoutSaving},
      {S::kSaveFailed, false, {kOk}, {2}, S::kSave, S::kSaveFailed},
      {S::kSaveFailed, false, {kNo}, {2}, S::kNoAction, S::kAskContinueWithoutSaving},
      {S::kAcknowledge, false, {kOk}, {4}, S::kNoAction, S::kIdle},
      {S::kConfirmOverwrite, false, {kOk}, {6}, S::kDeleteThenSave, S::kConfirmOverwrite},
      {S::kConfirmOverwrite, false, {kCancel}, {6}, S::kNoAction, S::kAskContinueWithoutSaving},
      {S::kAskContinueWithoutSaving, false, {kOk}, {7}, S::kNoAction, S::kIdle},
      {S::kAskContinueWithoutSaving, false, {kCancel}, {7}, S::kNoAction, S::kAskGiveUpData},
      // No recorded answer, or one the box does not have: the safe button.
      {S::kLoadFailed, false, {-1}, {3}, S::kNoAction, S::kAskGiveUpData},
      {S::kAskGiveUpData, false, {kCancel}, {5}, S::kNoAction, S::kAskContinueWithoutSaving},
      {S::kConfirmOverwrite, false, {kNo}, {6}, S::kNoAction, S::kAskContinueWithoutSaving},
      {S::kSaveFailed, false, {}, {2}, S::kNoAction, S::kAskContinueWithoutSaving},
      {S::kIdle, false, {}, {}, S::kNoAction, S::kIdle},
      {S::kLoading, false, {}, {}, S::kNoAction, S::kLoading},
      {S::kSaving, false, {}, {}, S::kNoAction, S::kSaving},
      {S::kInitialSaveNoSpace, true, {}, {}, S::kNoAction, S::kInitialSaveNoSpace},
  };
  for (const Case& c : cases) {
    // A fresh manager for each row keeps a pending state or the initial-save mark from leaking
    // into the next.
    S manager("test");
    manager.SetState(c.state);
    manager.m_initialSave = c.initialSave;
    // The answers must be queued before Update, which asks and follows the answer within the same
    // call.
    scriptSaveProblemAnswers(c.answers);
    EXPECT_EQ(manager.Update(), c.action) << "state " << c.state;
    EXPECT_EQ(manager.GetState(), c.after) << "state " << c.state;
    EXPECT_EQ(takeAskedSaveProblems(), c.asked) << "state " << c.state;
  }
}

TEST(SaveStateManagerTest, TheInitialSaveOutOfSpaceAsksOnceAndStays) {
  S manager("test");
  manager.m_initialSave = true;
  manager.SetState(S::kSaving);
  // With the initial-save mark set, running out of space asks box 0 and ends in
  // kInitialSaveNoSpace. Without the mark it would ask box 1 and go on to kSaveFailed.
  manager.OnSaveFinished(eSaveGameErrorCodeNoSpace);
  scriptSaveProblemAnswers({});
  // Update runs only while the manager asks for it, as an owner would do. Five rounds with a
  // single box 0 prove that the question does not come back.
  for (int i = 0; i < 5; ++i) {
    if (manager.NeedsUpdate()) {
      EXPECT_EQ(manager.Update(), S::kNoAction);
    }
  }
  EXPECT_EQ(manager.GetState(), S::kInitialSaveNoSpace);
  EXPECT_EQ(takeAskedSaveProblems(), std::vector<int>{0});
}

// Without a player every failure ends idle, and nothing is deleted: the
// delete-and-save action is never returned.
TEST(SaveStateManagerTest, AHeadlessRunWithoutAnswersNeverDeletesAndEndsIdle) {
  // For example, kNoSpace goes to kSaveFailed, then to kAskContinueWithoutSaving, then to kIdle,
  // which takes three updates.
  for (int start : {S::kNoSpace, S::kLoadFailed, S::kAskGiveUpData, S::kSaveFailed,
                    S::kConfirmOverwrite, S::kAskContinueWithoutSaving, S::kAcknowledge}) {
    S manager("test");
    manager.SetState(start);
    scriptSaveProblemAnswers({});
    int steps = 0;
    // kAskGiveUpData and kAskContinueWithoutSaving can lead to each other when both are refused.
    // The limit of 20 turns such a loop into a failed test instead of a hang.
    while (manager.NeedsUpdate() && steps < 20) {
      EXPECT_NE(manager.Update(), S::kDeleteThenSave) << start;
      ++steps;
    }
    EXPECT_EQ(manager.GetState(), S::kIdle) << start;
    EXPECT_LT(steps, 20) << start;
  }
  // An OK in box 5 leads to box 6, and an OK there returns the delete action, so without an answer
  // both must fall back to refusing.
  EXPECT_EQ(safeSaveProblemAnswer(5), kNo);
  EXPECT_EQ(safeSaveProblemAnswer(6), kCancel);
}

// A result of no data raises no question. The state is applied once, and then NeedsUpdate goes
// false so that the manager rests until its owner acts.
TEST(SaveStateManagerTest, NoDataWaitsForItsOwnerWhileTheStoreCanSave) {
  qvl::MountManager_c::Create();
  qvl::SaveGame_c* store = qvl::SaveGameWin32_c::Create();
  ASSERT_EQ(store->SetFolder("memory:savestates"), qvl::SAVEGAME_OK);
  S manager("test");
  manager.SetState(S::kLoading);
  manager.OnLoadFinished(eSaveGameErrorCodeNoData);
  scriptSaveProblemAnswers({});
  ASSERT_TRUE(manager.NeedsUpdate());
  EXPECT_EQ(manager.Update(), S::kNoAction);
  EXPECT_EQ(manager.GetState(), S::kNoData);
  EXPECT_FALSE(manager.NeedsUpdate()) << "the owner creates the file";
  EXPECT_TRUE(takeAskedSaveProblems().empty());
}

}  // namespace
