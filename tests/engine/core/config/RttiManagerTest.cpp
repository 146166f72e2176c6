/*
 * Checks a class registry that turns parent links into numbers, so that an is-a test needs only an
 * index and a count of descendants. Classes are registered by key as roots or children; BuildTree
 * then walks the tree depth first and writes both numbers into the callers' records, which
 * isTypeOf compares. Numbering starts at 1, so index 0 marks a class that no root leads to. The
 * last test drives the process-wide registry through creation, use and destruction, while the
 * others use a registry of their own.
 */
#include "engine/core/config/RttiManager.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

// The first part of the key is fixed at 0, so keys in these tests differ by id alone.
constexpr ClassKey_s key(uint32_t id) {
  return ClassKey_s{0, id};
}

struct Index_s {
  uint16_t index, descendants;
};

void expectRecord(const TypeRecord_s& record, Index_s expected) {
  EXPECT_EQ(record.index, expected.index);
  EXPECT_EQ(record.descendants, expected.descendants);
}

TEST(RttiManager, NumbersTheTreeDepthFirst) {
  TypeRecord_s a{}, b{}, c{}, d{};
  RttiManagerImpl_c registry;
  registry.RegisterRoot(&a, key(10));
  registry.RegisterChild(&b, key(20), key(10));
  registry.RegisterChild(&c, key(30), key(10));
  registry.RegisterChild(&d, key(40), key(20));
  registry.BuildTree();
  // D gets 3 ahead of C, although it was registered last, because B's subtree is finished first.
  // Each class thus covers an unbroken run of indices: A covers 1 to 4, B covers 2 to 3, and C and
  // D cover only themselves.
  expectRecord(a, {1, 3});
  expectRecord(b, {2, 1});
  expectRecord(d, {3, 0});
  expectRecord(c, {4, 0});

  const TypeRecord_s* all[] = {&a, &b, &c, &d};
  // Expected is-a results: row = object's class, column = tested class.
  const bool isA[4][4] = {
      {true, false, false, false},  // A
      {true, true, false, false},   // B
      {true, false, true, false},   // C
      {true, true, false, true},    // D
  };
  for (int object = 0; object < 4; ++object) {
    for (int of = 0; of < 4; ++of) {
      // An object passes when its index lies in the tested class's run: D at 3 falls within B's 2
      // to 3, while C at 4 does not.
      EXPECT_EQ(isTypeOf(*all[object], *all[of]), isA[object][of]) << object << " of " << of;
    }
  }
}

TEST(RttiManager, RootsAreNumberedInRegistrationOrder) {
  TypeRecord_s first{}, firstChild{}, second{};
  RttiManagerImpl_c registry;
  registry.RegisterRoot(&first, key(1));
  registry.RegisterRoot(&second, key(2));
  // Registered after the second root but numbered before it, because a root's whole subtree is
  // finished before the next root starts.
  registry.RegisterChild(&firstChild, key(3), key(1));
  registry.BuildTree();
  expectRecord(first, {1, 1});
  expectRecord(firstChild, {2, 0});
  expectRecord(second, {3, 0});
  EXPECT_FALSE(isTypeOf(firstChild, second));
}

TEST(RttiManager, AChildMayRegisterBeforeItsParent) {
  TypeRecord_s root{}, parent{}, child{};
  RttiManagerImpl_c registry;
  registry.RegisterRoot(&root, key(1));
  // Key 2 is still unknown at this point; the link is resolved later by BuildTree. Registrations
  // made by static objects need this, since C++ leaves their order across source files open.
  registry.RegisterChild(&child, key(3), key(2));
  registry.RegisterChild(&parent, key(2), key(1));
  registry.BuildTree();
  expectRecord(root, {1, 2});
  expectRecord(parent, {2, 1});
  expectRecord(child, {3, 0});
  EXPECT_TRUE(isTypeOf(child, parent));
}

TEST(RttiManager, AClassUnderAnUnregisteredParentStaysUnnumbered) {
  TypeRecord_s root{}, orphan{};
  RttiManagerImpl_c registry;
  registry.RegisterRoot(&root, key(1));
  registry.RegisterChild(&orphan, key(5), key(99));
  registry.BuildTree();
  expectRecord(root, {1, 0});
  expectRecord(orphan, {0, 0});
  // The root covers only index 1, and the orphan's 0 lies outside it.
  EXPECT_FALSE(isTypeOf(orphan, root));
  EXPECT_FALSE(isTypeOf(root, orphan));
  // Only another unnumbered record passes a test against an unnumbered one.
  const TypeRecord_s unnumbered{};
  // An unnumbered record covers just 0 to 0, which is where the index of another unnumbered one
  // falls.
  EXPECT_TRUE(isTypeOf(unnumbered, orphan));
}

