/*
 * Both overloads end in the four-argument one, which loads the presenter once from an atomic
 * pointer. The presenter may therefore be swapped from another thread, while a call already under
 * way keeps the one it loaded.
 */
#include "platform/os/MessageBox.h"

#include <errno.h>

#include <atomic>
#include <cstdio>

namespace os {

namespace {

std::atomic<MessageBoxPresenter> g_presenter{nullptr};

// YesNoCancel gives Yes, for example; the return after the switch covers a value outside the
// enumeration.
MessageBoxResult firstButton(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::Ok:
    case MessageBoxButtons::OkCancel:
      return MessageBoxResult::Ok;
    case MessageBoxButtons::YesNo:
    case MessageBoxButtons::YesNoCancel:
      return MessageBoxResult::Yes;
    case MessageBoxButtons::RetryCancel:
      return MessageBoxResult::Retry;
  }
  return MessageBoxResult::Ok;
}

}  // namespace

void setMessageBoxPresenter(MessageBoxPresenter presenter) {
  g_presenter.store(presenter);
}

MessageBoxResult showMessageBox(const char* caption, const char* text, MessageBoxButtons buttons,
                                MessageBoxResult unshownAnswer) {
  MessageBoxResult answer = unshownAnswer;
  // Null strings reach the presenter as empty ones. What it stores in answer counts only when it
  // returns true; the fallback returns unshownAnswer, whatever a refused attempt wrote.
  if (const MessageBoxPresenter presenter = g_presenter.load();
      presenter && presenter(caption ? caption : "", text ? text : "", buttons, answer))
    return answer;
  // Without a desktop the box is a line on stderr under the program's name.
  std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, caption ? caption : "",
               text ? text : "");
  std::fflush(stderr);
  return unshownAnswer;
}

MessageBoxResult showMessageBox(const char* caption, const char* text, MessageBoxButtons buttons) {
  return showMessageBox(caption, text, buttons, firstButton(buttons));
}

}  // namespace os
