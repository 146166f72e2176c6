/*
 * Hands out component memory from blocks cut into equal slots, where a free slot holds the link to
 * the next free one. Creating takes the first free slot and lists the component as live, and
 * destroying undoes both. Init has to run first, since it sets the allocator and the live list
 * that creation relies on.
 */
#include "engine/components/ComponentPool.h"

#include "engine/core/memory/Allocator.h"
#include "engine/core/memory/Memory.h"
#include "engine/core/thread/JobManager.h"

namespace qvl {

namespace {

constexpr std::uint32_t kSlotAlignment = 16;
// The block header, padded so that the slots after it stay aligned.
constexpr std::uint32_t kBlockHeaderSize = 16;
constexpr int kUpdateJobPriority = 4;

std::uint32_t slotSizeOf(std::uint32_t elementSize) {
  // A free slot must have room for a pointer; the size is then rounded up to a multiple of 16, so
  // 40 bytes become 48 and 48 stay 48.
  std::uint32_t size = elementSize < sizeof(void*) ? sizeof(void*) : elementSize;
  return (size + kSlotAlignment - 1) & ~(kSlotAlignment - 1);
}

}  // namespace

ComponentPool_c::ComponentPool_c(std::uint32_t elementSize) : m_elementSize(elementSize) {}

// Blocks are freed by Shutdown only; a pool left alive at exit keeps them.
ComponentPool_c::~ComponentPool_c() = default;

void ComponentPool_c::Init(const char* name, int typeId, int capacity, bool update) {
  m_name = name;
  m_typeId = typeId;
  m_allocator = currentAllocator();
  AddBlock(capacity < 1 ? 1 : capacity);
  m_live = new Vector_c<Component_c*>();
  m_live->Reserve(capacity < 1 ? 1 : capacity);
  m_update = update;
}

bool ComponentPool_c::AddBlock(std::int32_t slots) {
  if (!m_allocator) return false;
  const std::uint32_t slotSize = slotSizeOf(m_elementSize);
  // The sum is done in 64 bits so that a huge count is refused below instead of wrapping to a
  // small block.
  const std::uint64_t bytes =
      kBlockHeaderSize + static_cast<std::uint64_t>(slotSize) * static_cast<std::uint32_t>(slots);
  if (slots < 1 || bytes > 0xFFFFFFFFu) return false;
  void* memory = m_allocator->AllocateAligned(static_cast<std::uint32_t>(bytes), kSlotAlignment);
  if (!memory) return false;
  Block_s* block = static_cast<Block_s*>(memory);
  block->next = m_blocks;
  block->slots = slots;
  m_blocks = block;
  char* first = static_cast<char*>(memory) + kBlockHeaderSize;
  // Slots go on the free list so that the first one is taken first.
  for (std::int32_t i = slots - 1; i >= 0; --i) {
    FreeSlot_s* slot =
        reinterpret_cast<FreeSlot_s*>(first + static_cast<std::size_t>(i) * slotSize);
    slot->next = m_free;
    m_free = slot;
  }
  m_slotCount += slots;
  return true;
}

Component_c* ComponentPool_c::Create() {
  // An empty free list means every slot is in use, so the new block doubles the pool: 8 slots grow
  // to 16, then to 32.
  if (!m_free && !AddBlock(m_inUse)) return nullptr;
  FreeSlot_s* slot = m_free;
  m_free = slot->next;
  ++m_inUse;
  Component_c* component = Construct(slot);
  AddActive(component);
  return component;
}

void ComponentPool_c::Destroy(Component_c* component) {
  if (!component) return;
  RemoveActive(component);
  component->~Component_c();
  // This takes the component's address for the slot's, so Component_c must sit at the start of
  // each pooled class.
  FreeSlot_s* slot = reinterpret_cast<FreeSlot_s*>(component);
  slot->next = m_free;
  m_free = slot;
  --m_inUse;
}

void ComponentPool_c::FreeAll() {
  if (!m_live) return;
  for (Component_c* component : *m_live) {
    FreeSlot_s* slot = reinterpret_cast<FreeSlot_s*>(component);
    slot->next = m_free;
    m_free = slot;
    --m_inUse;
  }
  m_live->RemoveAll();
}

void ComponentPool_c::Shutdown() {
  FreeAll();
  while (m_blocks) {
    // The link lies inside the block and has to be read before the block is freed.
    Block_s* next = m_blocks->next;
    m_allocator->Free(m_blocks);
    m_blocks = next;
  }
  m_free = nullptr;
  m_slotCount = 0;
  m_inUse = 0;
  delete m_live;
  m_live = nullptr;
}

std::int32_t ComponentPool_c::AddActive(Component_c* component) {
  m_live->PushBack(component);
  return m_live->Count();
}

void ComponentPool_c::RemoveActive(Component_c* component) {
  if (!m_live) return;
  for (Component_c** at = m_live->begin(); at != m_live->end(); ++at) {
    if (*at == component) {
      m_live->Erase(at);
      return;
    }
  }
}

void ComponentPool_c::UpdateJob(void* component, void* pool) {
  ComponentPool_c* self = static_cast<ComponentPool_c*>(pool);
  self->UpdateComponent(static_cast<Component_c*>(component), self->m_jobDt);
}

void ComponentPool_c::Update(float dt) {
  if (!m_parallel || !m_live) return;
  JobManager_c* jobs = JobManager_c::GetInstance();
  // Jobs receive only the component and the pool, so the time step travels through this member,
  // which must not change until the wait ends.
  m_jobDt = dt;
  JobCounter_c counter;
  for (Component_c* component : *m_live) {
    if (!component->IsEnabled()) continue;
    if (jobs) {
      jobs->AddJob(kUpdateJobPriority, UpdateJob, component, this, &counter, m_name);
    } else {
      UpdateComponent(component, dt);
    }
  }
  // The counter lives on this stack frame and the jobs are given its address, so the method must
  // not return earlier.
  counter.Wait();
}

void ComponentPool_c::UpdateEveryEnabled(float dt) {
  if (m_parallel) {
    // The qualified call skips virtual dispatch; a derived Update that calls this method would
    // otherwise come back here without end.
    ComponentPool_c::Update(dt);
    return;
  }
  if (!m_live) return;
  for (Component_c* component : *m_live) {
    if (component->IsEnabled()) UpdateComponent(component, dt);
  }
}

}  // namespace qvl
