// HJMission: one mission of the campaign as the scripts and the screens see
// it: the flow system's mission (id, unlock conditions) with the game's
// attributes read from its element of "missions.xml", and the data loaded
// while it is the current mission (its text table and message sequences).
//
// The flow system owns an HJMissionNode_c per mission element; the node
// makes, registers and owns the HJMission script object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/string/String.h"
#include "engine/core/string/TextString.h"
#include "engine/system/FlowSystem.h"
#include "platform/script/SimObject.h"

struct DossierEntry;
class DossierTable;
class IMCollection;
class TiXmlElement;

namespace qvl {
class LocalisationTable_c;
}

class HJMission : public SimObject {
  DECLARE_CONSOLE_CLASS(HJMission, SimObject)

 public:
  static constexpr std::size_t kMaxDossiers = 4;
  // The key of the mission's own text in its text table.
  static constexpr std::uint32_t kMissionTextKey = 0xb3288ee4u;

  struct Tweak_s {
    std::int32_t unitId = 0;
    // 0: the time the unit takes to aim.
    std::int32_t type = 0;
    float value = 0.0f;
  };

  HJMission() = default;
  ~HJMission() override;

  // Reads the game's attributes and children of the mission element (the
  // dossier ids are looked up in the table), then cuts the name and the map
  // text.
  void ReadXml(const TiXmlElement& element, const DossierTable* dossiers);
  // Cuts the localised name and map text into their head and tail, title
  // and body (again after a language change).
  void SplitTexts();

  // The flow system's mission; null for an object the scripts made.
  const qvl::Mission_c* GetEngineMission() const { return m_engine; }
  void SetEngineMission(const qvl::Mission_c* engine) { m_engine = engine; }
  // The mission id text ("" without an engine mission) and its hash.
  const char* GetMissionId() const;
  std::uint32_t GetMissionIdHash() const;

  // The localised text of nameId, or "".
  const char* getLocalisedName() const;
  // The first call asks the script function "missions_getTurnLimit" with the
  // script object's name and keeps the answer.
  std::int32_t getTurnLimit();
  // The mission's own text, or null while its text table is not loaded.
  const qvl::TextString_c* lookupMissionText() const;
  const qvl::TextString_c& getNameHead() const { return nameHead; }
  const qvl::TextString_c& getNameTail() const { return nameTail; }

  bool endGame = false;
  qvl::LocalisationTable_c* missionTextTable = nullptr;
  IMCollection* messages = nullptr;
  std::vector<const DossierEntry*> dossiers;
  std::uint32_t mapTextId = 0;
  std::uint32_t mapOverviewId = 0;
  std::uint32_t nameId = 0;
  std::uint32_t collectableItemId = 0;
  std::uint32_t eventTriggerId = 0;
  qvl::String_c script;
  qvl::String_c location;
  qvl::String_c style = "default";
  qvl::TextString_c nameTail;
  qvl::TextString_c nameHead;
  qvl::TextString_c mapTextTitle;
  qvl::TextString_c mapTextBody;
  std::int32_t technician = 0;
  std::int32_t turnLimit = -1;
  std::vector<Tweak_s> tweaks;

 private:
  const qvl::Mission_c* m_engine = nullptr;
};

// Cuts a name at its first ",", else its first "、", else its first "-":
// the head before it, the tail after it and the one space that follows it.
// Without a separator the head is empty and the tail the whole name.
void splitMissionName(const std::string& name, std::string& head, std::string& tail);
// Cuts a map text at its last ":": the title before it, the body after it
// and the one space that follows it. Without ":" both are empty.
void splitMapText(const std::string& text, std::string& title, std::string& body);

// The flow system's mission of an HJMission.
class HJMissionNode_c : public qvl::Mission_c {
 public:
  HJMissionNode_c() = default;
  ~HJMissionNode_c() override;

  // Makes the HJMission, reads its element and registers it.
  bool LoadExtra(const TiXmlElement& element) override;
  // Null when the scripts deleted it.
  HJMission* GetMission() const { return m_mission.get(); }

 private:
  SimObjectPtr<HJMission> m_mission;
};

// The flow system's mission factory.
qvl::Mission_c* makeHJMissionNode();
// The HJMission of a flow mission, or null.
HJMission* missionOfNode(const qvl::Mission_c* node);
