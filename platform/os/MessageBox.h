// Message boxes. A window that can show boxes installs a presenter; without
// one, or when it cannot show the box, the box is written to standard error
// as "program: caption: text" and answered with its first button, or with
// the answer the caller names for a box that cannot be shown.
#pragma once

namespace os {

enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageBoxResult { Ok, Cancel, Yes, No, Retry };

// Shows the box with its buttons and stores the button pressed; false when
// the box could not be shown.
using MessageBoxPresenter = bool (*)(const char* caption, const char* text, MessageBoxButtons buttons,
                                     MessageBoxResult& answer);
// Null takes the presenter away.
void setMessageBoxPresenter(MessageBoxPresenter presenter);

MessageBoxResult showMessageBox(const char* caption, const char* text, MessageBoxButtons buttons);
MessageBoxResult showMessageBox(const char* caption, const char* text, MessageBoxButtons buttons,
                                MessageBoxResult unshownAnswer);

}  // namespace os
