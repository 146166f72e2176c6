#include "engine/core/memory/TlsfHeap.h"

#include <bit>
#include <cstring>
#include <new>

namespace qvl {
namespace {

// Size classes: 24 first-level classes, each split into 32 lists. Sizes below
// 128 bytes form class 0 in lists of 4-byte steps; above, class f holds the
// sizes whose highest set bit is f + 6.
constexpr std::uint32_t kFirstLevelCount = 24;
constexpr std::uint32_t kSecondLevelLog2 = 5;
constexpr std::uint32_t kSecondLevelCount = 1u << kSecondLevelLog2;
constexpr std::uint32_t kSmallSize = 128;

// Block layout, at the block's offset o:
//   o + 0   offset of the physically previous block (valid while it is free;
//           the word is the last payload word of that block)
//   o + 4   size word: payload size, bit 0 free, bit 1 previous block free
//   o + 8   payload; a free block keeps its next-free and previous-free
//           offsets in its first two payload words
// The null block sits at offset 0 (the start of the control structure);
// every empty list refers to it.
constexpr std::uint32_t kFreeBit = 1;
constexpr std::uint32_t kPrevFreeBit = 2;
constexpr std::uint32_t kSizeMask = ~(kFreeBit | kPrevFreeBit);
constexpr std::uint32_t kSizeWordBytes = 4;
constexpr std::uint32_t kPayloadOffset = 8;
constexpr std::uint32_t kNullBlock = 0;
// A split needs room for the new block's size word and its smallest payload.
constexpr std::uint32_t kSplitMinimum = 16;
// A leading gap cut off an aligned block is a block of its own.
constexpr std::uint32_t kGapMinimum = 16;
constexpr std::uint32_t kHeapAlignment = 16;

}  // namespace

struct TlsfControl_s {
  std::uint32_t nullBlock[4];
  std::uint32_t freeBytes;
  std::uint32_t firstLevelBitmap;
  std::uint32_t secondLevelBitmaps[kFirstLevelCount];
  std::uint32_t heads[kFirstLevelCount][kSecondLevelCount];
};
static_assert(sizeof(TlsfControl_s) == TlsfHeap_c::kControlSize);

namespace {

struct ListIndex_s {
  std::uint32_t first;
  std::uint32_t second;
};

std::uint32_t HighestBit(std::uint32_t value) {
  return 31 - std::countl_zero(value);
}
std::uint32_t LowestBit(std::uint32_t value) {
  return std::countr_zero(value);
}

// The list a free block of this size belongs to.
ListIndex_s MapInsert(std::uint32_t size) {
  if (size < kSmallSize) return {0, size / (kSmallSize / kSecondLevelCount)};
  std::uint32_t high = HighestBit(size);
  return {high - 6, (size >> (high - kSecondLevelLog2)) ^ kSecondLevelCount};
}

// A request size adjusted to the payload granularity, or 0 when it cannot be
// served.
std::uint32_t AdjustRequest(std::uint64_t size) {
  if (size == 0 || size >= TlsfHeap_c::kSizeLimit) return 0;
  std::uint32_t rounded = static_cast<std::uint32_t>((size + 3) & ~std::uint64_t{3});
  return rounded < TlsfHeap_c::kSmallestBlock ? TlsfHeap_c::kSmallestBlock : rounded;
}

// Operations on the control structure and the blocks of one region.
class Tlsf {
 public:
  explicit Tlsf(TlsfControl_s* control)
      : m_control(control), m_base(reinterpret_cast<char*>(control)) {}

  void Initialise(std::uint32_t poolSize) {
    std::memset(m_control, 0, sizeof *m_control);
    // The pool's first block starts 4 bytes before the pool: its previous-
    // block word overlaps the end of the control structure and is never used.
    std::uint32_t block = TlsfHeap_c::kControlSize - kSizeWordBytes;
    SetSizeWord(block, poolSize | kFreeBit);
    Insert(block);
    std::uint32_t sentinel = LinkNext(block);
    SetSizeWord(sentinel, kPrevFreeBit);
  }

