/*
 * Loads story flags and missions from XML and answers which missions a player can start and how
 * far the campaign is. Flags have to be loaded before missions, because a mission turns its flag
 * names into bits by looking them up in the registered flow system while it loads. Missions keep
 * those bits, not the names, so reading a different flag file later leaves loaded missions with
 * their old masks. The mission list owns the objects and keeps file order, while the hash table
 * holds second pointers to them for lookup by id hash. Progress is passed in by the caller and is
 * not stored here.
 */
#include "engine/system/FlowSystem.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>

#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/XmlHelper.h"
#include "engine/system/FlowProgress.h"

namespace qvl {
namespace {

// Reads a whole text file through the mount manager; null when missing or
// empty.
std::unique_ptr<char[]> readFile(const char* path) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (mounts == nullptr) return nullptr;
  char* text = nullptr;
  const bool read = mounts->ReadFile(path, &text, true) > 0;
  // Ownership is taken before the result is looked at, so a buffer handed back by an empty read is
  // freed too.
  std::unique_ptr<char[]> owned(text);
  return read ? std::move(owned) : nullptr;
}

// Parses a flags or missions file; its root element, or null when the text
// is missing or is no XML document. The root's "version" is not used.
const TiXmlElement* parseRoot(TiXmlDocument& document, const char* text) {
  if (text == nullptr || !parseXmlDocument(document, text)) return nullptr;
  return document.RootElement();
}

}  // namespace

bool Mission_c::Load(const TiXmlElement& element) {
  const char* id = element.Attribute("id");
  if (id == nullptr) return false;
  m_id = id;
  m_idHash = hashString(id);
  m_flags = 0;
  const char* ignore = element.Attribute("ignoreForProgress");
  // The comparison is exact: "1" or "True" leaves the mission counted.
  if (ignore != nullptr && std::strcmp(ignore, "true") == 0) m_flags |= kIgnoreForProgress;

  const FlowSystem_c* flow = FlowSystem_c::GetInstance();
  for (const TiXmlElement* conditions = element.FirstChildElement("conditions");
       conditions != nullptr; conditions = conditions->NextSiblingElement("conditions")) {
    for (const TiXmlElement* condition = conditions->FirstChildElement(); condition != nullptr;
         condition = condition->NextSiblingElement()) {
      if (std::strcmp(condition->Value(), "complete") == 0) {
        const char* mission = condition->Attribute("mission");
        // A condition without its attribute ends the reading of this "conditions" element; a
        // following "conditions" sibling is still read.
        if (mission == nullptr) break;
        m_prerequisites.PushBack({0, hashString(mission)});
      } else if (std::strcmp(condition->Value(), "isset") == 0) {
        const char* flag = condition->Attribute("flag");
        if (flag == nullptr) break;
        // A flag that flags.xml does not name cannot be required.
        const int index = flow ? flow->FindFlagIndex(hashString(flag)) : -1;
        if (index < 0) return false;
        // FindFlagIndex returns at most 31 here, so the shift stays inside the 32-bit mask. A flag
        // at index 5 adds 0x20.
        m_requiredFlags |= 1u << index;
      }
    }
  }
  return LoadExtra(element);
}

bool Mission_c::LoadExtra(const TiXmlElement& /*element*/) {
  return true;
}

bool Mission_c::IsAvailable(const FlowProgress_c& progress) const {
  if (progress.IsMissionComplete(m_idHash)) return false;
  // One shared bit is enough: required 0x6 against set 0x4 leaves 0x4 and passes, while set 0x1
  // leaves 0 and fails.
  if (m_requiredFlags != 0 && (m_requiredFlags & progress.GetSetFlags()) == 0) return false;
  for (const MissionPrerequisite_s& prerequisite : m_prerequisites) {
    // A prerequisite of another kind does not block the mission; Load stores kind 0.
    if (prerequisite.kind == 0 && !progress.IsMissionComplete(prerequisite.missionHash)) {
      return false;
    }
  }
  return true;
}

