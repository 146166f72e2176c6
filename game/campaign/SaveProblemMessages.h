// The questions the save-state machine asks when a save or load goes wrong:
// nine native message boxes titled "Something wrong with saving/loading",
// one at a time. A box that cannot be shown, or that records no answer,
// answers its non-destructive button, so no stored file is removed without
// the player's say and every loop that asks ends.
#pragma once

#include <vector>

// The answers of a save-problem box.
enum SaveProblemAnswer_e : int { kSaveAnswerCancel = 0, kSaveAnswerOk = 1, kSaveAnswerNo = 2 };

constexpr int kSaveProblemCount = 9;

// Shows box `index` (0..8) with its localised text and returns the answer: 1
// for OK or Yes, 0 for Cancel, 2 for No. An index outside the table asks
// nothing and answers OK.
int askSaveProblem(int index);

// The non-destructive answer of box `index`: No for 2, 3 and 5, Cancel for
// 6, OK for the others.
int safeSaveProblemAnswer(int index);

// Scripted answers for runs without a player: each box takes the first
// answer left (-1 meaning none was recorded) instead of showing itself.
// The boxes asked are recorded in order.
void scriptSaveProblemAnswers(std::vector<int> answers);
std::vector<int> takeAskedSaveProblems();
