/*
 * Checks how memory calls choose an allocator. There is one default for the program and one
 * allocator per thread; a thread without its own picks up the default on first use, and a freed
 * block goes back to the allocator that owns it. The fixture installs a TLSF heap as the default
 * to make that routing visible, and the last group covers the global new and delete operators,
 * which the sanitizer builds do not replace.
 */
#include "engine/core/memory/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/memory/Mallocator.h"
#include "engine/core/memory/TlsfHeap.h"

namespace {

using qvl::Allocator_c;
using qvl::Mallocator_c;
using qvl::TlsfHeap_c;

std::uintptr_t Address(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

// Allocations made by static initialisers, before main runs.
const std::vector<std::string> g_staticStrings = {"static", "initialisation", "allocates"};

// A TLSF heap over a region taken from the built-in allocator, installed as
// the default for the length of a test.
class HeapAsDefault : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kRegionSize = 1u << 20;

  // m_region is declared before m_heap, so the memory exists when the heap is built over it.
  // Installing the default also switches the calling thread to the heap.
  HeapAsDefault()
      : m_region(Mallocator_c::Instance().Allocate(kRegionSize)), m_heap(m_region, kRegionSize) {
    qvl::setDefaultAllocator(&m_heap);
  }
  // Resetting the default does not touch the thread's own allocator, so that is put back
  // separately. Both happen before the region is returned, or later allocations would go to a heap
  // without memory.
  ~HeapAsDefault() override {
    qvl::setDefaultAllocator(nullptr);
    qvl::setThreadAllocator(&Mallocator_c::Instance());
    Mallocator_c::Instance().Free(m_region);
  }

  bool InRegion(const void* p) const {
    // The end is exclusive: the address just past the last byte is outside.
    return Address(p) >= Address(m_region) && Address(p) < Address(m_region) + kRegionSize;
  }

  void* m_region;
  TlsfHeap_c m_heap;
};

TEST(Memory, StaticInitialisersCanAllocate) {
  // The vector's storage was allocated before main, so operator new must work before anything has
  // been set up.
  ASSERT_EQ(g_staticStrings.size(), 3u);
  EXPECT_EQ(g_staticStrings[1], "initialisation");
}

TEST(Memory, DefaultStartsAsTheMallocator) {
  EXPECT_EQ(qvl::getDefaultAllocator(), &Mallocator_c::Instance());
  // Setting null restores the built-in default and leaves the thread alone.
  Allocator_c* before = qvl::currentAllocator();
  qvl::setDefaultAllocator(nullptr);
  EXPECT_EQ(qvl::getDefaultAllocator(), &Mallocator_c::Instance());
  EXPECT_EQ(qvl::getThreadAllocator(), before);
}

TEST(Memory, NewThreadTakesTheDefaultOnFirstUse) {
  // Starts as a non-null value so that reading null later proves the thread really stored it.
  Allocator_c* atStart = &Mallocator_c::Instance();
  Allocator_c* afterUse = nullptr;
  Allocator_c* afterNullSet = nullptr;
  std::thread([&] {
    atStart = qvl::getThreadAllocator();
    // Called for its side effect: it stores the default as this thread's allocator.
    qvl::currentAllocator();
    afterUse = qvl::getThreadAllocator();
    // Setting null selects the default again; the thread is not left without an allocator.
    qvl::setThreadAllocator(nullptr);
    afterNullSet = qvl::getThreadAllocator();
  }).join();
  EXPECT_EQ(atStart, nullptr);
  EXPECT_EQ(afterUse, qvl::getDefaultAllocator());
  EXPECT_EQ(afterNullSet, qvl::getDefaultAllocator());
}

TEST_F(HeapAsDefault, SettingTheDefaultAlsoSetsTheCallingThread) {
  EXPECT_EQ(qvl::getDefaultAllocator(), &m_heap);
  EXPECT_EQ(qvl::getThreadAllocator(), &m_heap);
  Allocator_c* other = nullptr;
  // The join comes before the read of other, so no lock is needed.
  std::thread([&] { other = qvl::currentAllocator(); }).join();
  EXPECT_EQ(other, &m_heap);
}

TEST_F(HeapAsDefault, BlocksReturnToTheAllocatorThatMadeThem) {
  // Both blocks come from explicit allocators, so their owners are known whatever the thread uses.
  void* own = m_heap.Allocate(32);
  void* earlier = Mallocator_c::Instance().Allocate(32);
  EXPECT_EQ(qvl::allocatorOwning(own), &m_heap);
  EXPECT_EQ(qvl::allocatorOwning(earlier), &Mallocator_c::Instance());
  // A thread whose own allocator is the Mallocator still returns heap blocks
  // to the default heap.
  qvl::setThreadAllocator(&Mallocator_c::Instance());
  EXPECT_EQ(qvl::allocatorOwning(own), &m_heap);
  EXPECT_EQ(qvl::allocatorOwning(earlier), &Mallocator_c::Instance());
  m_heap.Free(own);
  Mallocator_c::Instance().Free(earlier);
}

TEST(Memory, AllocateZeroedClearsAndRejectsOverflow) {
  // 7 * 9 = 63 bytes, the count checked below.
  auto* block = static_cast<unsigned char*>(qvl::allocateZeroed(7, 9));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 63; ++i) ASSERT_EQ(block[i], 0);
  ::operator delete(block);
  // With a 64-bit size this is 2^63, and times 2 it wraps to exactly 0. Without an overflow check
  // the call would return a tiny block for a huge request.
  std::size_t huge = std::numeric_limits<std::size_t>::max() / 2 + 1;
  EXPECT_EQ(qvl::allocateZeroed(huge, 2), nullptr);
}

