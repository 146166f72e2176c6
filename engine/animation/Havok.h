// qvl::Havok_c and qvl::HavokAnimSystem_c: the animation kit's engine system
// and the animation system over it. No resource types exist yet.
#pragma once

#include <memory>

#include "engine/core/thread/EngineSystem.h"
#include "platform/animkit/Kit.h"

namespace qvl {

class Havok_c : public TEngineSystem_c<Havok_c> {
 public:
  // Creates, initialises and registers the system over the kit (which it
  // takes); null when there is no kit or it does not start.
  static Havok_c* Create(::animkit::Kit* kit);

 private:
  explicit Havok_c(::animkit::Kit* kit) : m_kit(kit) {}
  std::unique_ptr<::animkit::Kit> m_kit;
};

class HavokAnimSystem_c : public TEngineSystem_c<HavokAnimSystem_c> {
 public:
  // Creates and registers the system.
  static HavokAnimSystem_c* Create();

 private:
  HavokAnimSystem_c() = default;
};

}  // namespace qvl
