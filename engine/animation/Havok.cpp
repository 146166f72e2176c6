/*
 * Starts the animation kit on the engine's allocator and registers the system only once that has
 * worked.
 */
#include "engine/animation/Havok.h"

#include "engine/animation/HavokAllocator.h"

namespace qvl {

Havok_c* Havok_c::Create(::animkit::Kit* kit) {
  Havok_c* system = new Havok_c(kit);
  if (!system->Init()) {
    // The system owns the kit, so this destroys the kit as well.
    delete system;
    return nullptr;
  }
  system->Register(false);
  return system;
}

bool Havok_c::Init() {
  if (!m_kit || !m_kit->Init(&HavokAllocator_c::GetInstance())) return false;
  const int hardwareThreads = m_kit->HardwareThreadCount();
  m_kit->CreateThreadPool(hardwareThreads - 1);
  return true;
}

void Havok_c::Shutdown() {
  if (m_kit) ::animkit::setAllocator(nullptr);
}

}  // namespace qvl
