/*
 * Checks how simulation objects are registered, named, found, grouped, deleted and shut down. The
 * fixture starts a simulation before each test and shuts it down afterwards, so a test that calls
 * Sim::shutdown itself must call Sim::init again before it ends. C++ handlers stand in for script
 * callbacks, and some of them write to one shared log that the tests read to see what ran and in
 * which order. Ownership decides how an object ends: through deleteObject, through the group that
 * holds it, or through its creator when registration failed or the object lives on the stack.
 */
#include "platform/script/SimObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script/Namespace.h"
#include "platform/script/ScriptObject.h"
#include "platform/script/Sim.h"
#include "platform/script/SimSet.h"

namespace {

// Global because the handlers are lambdas without captures and have no other way to reach the
// test.
std::vector<std::string> g_log;

// Records the script callbacks of a namespace.
void logCallbacks(const char* ns) {
  Con::addScriptHandler(ns, "onAdd", [](SimObject* object, int, const char** argv) {
    // The first argument after the function name is the object's own id, so an object with id N
    // logs "add N N".
    g_log.push_back(std::string("add ") + object->getIdString() + " " + argv[1]);
    return std::string();
  });
  Con::addScriptHandler(ns, "onRemove", [](SimObject* object, int, const char**) {
    g_log.push_back(std::string("remove ") + object->getIdString());
    return std::string();
  });
}

class SimObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    Sim::init();
    // Cleared after init because the shutdown at the end of the previous test may have run
    // onRemove handlers that logged.
    g_log.clear();
  }
  void TearDown() override { Sim::shutdown(); }
};

}  // namespace

TEST_F(SimObjects, RegistrationGivesIdsAndNamesFoundByIdNameAndText) {
  SimObject* a = new SimObject;
  ASSERT_TRUE(a->registerObject("Alpha"));
  SimObject* b = new SimObject;
  ASSERT_TRUE(b->registerObject());
  // The root group now owns b, so the shutdown in TearDown frees it. The object a joins no group
  // and is deleted by hand below.
  Sim::getRootGroup()->addObject(b);
  EXPECT_GE(a->getId(), Sim::kDynamicIdFirst);
  EXPECT_EQ(b->getId(), a->getId() + 1);
  EXPECT_EQ(Sim::findObject(a->getId()), a);
  EXPECT_EQ(Sim::findObject(StringTable::insert("alpha")), a);
  // Names match without regard to case, whether given as a table string or as plain text.
  EXPECT_EQ(Sim::findObject(std::string_view("ALPHA")), a);
  EXPECT_EQ(Sim::findObject(std::string_view(b->getIdString())), b);
  // Eleven nines are more than 32 bits can hold. The number must not wrap round to a smaller id
  // that may be in use.
  EXPECT_EQ(Sim::findObject(std::string_view("99999999999")), nullptr);
  EXPECT_EQ(Sim::findObject(std::string_view("12x")), nullptr);
  EXPECT_EQ(Sim::findObject(std::string_view("")), nullptr);
  EXPECT_FALSE(a->registerObject());  // registered already
  SimObject* clash = new SimObject;
  EXPECT_FALSE(clash->registerObject(a->getId()));  // id taken
  // A refused registration leaves the object with its creator, so plain delete is right here.
  delete clash;

  // Renaming must take out the old entry as well as add the new one, or the old name would still
  // find the object.
  a->assignName("Renamed");
  EXPECT_EQ(Sim::findObject(std::string_view("Alpha")), nullptr);
  EXPECT_EQ(Sim::findObject(std::string_view("renamed")), a);
  EXPECT_STREQ(Con::executef(a, "getName"), "Renamed");

  // The id is copied first because the object may not be touched after deleteObject.
  SimObjectId id = a->getId();
  a->deleteObject();
  EXPECT_EQ(Sim::findObject(id), nullptr);
  EXPECT_EQ(Sim::findObject(std::string_view("Renamed")), nullptr);
}

