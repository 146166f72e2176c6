/*
 * Forwards registrations through a function pointer, so that systems need not know the engine
 * itself.
 */
#include "engine/core/thread/EngineSystem.h"

namespace qvl {
namespace {

EngineSystem_c::Registry_t g_registry = nullptr;

}  // namespace

void EngineSystem_c::SetRegistry(Registry_t registry) {
  g_registry = registry;
}

void EngineSystem_c::Register(bool perFrame) {
  if (g_registry) g_registry(this, perFrame);
}

}  // namespace qvl
