/*
 * Creates the first state from a configured class name and runs the frame loop around it. Run
 * pushes that state, calls Frame until no child is left or the engine quits, then pops and deletes
 * it.
 */
#include "engine/system/EngineState.h"

#include "engine/components/ComponentSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/string/HashedName.h"
#include "engine/system/Engine.h"

namespace qvl {

void EngineState_c::RegisterState(const char* className, StateCreator_t creator) {
  m_factories.Insert(HashedName_c(className).Hash(), creator);
}

State_c* EngineState_c::CreateConfiguredState() {
  ConfigSystem_c* config = ConfigSystem_c::GetInstance();
  ConfigVar_c* value = config ? config->FindVariable("GameState", "") : nullptr;
  if (!value) return nullptr;
  String_c name;
  value->ToString(name);
  // "Menu" becomes "Menu_c", while "Menu_c" stays, so both find a creator registered as "Menu_c".
  if (name.Length() < 2 || name[name.Length() - 2] != '_' || name[name.Length() - 1] != 'c') {
    name.Append("_c");
  }
  auto* slot = m_factories.Find(HashedName_c(name.Data()).Hash());
  // The stored value is the creator; calling it makes a state that the caller has to delete.
  return slot ? slot->value() : nullptr;
}

void EngineState_c::Run() {
  Engine_c* engine = Engine_c::GetInstance();
  State_c* state = CreateConfiguredState();
  if (state) PushChild(state);
  while (engine && HasChildren() && !engine->GetQuit()) Frame(engine);
  if (state) {
    Pop();
    delete state;
  }
}

void EngineState_c::Frame(Engine_c* engine) {
  engine->Update();
  if (ComponentSystem_c* components = ComponentSystem_c::GetInstance()) {
    components->Update(engine->GetFrameDelta());
  }
  State_c::Update(engine->GetFrameDelta());
  // The updates above may have removed the last child or asked to quit, so both are checked before
  // focus is given.
  if (!HasChildren() || engine->GetQuit()) return;
  int bestDepth = -1;
  State_c* best = nullptr;
  FindFocus(0, bestDepth, best);
  if (best) best->Focus();
}

}  // namespace qvl