TEST_F(SimObjects, PathsDescendThroughGroups) {
  SimGroup* outer = new SimGroup;
  ASSERT_TRUE(outer->registerObject("Outer"));
  // Adding the outermost group is enough: it owns Inner, which owns Leaf, so shutdown frees the
  // whole chain.
  Sim::getRootGroup()->addObject(outer);
  SimGroup* inner = new SimGroup;
  ASSERT_TRUE(inner->registerObject("Inner"));
  outer->addObject(inner);
  SimObject* leaf = new SimObject;
  ASSERT_TRUE(leaf->registerObject("Leaf"));
  inner->addObject(leaf);

  // The first part is looked up in the whole simulation and the later parts among the members of
  // the group found so far.
  EXPECT_EQ(Sim::findObject(std::string_view("Outer/Inner/Leaf")), leaf);
  EXPECT_EQ(Sim::findObject(std::string_view("/Outer/inner")), inner);
  // A path may also start with an id in place of a name.
  EXPECT_EQ(Sim::findObject(std::string(outer->getIdString()) + "/Inner/Leaf"), leaf);
  EXPECT_EQ(Sim::findObject(std::string_view("Outer/Nobody")), nullptr);
  // Leaf is no group, so a path cannot go on below it and the search ends with null, not with Leaf
  // itself.
  EXPECT_EQ(Sim::findObject(std::string_view("Outer/Inner/Leaf/deeper")), nullptr);
  EXPECT_EQ(Sim::findObject(std::string_view("Outer//Leaf")), nullptr);
  EXPECT_EQ(Sim::findObject(std::string_view("RootGroup")), Sim::getRootGroup());
}

TEST_F(SimObjects, GroupsOwnAndSetsOnlyList) {
  SimGroup* group = new SimGroup;
  ASSERT_TRUE(group->registerObject());
  SimGroup* other = new SimGroup;
  ASSERT_TRUE(other->registerObject());
  SimSet* set = new SimSet;
  ASSERT_TRUE(set->registerObject());
  SimObject* a = new SimObject;
  SimObject* b = new SimObject;
  ASSERT_TRUE(a->registerObject());
  ASSERT_TRUE(b->registerObject());
  // The ids outlive the objects, so the checks after deletion can ask for them without touching
  // freed memory.
  SimObjectId idA = a->getId(), idB = b->getId();

  group->addObject(a);
  group->addObject(b);
  set->addObject(a);
  set->addObject(a);  // no duplicates
  EXPECT_EQ(set->size(), 1u);
  // An object has one group at a time, so joining other takes a out of group and leaves b there
  // alone. Its membership in the set is not affected.
  other->addObject(a);  // moves between groups
  EXPECT_EQ(a->getGroup(), other);
  EXPECT_EQ(group->size(), 1u);
  EXPECT_TRUE(set->isMember(a));

  set->deleteObject();  // a set does not delete its members
  EXPECT_EQ(Sim::findObject(idA), a);
  group->deleteObject();  // a group does
  EXPECT_EQ(Sim::findObject(idB), nullptr);
  b = nullptr;
  a->deleteObject();
  // Deleting a member takes it out of its group, so the group is left without a dangling pointer.
  EXPECT_EQ(other->size(), 0u);
  other->deleteObject();
}