TEST(Memory, AlignedAndReallocatedBlocksFreeWithDelete) {
  EXPECT_EQ(qvl::allocateAligned(0, 16), nullptr);
  // This function takes the alignment first and the size second; allocateAligned below takes them
  // the other way round.
  auto* aligned = static_cast<unsigned char*>(qvl::allocateWithAlignment(16, 100));
  ASSERT_NE(aligned, nullptr);
  EXPECT_EQ(Address(aligned) % 16, 0u);
  ::operator delete(aligned);
  auto* wide = static_cast<unsigned char*>(qvl::allocateAligned(100, 256));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(Address(wide) % 256, 0u);
  ::operator delete (wide, std::align_val_t{256});

  // A null block makes this a first allocation.
  auto* block = static_cast<unsigned char*>(qvl::reallocateDefault(nullptr, 10));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "abcdefghij", 10);
  // Growing from 10 to 4000 bytes must carry the first 10 over, whether or not the block moves.
  auto* grown = static_cast<unsigned char*>(qvl::reallocateMemory(block, 4000, 1));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(std::memcmp(grown, "abcdefghij", 10), 0);
  ::operator delete(grown);

  void* plain = qvl::memAlloc(24);
  ASSERT_NE(plain, nullptr);
  ::operator delete(plain);
}

#ifndef VORSK_SANITIZE

// The replacement operators; the sanitizer builds keep the standard ones.

TEST(GlobalOperators, ZeroBytesGiveDistinctBlocks) {
  // The C++ standard requires a non-null pointer for a zero-byte request, and a different one for
  // each live block.
  void* a = ::operator new(0);
  void* b = ::operator new(0);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(a, b);
  ::operator delete(a);
  ::operator delete(b);
  ::operator delete(nullptr);
}

TEST(GlobalOperators, FailureThrowsOrGivesNull) {
  // Allocators take 32-bit sizes, and 2^40 cut to 32 bits is 0. The operators must therefore
  // reject the size before narrowing it, or the request would seem to succeed.
  const std::size_t tooLarge = std::size_t{1} << 40;
  EXPECT_THROW((void)::operator new(tooLarge), std::bad_alloc);
  EXPECT_THROW((void)::operator new[](tooLarge), std::bad_alloc);
  EXPECT_THROW((void)::operator new (tooLarge, std::align_val_t{64}), std::bad_alloc);
  EXPECT_EQ(::operator new(tooLarge, std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](tooLarge, std::nothrow), nullptr);
  EXPECT_EQ(::operator new (tooLarge, std::align_val_t{64}, std::nothrow), nullptr);
  EXPECT_EQ(qvl::memAlloc(tooLarge), nullptr);
}