  void* Allocate(std::uint32_t alignment, std::uint64_t size) {
    std::uint32_t adjusted = AdjustRequest(size);
    if (adjusted == 0) return nullptr;
    std::uint64_t searched = adjusted;
    if (alignment > 4) {
      searched = (std::uint64_t{adjusted} + alignment + kGapMinimum + alignment - 1) &
                 ~std::uint64_t{alignment - 1};
      if (searched >= TlsfHeap_c::kSizeLimit) return nullptr;
    }
    std::uint32_t block = LocateFree(static_cast<std::uint32_t>(searched));
    if (block == kNullBlock) return nullptr;

    std::uintptr_t payload = reinterpret_cast<std::uintptr_t>(Payload(block));
    std::uintptr_t aligned = AlignUp(payload, alignment);
    std::uintptr_t gap = aligned - payload;
    if (gap != 0 && gap < kGapMinimum) {
      std::uintptr_t remain = kGapMinimum - gap;
      aligned = AlignUp(aligned + (remain > alignment ? remain : alignment), alignment);
      gap = aligned - payload;
    }
    if (gap != 0) block = TrimFreeLeading(block, static_cast<std::uint32_t>(gap));
    return PrepareUsed(block, adjusted);
  }

  void Free(void* pointer) {
    std::uint32_t block = BlockOf(pointer);
    MarkFree(block);
    block = MergePrevious(block);
    block = MergeNext(block);
    Insert(block);
  }

  void* Reallocate(void* pointer, std::uint64_t size) {
    std::uint32_t adjusted = AdjustRequest(size);
    if (adjusted == 0) return nullptr;
    std::uint32_t block = BlockOf(pointer);
    std::uint32_t next = Next(block);
    std::uint32_t current = Size(block);
    std::uint64_t combined = std::uint64_t{current} + Size(next) + kSizeWordBytes;
    if (adjusted > current && (!IsFree(next) || adjusted > combined)) {
      void* moved = Allocate(kHeapAlignment, size);
      if (moved == nullptr) return nullptr;
      std::memcpy(moved, pointer, current < size ? current : size);
      Free(pointer);
      return moved;
    }
    if (adjusted > current) {
      MergeNext(block);
      MarkUsed(block);
    }
    TrimUsed(block, adjusted);
    return pointer;
  }

  std::uint32_t Size(std::uint32_t block) const { return SizeWord(block) & kSizeMask; }
  std::uint32_t BlockOf(void* pointer) const {
    return static_cast<std::uint32_t>(static_cast<char*>(pointer) - m_base) - kPayloadOffset;
  }

 private:
  std::uint32_t Load(std::uint32_t offset) const {
    std::uint32_t value;
    std::memcpy(&value, m_base + offset, sizeof value);
    return value;
  }
  void Store(std::uint32_t offset, std::uint32_t value) {
    std::memcpy(m_base + offset, &value, sizeof value);
  }

  static std::uintptr_t AlignUp(std::uintptr_t value, std::uintptr_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
  }

  std::uint32_t PrevPhysical(std::uint32_t block) const { return Load(block); }
  void SetPrevPhysical(std::uint32_t block, std::uint32_t previous) { Store(block, previous); }
  std::uint32_t SizeWord(std::uint32_t block) const { return Load(block + 4); }
  void SetSizeWord(std::uint32_t block, std::uint32_t word) { Store(block + 4, word); }
  std::uint32_t NextFree(std::uint32_t block) const { return Load(block + 8); }
  void SetNextFree(std::uint32_t block, std::uint32_t next) { Store(block + 8, next); }
  std::uint32_t PrevFree(std::uint32_t block) const { return Load(block + 12); }
  void SetPrevFree(std::uint32_t block, std::uint32_t previous) { Store(block + 12, previous); }

  void SetSize(std::uint32_t block, std::uint32_t size) {
    SetSizeWord(block, size | (SizeWord(block) & ~kSizeMask));
  }
  bool IsFree(std::uint32_t block) const { return (SizeWord(block) & kFreeBit) != 0; }
  bool IsPrevFree(std::uint32_t block) const { return (SizeWord(block) & kPrevFreeBit) != 0; }
  void SetFlag(std::uint32_t block, std::uint32_t flag, bool on) {
    std::uint32_t word = SizeWord(block);
    SetSizeWord(block, on ? word | flag : word & ~flag);
  }