TEST_F(SimObjects, ScriptObjectsCallOnAddAndOnRemoveAndLinkTheirNamespaces) {
  logCallbacks("TestPlayerClass");
  Con::addScriptHandler("TestPlayerSuper", "describe",
                        [](SimObject*, int, const char**) { return std::string("super"); });
  Con::addScriptHandler("TestHero", "greet",
                        [](SimObject*, int, const char**) { return std::string("hero"); });
  auto* object = new ScriptObject;
  // Both fields must be set before registerObject, which links the namespaces and then calls onAdd
  // through them.
  object->setDataField("class", "TestPlayerClass");
  object->setDataField("superclass", "TestPlayerSuper");
  ASSERT_TRUE(object->registerObject("TestHero"));
  // The handler belongs to TestPlayerClass, not to TestHero, so the entry shows that the class
  // link was in place by the time onAdd ran.
  ASSERT_EQ(g_log.size(), 1u);
  EXPECT_EQ(g_log[0], std::string("add ") + object->getIdString() + " " + object->getIdString());

  // name -> class -> superclass -> ScriptObject -> SimObject
  Namespace* ns = object->getNamespace();
  ASSERT_NE(ns, nullptr);
  EXPECT_STREQ(ns->getName(), "TestHero");
  EXPECT_STREQ(ns->getParent()->getName(), "TestPlayerClass");
  EXPECT_STREQ(ns->getParent()->getParent()->getName(), "TestPlayerSuper");
  EXPECT_STREQ(ns->getParent()->getParent()->getParent()->getName(), "ScriptObject");
  EXPECT_STREQ(Con::executef(object, "greet"), "hero");
  // The lookup climbs from TestHero past TestPlayerClass to the superclass. A method found nowhere
  // on the chain gives empty text, as noSuchMethod shows.
  EXPECT_STREQ(Con::executef(object, "describe"), "super");
  EXPECT_STREQ(Con::executef(object, "getClassName"), "ScriptObject");
  EXPECT_STREQ(Con::executef(object, "noSuchMethod"), "");

  // Copied because the id text belongs to the object, which is deleted on the next line.
  std::string id = object->getIdString();
  object->deleteObject();
  ASSERT_EQ(g_log.size(), 2u);
  EXPECT_EQ(g_log[1], "remove " + id);
  EXPECT_EQ(Namespace::find(StringTable::insert("TestHero"))->getParent(), nullptr);  // unlinked
}

TEST_F(SimObjects, TwoObjectsOfOneClassShareTheClassLinkAndCyclesAreRefused) {
  auto* first = new ScriptObject;
  first->setDataField("class", "TestShared");
  auto* second = new ScriptObject;
  second->setDataField("class", "TestShared");
  ASSERT_TRUE(first->registerObject());
  ASSERT_TRUE(second->registerObject());
  Namespace* shared = Namespace::find(StringTable::insert("TestShared"));
  // Both objects use the link from TestShared to its parent. It must last until the last of them
  // goes, or the second would lose the methods of ScriptObject.
  first->deleteObject();
  EXPECT_NE(shared->getParent(), nullptr);  // still linked for the second
  second->deleteObject();
  EXPECT_EQ(shared->getParent(), nullptr);

  // An object named like its own class: the name cannot link under itself.
  auto* odd = new ScriptObject;
  odd->setDataField("class", "TestSame");
  ASSERT_TRUE(odd->registerObject("TestSame"));
  EXPECT_STREQ(odd->getNamespace()->getName(), "TestSame");
  // The chain goes straight from TestSame to ScriptObject. Linking the name under an equal class
  // name would make a loop that a method lookup could never leave.
  EXPECT_STREQ(odd->getNamespace()->getParent()->getName(), "ScriptObject");
  odd->deleteObject();
}

TEST_F(SimObjects, DeletionInsideItsOwnCallbacksIsDeferredAndSafe) {
  Con::addScriptHandler("TestSelfDelete", "kill", [](SimObject* object, int, const char**) {
    SimObjectId self = object->getId();
    object->deleteObject();
    object->deleteObject();  // twice is harmless
    // Gone from the simulation at once, but its memory lives until the call returns.
    g_log.push_back(Sim::findObject(self) ? "found" : "gone");
    // The object is no longer registered, so a method call on it returns empty text, which leaves
    // the bare "call:" in the log.
    g_log.push_back(std::string("call:") + Con::executef(object, "getId"));
    return std::to_string(self);
  });
  auto* object = new ScriptObject;
  object->setDataField("class", "TestSelfDelete");
  ASSERT_TRUE(object->registerObject());
  SimObjectId id = object->getId();
  SimObjectPtr<SimObject> ref(object);
  // The result is compared as text after the call has ended, when the object itself is already
  // gone.
  EXPECT_EQ(std::string(Con::executef(object, "kill")), std::to_string(id));
  ASSERT_EQ(g_log.size(), 2u);
  EXPECT_EQ(g_log[0], "gone");
  EXPECT_EQ(g_log[1], "call:");
  EXPECT_EQ(Sim::findObject(id), nullptr);
  // The reference was taken before the call, and the delayed release of the memory must still
  // clear it.
  EXPECT_TRUE(ref.isNull());

  // Deleted from inside onAdd: not registered, the creator keeps it.
  Con::addScriptHandler("TestDieOnAdd", "onAdd", [](SimObject* object, int, const char**) {
    object->deleteObject();
    return std::string();
  });
  auto* doomed = new ScriptObject;
  doomed->setDataField("class", "TestDieOnAdd");
  // The handler's deleteObject makes the registration fail but must not free the memory, because
  // the creator still holds the pointer and deletes it below.
  EXPECT_FALSE(doomed->registerObject());
  EXPECT_FALSE(doomed->isProperlyAdded());
  delete doomed;

  // Deleted from inside onRemove while being deleted.
  Con::addScriptHandler("TestDieOnRemove", "onRemove", [](SimObject* object, int, const char**) {
    // The deletion is already under way here, so this second request must neither start another
    // one nor free the object twice.
    object->deleteObject();
    return std::string();
  });
  auto* again = new ScriptObject;
  again->setDataField("class", "TestDieOnRemove");
  ASSERT_TRUE(again->registerObject());
  again->deleteObject();
  SUCCEED();
}

