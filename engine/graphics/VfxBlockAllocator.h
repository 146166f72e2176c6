// qvl::VfxBlockAllocator: the allocator of the effect memory. It manages one
// fixed region as blocks of 2^shift bytes with 16-bit block indices. Free
// runs of blocks are kept in size classes by powers of two (a run of length
// L is in class floor(log2 L)); freeing does no work on neighbours, which are
// merged a little every frame, and fully once before a request is refused.
//
// The region holds, in address order, the blocks, the class heads (head,
// tail, count: 6 bytes each) and one 8-byte record per block (prev, next,
// class, run length), all 16-bit with 0xFFFF for none. A record's class is
// 0xFFFF when its run is in use or it is not the start of a run; the run
// length is 0 inside a run.
#pragma once

#include <cstdint>

#include "engine/core/thread/SpinLock.h"

namespace qvl {

class VfxBlockAllocator {
 public:
  static constexpr std::uint16_t kNone = 0xFFFF;
  // status values: usable, the last failed request asked for zero bytes, the
  // last failed request found no run large enough after a full merge.
  static constexpr std::int32_t kStatusOk = 1;
  static constexpr std::int32_t kStatusZeroBytes = -3;
  static constexpr std::int32_t kStatusExhausted = -7;

  // Lays the allocator over size bytes at memory with blocks of 2^shift bytes.
  VfxBlockAllocator(void* memory, std::uint32_t size, std::uint32_t shift);
  VfxBlockAllocator(const VfxBlockAllocator&) = delete;
  VfxBlockAllocator& operator=(const VfxBlockAllocator&) = delete;

  // Clears every field and lays the allocator over the region; false (and
  // unusable) when the region is missing, too small or needs more than 65534
  // blocks.
  bool Init(void* memory, std::uint32_t size, std::uint32_t shift);
  // Forgets the region: every later request and free is refused.
  void Reset();

  // The start of a run of enough blocks for bytes, or null. A request of zero
  // bytes, or one no free run can hold even after a full merge, returns null
  // and records its status; the allocator stays usable.
  void* Allocate(std::uint32_t bytes);
  // Returns a run; null is accepted and does nothing. Refused (false) for a
  // pointer that is not the start of a run in use.
  bool Free(void* pointer);
  // The per-frame merge of free neighbours: up to 100 runs, skipped when
  // another thread holds the lock.
  void Update();
  // Walks up to steps runs from the cursor, merging each free run with the
  // free runs that follow it. With stopAtEnd the walk ends at the last block.
  // The caller holds the lock.
  void Merge(std::int32_t steps, bool stopAtEnd);

  // The number of blocks a request of bytes takes, and the lowest class
  // whose every run has at least that many blocks.
  std::uint32_t BlocksFor(std::uint32_t bytes) const;
  static std::uint32_t SearchClass(std::uint32_t blocks);

  bool IsValid() const { return m_valid; }
  std::int32_t GetStatus() const { return m_status; }
  std::uint32_t GetBlockSize() const { return m_blockSize; }
  std::uint16_t GetBlockCount() const { return m_blockCount; }
  std::uint16_t GetClassCount() const { return m_classCount; }
  std::int32_t GetFreeBlocks() const { return m_freeBlocks; }
  std::uint16_t GetHint() const { return m_hint; }
  // The free runs of a class, first to last, through ClassHead and RunNext.
  std::uint16_t ClassHead(std::uint32_t c) const { return m_classHeads[c].head; }
  std::uint16_t ClassSize(std::uint32_t c) const { return m_classHeads[c].count; }
  std::uint16_t RunNext(std::uint32_t block) const { return m_records[block].next; }
  std::uint16_t RunLength(std::uint32_t block) const { return m_records[block].runLength; }
  std::uint16_t RunClass(std::uint32_t block) const { return m_records[block].runClass; }
  // The length of the longest free run.
  std::uint16_t LargestFreeRun() const;
  std::uint16_t BlockOf(const void* pointer) const;

 private:
  struct ClassHead_s {
    std::uint16_t head;
    std::uint16_t tail;
    std::uint16_t count;
  };
  struct Record_s {
    std::uint16_t prev;
    std::uint16_t next;
    std::uint16_t runClass;
    std::uint16_t runLength;
  };

  void Clear();
  // One search of the classes from c up; null when none holds a run.
  void* TakeRun(std::uint32_t blocks, std::uint32_t c);
  // The first run of class floor(log2 blocks) with at least blocks blocks.
  void* TakeFirstFit(std::uint32_t blocks);
  // Takes blocks blocks from the start of a free run, filing the rest.
  void* Split(std::uint16_t run, std::uint32_t blocks);
  void FileBack(std::uint16_t block);
  void FileFront(std::uint16_t block);
  void Unfile(std::uint16_t block);
  void UpdateHint();

  std::uint8_t* m_base;
  Record_s* m_records;
  ClassHead_s* m_classHeads;
  std::uint16_t m_hint;
  std::int32_t m_freeBlocks;
  std::uint16_t m_cursor;
  std::int32_t m_visited;
  std::uint32_t m_blockSize;
  std::uint32_t m_shift;
  std::uint16_t m_blockCount;
  std::uint16_t m_classCount;
  bool m_valid;
  std::int32_t m_status;
  // Held a few instructions for a request or a free; nothing taken under
  // it takes it again.
  SpinLock_c m_lock;
};

}  // namespace qvl