  char* Payload(std::uint32_t block) const { return m_base + block + kPayloadOffset; }
  std::uint32_t Next(std::uint32_t block) const { return block + kSizeWordBytes + Size(block); }
  // Makes the following block refer back to this one and returns it.
  std::uint32_t LinkNext(std::uint32_t block) {
    std::uint32_t next = Next(block);
    SetPrevPhysical(next, block);
    return next;
  }

  void MarkFree(std::uint32_t block) {
    std::uint32_t next = LinkNext(block);
    SetFlag(next, kPrevFreeBit, true);
    SetFlag(block, kFreeBit, true);
  }
  void MarkUsed(std::uint32_t block) {
    SetFlag(Next(block), kPrevFreeBit, false);
    SetFlag(block, kFreeBit, false);
  }

  std::uint32_t& Head(ListIndex_s index) { return m_control->heads[index.first][index.second]; }

  void Insert(std::uint32_t block) {
    ListIndex_s index = MapInsert(Size(block));
    std::uint32_t current = Head(index);
    SetNextFree(block, current);
    SetPrevFree(block, kNullBlock);
    SetPrevFree(current, block);
    Head(index) = block;
    m_control->firstLevelBitmap |= 1u << index.first;
    m_control->secondLevelBitmaps[index.first] |= 1u << index.second;
    m_control->freeBytes += Size(block);
  }

  void RemoveFrom(std::uint32_t block, ListIndex_s index) {
    std::uint32_t previous = PrevFree(block);
    std::uint32_t next = NextFree(block);
    SetPrevFree(next, previous);
    SetNextFree(previous, next);
    if (Head(index) == block) {
      Head(index) = next;
      if (next == kNullBlock) {
        m_control->secondLevelBitmaps[index.first] &= ~(1u << index.second);
        if (m_control->secondLevelBitmaps[index.first] == 0)
          m_control->firstLevelBitmap &= ~(1u << index.first);
      }
    }
    m_control->freeBytes -= Size(block);
  }
  void Remove(std::uint32_t block) { RemoveFrom(block, MapInsert(Size(block))); }

  // Takes a free block that holds at least size bytes out of its list, or
  // gives the null block.
  std::uint32_t LocateFree(std::uint32_t size) {
    // Rounding the request up to the next list start makes every block of the
    // list found large enough.
    std::uint64_t searched = size;
    if (size >= kSecondLevelCount) searched += (1u << (HighestBit(size) - kSecondLevelLog2)) - 1;
    if (searched >= TlsfHeap_c::kSizeLimit) return kNullBlock;
    ListIndex_s index = MapInsert(static_cast<std::uint32_t>(searched));

    std::uint32_t secondMap = m_control->secondLevelBitmaps[index.first] & (~0u << index.second);
    if (secondMap == 0) {
      std::uint32_t firstMap = m_control->firstLevelBitmap & (~0u << (index.first + 1));
      if (firstMap == 0) return kNullBlock;
      index.first = LowestBit(firstMap);
      secondMap = m_control->secondLevelBitmaps[index.first];
    }
    index.second = LowestBit(secondMap);
    std::uint32_t block = Head(index);
    RemoveFrom(block, index);
    return block;
  }

  bool CanSplit(std::uint32_t block, std::uint32_t size) const {
    return Size(block) >= std::uint64_t{size} + kSplitMinimum;
  }

  // Cuts block to size; the rest becomes a free block of its own, returned.
  std::uint32_t Split(std::uint32_t block, std::uint32_t size) {
    std::uint32_t rest = block + kSizeWordBytes + size;
    std::uint32_t restSize = Size(block) - (size + kSizeWordBytes);
    SetSizeWord(rest, restSize);
    SetSize(block, size);
    MarkFree(rest);
    return rest;
  }

