/*
 * Exercises a linked list whose nodes know the list they are in. Items are inserted, moved,
 * unlinked and destroyed in different orders, and the count, the links and the node's own list
 * pointer are compared after each change. The lists hold pointers to objects that the tests keep
 * on the stack.
 */
#include "engine/core/memory/IList.h"

#include <gtest/gtest.h>

#include <vector>

using qvl::IList_c;
using qvl::IListNode_c;

namespace {

struct Item : IListNode_c {
  explicit Item(int v) : value(v) {}
  int value;
};

std::vector<int> values(const IList_c<Item>& list) {
  std::vector<int> result;
  // A null pointer from First or Next ends the walk, so an empty list gives an empty vector.
  for (Item* item = list.First(); item; item = list.Next(item)) result.push_back(item->value);
  return result;
}

}  // namespace

TEST(IListTest, NewNodesComeFirst) {
  IList_c<Item> list;
  Item a(1), b(2), c(3);
  list.InsertHead(&a);
  list.InsertHead(&b);
  list.InsertTail(&c);
  EXPECT_EQ(values(list), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Last(), &c);
  EXPECT_EQ(list.Prev(&a), &b);
  EXPECT_EQ(list.Prev(&b), nullptr);
  EXPECT_EQ(a.List(), &list);
}

TEST(IListTest, UnlinkTwiceReturnsTheListOnceThenNull) {
  IList_c<Item> list;
  Item a(1);
  list.InsertHead(&a);
  EXPECT_EQ(a.Unlink(), &list);
  EXPECT_EQ(a.Unlink(), nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(a.IsLinked());
}

TEST(IListTest, InsertingMovesANodeBetweenLists) {
  IList_c<Item> first, second;
  Item a(1);
  first.InsertHead(&a);
  // Inserting a linked node first takes it out of its old list, so it is never in two lists at
  // once.
  second.InsertHead(&a);
  EXPECT_EQ(first.Count(), 0);
  EXPECT_EQ(second.Count(), 1);
  EXPECT_EQ(a.List(), &second);
  second.InsertHead(&a);  // again into the same list
  EXPECT_EQ(second.Count(), 1);
}

TEST(IListTest, DestroyingEitherSideUnlinks) {
  // Declared outside the list's scope so that the list dies first; shortLived below covers the
  // opposite order.
  Item survivor(7);
  {
    IList_c<Item> list;
    list.InsertHead(&survivor);
    {
      Item shortLived(8);
      list.InsertHead(&shortLived);
      EXPECT_EQ(list.Count(), 2);
    }
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(values(list), (std::vector<int>{7}));
  }
  EXPECT_FALSE(survivor.IsLinked());
  EXPECT_EQ(survivor.Unlink(), nullptr);
}

TEST(IListTest, RemoveAllAndNestedLists) {
  // A list can itself be a node, which lets it be put into another list.
  IList_c<IList_c<Item>> outer;
  Item a(1), b(2);
  {
    IList_c<Item> inner;
    inner.InsertHead(&a);
    inner.InsertHead(&b);
    outer.InsertHead(&inner);
    EXPECT_EQ(outer.Count(), 1);
    inner.RemoveAll();
    EXPECT_EQ(inner.Count(), 0);
    EXPECT_FALSE(a.IsLinked());
    EXPECT_EQ(inner.First(), nullptr);
  }
  // The inner list left the outer one when its scope ended.
  EXPECT_EQ(outer.Count(), 0);
}

TEST(IListTest, NodeRefersToItsObject) {
  int object = 5;
  // This node form points at a separate object, for types that do not derive from the node class.
  qvl::IListNodeRef_c<int> node(&object);
  IList_c<qvl::IListNodeRef_c<int>> list;
  list.InsertHead(&node);
  EXPECT_EQ(*list.First()->Object(), 5);
}