TEST_F(SimObjects, ReferencesClearWhenTheirObjectGoes) {
  auto* object = new SimObject;
  ASSERT_TRUE(object->registerObject());
  // References arise here by construction, by copy and by assignment, and the deletion has to
  // reach those of each kind.
  SimObjectPtr<SimObject> a(object);
  SimObjectPtr<SimObject> b = a;
  SimObjectPtr<SimObject> c;
  c = object;
  {
    // Its early end must unhook this one reference and leave the others tied to the object.
    SimObjectPtr<SimObject> scoped(object);  // goes out of scope first
  }
  EXPECT_EQ(b.get(), object);
  object->deleteObject();
  EXPECT_TRUE(a.isNull());
  EXPECT_TRUE(b.isNull());
  EXPECT_TRUE(c.isNull());
}

TEST_F(SimObjects, MethodsOnMissingOrUnregisteredObjectsFailQuietly) {
  EXPECT_STREQ(Con::executef(static_cast<SimObject*>(nullptr), "getId"), "");
  SimObject unregistered;
  EXPECT_STREQ(Con::executef(&unregistered, "getId"), "");
  EXPECT_STREQ(Con::executef("isObject", "0"), "0");
  EXPECT_STREQ(Con::executef("isObject", "NoSuchObjectName"), "0");
  auto* object = new SimObject;
  ASSERT_TRUE(object->registerObject("Present"));
  Sim::getRootGroup()->addObject(object);
  EXPECT_STREQ(Con::executef("isObject", "Present"), "1");
  EXPECT_EQ(std::string(Con::executef("nameToID", "present")), object->getIdString());
  // For a name that finds nothing the answer is -1, where a method call would give empty text.
  EXPECT_STREQ(Con::executef("nameToID", "absent"), "-1");
  // Too many arguments for getId.
  const char* argv[] = {"getId", "", "extra"};
  EXPECT_STREQ(Con::execute(object, 3, argv), "");
}

TEST_F(SimObjects, ObjectsTheGameConstructsItselfRegisterAndUnregister) {
  SimSet holder;  // a member of the program, never deleted by the simulation
  ASSERT_TRUE(holder.registerObject());
  EXPECT_TRUE(holder.isProperlyAdded());
  // This takes the object out of the simulation without freeing it, which storage on the stack
  // requires.
  holder.unregisterObject();
  EXPECT_FALSE(holder.isProperlyAdded());
  EXPECT_EQ(Sim::findObject(holder.getId()), nullptr);
}

TEST_F(SimObjects, AGroupFreedByItsOwnerReleasesItsMembers) {
  // Declared outside the inner block so that it outlives the group.
  SimObject member;
  ASSERT_TRUE(member.registerObject());
  {
    SimGroup group;  // the program's own group, freed without deleteObject
    ASSERT_TRUE(group.registerObject());
    group.addObject(&member);
    EXPECT_EQ(member.getGroup(), &group);
  }
  // The group's destructor has to reset the member's group pointer, which would otherwise refer to
  // a dead stack object.
  EXPECT_EQ(member.getGroup(), nullptr);
  auto* other = new SimGroup;
  ASSERT_TRUE(other->registerObject());
  other->addObject(&member);  // no stale membership left behind
  EXPECT_EQ(other->size(), 1u);
  // A group deletes its members when it is deleted, and this member lives on the stack, so it has
  // to leave first.
  other->removeObject(&member);
  other->deleteObject();
}