  std::uint32_t Absorb(std::uint32_t previous, std::uint32_t block) {
    SetSize(previous, Size(previous) + Size(block) + kSizeWordBytes);
    LinkNext(previous);
    return previous;
  }

  std::uint32_t MergePrevious(std::uint32_t block) {
    if (!IsPrevFree(block)) return block;
    std::uint32_t previous = PrevPhysical(block);
    Remove(previous);
    return Absorb(previous, block);
  }

  std::uint32_t MergeNext(std::uint32_t block) {
    std::uint32_t next = Next(block);
    if (!IsFree(next)) return block;
    Remove(next);
    return Absorb(block, next);
  }

  void TrimFree(std::uint32_t block, std::uint32_t size) {
    if (!CanSplit(block, size)) return;
    std::uint32_t rest = Split(block, size);
    LinkNext(block);
    SetFlag(rest, kPrevFreeBit, true);
    Insert(rest);
  }

  void TrimUsed(std::uint32_t block, std::uint32_t size) {
    if (!CanSplit(block, size)) return;
    std::uint32_t rest = Split(block, size);
    SetFlag(rest, kPrevFreeBit, false);
    rest = MergeNext(rest);
    Insert(rest);
  }

  // Cuts gap bytes off the front of a free block as a free block of its own
  // and returns the block behind it.
  std::uint32_t TrimFreeLeading(std::uint32_t block, std::uint32_t gap) {
    if (!CanSplit(block, gap)) return block;
    std::uint32_t rest = Split(block, gap - kSizeWordBytes);
    SetFlag(rest, kPrevFreeBit, true);
    LinkNext(block);
    Insert(block);
    return rest;
  }

  void* PrepareUsed(std::uint32_t block, std::uint32_t size) {
    TrimFree(block, size);
    MarkUsed(block);
    return Payload(block);
  }

  TlsfControl_s* m_control;
  char* m_base;
};

bool IsPowerOfTwo(std::uint32_t value) {
  return value != 0 && (value & (value - 1)) == 0;
}

}  // namespace

TlsfHeap_c* TlsfHeap_c::Create(void* region, std::uint32_t size) {
  return new (std::nothrow) TlsfHeap_c(region, size);
}

TlsfHeap_c::TlsfHeap_c(void* region, std::uint32_t size) : m_region(region), m_regionSize(size) {
  std::uint32_t usable = size & ~3u;
  if (region == nullptr || reinterpret_cast<std::uintptr_t>(region) % 4 != 0) return;
  if (usable < kRegionOverhead + kSmallestBlock) return;
  std::uint32_t poolSize = usable - kRegionOverhead;
  if (poolSize >= kSizeLimit) return;
  m_control = new (region) TlsfControl_s;
  Tlsf(m_control).Initialise(poolSize);
}

void* TlsfHeap_c::Allocate(std::uint32_t size) {
  return AllocateAligned(size, kHeapAlignment);
}

void TlsfHeap_c::Free(void* block) {
  if (m_control == nullptr || block == nullptr) return;
  Tlsf(m_control).Free(block);
}

void* TlsfHeap_c::AllocateAligned(std::uint32_t size, std::uint32_t alignment) {
  std::uint32_t a = alignment < kHeapAlignment ? kHeapAlignment : alignment;
  if (m_control == nullptr || !IsPowerOfTwo(a)) return nullptr;
  return Tlsf(m_control).Allocate(a, size);
}

void* TlsfHeap_c::Reallocate(void* block, std::uint32_t size, std::int32_t /*flag*/) {
  if (m_control == nullptr) return nullptr;
  if (block == nullptr) return Allocate(size);
  if (size == 0) {
    Free(block);
    return nullptr;
  }
  return Tlsf(m_control).Reallocate(block, size);
}

std::uint32_t TlsfHeap_c::GetAllocationSize(void* block) {
  if (m_control == nullptr || block == nullptr) return 0;
  Tlsf tlsf(m_control);
  return tlsf.Size(tlsf.BlockOf(block));
}

std::uint64_t TlsfHeap_c::GetFreeSize() {
  return m_control ? m_control->freeBytes : 0;
}

}  // namespace qvl
