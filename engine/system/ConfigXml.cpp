/*
 * Turns the elements of an XML configuration into typed variables of the configuration system.
 * loadConfigXml reads a file under a size limit and loadConfigXmlText takes a text in memory; both
 * parse it and pass a helper to loadConfigElements, which recurses into namespaces and calls
 * loadVariable for variable elements. One XmlHelper_c serves the whole walk, so each function
 * reads the attributes of whichever element the helper stands on.
 */
#include "engine/system/ConfigXml.h"

#include <tinyxml.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/string/Paths.h"
#include "engine/core/string/StringFunctions.h"
#include "engine/files/MountManager.h"
#include "engine/files/XmlHelper.h"

namespace qvl {
namespace {

// The largest configuration file read: more is no configuration but a danger
// to the game heap.
constexpr int64_t kMaxConfigXmlSize = 4 * 1024 * 1024;

void refuseConfigXml(const char* fileName, const char* why) {
  std::fprintf(stderr, "vorsk: %s refused: %s\n", fileName, why);
}

// Case is ignored, as in loadVariable, so "Int" and "int" are the same tag.
bool isVariableTag(const char* tag) {
  static const char* const kTags[] = {"string", "bool", "int", "uint", "float"};
  for (const char* known : kTags) {
    if (stringCompareNoCase(tag, known) == 0) return true;
  }
  return false;
}

// Applies "min" and "max": none keeps the load-time range, one alone or an
// empty range deletes the variable. Returns false when it was deleted.
bool applyRange(XmlHelper_c& xml, ConfigSystem_c& config, ConfigVar_c* var) {
  // The null default tells a missing attribute from one that is present with the value 0.
  const bool hasMin = xml.GetStringAttribute("min", nullptr) != nullptr;
  const bool hasMax = xml.GetStringAttribute("max", nullptr) != nullptr;
  if (!hasMin && !hasMax) return true;
  if (hasMin != hasMax) {
    config.DeleteVariable(var);
    return false;
  }
  switch (var->GetType()) {
    case CONFIGVAR_INT: {
      const int min = xml.GetIntAttribute("min", 0);
      const int max = xml.GetIntAttribute("max", 0);
      // Leaving the switch by break leads to the deletion below. Equal bounds pass: min="5"
      // max="5" pins the variable to 5.
      if (max < min) break;
      var->SetIntRange(min, max);
      return true;
    }
    case CONFIGVAR_UINT: {
      const int min = xml.GetIntAttribute("min", 0);
      const int max = xml.GetIntAttribute("max", 0);
      // Negative bounds are raised to 0 before the cast, which would turn them into huge values:
      // min="-5" max="10" gives 0 to 10.
      const std::uint32_t low = min > 0 ? static_cast<std::uint32_t>(min) : 0;
      const std::uint32_t high = max > 0 ? static_cast<std::uint32_t>(max) : 0;
      if (high < low) break;
      var->SetUIntRange(low, high);
      return true;
    }
    case CONFIGVAR_FLOAT: {
      const float min = xml.GetFloatAttribute("min", 0.0f);
      const float max = xml.GetFloatAttribute("max", 0.0f);
      // Written as a negation so that a NaN bound is rejected along with a reversed range.
      if (!(min <= max)) break;
      var->SetFloatRange(min, max);
      return true;
    }
    default:
      return true;  // strings and bools have no range
  }
  config.DeleteVariable(var);
  return false;
}

// The order of attributes matters: <int speed="5" max="9" min="0"/> makes speed = 5, but with min
// in front the variable would be called "min".
void loadVariable(XmlHelper_c& xml, ConfigSystem_c& config, const String_c& path, const char* tag) {
  const char* name = xml.GetFirstAttributeName();
  if (name == nullptr) return;
  ConfigVar_c* var = config.GetOrCreateVariable(name, path.Data());
  if (stringCompareNoCase(tag, "string") == 0) {
    const char* value = xml.GetFirstAttributeValue();
    var->SetString(value ? value : "");
    var->SetIntStep(xml.GetIntAttribute("step", 1));
  } else if (stringCompareNoCase(tag, "bool") == 0) {
    // "true" and "false" are matched in any case; other values are read as a number, so "1" gives
    // true and "0" gives false.
    const char* value = xml.GetFirstAttributeValue();
    if (value != nullptr && stringCompareNoCase(value, "true") == 0) {
      var->SetBool(true);
    } else if (value != nullptr && stringCompareNoCase(value, "false") == 0) {
      var->SetBool(false);
    } else {
      var->SetBool(xml.GetFirstAttributeInt() != 0);
    }
    var->SetIntStep(xml.GetIntAttribute("step", 1));
  } else if (stringCompareNoCase(tag, "int") == 0) {
    var->SetInt(xml.GetFirstAttributeInt());
    // The widest range comes first; applyRange narrows it at the end if the element has bounds.
    var->SetIntRange(-2147483647, 2147483647);
    var->SetIntStep(xml.GetIntAttribute("step", 1));
  } else if (stringCompareNoCase(tag, "uint") == 0) {
    var->SetUInt(static_cast<std::uint32_t>(xml.GetFirstAttributeInt()));
    // The value and its bounds are read as int, so the range stops at the largest int.
    var->SetUIntRange(0, 2147483647);
    var->SetUIntStep(static_cast<std::uint32_t>(xml.GetIntAttribute("step", 1)));
  } else {
    // isVariableTag lets five tags through, and four are handled above, so this is "float".
    var->SetFloat(xml.GetFirstAttributeFloat());
    var->SetFloatRange(-FLT_MAX, FLT_MAX);
    var->SetFloatStep(xml.GetFloatAttribute("step", 1.0f));
  }

  const int edit = xml.GetIntAttribute("edit", 0);
  const int display = xml.GetIntAttribute("display", 0);
  var->SetEditable(edit != 0);
  // An editable variable is visible even without "display".
  var->SetVisible(edit != 0 || display != 0);
  var->SetDescription(xml.GetStringAttribute("desc", ""));
  if (const char* format = xml.GetStringAttribute("format", nullptr)) var->SetFormat(format);
  var->SetScale(xml.GetFloatAttribute("scale", 1.0f));
  // Has to stay the last step: it may delete the variable, and var must not be used afterwards.
  applyRange(xml, config, var);
}

}  // namespace

// Each namespace works on its own copy of the path, so siblings do not affect each other: "Audio"
// holding "Music" gives "Audio/Music", and the next child of "Audio" starts from "Audio" again.
void loadConfigElements(XmlHelper_c& xml, ConfigSystem_c& config, const String_c& path) {
  String_c platformNamespace(getPlatformTag());
  platformNamespace += "namespace";
  while (const char* tag = xml.NextChildAny()) {
    if (std::strstr(tag, "namespace") != nullptr) {
      // Unlike variable tags, namespace tags are compared with case.
      if (std::strcmp(tag, "namespace") == 0 || platformNamespace == tag) {
        if (const char* name = xml.GetRequiredString("Name")) {
          String_c child(path);
          if (!child.IsEmpty()) child += "/";
          child += name;
          loadConfigElements(xml, config, child);
        }
      }
    } else if (isVariableTag(tag)) {
      loadVariable(xml, config, path, tag);
    }
    // Runs for skipped elements too; it takes the helper back to the parent so that the loop can
    // go on with the next sibling.
    xml.PopElement();
  }
}

bool loadConfigXmlText(ConfigSystem_c& config, const char* text) {
  // Declared before the helper, which points into it, and so destroyed after it.
  TiXmlDocument document;
  if (!parseXmlDocument(document, text)) return false;
  XmlHelper_c xml(&document, "Config.xml");
  loadConfigElements(xml, config, String_c());
  return true;
}

bool loadConfigXml(const char* fileName) {
  ConfigSystem_c* config = ConfigSystem_c::GetInstance();
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (config == nullptr || mounts == nullptr) return false;
  // The size is asked first so that an oversized file is refused before memory is taken for it.
  const int64_t size = mounts->GetSize(fileName);
  if (size > kMaxConfigXmlSize) {
    refuseConfigXml(fileName, "it is larger than 4 MiB");
    return false;
  }
  // Starts as null so that the delete[] at the end is valid even if the read throws before it
  // stores a buffer.
  char* text = nullptr;
  bool loaded = false;
  try {
    const int64_t read = mounts->ReadFile(fileName, &text, true);
    // Checked again on the bytes really read, which need not match the size reported earlier.
    if (read > kMaxConfigXmlSize) {
      refuseConfigXml(fileName, "it is larger than 4 MiB");
    } else if (read == 0 && size > 0) {
      // Nothing was read although the file has a size. An empty file gets no message and just
      // returns false.
      refuseConfigXml(fileName, "it cannot be read");
    } else if (read > 0) {
      TiXmlDocument document;
      if (!parseXmlDocument(document, text)) {
        // Stands when parsing failed without an error in the document itself.
        char why[256] = "its elements nest too deep";
        if (document.Error())
          std::snprintf(why, sizeof why, "it does not parse (%s)", document.ErrorDesc());
        refuseConfigXml(fileName, why);
      } else {
        XmlHelper_c xml(&document, "Config.xml");
        loadConfigElements(xml, *config, String_c());
        loaded = true;
      }
    }
  } catch (const std::bad_alloc&) {
    // Variables created before memory ran out stay, but loaded is still false, as it is set only
    // after a full walk.
    refuseConfigXml(fileName, "it does not fit in memory");
  }
  delete[] text;
  return loaded;
}

}  // namespace qvl
