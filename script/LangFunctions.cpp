// The "Lang" console group: scripts look up localised texts by tag or id.
#include <cstdio>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/core/string/StringFunctions.h"
#include "engine/system/Localisation.h"
#include "platform/script/Console.h"
#include "script/ConsoleRegistration.h"

namespace {

bool copyText(std::uint32_t id, qvl::TextString_c& out) {
  const qvl::Localisation_c* localisation = qvl::Localisation_c::GetInstance();
  return localisation != nullptr && localisation->CopyString(id, out);
}

}  // namespace

CONSOLE_FILE(Con::registerLangFunctions);

CONSOLE_GROUP_BEGIN(Lang, "Localisation functions.");

CONSOLE_FUNCTION(lang_getStringFromTag, const char*, 2, 2, "(string idAsString)") {
  qvl::TextString_c text;
  if (copyText(qvl::hashString(argv[1]), text)) return Con::copyToReturnBuffer(text.Data());
  return Con::copyToReturnBuffer("{?" + std::string(argv[1]) + "}");
}

CONSOLE_FUNCTION(lang_getString, const char*, 2, 2, "(uint id)") {
  // A signed decimal number; ids of 2^31 and above arrive either as such
  // or as their negative 32-bit twins.
  const std::uint32_t id = static_cast<std::uint32_t>(qvl::stringToInt64(argv[1]));
  qvl::TextString_c text;
  if (copyText(id, text)) return Con::copyToReturnBuffer(text.Data());
  char placeholder[16];
  std::snprintf(placeholder, sizeof(placeholder), "{?%u}", id);
  return Con::copyToReturnBuffer(placeholder);
}

CONSOLE_GROUP_END(Lang);
