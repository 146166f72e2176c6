/*
 * Reads the skirmish file into a list of entries that callers address by index. Load fetches the
 * text through the mount manager and hands it to Parse, which builds a complete new list and only
 * then replaces the old one. Text attributes are kept as name hashes, names as strings, and squads
 * as counts per kind. Callers share one list through getSpecialSkirmishList and get pointers into
 * it, so replacing the entries invalidates pointers handed out before.
 */
#include "game/campaign/SpecialSkirmishList.h"

#include <tinyxml.h>

#include <cstring>

#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/XmlHelper.h"
#include "platform/os/DebugLog.h"

namespace {

// A missing attribute is hashed as an empty text, so the field is assigned either way.
std::uint32_t textId(const TiXmlElement* element, const char* name) {
  const char* text = element->Attribute(name);
  return qvl::hashString(text ? text : "");
}

std::string text(const TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return value ? value : "";
}

// Counts of the attributes present, in squad order; missing ones stay.
void readSquad(const TiXmlElement* element, SquadCounts& squad) {
  // The position in this array is the kind passed to SquadCounts::set, so the order must follow
  // that of the counts.
  static const char* const kKinds[SquadCounts::kKinds] = {"MachineGun", "ShotGun", "Sniper",
                                                          "Rocket", "Grenade"};
  for (int kind = 0; kind < SquadCounts::kKinds; ++kind) {
    int count = 0;
    // An absent attribute or one that is not a number fails the query, and the squad keeps its
    // count for that kind.
    if (element->QueryIntAttribute(kKinds[kind], &count) == TIXML_SUCCESS) squad.set(kind, count);
  }
}

// Gives 0 for a missing attribute, because TinyXML leaves the value alone when the query fails.
int intAttribute(const TiXmlElement* element, const char* name) {
  int value = 0;
  element->QueryIntAttribute(name, &value);
  return value;
}

}  // namespace

SpecialSkirmishList_c* getSpecialSkirmishList() {
  // Built on the first call and kept until the program ends; callers must not delete it.
  static SpecialSkirmishList_c s_list;
  return &s_list;
}

SpecialSkirmishEntry* SpecialSkirmishList_c::GetEntry(std::int32_t index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &m_entries[static_cast<std::size_t>(index)];
}

bool SpecialSkirmishList_c::Load(const char* path) {
  // A filled list is kept whatever the path. A file without entries leaves the list empty, so the
  // next call reads again.
  if (!m_entries.empty()) return true;
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (!mounts || !path) return false;
  char* contents = nullptr;
  const std::int64_t size = mounts->ReadFile(path, &contents, true);
  // Parse runs only on a read that returned bytes, and it logs its own failure; the line below
  // covers the read.
  const bool read = size > 0 && Parse(contents, path);
  if (size <= 0) os::debugLogLine("%s: the special skirmishes cannot be read", path);
  // The buffer belongs to this method once ReadFile has filled it. The entries hold their own
  // copies, and deleting null does nothing.
  delete[] contents;
  return read;
}

bool SpecialSkirmishList_c::Parse(const char* contents, const char* fileName) {
  TiXmlDocument document;
  if (!contents || !qvl::parseXmlDocument(document, contents) || !document.RootElement()) {
    os::debugLogLine("%s: the special skirmishes are not XML", fileName);
    return false;
  }
  // Filled apart from m_entries, so text that cannot be parsed leaves the current list as it was.
  std::vector<SpecialSkirmishEntry> entries;
  for (const TiXmlElement* element = document.RootElement()->FirstChildElement(); element;
       element = element->NextSiblingElement()) {
    // The reference holds for this pass only, since the next emplace_back may move the entries.
    SpecialSkirmishEntry& entry = entries.emplace_back();
    entry.listText = textId(element, "ListText");
    entry.summaryTitleText = textId(element, "SummaryTitleText");
    entry.summaryText = textId(element, "SummaryText");
    entry.locationDescriptionText = textId(element, "LocationDescriptionText");
    entry.oppText = textId(element, "OppText");
    entry.playerText = textId(element, "PlayerText");
    entry.encounterName = text(element, "Encountername");
    entry.previewImageName = text(element, "PreviewImageName");
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
      const char* name = child->Value();
      if (std::strcmp(name, "PlayerTeam") == 0) {
        readSquad(child, entry.playerTeam);
      } else if (std::strcmp(name, "EnemyTeam") == 0) {
        readSquad(child, entry.enemyTeam);
      } else if (std::strcmp(name, "Settings") == 0) {
        // Written straight into the entry, so a missing "Turns" keeps the default 0.
        child->QueryIntAttribute("Turns", &entry.turns);
        // Any number but 0 means true. A "Settings" element without "Visibility" gives false,
        // while an entry with no "Settings" at all keeps the default true.
        entry.visibility = intAttribute(child, "Visibility") != 0;
        entry.bases = intAttribute(child, "Bases") != 0;
      }
    }
  }
  m_entries = std::move(entries);
  return true;
}
