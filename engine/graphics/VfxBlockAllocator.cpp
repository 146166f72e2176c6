/*
 * Hands out runs of blocks from one region. Allocate takes the first run of a class whose runs are
 * all long enough, and Split files what is left; Free only files the run again. Merge joins free
 * neighbours, a few steps per frame from Update or in a full walk from Allocate. Runs tile the
 * region, so a run's start plus its length is the start of the next. The private helpers expect
 * m_lock to be held by their caller.
 */
#include "engine/graphics/VfxBlockAllocator.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace qvl {

namespace {

constexpr std::uint32_t kFillPattern = 0xDEADF00Du;
constexpr std::int32_t kMergeStepsPerFrame = 100;

// The value must not be 0, which would wrap to 0xFFFFFFFF. For 5 there are 29 leading zeros, so
// the result is 2.
std::uint32_t floorLog2(std::uint32_t value) { return 31u - static_cast<std::uint32_t>(std::countl_zero(value)); }

}  // namespace

VfxBlockAllocator::VfxBlockAllocator(void* memory, std::uint32_t size, std::uint32_t shift) {
  Init(memory, size, shift);
}

void VfxBlockAllocator::Clear() {
  m_base = nullptr;
  m_records = nullptr;
  m_classHeads = nullptr;
  m_hint = 0;
  m_freeBlocks = 0;
  m_cursor = 0;
  m_visited = 0;
  m_blockSize = 0;
  m_shift = 0;
  m_blockCount = 0;
  m_classCount = 0;
  m_valid = false;
  m_status = kStatusOk;
}

bool VfxBlockAllocator::Init(void* memory, std::uint32_t size, std::uint32_t shift) {
  SpinLockGuard_c hold(m_lock);
  Clear();
  if (!memory || size == 0 || shift == 0 || shift > 30) return false;
  const std::uint32_t blockSize = 1u << shift;
  const std::uint32_t quotient = size >> shift;
  // The number of classes is log2 of the quotient, rounded up. With size 4096 and shift 6 the
  // quotient is 64 and gives 6 classes; the overhead is 36 + 512 bytes, which leaves 3548 bytes or
  // 55 blocks.
  const std::uint32_t classCount = quotient <= 1 ? 0 : floorLog2(quotient - 1) + 1;
  const std::uint64_t overhead = 6ull * classCount + size / 8;
  if (overhead >= size) return false;
  const std::uint64_t blockCount = (size - overhead) >> shift;
  // Indices and run lengths are 16 bits wide, and 0xFFFF is taken by kNone.
  if (blockCount == 0 || blockCount > 65534) return false;

  m_base = static_cast<std::uint8_t*>(memory);
  m_blockSize = blockSize;
  m_shift = shift;
  m_blockCount = static_cast<std::uint16_t>(blockCount);
  m_classCount = static_cast<std::uint16_t>(classCount);
  m_classHeads = reinterpret_cast<ClassHead_s*>(m_base + blockCount * blockSize);
  m_records = reinterpret_cast<Record_s*>(m_base + blockCount * blockSize + 6 * classCount);
  for (std::uint32_t i = 0; i < m_blockCount; ++i) m_records[i] = Record_s{kNone, kNone, kNone, 0};
  for (std::uint32_t c = 0; c < m_classCount; ++c) m_classHeads[c] = ClassHead_s{kNone, kNone, 0};
  for (std::uint64_t offset = 0; offset + 4 <= blockCount * blockSize; offset += 4)
    std::memcpy(m_base + offset, &kFillPattern, 4);

  m_records[0].runLength = m_blockCount;
  FileBack(0);
  m_hint = m_records[0].runClass;
  m_freeBlocks = m_blockCount;
  m_valid = true;
  return true;
}

void VfxBlockAllocator::Reset() {
  SpinLockGuard_c hold(m_lock);
  Clear();
}

std::uint32_t VfxBlockAllocator::BlocksFor(std::uint32_t bytes) const {
  // The sum is made in 64 bits, since a request close to 4 GB would wrap in 32.
  return m_shift == 0 ? 0 : static_cast<std::uint32_t>((std::uint64_t{bytes} + m_blockSize - 1) >> m_shift);
}