TEST(RttiManager, RegistrationResetsTheRecord) {
  // Starts from nonzero numbers, because a zeroed record would pass even if registration reset
  // nothing.
  TypeRecord_s record{7, 7};
  RttiManagerImpl_c registry;
  registry.RegisterChild(&record, key(2), key(1));
  expectRecord(record, {0, 0});
}

TEST(RttiManager, UnregisterDropsTheClassAndItsChildList) {
  TypeRecord_s root{}, gone{}, below{}, kept{};
  RttiManagerImpl_c registry;
  registry.RegisterRoot(&root, key(1));
  registry.RegisterChild(&gone, key(2), key(1));
  registry.RegisterChild(&below, key(3), key(2));
  registry.RegisterChild(&kept, key(4), key(1));
  // The class below stays registered, but its only link to the root went through the removed one,
  // so it is never numbered and the root counts one descendant.
  registry.Unregister(&gone);
  // Cleared by hand so that the zeros checked below show that BuildTree no longer writes to this
  // record.
  gone = TypeRecord_s{};
  registry.BuildTree();
  expectRecord(root, {1, 1});
  expectRecord(kept, {2, 0});
  expectRecord(gone, {0, 0});
  expectRecord(below, {0, 0});
}

TEST(RttiManager, UnregisteringAnUnknownRecordChangesNothing) {
  TypeRecord_s root{}, child{}, stranger{};
  RttiManagerImpl_c registry;
  registry.RegisterRoot(&root, key(1));
  registry.RegisterChild(&child, key(2), key(1));
  registry.Unregister(&stranger);
  registry.Unregister(nullptr);
  registry.BuildTree();
  expectRecord(root, {1, 1});
  expectRecord(child, {2, 0});
}

TEST(RttiManager, ARegistrationLoopDoesNotRecurseForever) {
  TypeRecord_s a{}, b{};
  RttiManagerImpl_c registry;
  registry.RegisterRoot(&a, key(1));
  registry.RegisterChild(&b, key(2), key(1));
  // The record now appears both as a root and below b. The walk has to stop when it meets a again,
  // which leaves a with index 1 and one descendant.
  registry.RegisterChild(&a, key(1), key(2));  // a bad registration: a below its own child
  registry.BuildTree();
  expectRecord(a, {1, 1});
  expectRecord(b, {2, 0});
}

// A small registered hierarchy as the program's classes carry it.
struct Base_c {
  virtual ~Base_c() = default;
  virtual uint32_t GetTypeIndex() const { return s_type.index; }
  virtual const TypeRecord_s* GetTypeRecord() const { return &s_type; }
  static TypeRecord_s s_type;
};
struct Derived_c : Base_c {
  uint32_t GetTypeIndex() const override { return s_type.index; }
  const TypeRecord_s* GetTypeRecord() const override { return &s_type; }
  static TypeRecord_s s_type;
};
struct Unregistered_c : Derived_c {};  // reports Derived_c's record
TypeRecord_s Base_c::s_type;
TypeRecord_s Derived_c::s_type;

// The only test that uses the process-wide registry: it ends by destroying it.
TEST(RttiManager, GlobalRegistryLifecycle) {
  ASSERT_NE(getRttiManager(), nullptr);
  EXPECT_EQ(getRttiManager(), getRttiManager());
  {
    // Without a parent key the class becomes a root; with one, as on the next line, it becomes a
    // child. Both objects end with the inner scope, before the registry is destroyed.
    TypeRegistration_c base(&Base_c::s_type, key(100));
    TypeRegistration_c derived(&Derived_c::s_type, key(101), key(100));
    // Must come before the is-a checks, because the records have no numbers until the tree is
    // built.
    getRttiManager()->BuildTree();
    const Base_c plain;
    const Derived_c derivedObject;
    const Unregistered_c unregistered;
    EXPECT_TRUE(isA(&plain, Base_c::s_type));
    EXPECT_FALSE(isA(&plain, Derived_c::s_type));
    EXPECT_TRUE(isA(&derivedObject, Base_c::s_type));
    EXPECT_TRUE(isA(&unregistered, Derived_c::s_type));
    EXPECT_EQ(unregistered.GetTypeIndex(), Derived_c::s_type.index);
    // A null object belongs to no class, so the check answers false instead of calling through the
    // pointer.
    EXPECT_FALSE(isA(static_cast<const Base_c*>(nullptr), Base_c::s_type));
  }

  destroyRttiManager();
  // Once destroyed, the registry is not created again on request, unlike on the first call.
  EXPECT_EQ(getRttiManager(), nullptr);
  // Registration normally zeroes a record, so an unchanged 3 and 4 show that the free functions do
  // nothing once the registry is gone. Static objects that outlive it depend on this.
  TypeRecord_s late{3, 4};
  registerRootClass(&late, key(200));
  registerChildClass(&late, key(201), key(200));
  unregisterClass(&late);
  expectRecord(late, {3, 4});
  EXPECT_EQ(getRttiManager(), nullptr);
}

}  // namespace
}  // namespace qvl
