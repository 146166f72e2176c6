// qvl::FlowSystem_c: the campaign's missions and story flags.
//
// "flags.xml" names up to 32 story flags by their bit number; "missions.xml"
// lists the missions in order, each with the missions that must be complete
// and the flags of which one must be set before it becomes available. A
// player's progress against the list is a qvl::FlowProgress_c.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "engine/core/string/HashTable.h"
#include "engine/core/string/String.h"
#include "engine/core/thread/EngineSystem.h"

class TiXmlElement;

namespace qvl {

class FlowProgress_c;

inline constexpr int kFlowFlagCount = 32;

// A mission prerequisite; kind 0: the named mission must be complete.
struct MissionPrerequisite_s {
  std::int32_t kind;
  std::uint32_t missionHash;
};

class Mission_c {
 public:
  static constexpr std::uint32_t kIgnoreForProgress = 1;

  Mission_c() = default;
  virtual ~Mission_c() = default;
  Mission_c(const Mission_c&) = delete;
  Mission_c& operator=(const Mission_c&) = delete;

  // Reads the mission element: the required "id", "ignoreForProgress" and
  // the "complete" and "isset" conditions, then LoadExtra. False for a
  // mission without id or with a flag that flags.xml does not name.
  bool Load(const TiXmlElement& element);
  // Reads a subclass's own attributes; the base reads nothing.
  virtual bool LoadExtra(const TiXmlElement& element);

  // Not complete, at least one required flag set (when any is required)
  // and every prerequisite mission complete.
  bool IsAvailable(const FlowProgress_c& progress) const;
  bool RequiresMission(std::uint32_t missionHash) const;

  std::uint32_t GetIdHash() const { return m_idHash; }
  const String_c& GetId() const { return m_id; }
  std::uint32_t GetFlags() const { return m_flags; }
  std::uint32_t GetRequiredFlags() const { return m_requiredFlags; }
  const Vector_c<MissionPrerequisite_s>& GetPrerequisites() const { return m_prerequisites; }

 private:
  std::uint32_t m_idHash = 0;
  String_c m_id;
  Vector_c<MissionPrerequisite_s> m_prerequisites;
  std::uint32_t m_flags = 0;
  std::uint32_t m_requiredFlags = 0;
};

using MissionFactory_t = Mission_c* (*)();

class FlowSystem_c : public TEngineSystem_c<FlowSystem_c> {
 public:
  // Makes the one instance and registers it without per-frame update.
  static FlowSystem_c* Create();

  FlowSystem_c() = default;
  ~FlowSystem_c() override;

  void SetBasePath(const char* path) { m_basePath = path; }
  const String_c& GetBasePath() const { return m_basePath; }
  // The factory LoadMissions uses; null makes plain Mission_c objects.
  void SetMissionFactory(MissionFactory_t factory) { m_factory = factory; }

  // Reads "flags.xml" then "missions.xml" from the base path. Always true:
  // each reader's own result tells about its file.
  bool Load();
  // Reads the flag names. False for a missing or unparsable file, or at the
  // first "flag" without "index" and "id" or with an index outside 0..31;
  // the flags read before stay.
  bool LoadFlags(const char* path);
  bool LoadFlagsText(const char* text);
  // Reads the mission list. False for a missing or unparsable file, or at
  // the first mission that does not load; the missions read before stay.
  bool LoadMissions(const char* path);
  bool LoadMissionsText(const char* text);

  // The bit number of the flag, or -1.
  int FindFlagIndex(std::uint32_t flagHash) const;
  std::uint32_t GetFlagHash(int index) const { return m_flags[index]; }
  Mission_c* FindMissionNode(std::uint32_t missionHash) const;
  // The mission's position in the list, or -1.
  int MissionIndex(std::uint32_t missionHash) const;
  const Vector_c<Mission_c*>& GetMissions() const { return m_missionList; }

  // Empties out, then adds every available mission in table order.
  void CollectAvailableMissions(const FlowProgress_c& progress, Vector_c<Mission_c*>& out) const;
  // 100 x complete / counted over the missions not ignored for progress;
  // 0 when no mission is counted.
  float CompletionPercentage(const FlowProgress_c& progress) const;

 private:
  void DeleteMissions();
  String_c FilePath(const char* name) const;

  String_c m_basePath;
  THashTable_c<std::uint32_t, Mission_c*, IntegerKeyHash_s> m_missionTable;
  MissionFactory_t m_factory = nullptr;
  // Owns the missions; a later mission with an id already in the table
  // replaces the earlier one there but both stay here.
  Vector_c<Mission_c*> m_missionList;
  std::uint32_t m_flags[kFlowFlagCount] = {};
};

}  // namespace qvl
