/*
 * Tests scene objects and scene graphs in three areas: their binary stream records, the namespaces
 * they link when registered, and the registry that follows live graphs and ticks the match
 * manager. The stream tests use objects on the stack that are never registered. The others create
 * objects on the heap, register them, which links namespaces and updates the registry, and end
 * them with deleteObject, which undoes both. The fixture starts and stops Sim around each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleClass.h"
#include "platform/script/Namespace.h"
#include "platform/script/Sim.h"
#include "platform/script/SimSet.h"
#include "platform/script/Tickable.h"
#include "platform/script/t2dSceneObject.h"
#include "script/ConsoleRegistration.h"
#include "script/SceneGraphRegistry.h"
#include "script/t2dSceneGraph.h"

namespace {

class SceneGraphs : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerScriptHostEntries();
    Sim::init();
  }
  void TearDown() override { Sim::shutdown(); }
};

// Lays the values out as little-endian words, lowest byte first, to match the readers used here: 5
// becomes 05 00 00 00.
std::vector<uint8_t> words(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> bytes;
  for (uint32_t v : values) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  return bytes;
}

// Reads one record into a throwaway object and reports only success. The bytes belong to the
// caller and outlive the stream that reads them.
bool readSceneObject(const std::vector<uint8_t>& bytes) {
  qvl::MemStream_c stream(bytes.data(), static_cast<int32_t>(bytes.size()), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  t2dSceneObject object;
  return object.readStream(reader);
}

}  // namespace

TEST_F(SceneGraphs, SceneObjectStreamRecords) {
  struct Case {
    uint32_t tag;
    uint32_t version;
    bool ok;
  };
  // The tag is the second word and the version the third. Versions 8, 9 and 11 pass, 7 and 12 lie
  // just outside the range, and the last case has a good version under the tag of another class.
  const Case cases[] = {
      {t2dSceneObject::kStreamTag, 8, true},  {t2dSceneObject::kStreamTag, 9, true},
      {t2dSceneObject::kStreamTag, 11, true}, {t2dSceneObject::kStreamTag, 12, false},
      {t2dSceneObject::kStreamTag, 7, false}, {t2dSceneGraph::kStreamTag, 11, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(readSceneObject(words({5, c.tag, c.version})), c.ok) << c.tag << " " << c.version;
  }
  EXPECT_FALSE(readSceneObject(words({5, t2dSceneObject::kStreamTag})));  // truncated
  EXPECT_FALSE(readSceneObject({}));
}

TEST_F(SceneGraphs, WritingTwiceInOnePassWritesOnce) {
  qvl::MemWriteStream_c stream(nullptr, 64);
  qvl::BinaryWriter_c writer(&stream, qvl::kLittleEndian);
  t2dSceneObject object;
  ASSERT_TRUE(object.writeStream(writer, 7, 42));
  // The pass number is the same, so this call succeeds without writing: the size stays at 12
  // bytes, three words, and the value 43 is dropped.
  ASSERT_TRUE(object.writeStream(writer, 7, 43));
  EXPECT_EQ(stream.GetSize(), 12);
  EXPECT_EQ(object.getStoredValue(), 42u);
  // A new pass number makes the object write again, for 12 + 12 = 24 bytes.
  ASSERT_TRUE(object.writeStream(writer, 8, 44));
  EXPECT_EQ(stream.GetSize(), 24);

  // The record reads back.
  std::vector<uint8_t> bytes(24);
  stream.Seek(0, 0);
  ASSERT_EQ(stream.Read(bytes.data(), 24), 24);
  qvl::MemStream_c input(bytes.data(), 24, false);
  qvl::BinaryReader_c reader(&input, qvl::kLittleEndian);
  t2dSceneObject copy;
  EXPECT_TRUE(copy.readStream(reader));
  // The reader takes the first of the two records, the one from pass 7.
  EXPECT_EQ(copy.getStoredValue(), 42u);

  t2dSceneGraph graph;
  qvl::MemWriteStream_c graphStream(nullptr, 64);
  qvl::BinaryWriter_c graphWriter(&graphStream, qvl::kLittleEndian);
  ASSERT_TRUE(graph.writeStream(graphWriter, 3));
  ASSERT_TRUE(graph.writeStream(graphWriter, 3));
  // A graph record is two words long and also written once in a pass.
  EXPECT_EQ(graphStream.GetSize(), 8);
}

TEST_F(SceneGraphs, SceneGraphsLinkNamespacesAndKeepTheRegistry) {
  std::vector<std::string> calls;
  // The handlers keep a reference to calls, so they may run only while this test's local is alive;
  // both graphs are deleted before it ends.
  Con::addScriptHandler("TestLevel", "onAdd", [&calls](SimObject* object, int, const char**) {
    calls.push_back(std::string("add ") + object->getIdString());
    return std::string();
  });
  Con::addScriptHandler("TestLevel", "onRemove", [&calls](SimObject* object, int, const char**) {
    calls.push_back(std::string("remove ") + object->getIdString());
    return std::string();
  });
  SceneGraphRegistry& registry = SceneGraphRegistry::get();
  EXPECT_FALSE(registry.isProperlyAdded());

  SimObject* first = ConsoleClass::createObject("t2dSceneGraph");
  // The class must be set before registerObject, which links the namespaces and then finds onAdd
  // through them.
  first->setDataField("class", "TestLevel");
  ASSERT_TRUE(first->registerObject());
  auto* graph = static_cast<t2dSceneGraph*>(first);
  EXPECT_TRUE(graph->namespacesLinked());
  EXPECT_NE(graph->getCompanion(), nullptr);
  EXPECT_STREQ(first->getNamespace()->getName(), "TestLevel");
  EXPECT_STREQ(first->getNamespace()->getParent()->getName(), "t2dSceneGraph");
  EXPECT_STREQ(first->getNamespace()->getParent()->getParent()->getName(), "SimSet");
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(registry.isProperlyAdded());
  EXPECT_EQ(t2dSceneGraph::getCurrent(), graph);

  auto* second = new t2dSceneGraph;
  ASSERT_TRUE(second->registerObject());
  // The graph registered last becomes the current one.
  EXPECT_EQ(t2dSceneGraph::getCurrent(), second);
  EXPECT_EQ(registry.getGraphs().size(), 2u);

  first->deleteObject();
  // One add and one remove, both from the first graph; the second has no class and so never
  // reaches the TestLevel handlers.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_TRUE(registry.isProperlyAdded());  // one graph is left
  // Deleting a graph that is not current leaves the current one alone; deleting the last one
  // clears it.
  EXPECT_EQ(t2dSceneGraph::getCurrent(), second);
  second->deleteObject();
  EXPECT_FALSE(registry.isProperlyAdded());
  EXPECT_EQ(t2dSceneGraph::getCurrent(), nullptr);
}

TEST_F(SceneGraphs, SceneObjectsLinkAndRelinkTheirNamespaces) {
  auto* object = new t2dSceneObject;
  object->setClassNames(StringTable::insert("TestManagerClass"), nullptr);
  ASSERT_TRUE(object->registerObject("TestManager"));
  EXPECT_TRUE(object->namespacesLinked());
  // The object's own name comes first in the chain and its class name is the parent.
  EXPECT_STREQ(object->getNamespace()->getName(), "TestManager");
  EXPECT_STREQ(object->getNamespace()->getParent()->getName(), "TestManagerClass");
  object->deleteObject();
  // Deletion takes the link apart, so the class namespace is free to be linked under another
  // parent later.
  EXPECT_EQ(Namespace::find(StringTable::insert("TestManagerClass"))->getParent(), nullptr);
}

TEST_F(SceneGraphs, TheTickHookRunsTheMatchManagerOncePer32ms) {
  // Static, so the lambda below can count without a capture; set to 0 again because it keeps its
  // value if the test is repeated in one process.
  static int ticks = 0;
  ticks = 0;
  Tickable::resetTime();
  Tickable::advanceAll(1000);  // no match manager: nothing happens
  EXPECT_EQ(ticks, 0);

  auto* manager = new t2dSceneObject;
  ASSERT_TRUE(manager->registerObject());
  SceneGraphRegistry::get().setMatchManager(manager, [](SimObject*) { ++ticks; });
  Tickable::resetTime();
  Tickable::advanceAll(1000);  // no scene graph exists, the manager still ticks
  // 1000 / 32 = 31.25, so 31 whole ticks; the remaining 8 ms carry over into the next call.
  EXPECT_EQ(ticks, 31);
  Tickable::advanceAll(100);  // 1000 -> 1100 crosses 1024, 1056 and 1088
  EXPECT_EQ(ticks, 34);

  manager->deleteObject();
  Tickable::advanceAll(1000);
  // Deleting the manager also ends its ticking, so no call is made with the deleted object.
  EXPECT_EQ(ticks, 34);
}
