// Message boxes. This program runs without a desktop dialog service, so a
// box is written to standard error as "program: caption: text" and answered
// with its first button, or with the answer the caller names for a box that
// cannot be shown.
#pragma once

namespace os {

enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageBoxResult { Ok, Cancel, Yes, No, Retry };

MessageBoxResult showMessageBox(const char* caption, const char* text, MessageBoxButtons buttons);
MessageBoxResult showMessageBox(const char* caption, const char* text, MessageBoxButtons buttons,
                                MessageBoxResult unshownAnswer);

}  // namespace os