std::uint32_t VfxBlockAllocator::SearchClass(std::uint32_t blocks) {
  // Rounded up, unlike the class a run is filed in: 5 blocks search from class 3 (8 to 15 blocks),
  // because class 2 also holds runs of 4.
  return blocks <= 1 ? 0 : floorLog2(blocks - 1) + 1;
}

void* VfxBlockAllocator::Allocate(std::uint32_t bytes) {
  SpinLockGuard_c hold(m_lock);
  if (!m_valid) return nullptr;
  if (bytes == 0) {
    m_status = kStatusZeroBytes;
    return nullptr;
  }
  const std::uint32_t blocks = BlocksFor(bytes);
  // A request beyond the block count cannot be met; its count would not fit
  // the 16-bit run length either.
  if (blocks <= m_blockCount) {
    // Free does not lower m_hint, so this search may pass over runs freed since the last merge.
    // Merge renews the hint before the second search.
    if (void* run = TakeRun(blocks, std::max<std::uint32_t>(SearchClass(blocks), m_hint))) return run;
    m_cursor = 0;
    m_visited = 0;
    // Each step either joins a run or moves on by at least one block, so this many steps are
    // enough to reach the end from block 0.
    Merge(2 * m_blockCount, true);
    if (void* run = TakeRun(blocks, std::max<std::uint32_t>(SearchClass(blocks), m_hint))) return run;
    // The classes searched hold only runs of at least the requested length;
    // the class below may still hold one that is long enough.
    if (void* run = TakeFirstFit(blocks)) return run;
  }
  m_status = kStatusExhausted;
  return nullptr;
}

void* VfxBlockAllocator::TakeRun(std::uint32_t blocks, std::uint32_t c) {
  for (; c < m_classCount; ++c) {
    // The length needs no check, because the caller starts at SearchClass or above.
    const std::uint16_t run = m_classHeads[c].head;
    if (run != kNone) return Split(run, blocks);
  }
  return nullptr;
}

void* VfxBlockAllocator::TakeFirstFit(std::uint32_t blocks) {
  const std::uint32_t c = floorLog2(blocks);
  if (c >= m_classCount) return nullptr;
  for (std::uint16_t run = m_classHeads[c].head; run != kNone; run = m_records[run].next) {
    if (m_records[run].runLength >= blocks) return Split(run, blocks);
  }
  return nullptr;
}

void* VfxBlockAllocator::Split(std::uint16_t run, std::uint32_t blocks) {
  Unfile(run);
  const std::uint16_t length = m_records[run].runLength;
  if (length > blocks) {
    // The rest becomes a run of its own: taking 5 blocks from a run of 8 at block 10 leaves 3 at
    // block 15, filed in class 1.
    const std::uint16_t rest = static_cast<std::uint16_t>(run + blocks);
    m_records[rest].runLength = static_cast<std::uint16_t>(length - blocks);
    FileBack(rest);
    if (m_records[rest].runClass < m_hint) m_hint = m_records[rest].runClass;
  }
  // Unfile has cleared the class; a length without a class is what marks a run in use, and Free
  // tests for it.
  m_records[run].runLength = static_cast<std::uint16_t>(blocks);
  m_freeBlocks -= static_cast<std::int32_t>(blocks);
  return m_base + (std::size_t{run} << m_shift);
}

std::uint16_t VfxBlockAllocator::BlockOf(const void* pointer) const {
  const std::uint8_t* bytes = static_cast<const std::uint8_t*>(pointer);
  if (!m_valid || bytes < m_base) return kNone;
  const std::size_t offset = static_cast<std::size_t>(bytes - m_base);
  // The block size is a power of two, so the mask gives the offset within a block. The second test
  // keeps out addresses in the class heads and records.
  if ((offset & (m_blockSize - 1)) != 0 || (offset >> m_shift) >= m_blockCount) return kNone;
  return static_cast<std::uint16_t>(offset >> m_shift);
}

bool VfxBlockAllocator::Free(void* pointer) {
  SpinLockGuard_c hold(m_lock);
  if (!m_valid) return false;
  if (!pointer) return true;
  const std::uint16_t block = BlockOf(pointer);
  if (block == kNone) return false;
  Record_s& record = m_records[block];
  // Length 0 means the middle of a run, and a class means the run is free already, so freeing the
  // same run twice in a row is refused.
  if (record.runLength == 0 || record.runClass != kNone) return false;
  FileBack(block);
  m_freeBlocks += record.runLength;
  m_visited = 0;
  return true;
}

