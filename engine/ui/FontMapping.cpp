/*
 * Turns the font mapping XML into one list of entries per language. The root's children are taken
 * as languages and their children as font entries, whatever the elements are called. Everything is
 * gathered in a local result and moved to the caller at the end, so a failed parse changes nothing
 * there.
 */
#include "engine/ui/FontMapping.h"

#include <tinyxml.h>

#include <cstring>

#include "engine/files/XmlHelper.h"

namespace qvl {

const char* const kFontLanguageCodes[kFontLanguageCount] = {"en_GB", "en_US", "fr_FR", "it_IT",
                                                            "de_DE", "es_ES", "ja_JP"};

// The match is exact and case-sensitive and takes one name: "bold" gives 2, but "Bold" or a null
// type gives 16.
std::uint32_t fontTypeFlags(const char* type) {
  static const struct {
    const char* name;
    std::uint32_t flags;
  } kTypes[] = {{"Normal", 0},      {"Italic", 1},    {"bold", 2},       {"Fauxitalic", 4},
                {"Fauxbold", 8},    {"Original", 16}, {"Noautofit", 32}};
  if (type) {
    for (const auto& t : kTypes) {
      if (std::strcmp(type, t.name) == 0) return t.flags;
    }
  }
  return 16;
}

bool parseFontMapping(const char* text, FontMappingFile_s& out) {
  TiXmlDocument document;
  if (!text || !parseXmlDocument(document, text)) return false;
  const TiXmlElement* root = document.FirstChildElement();
  if (!root) return false;
  FontMappingFile_s parsed;
  if (const char* dir = root->Attribute("LibDir")) parsed.libDir = dir;
  for (const TiXmlElement* lang = root->FirstChildElement(); lang;
       lang = lang->NextSiblingElement()) {
    const char* code = lang->Attribute("LangName");
    int index = -1;
    for (int i = 0; code && i < kFontLanguageCount; ++i) {
      if (std::strcmp(code, kFontLanguageCodes[i]) == 0) {
        index = i;
        break;
      }
    }
    // A language with a missing or unknown code is skipped with its entries; a code that occurs
    // twice appends to the same list.
    if (index < 0) continue;
    for (const TiXmlElement* map = lang->FirstChildElement(); map;
         map = map->NextSiblingElement()) {
      FontMappingEntry_s entry;
      const char* mapName = map->Attribute("MapName");
      const char* source = map->Attribute("SourceFontName");
      entry.mapName = mapName ? mapName : "";
      entry.sourceFont = source ? source : "";
      entry.flags = fontTypeFlags(map->Attribute("FontType"));
      // Stays 1 when the attribute is missing or not a number.
      double scale = 1;
      if (map->QueryDoubleAttribute("ScaleSize", &scale) == TIXML_SUCCESS) {
        entry.scale = static_cast<float>(scale);
      }
      parsed.languages[index].push_back(std::move(entry));
    }
  }
  out = std::move(parsed);
  return true;
}

}  // namespace qvl
