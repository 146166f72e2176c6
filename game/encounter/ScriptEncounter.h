// ScriptEncounter: the scripts' handle on one encounter. Scripts make one,
// give it a new or loaded encounter, edit it and save it. It owns the
// encounter it holds unless it was handed over (ownsEncounter clear).
#pragma once

#include <vector>

#include "platform/script/SimObject.h"

class Encounter;
class Trigger;

class ScriptEncounter : public SimObject {
  DECLARE_CONSOLE_CLASS(ScriptEncounter, SimObject)

 public:
  ScriptEncounter() = default;
  ~ScriptEncounter() override;
  ScriptEncounter(const ScriptEncounter&) = delete;
  ScriptEncounter& operator=(const ScriptEncounter&) = delete;

  Encounter* getEncounter() const { return m_encounter; }
  bool ownsEncounter() const { return m_ownsEncounter; }
  // Drops the held encounter (deleted when owned) and holds this one.
  void holdEncounter(Encounter* encounter, bool owns);
  // Holds a new empty encounter of its own.
  void newEncounter();

  // The held encounter's triggers whose names begin with "ep", filled by a
  // load; not owned.
  std::vector<Trigger*> entryZones;

 private:
  Encounter* m_encounter = nullptr;
  bool m_ownsEncounter = true;
};

// The ScriptEncounter a script names (name, id or path), or null when the
// object is of another class.
ScriptEncounter* findScriptEncounter(const char* text);
