#include "platform/os/MessageBox.h"

#include <cstdio>

namespace os {

MessageBoxResult showMessageBox(const char* caption, const char* text, MessageBoxButtons buttons) {
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
  std::fflush(stderr);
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

}  // namespace os
