/*
 * Turns a mission element of the XML into a script object with its localised texts cut for
 * display. The flow system's node drives it: LoadExtra creates the HJMission, links it to the
 * node, lets ReadXml fill it and only then registers it. ReadXml ends with SplitTexts, which needs
 * the text ids read before it. The node deletes the mission, and the mission deletes its messages.
 */
#include "game/campaign/HJMission.h"

#include <tinyxml.h>

#include <cstring>

#include <strings.h>

#include "engine/core/string/NameHash.h"
#include "engine/system/Localisation.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/DossierTable.h"
#include "game/campaign/IMSequence.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/ScriptReturns.h"
#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"

CONSOLE_FILE(Con::registerHJMission);

IMPLEMENT_CONSOLE_CLASS(HJMission, SimObject);

namespace {

constexpr const char* kTechnicianNames[] = {"Orange", "Purple", "Blue", "Yellow", "White", "RedStripe"};

std::int32_t technicianIndex(const char* name) {
  if (!name) return 0;
  for (std::size_t i = 0; i < std::size(kTechnicianNames); ++i) {
    // Letter case is ignored and the result counts from 1, so "blue" gives 3, while 0 is left for
    // a missing or unknown name.
    if (strcasecmp(name, kTechnicianNames[i]) == 0) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

std::uint32_t idAttribute(const TiXmlElement& element, const char* name) {
  int value = 0;
  // TinyXML leaves the value untouched when the attribute is missing or no number, so the result
  // is then 0, which localised() treats as no text.
  element.QueryIntAttribute(name, &value);
  return static_cast<std::uint32_t>(value);
}

const char* localised(std::uint32_t id) {
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  const qvl::TextString_c* text = texts && id != 0 ? texts->FindString(id) : nullptr;
  // Never null, so callers can build a std::string from it directly.
  return text && text->Data() ? text->Data() : "";
}

// The text after a separator that ends at `end`, without the one space
// that may follow it.
std::string after(const std::string& text, std::size_t end) {
  if (end < text.size() && text[end] == ' ') ++end;
  // The separator lies inside the text, so the position is at most its size and substr cannot
  // throw; "Alpha," simply gives an empty tail.
  return text.substr(end);
}

}  // namespace

void splitMissionName(const std::string& name, std::string& head, std::string& tail) {
  std::size_t at = name.find(',');
  std::size_t length = 1;
  if (at == std::string::npos) {
    at = name.find("\xE3\x80\x81");
    // This separator takes three bytes in UTF-8, and all of them must be skipped or the tail would
    // begin in the middle of a character.
    length = 3;
  }
  if (at == std::string::npos) {
    // Tried last, so a hyphen inside a name with a comma does not cut it: "Alpha-One, Night" gives
    // "Alpha-One" and "Night".
    at = name.find('-');
    length = 1;
  }
  if (at == std::string::npos) {
    // The name must not be the same string as head, which is emptied before the name is copied.
    head.clear();
    tail = name;
    return;
  }
  head = name.substr(0, at);
  tail = after(name, at + length);
}

void splitMapText(const std::string& text, std::string& title, std::string& body) {
  // The last colon counts, so "Zone 2: North: Hold the line" gives the title "Zone 2: North" and
  // the body "Hold the line".
  const std::size_t at = text.rfind(':');
  if (at == std::string::npos) {
    title.clear();
    body.clear();
    return;
  }
  title = text.substr(0, at);
  body = after(text, at + 1);
}

HJMission::~HJMission() {
  if (messages) messages->deleteObject();
}

// Meant to run once per object: dossiers and tweaks are appended without being cleared, so a
// second call would add to them.
void HJMission::ReadXml(const TiXmlElement& element, const DossierTable* dossierTable) {
  // The strings are assigned only when the attribute exists, which keeps defaults such as the
  // style "default".
  if (const char* text = element.Attribute("hjScript")) script = text;
  if (const char* text = element.Attribute("hjLocation")) location = text;
  if (const char* text = element.Attribute("hjStyle")) style = text;
  technician = technicianIndex(element.Attribute("hjTechnician"));
  nameId = idAttribute(element, "hjMissionNameID");
  collectableItemId = idAttribute(element, "hjCollectableItemID");
  eventTriggerId = idAttribute(element, "hjEventTriggerID");
  mapTextId = idAttribute(element, "hjMapTextID");
  mapOverviewId = idAttribute(element, "hjMapOverviewID");
  const char* ending = element.Attribute("hjEndGame");
  // Only the exact text "true" counts; "True" or "1" leaves the flag false.
  endGame = ending && std::strcmp(ending, "true") == 0;

  for (const TiXmlElement* list = element.FirstChildElement("dossiers"); list;
       list = list->NextSiblingElement("dossiers")) {
    for (const TiXmlElement* entry = list->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
      int id = 0;
      if (entry->QueryIntAttribute("dossierID", &id) != TIXML_SUCCESS) continue;
      const DossierEntry* dossier = dossierTable ? dossierTable->findDossier(id) : nullptr;
      // An id the table does not know is passed over without using up one of the places.
      if (!dossier) continue;
      // The limit covers all "dossiers" lists of the mission together. The loop goes on after it
      // is reached, so each further dossier gets its own log line.
      if (dossiers.size() >= kMaxDossiers) {
        os::debugLogLine("missions.xml: mission %s lists more than %zu dossiers; dossier %d left out",
                         GetMissionId(), kMaxDossiers, id);
        continue;
      }
      // Only the pointer is kept and the mission never frees it, so the entry must outlive the
      // mission.
      dossiers.push_back(dossier);
    }
  }
  for (const TiXmlElement* list = element.FirstChildElement("tweaks"); list;
       list = list->NextSiblingElement("tweaks")) {
    for (const TiXmlElement* entry = list->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
      Tweak_s tweak;
      double value = 0.0;
      // An entry lacking either number is dropped whole, so no tweak is stored with a default unit
      // or value.
      if (entry->QueryIntAttribute("unitID", &tweak.unitId) != TIXML_SUCCESS ||
          entry->QueryDoubleAttribute("value", &value) != TIXML_SUCCESS)
        continue;
      tweak.value = static_cast<float>(value);
      const char* type = entry->Attribute("type");
      if (type && std::strcmp(type, "timeToAim") == 0)
        tweak.type = 0;
      else
        tweak.type = tweaks.empty() ? 0 : tweaks.back().type;
      tweaks.push_back(tweak);
    }
  }
  SplitTexts();
}

void HJMission::SplitTexts() {
  std::string first;
  std::string second;
  splitMissionName(getLocalisedName(), first, second);
  nameHead = first.c_str();
  nameTail = second.c_str();
  // Both strings are reused, which works because the split functions set both on every path, also
  // when no separator is found.
  splitMapText(localised(mapTextId), first, second);
  mapTextTitle = first.c_str();
  mapTextBody = second.c_str();
}

const char* HJMission::GetMissionId() const {
  return m_engine ? m_engine->GetId().Data() : "";
}

std::uint32_t HJMission::GetMissionIdHash() const {
  return m_engine ? m_engine->GetIdHash() : 0;
}

const char* HJMission::getLocalisedName() const {
  return localised(nameId);
}

std::int32_t HJMission::getTurnLimit() {
  // -1 marks the limit as not asked for yet, so a script that answers -1 is asked again on the
  // next call.
  if (turnLimit == -1) turnLimit = Con::toInt(Con::executef("missions_getTurnLimit", script.Data()));
  return turnLimit;
}

const qvl::TextString_c* HJMission::lookupMissionText() const {
  return missionTextTable ? missionTextTable->Find(kMissionTextKey) : nullptr;
}

HJMissionNode_c::~HJMissionNode_c() {
  // The pointer reads as null once the scripts have deleted the object, which prevents a second
  // deletion here.
  if (HJMission* mission = m_mission.get()) mission->deleteObject();
}

bool HJMissionNode_c::LoadExtra(const TiXmlElement& element) {
  HJMission* mission = new HJMission;
  // Must come before ReadXml, whose log message takes the mission id from the linked node.
  mission->SetEngineMission(this);
  m_mission = mission;
  MissionManager_c* missions = MissionManager_c::GetInstance();
  // Without a mission manager there is no dossier table; ReadXml then skips the dossiers and still
  // reads the rest.
  mission->ReadXml(element, missions ? &missions->GetDossierTable() : nullptr);
  // Without a script engine the mission still serves the program.
  mission->registerObject();
  return true;
}

qvl::Mission_c* makeHJMissionNode() {
  return new HJMissionNode_c;
}

HJMission* missionOfNode(const qvl::Mission_c* node) {
  // The cast gives null for a null node as well as for one of another class, so callers need only
  // test the result.
  const HJMissionNode_c* ours = dynamic_cast<const HJMissionNode_c*>(node);
  return ours ? ours->GetMission() : nullptr;
}

CONSOLE_METHOD(HJMission, getMissionName, const char*, 2, 2, "") {
  return object->getLocalisedName();
}

CONSOLE_METHOD(HJMission, getMissionID, const char*, 2, 2, "") {
  return object->GetMissionId();
}

CONSOLE_METHOD(HJMission, getMessages, const char*, 2, 2, "") {
  return toConsoleReturnString(object->messages);
}

CONSOLE_METHOD(HJMission, getScriptObject, const char*, 2, 2, "") {
  // Hands back the text of the hjScript attribute, the same name getTurnLimit passes to the
  // scripts.
  return stringToConsoleReturn(object->script);
}
