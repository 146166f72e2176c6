// The root of the engine's state tree. It can run a frame loop of its own
// (engine update, component update, state updates) whose first state is
// chosen by the class name in the configuration value "GameState".
#pragma once

#include <cstdint>

#include "engine/core/string/HashTable.h"
#include "engine/system/State.h"

namespace qvl {

class Engine_c;

using StateCreator_t = State_c* (*)();

class EngineState_c : public State_c {
 public:
  EngineState_c() = default;
  ~EngineState_c() override = default;

  // Adds a creator under the hashed class name (ending in "_c"); a name
  // that has one already keeps it.
  void RegisterState(const char* className, StateCreator_t creator);
  // The state named by "GameState" in the root namespace ("_c" appended when
  // missing), or null when the value or its creator is missing.
  State_c* CreateConfiguredState();
  // Runs frames while the root has children and the engine is not quitting;
  // the configured state is pushed first and deleted at the end.
  void Run();
  // One frame: the engine's update, the component system's update with the
  // frame delta, every child's update and the focus call.
  void Frame(Engine_c* engine);

 private:
  THashTable_c<std::uint32_t, StateCreator_t> m_factories;
};

}  // namespace qvl