// Looks at direct prerequisites only: if C needs B and B needs A, C does not report A.
bool Mission_c::RequiresMission(std::uint32_t missionHash) const {
  for (const MissionPrerequisite_s& prerequisite : m_prerequisites) {
    if (prerequisite.kind == 0 && prerequisite.missionHash == missionHash) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------

FlowSystem_c* FlowSystem_c::Create() {
  FlowSystem_c* flow = GetInstance();
  if (flow == nullptr) {
    flow = new FlowSystem_c();
    flow->Register(false);
  }
  return flow;
}

FlowSystem_c::~FlowSystem_c() {
  DeleteMissions();
}

// Deletes through the list, since a mission whose id was replaced in the table can be reached from
// the list alone. The table's pointers are dangling until its slots are erased.
void FlowSystem_c::DeleteMissions() {
  for (Mission_c* mission : m_missionList) delete mission;
  m_missionList.RemoveAll();
  for (auto& slot : m_missionTable) m_missionTable.Erase(&slot);
}

String_c FlowSystem_c::FilePath(const char* name) const {
  String_c path(m_basePath);
  // Either slash counts as a separator, so "data" and "data/" both give "data/flags.xml". An empty
  // base path also gets the slash: "/flags.xml".
  const char last = path.IsEmpty() ? '\0' : path[path.Length() - 1];
  if (last != '/' && last != '\\') path.AppendChar('/');
  path.Append(name);
  return path;
}

bool FlowSystem_c::Load() {
  LoadFlags(FilePath("flags.xml").Data());
  LoadMissions(FilePath("missions.xml").Data());
  return true;
}

bool FlowSystem_c::LoadFlags(const char* path) {
  // The temporary buffer lives until the end of this statement, long enough for the parser to read
  // it.
  return LoadFlagsText(readFile(path).get());
}

bool FlowSystem_c::LoadFlagsText(const char* text) {
  // Cleared before parsing, so a failed read leaves no names from an earlier file.
  for (std::uint32_t& flag : m_flags) flag = 0;
  TiXmlDocument document;
  const TiXmlElement* root = parseRoot(document, text);
  if (root == nullptr) return false;
  for (const TiXmlElement* flag = root->FirstChildElement("flag"); flag != nullptr;
       flag = flag->NextSiblingElement("flag")) {
    int index = 0;
    const char* id = flag->Attribute("id");
    if (flag->QueryIntAttribute("index", &index) != TIXML_SUCCESS || id == nullptr) return false;
    if (index < 0 || index >= kFlowFlagCount) return false;
    m_flags[index] = hashString(id);
  }
  return true;
}

bool FlowSystem_c::LoadMissions(const char* path) {
  return LoadMissionsText(readFile(path).get());
}

bool FlowSystem_c::LoadMissionsText(const char* text) {
  // The old missions go before the new text is parsed: mission pointers held elsewhere become
  // invalid even when this load fails.
  DeleteMissions();
  TiXmlDocument document;
  const TiXmlElement* root = parseRoot(document, text);
  if (root == nullptr) return false;
  for (const TiXmlElement* element = root->FirstChildElement("mission"); element != nullptr;
       element = element->NextSiblingElement("mission")) {
    Mission_c* mission = m_factory ? m_factory() : new Mission_c();
    if (mission == nullptr) return false;
    if (!mission->Load(*element)) {
      // The mission is not in the list yet, so nothing else would free it.
      delete mission;
      return false;
    }
    // The key is set by Load, so the mission can be entered only after that has succeeded.
    m_missionTable[mission->GetIdHash()] = mission;
    m_missionList.PushBack(mission);
  }
  return true;
}

int FlowSystem_c::FindFlagIndex(std::uint32_t flagHash) const {
  for (int i = 0; i < kFlowFlagCount; ++i) {
    if (m_flags[i] == flagHash) return i;
  }
  return -1;
}

Mission_c* FlowSystem_c::FindMissionNode(std::uint32_t missionHash) const {
  auto* slot = m_missionTable.Find(missionHash);
  return slot ? slot->value : nullptr;
}

// With duplicate ids this gives the first one's position, while FindMissionNode gives the last one
// loaded.
int FlowSystem_c::MissionIndex(std::uint32_t missionHash) const {
  for (std::int32_t i = 0; i < m_missionList.Count(); ++i) {
    if (m_missionList[i]->GetIdHash() == missionHash) return i;
  }
  return -1;
}

void FlowSystem_c::CollectAvailableMissions(const FlowProgress_c& progress,
                                            Vector_c<Mission_c*>& out) const {
  out.RemoveAll();
  for (auto& slot : m_missionTable) {
    if (slot.value->IsAvailable(progress)) out.PushBack(slot.value);
  }
}

float FlowSystem_c::CompletionPercentage(const FlowProgress_c& progress) const {
  int counted = 0;
  int complete = 0;
  for (const Mission_c* mission : m_missionList) {
    // Ignored missions leave both sides of the ratio: with five missions, one ignored and three of
    // the others complete, the result is 75.
    if (mission->GetFlags() & Mission_c::kIgnoreForProgress) continue;
    ++counted;
    if (progress.IsMissionComplete(mission->GetIdHash())) ++complete;
  }
  if (counted == 0) return 0.0f;
  return 100.0f * static_cast<float>(complete) / static_cast<float>(counted);
}

}  // namespace qvl
