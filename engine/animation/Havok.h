// qvl::Havok_c and qvl::HavokAnimSystem_c: the animation kit's engine system
// and the animation system over it. No resource types exist yet.
#pragma once

#include "engine/core/thread/EngineSystem.h"
#include "platform/animkit/NullAnimKit.h"

namespace qvl {

class Havok_c : public TEngineSystem_c<Havok_c> {
 public:
  // Creates, initialises and registers the system; null when the kit does
  // not start.
  static Havok_c* Create();

 private:
  Havok_c() = default;
  ::animkit::NullAnimKit m_kit;
};

class HavokAnimSystem_c : public TEngineSystem_c<HavokAnimSystem_c> {
 public:
  // Creates and registers the system.
  static HavokAnimSystem_c* Create();

 private:
  HavokAnimSystem_c() = default;
};

}  // namespace qvl
