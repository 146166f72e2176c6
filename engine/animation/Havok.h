// qvl::Havok_c: the engine system that brings the animation kit up once at
// start-up. It has no per-frame work: skeleton instances step the kit when
// their owners update them.
#pragma once

#include <memory>

#include "engine/core/thread/EngineSystem.h"
#include "platform/animkit/Kit.h"

namespace qvl {

class Havok_c : public TEngineSystem_c<Havok_c> {
 public:
  // Creates the system over the kit (which it takes), starts it and
  // registers it with the engine; null when there is no kit or it does not
  // start.
  static Havok_c* Create(::animkit::Kit* kit);

  // Starts the kit over HavokAllocator_c and makes its worker pool, one
  // worker per hardware thread beyond the calling one. True when started.
  bool Init();
  // Stops the kit: blocks taken later come from the kit's own allocator.
  void Shutdown() override;

  ::animkit::Kit* GetKit() const { return m_kit.get(); }

 private:
  explicit Havok_c(::animkit::Kit* kit) : m_kit(kit) {}

  std::unique_ptr<::animkit::Kit> m_kit;
};

}  // namespace qvl
