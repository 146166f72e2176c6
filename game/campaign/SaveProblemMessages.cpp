/*
 * Gets one answer to a numbered save question, from the player or from a script. askSaveProblem
 * records the number, takes a scripted answer or shows the native box, and replaces an answer the
 * box has no button for with the one from safeSaveProblemAnswer. One mutex guards the scripted
 * queue, its flag and the record of questions, and it stays held while a box is open, so a second
 * caller waits.
 */
#include "game/campaign/SaveProblemMessages.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "engine/system/Localisation.h"
#include "platform/os/MessageBox.h"

namespace {

struct SaveProblemBox_s {
  std::uint32_t textId;
  os::MessageBoxButtons buttons;
};

// Indexed by the question number, so the order must agree with safeSaveProblemAnswer and with the
// numbers SaveStateManager_c::Update passes. Entries 4 and 7 share a text and differ only in their
// buttons.
constexpr SaveProblemBox_s kBoxes[kSaveProblemCount] = {
    {0x6f14cd44u, os::MessageBoxButtons::Ok},       {0xe9eb5a98u, os::MessageBoxButtons::Ok},
    {0xb0909f60u, os::MessageBoxButtons::YesNo},    {0x0991bda4u, os::MessageBoxButtons::YesNo},
    {0x1fc0b40bu, os::MessageBoxButtons::Ok},       {0x1ac8bb53u, os::MessageBoxButtons::YesNo},
    {0x9947e623u, os::MessageBoxButtons::OkCancel}, {0x1fc0b40bu, os::MessageBoxButtons::OkCancel},
    {0x475e80d9u, os::MessageBoxButtons::Ok}};

std::mutex g_boxLock;
std::deque<int> g_scripted;
// Nothing sets this back to false: after the first script, an empty queue gives the fallback
// answers, not a box.
bool g_scriptedRun = false;
std::vector<int> g_asked;

// The localised text; boxes 0 and 1 carry the store's number (0 here) in
// place of their first "%d", which is replaced as text, never used as a
// format.
std::string boxText(int index) {
  std::string text;
  if (const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance()) {
    if (const qvl::TextString_c* found = texts->FindString(kBoxes[index].textId))
      text = found->Data() ? found->Data() : "";
  }
  // A missing or empty translation still gives the player a numbered text to report.
  if (text.empty()) text = "Save problem " + std::to_string(index);
  if (index <= 1) {
    const std::size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, "0");
  }
  return text;
}

// OK also stands for Yes in the answers, but the fallbacks of the Yes/No boxes are all No, so this
// default serves only boxes that have an OK button.
os::MessageBoxResult toResult(int answer) {
  switch (answer) {
    case kSaveAnswerCancel:
      return os::MessageBoxResult::Cancel;
    case kSaveAnswerNo:
      return os::MessageBoxResult::No;
    default:
      return os::MessageBoxResult::Ok;
  }
}

int fromResult(os::MessageBoxResult result) {
  switch (result) {
    case os::MessageBoxResult::Ok:
    case os::MessageBoxResult::Yes:
    case os::MessageBoxResult::Retry:
      return kSaveAnswerOk;
    case os::MessageBoxResult::No:
      return kSaveAnswerNo;
    case os::MessageBoxResult::Cancel:
      return kSaveAnswerCancel;
  }
  return kSaveAnswerOk;
}

}  // namespace

int safeSaveProblemAnswer(int index) {
  switch (index) {
    case 2:
    case 3:
    case 5:
      return kSaveAnswerNo;
    case 6:
      return kSaveAnswerCancel;
    default:
      // Box 7 asks whether to go on without saving: OK leaves the file as
      // it is and ends the questions, where Cancel would ask box 5 again.
      return kSaveAnswerOk;
  }
}

int askSaveProblem(int index) {
  // Tested before the lock and the record, so a bad index never shows up among the asked
  // questions.
  if (index < 0 || index >= kSaveProblemCount) return kSaveAnswerOk;
  std::lock_guard<std::mutex> lock(g_boxLock);
  g_asked.push_back(index);
  // -1 matches no button, so with an empty scripted queue the check below picks the fallback.
  int answer = -1;
  if (g_scriptedRun) {
    if (!g_scripted.empty()) {
      answer = g_scripted.front();
      g_scripted.pop_front();
    }
  } else {
    answer = fromResult(os::showMessageBox("Something wrong with saving/loading",
                                           boxText(index).c_str(), kBoxes[index].buttons,
                                           toResult(safeSaveProblemAnswer(index))));
  }
  // An answer counts only if the box has that button. A scripted 0 (Cancel) for box 3, a Yes/No
  // box, is not listed and becomes 2 (No).
  const bool listed = answer == kSaveAnswerOk ||
                      (answer == kSaveAnswerNo && kBoxes[index].buttons == os::MessageBoxButtons::YesNo) ||
                      (answer == kSaveAnswerCancel &&
                       kBoxes[index].buttons == os::MessageBoxButtons::OkCancel);
  return listed ? answer : safeSaveProblemAnswer(index);
}

void scriptSaveProblemAnswers(std::vector<int> answers) {
  // Replaces leftover answers and clears the record, so each script starts from a clean count.
  std::lock_guard<std::mutex> lock(g_boxLock);
  g_scripted.assign(answers.begin(), answers.end());
  g_scriptedRun = true;
  g_asked.clear();
}

std::vector<int> takeAskedSaveProblems() {
  std::lock_guard<std::mutex> lock(g_boxLock);
  std::vector<int> asked;
  // The swap empties the shared list, so the next call returns only questions asked after this
  // one.
  asked.swap(g_asked);
  return asked;
}
