// qvl::VfxHandle_c: a weak reference to an effect. An attached handle sits
// in its effect's handle list; killing the effect empties it. A handle never
// keeps an effect alive.
#pragma once

#include "engine/core/memory/IList.h"

namespace qvl {

class VfxInstance_c;

class VfxHandle_c : public IListNode_c {
 public:
  VfxHandle_c() = default;
  explicit VfxHandle_c(VfxInstance_c* instance);
  VfxHandle_c(const VfxHandle_c& other);
  VfxHandle_c& operator=(const VfxHandle_c& other);
  ~VfxHandle_c() override;

  // Refers to other's effect; null (or an empty handle) empties this one.
  void Set(const VfxHandle_c* other);

  VfxInstance_c* Get() const { return m_instance; }
  bool IsEmpty() const { return m_instance == nullptr; }

 private:
  friend class VfxInstance_c;

  void Attach(VfxInstance_c* instance);
  void Detach();

  VfxInstance_c* m_instance = nullptr;
};

}  // namespace qvl
