// The pool of one component class: makes its components in 16-byte-aligned
// blocks that grow by doubling and keeps the list of the live ones.
#pragma once

#include <cstdint>
#include <new>

#include "engine/components/Component.h"
#include "engine/core/memory/Vector.h"

namespace qvl {

class Allocator_c;

class ComponentPool_c {
 public:
  explicit ComponentPool_c(std::uint32_t elementSize);
  ComponentPool_c(const ComponentPool_c&) = delete;
  ComponentPool_c& operator=(const ComponentPool_c&) = delete;
  virtual ~ComponentPool_c();

  // Takes the name and type id, a first block of capacity slots and a live
  // list with room for as many.
  virtual void Init(const char* name, int typeId, int capacity, bool update);
  // Drops every component and frees every block.
  virtual void Shutdown();
  // A new component in a free slot (a block as large as the slots in use is
  // added first when none is free); null when no memory is left.
  virtual Component_c* Create();
  virtual void Destroy(Component_c* component);
  // Puts every live component's slot back without running destructors.
  virtual void FreeAll();
  virtual std::int32_t AddActive(Component_c* component);
  virtual void RemoveActive(Component_c* component);
  // With the parallel flag set, runs UpdateComponent for every enabled live
  // component as jobs and waits for all of them; otherwise nothing.
  virtual void Update(float dt);

  const char* GetName() const { return m_name; }
  int GetTypeId() const { return m_typeId; }
  bool GetUpdateFlag() const { return m_update; }
  void SetParallel(bool parallel) { m_parallel = parallel; }
  bool IsParallel() const { return m_parallel; }
  std::int32_t GetSlotCount() const { return m_slotCount; }
  std::int32_t GetInUseCount() const { return m_inUse; }
  const Vector_c<Component_c*>* GetLive() const { return m_live; }

 protected:
  // Constructs the class's component in the slot.
  virtual Component_c* Construct(void* slot) = 0;
  // The class's per-component work of the parallel update.
  virtual void UpdateComponent(Component_c* /*component*/, float /*dt*/) {}
  // Runs UpdateComponent for every enabled live component: as jobs with the
  // parallel flag set, otherwise in live order on the calling thread.
  void UpdateEveryEnabled(float dt);

 private:
  struct FreeSlot_s {
    FreeSlot_s* next;
  };
  struct Block_s {
    Block_s* next;
    std::int32_t slots;
  };

  bool AddBlock(std::int32_t slots);
  static void UpdateJob(void* component, void* pool);

  Vector_c<Component_c*>* m_live = nullptr;
  const char* m_name = nullptr;
  int m_typeId = -1;
  std::uint32_t m_elementSize;
  bool m_update = true;
  bool m_parallel = false;
  Allocator_c* m_allocator = nullptr;
  Block_s* m_blocks = nullptr;
  FreeSlot_s* m_free = nullptr;
  std::int32_t m_slotCount = 0;
  std::int32_t m_inUse = 0;
  float m_jobDt = 0;
};

// The pool of the component class T, one per class (Instance).
template <typename T>
class TComponentPool_c : public ComponentPool_c {
 public:
  TComponentPool_c() : ComponentPool_c(sizeof(T)) {}
  static TComponentPool_c& Instance() {
    static TComponentPool_c pool;
    return pool;
  }

 protected:
  Component_c* Construct(void* slot) override { return new (slot) T(); }
};

}  // namespace qvl