TEST_F(SimObjects, AnUnregisteredMemberFreedByItsOwnerLeavesItsSets) {
  auto* set = new SimSet;
  ASSERT_TRUE(set->registerObject());
  Sim::getRootGroup()->addObject(set);
  {
    // The destructor has to take the object out of the set even though it was never registered, or
    // the set would keep a dangling pointer.
    SimObject loose;  // never registered
    set->addObject(&loose);
    EXPECT_EQ(set->size(), 1u);
  }
  EXPECT_EQ(set->size(), 0u);
}

// An onRemove that makes a replacement object would otherwise keep the shutdown going forever.
TEST_F(SimObjects, ShutdownRefusesObjectsMadeWhileItRuns) {
  static int made = 0;
  static int refused = 0;
  // Reset because statics keep their values when the test is repeated in one process.
  made = refused = 0;
  Con::addScriptHandler("Respawner", "onRemove", [](SimObject*, int, const char**) {
    if (made > 1000) return std::string();  // the fault: give up instead of hanging
    auto* next = new ScriptObject;
    if (next->registerObject()) {
      ++made;
      // A replacement gets the same handler, so if shutdown accepted it, its own removal would
      // make yet another one.
      next->setNamespace(Namespace::find(StringTable::insert("Respawner")));
      Sim::getRootGroup()->addObject(next);
    } else {
      ++refused;
      // Registration failed, so the handler still owns the object and must free it.
      delete next;
    }
    return std::string();
  });
  auto* first = new ScriptObject;
  ASSERT_TRUE(first->registerObject());
  first->setNamespace(Namespace::find(StringTable::insert("Respawner")));
  Sim::getRootGroup()->addObject(first);
  Sim::shutdown();
  // The handler runs once, for first, and its one replacement is refused, which gives made 0 and
  // refused 1.
  EXPECT_EQ(made, 0);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(Sim::getObjectCount(), 0u);
  // Accepting objects must start again with init. It also leaves a running simulation for TearDown
  // to shut down.
  Sim::init();
  auto* after = new SimObject;
  EXPECT_TRUE(after->registerObject());  // a new simulation takes objects again
  Sim::getRootGroup()->addObject(after);
}

TEST_F(SimObjects, ShutdownDeletesTheRootGroupAndUnregistersTheRest) {
  auto* grouped = new ScriptObject;
  ASSERT_TRUE(grouped->registerObject());
  Sim::getRootGroup()->addObject(grouped);
  SimObjectPtr<SimObject> ref(grouped);
  SimObject owned;  // the program's own object
  ASSERT_TRUE(owned.registerObject());
  Sim::shutdown();
  EXPECT_TRUE(ref.isNull());
  // Shutdown may unregister this object but not free it, since it lives on the stack of the test.
  EXPECT_FALSE(owned.isProperlyAdded());
  EXPECT_EQ(Sim::getObjectCount(), 0u);
  Sim::init();
}

