// The scripts' message boxes: an OK box with a literal title and text, or
// with the localised texts of two tags. Their answer calls nothing.
#include <string>

#include "engine/core/string/NameHash.h"
#include "game/ui/ConsoleRegistration.h"
#include "game/ui/DialogManager.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerDialogConsoleFunctions);

namespace {

constexpr const char* kNotLocalised = "**NOT LOCALISED**: ";

void queueOkBox(LocalisedTextRef title, LocalisedTextRef message) {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  MessageBoxRequest request;
  request.title = std::move(title);
  request.message = std::move(message);
  request.addButton(static_cast<std::int32_t>(kStrOk), kStrOk);
  dialogs->QueueRequest(new MessageBoxCallback(), request);
}

}  // namespace

CONSOLE_FUNCTION(messageBoxOk, void, 3, 3, "messageBoxOk(string title, string text)") {
  queueOkBox(LocalisedTextRef{0, std::string(kNotLocalised) + argv[1]},
             LocalisedTextRef{0, std::string(kNotLocalised) + argv[2]});
}

CONSOLE_FUNCTION(messageBoxOkId, void, 3, 3, "messageBoxOk(string titleId, string textId)") {
  queueOkBox(LocalisedTextRef{qvl::hashString(argv[1]), {}},
             LocalisedTextRef{qvl::hashString(argv[2]), {}});
}
