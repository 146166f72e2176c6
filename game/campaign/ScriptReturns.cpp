/*
 * Passes lookups and texts on to the script engine, turning a null name into a null object and a
 * null object into an empty text.
 */
#include "game/campaign/ScriptReturns.h"

#include "platform/script/ConsoleText.h"
#include "platform/script/Sim.h"
#include "platform/script/SimObject.h"

SimObject* findScriptObject(const char* name) {
  return name ? Sim::findObject(std::string_view(name)) : nullptr;
}

const char* stringToConsoleReturn(const qvl::String_c& text) {
  // The length is passed along, so the text is not measured by its terminator.
  return Con::copyToReturnBuffer(std::string_view(text.Data(), static_cast<std::size_t>(text.Length())));
}

const char* toConsoleReturnString(const SimObject* object) {
  return Con::copyToReturnBuffer(object ? object->getIdString() : "");
}