// A global because a new handler is a plain function pointer, so its lambda cannot capture a
// local.
int g_handlerCalls = 0;

TEST(GlobalOperators, FailureCallsTheNewHandlerFirst) {
  g_handlerCalls = 0;
  std::set_new_handler([] {
    ++g_handlerCalls;
    // The handler removes itself. Operator new calls the handler and retries until it succeeds or
    // finds none, so a handler that stayed in place would make it loop forever.
    std::set_new_handler(nullptr);
  });
  EXPECT_THROW((void)::operator new (std::size_t{1} << 40), std::bad_alloc);
  EXPECT_EQ(g_handlerCalls, 1);
}

// An alignment above the default for new makes the compiler call the align_val_t forms for this
// type.
struct alignas(128) Wide {
  char bytes[128];
};

TEST(GlobalOperators, AlignedFormsHonourTheAlignment) {
  const std::size_t alignments[] = {16, 32, 256, 4096};
  for (std::size_t alignment : alignments) {
    void* block = ::operator new (40, std::align_val_t{alignment});
    EXPECT_EQ(Address(block) % alignment, 0u) << alignment;
    ::operator delete (block, std::align_val_t{alignment});
  }
  Wide* wide = new Wide[3];
  EXPECT_EQ(Address(wide) % 128, 0u);
  delete[] wide;
  auto* plain = new double[5];
  EXPECT_EQ(Address(plain) % 16, 0u);
  delete[] plain;
}

TEST_F(HeapAsDefault, NewAndDeleteGoThroughTheThreadAllocator) {
  std::uint64_t freeBefore = m_heap.GetFreeSize();
  auto* number = new int(5);
  EXPECT_TRUE(InRegion(number));
  EXPECT_LT(m_heap.GetFreeSize(), freeBefore);
  delete number;
  // Equality shows that the freed block merged back completely and its header was recovered.
  EXPECT_EQ(m_heap.GetFreeSize(), freeBefore);
}

TEST_F(HeapAsDefault, ThreadsAllocateFromTheDefaultOnFirstNew) {
  bool inRegion = false;
  Allocator_c* picked = nullptr;
  std::thread([&] {
    // 100 characters exceed the usual inline buffer of a string, so both the object and its text
    // are allocated.
    auto* text = new std::string(100, 'x');
    inRegion = InRegion(text);
    picked = qvl::getThreadAllocator();
    delete text;
  }).join();
  EXPECT_TRUE(inRegion);
  EXPECT_EQ(picked, &m_heap);
}

TEST(GlobalOperators, ExhaustedThreadHeapThrows) {
  // Far too small for the 100000 bytes asked for below. Declared before the heap so that it
  // outlives it.
  std::vector<unsigned char> region(8192);
  TlsfHeap_c heap(region.data(), static_cast<std::uint32_t>(region.size()));
  Allocator_c* before = qvl::currentAllocator();
  // Made while the earlier allocator is still current, so its owner differs from the one in force
  // when it is deleted.
  auto* early = new int(1);
  qvl::setThreadAllocator(&heap);
  std::uint64_t freeBefore = heap.GetFreeSize();
  // A block made before the heap was installed goes back to its maker.
  delete early;
  EXPECT_EQ(heap.GetFreeSize(), freeBefore);
  bool threw = false;
  try {
    (void)::operator new(100000);
  } catch (const std::bad_alloc&) {
    // Only recorded here and checked after the old allocator is back.
    threw = true;
  }
  void* none = ::operator new(100000, std::nothrow);
  // Must happen before heap goes out of scope, or the thread would keep a pointer to a dead
  // allocator.
  qvl::setThreadAllocator(before);
  EXPECT_TRUE(threw);
  EXPECT_EQ(none, nullptr);
}

#endif

}  // namespace