void VfxBlockAllocator::Update() {
  if (!m_lock.TryLock()) return;
  if (m_valid) Merge(kMergeStepsPerFrame, false);
  m_lock.Unlock();
}

void VfxBlockAllocator::Merge(std::int32_t steps, bool stopAtEnd) {
  if (!m_valid) return;
  std::uint32_t j = m_cursor;
  for (std::int32_t step = 0; step < steps && m_visited < m_blockCount; ++step) {
    const std::uint16_t length = m_records[j].runLength;
    if (length == 0) {
      j = j + 1 < m_blockCount ? j + 1 : 0;
      if (j == 0 && stopAtEnd) break;
      continue;
    }
    const std::uint32_t next = j + length;
    if (next < m_blockCount && m_records[j].runClass != kNone && m_records[next].runClass != kNone) {
      // Both leave their lists before the length changes, since the sum can belong to a higher
      // class: two runs of 4 in class 2 become one of 8 in class 3.
      Unfile(static_cast<std::uint16_t>(j));
      Unfile(static_cast<std::uint16_t>(next));
      m_records[j].runLength = static_cast<std::uint16_t>(length + m_records[next].runLength);
      // The old start now lies inside the merged run and must not pass for a run of its own.
      m_records[next].runLength = 0;
      FileFront(static_cast<std::uint16_t>(j));
      continue;  // the merged run may take its next neighbour too
    }
    // Blocks count as passed once the walk moves beyond them, so that a run
    // growing by merges is not counted again for each merge.
    m_visited += length;
    if (next < m_blockCount) {
      j = next;
    } else {
      j = 0;
      if (stopAtEnd) break;
    }
  }
  if (m_visited >= m_blockCount) m_visited = 0;
  m_cursor = static_cast<std::uint16_t>(j);
  UpdateHint();
}

std::uint16_t VfxBlockAllocator::LargestFreeRun() const {
  std::uint16_t largest = 0;
  for (std::uint32_t c = 0; c < m_classCount; ++c) {
    for (std::uint16_t run = m_classHeads[c].head; run != kNone; run = m_records[run].next)
      largest = std::max(largest, m_records[run].runLength);
  }
  return largest;
}

void VfxBlockAllocator::UpdateHint() {
  for (std::uint16_t c = 0; c < m_classCount; ++c) {
    if (m_classHeads[c].head != kNone) {
      m_hint = c;
      return;
    }
  }
}

// The run length must be set, and not 0, before the call, as the class is derived from it.
void VfxBlockAllocator::FileBack(std::uint16_t block) {
  Record_s& record = m_records[block];
  const std::uint16_t c = static_cast<std::uint16_t>(floorLog2(record.runLength));
  ClassHead_s& head = m_classHeads[c];
  record.runClass = c;
  record.next = kNone;
  record.prev = head.tail;
  if (head.tail != kNone) {
    m_records[head.tail].next = block;
  } else {
    head.head = block;
  }
  head.tail = block;
  ++head.count;
}

void VfxBlockAllocator::FileFront(std::uint16_t block) {
  Record_s& record = m_records[block];
  const std::uint16_t c = static_cast<std::uint16_t>(floorLog2(record.runLength));
  ClassHead_s& head = m_classHeads[c];
  record.runClass = c;
  record.prev = kNone;
  record.next = head.head;
  if (head.head != kNone) {
    m_records[head.head].prev = block;
  } else {
    head.tail = block;
  }
  head.head = block;
  ++head.count;
}

// The run must be filed: its class indexes the heads, and kNone would point far outside them.
// Clearing the class also marks the run as no longer free.
void VfxBlockAllocator::Unfile(std::uint16_t block) {
  Record_s& record = m_records[block];
  ClassHead_s& head = m_classHeads[record.runClass];
  if (record.prev != kNone) {
    m_records[record.prev].next = record.next;
  } else {
    head.head = record.next;
  }
  if (record.next != kNone) {
    m_records[record.next].prev = record.prev;
  } else {
    head.tail = record.prev;
  }
  --head.count;
  record.prev = kNone;
  record.next = kNone;
  record.runClass = kNone;
}

}  // namespace qvl
