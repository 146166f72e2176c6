/*
 * Reads attributes that must be there: each read first asks for the attribute as a string with a
 * null default, which tells a missing attribute from one whose value is 0, and only then fetches
 * the value itself.
 */
#include "game/presentation/styles/StyleXml.h"

#include "engine/files/XmlHelper.h"
#include "platform/os/DebugLog.h"

namespace {

bool present(qvl::XmlHelper_c& xml, const char* name) {
  if (xml.GetStringAttribute(name, nullptr) != nullptr) return true;
  os::debugLogLine("%s: missing xml attribute - %s", xml.GetFileName(), name);
  return false;
}

}  // namespace

float requiredFloat(qvl::XmlHelper_c& xml, const char* name) {
  return present(xml, name) ? xml.GetFloatAttribute(name, 0.0f) : 0.0f;
}

const char* requiredString(qvl::XmlHelper_c& xml, const char* name) {
  return present(xml, name) ? xml.GetStringAttribute(name, nullptr) : nullptr;
}

void readColour(qvl::XmlHelper_c& xml, float* rgb) {
  rgb[0] = requiredFloat(xml, "R");
  rgb[1] = requiredFloat(xml, "G");
  rgb[2] = requiredFloat(xml, "B");
}