// Members removed in different patterns: the ones left keep their order, in a set and a
// group, through the packing of empty slots and pushToBack.
TEST_F(SimObjects, MemberOrderSurvivesRemovals) {
  struct Case_s {
    const char* name;
    // Says for an index whether that object leaves the set. Whether it also leaves the group
    // depends on the index modulo 4 in the loop below.
    bool (*removed)(int index);
  };
  const Case_s cases[] = {
      {"front half", [](int i) { return i < 100; }},
      {"back half", [](int i) { return i >= 100; }},
      {"every other", [](int i) { return i % 2 == 0; }},
      {"all but three", [](int i) { return i != 5 && i != 77 && i != 150; }},
      {"a few in the middle", [](int i) { return i == 50 || i == 51 || i == 120; }},
  };
  constexpr int kCount = 200;
  for (const Case_s& c : cases) {
    SCOPED_TRACE(c.name);
    SimSet* set = new SimSet;
    SimGroup* group = new SimGroup;
    ASSERT_TRUE(set->registerObject());
    ASSERT_TRUE(group->registerObject());
    std::vector<SimObject*> objects, inGroupExpected, inSetExpected;
    for (int i = 0; i < kCount; ++i) {
      SimObject* o = new SimObject;
      ASSERT_TRUE(o->registerObject());
      set->addObject(o);
      group->addObject(o);
      objects.push_back(o);
    }
    for (int i = 0; i < kCount; ++i) {
      if (!c.removed(i)) {
        inGroupExpected.push_back(objects[i]);
        inSetExpected.push_back(objects[i]);
      } else if (i % 4 == 1) {
        // In the front half case these are 1, 5, up to 97, which is 25 objects. The other 75 are
        // deleted, so the group ends with 125 members and the set with 100.
        set->removeObject(objects[i]);  // leaves the set only
        inGroupExpected.push_back(objects[i]);
      } else {
        objects[i]->deleteObject();  // leaves both
      }
      // Reading in between builds the counting tree that later removals keep up to date.
      if (i == kCount / 2 && !set->empty()) {
        // The check for an empty set keeps size() - 1 from wrapping round to a huge index.
        EXPECT_NE(set->at(set->size() - 1), nullptr);
      }
    }
    auto members = [](const SimSet* s) {
      std::vector<SimObject*> out;
      for (std::size_t i = 0; i < s->size(); ++i) out.push_back(s->at(i));
      return out;
    };
    EXPECT_EQ(members(group), inGroupExpected);
    EXPECT_EQ(members(set), inSetExpected);
    // An index one past the end gives null instead of reading beyond the members.
    EXPECT_EQ(group->at(group->size()), nullptr);
    if (!inGroupExpected.empty()) {
      SimObject* first = inGroupExpected.front();
      // Moving the first member to the back must shift the rest forward by one and keep the member
      // in its group.
      group->pushToBack(first);
      inGroupExpected.erase(inGroupExpected.begin());
      inGroupExpected.push_back(first);
      EXPECT_EQ(members(group), inGroupExpected);
      EXPECT_EQ(first->getGroup(), group);
    }
    // The surviving objects are all in the group, including those that left the set, so this frees
    // them. The set is then deleted as an empty list.
    group->deleteObject();
    set->deleteObject();
  }
}

// Thousands of objects registered and deleted in patterns that empty some stretches of
// ids and leave others sparse: each id finds its object until it is deleted, then none.
TEST_F(SimObjects, IdsFindTheirObjectsThroughManyRegistrationsAndRemovals) {
  constexpr int kCount = 5000;
  std::vector<SimObject*> objects;
  std::vector<SimObjectId> ids;
  // The second round registers objects after the first has removed all of its own, so stretches of
  // ids emptied earlier must not disturb new entries.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    objects.clear();
    ids.clear();
    for (int i = 0; i < kCount; ++i) {
      SimObject* o = new SimObject;
      ASSERT_TRUE(o->registerObject());
      objects.push_back(o);
      ids.push_back(o->getId());
    }
    // Kept apart from the objects because a deleted one can no longer be asked.
    std::vector<bool> gone(kCount, false);
    for (int i = 0; i < kCount; ++i) {
      // Ids 1500 to 3599 of the round go completely, while elsewhere one in three goes. That
      // removes 3067 objects and leaves 1933.
      if (i % 3 == 0 || (i >= 1500 && i < 3600)) {
        objects[i]->deleteObject();
        gone[i] = true;
      }
    }
    for (int i = 0; i < kCount; ++i)
      EXPECT_EQ(Sim::findObject(ids[i]), gone[i] ? nullptr : objects[i]) << i;
    for (int i = 0; i < kCount; ++i) {
      // These objects joined no group, so the test has to delete the survivors itself.
      if (!gone[i]) objects[i]->deleteObject();
    }
    for (SimObjectId id : ids) EXPECT_EQ(Sim::findObject(id), nullptr);
  }
  EXPECT_EQ(Sim::findObject(Sim::kRootGroupId), Sim::getRootGroup());
}
