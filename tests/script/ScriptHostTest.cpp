/*
 * Tests the script side of the game in one place: GameState objects, scene object and graph
 * records, namespace links, the tick hook, and the token and date functions. Tests that create
 * script objects use the fixture, which runs Sim for the length of one test. The function tests
 * need no Sim and call straight into the console by name. Registered objects go through
 * registerObject, which links them, and most are ended by deleteObject, whose effect on the
 * registry and the namespaces is checked too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/BinaryReader.h"
#include "engine/core/BinaryWriter.h"
#include "engine/core/MemStream.h"
#include "engine/core/MemWriteStream.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleClass.h"
#include "platform/script/Namespace.h"
#include "platform/script/Sim.h"
#include "platform/script/SimSet.h"
#include "platform/script/Tickable.h"
#include "script/GameState.h"
#include "script/SceneGraphRegistry.h"
#include "script/TokenFunctions.h"
#include "script/t2dSceneGraph.h"
#include "script/t2dSceneObject.h"

namespace {

// Each test gets its own Sim run, so objects left registered at the end of a test are handled by
// the shutdown.
class ScriptHost : public ::testing::Test {
 protected:
  void SetUp() override { Sim::init(); }
  void TearDown() override { Sim::shutdown(); }
};

// Writes each value as four bytes, lowest first, whatever the byte order of the machine: 12
// becomes 0C 00 00 00.
std::vector<uint8_t> words(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> bytes;
  for (uint32_t v : values) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  return bytes;
}

// The object is local and never registered, which shows that reading a record does not depend on
// registration.
bool readSceneObject(const std::vector<uint8_t>& bytes) {
  qvl::MemStream_c stream(bytes.data(), static_cast<int32_t>(bytes.size()), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  t2dSceneObject object;
  return object.readStream(reader);
}

}  // namespace

TEST_F(ScriptHost, GameStateIsAPlainScriptObjectWithDynamicFields) {
  SimObject* state = ConsoleClass::createObject("GameState");
  ASSERT_NE(state, nullptr);
  ASSERT_TRUE(state->registerObject("TheState"));
  // The root group takes the object, and the test does not delete it itself.
  Sim::getRootGroup()->addObject(state);
  EXPECT_STREQ(state->getClassName(), "GameState");
  EXPECT_STREQ(Con::executef(state, "getClassName"), "GameState");
  EXPECT_STREQ(Con::executef(state, "isMemberOfClass", "SimObject"), "1");
  state->setDataField("turn", "3");
  EXPECT_STREQ(state->getDataField("TURN"), "3");
  EXPECT_STREQ(state->getDataField("internalName"), "");
  // The dynamic turn field belongs to the object, so the class still lists just the two inherited
  // fields.
  ASSERT_EQ(ConsoleClass::find("GameState")->getFields().size(), 2u);  // SimObject's two
  EXPECT_EQ(ConsoleClass::find("GameState")->getNamespace()->getParent(),
            ConsoleClass::find("SimObject")->getNamespace());
}

TEST_F(ScriptHost, SceneObjectStreamRecords) {
  struct Case {
    uint32_t tag;
    uint32_t version;
    bool ok;
  };
  // Accepted versions reach up to 11 and down to 8, with the first value beyond each end tested as
  // well. The last case shows that a valid version does not make up for the wrong tag.
  const Case cases[] = {
      {t2dSceneObject::kStreamTag, 8, true},  {t2dSceneObject::kStreamTag, 9, true},
      {t2dSceneObject::kStreamTag, 11, true}, {t2dSceneObject::kStreamTag, 12, false},
      {t2dSceneObject::kStreamTag, 7, false}, {t2dSceneGraph::kStreamTag, 11, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(readSceneObject(words({5, c.tag, c.version})), c.ok) << c.tag << " " << c.version;
  }
  // Two words are 8 of the 12 bytes of a record, so the version is missing and the read must fail,
  // as it does on an empty stream.
  EXPECT_FALSE(readSceneObject(words({5, t2dSceneObject::kStreamTag})));  // truncated
  EXPECT_FALSE(readSceneObject({}));
}

TEST_F(ScriptHost, WritingTwiceInOnePassWritesOnce) {
  qvl::MemWriteStream_c stream(nullptr, 64);
  qvl::BinaryWriter_c writer(&stream, qvl::kLittleEndian);
  t2dSceneObject object;
  // The second argument numbers the pass and the third is the value to store. An object remembers
  // the pass it was last written in, which keeps one that is reached twice from appearing twice.
  ASSERT_TRUE(object.writeStream(writer, 7, 42));
  ASSERT_TRUE(object.writeStream(writer, 7, 43));
  EXPECT_EQ(stream.GetSize(), 12);
  // The skipped call returns true but does not replace the stored value.
  EXPECT_EQ(object.getStoredValue(), 42u);
  ASSERT_TRUE(object.writeStream(writer, 8, 44));
  EXPECT_EQ(stream.GetSize(), 24);

  // The record reads back.
  std::vector<uint8_t> bytes(24);
  // Writing left the position at the end, so it goes back to 0 before the bytes are copied out.
  stream.Seek(0, 0);
  ASSERT_EQ(stream.Read(bytes.data(), 24), 24);
  qvl::MemStream_c input(bytes.data(), 24, false);
  qvl::BinaryReader_c reader(&input, qvl::kLittleEndian);
  t2dSceneObject copy;
  EXPECT_TRUE(copy.readStream(reader));
  EXPECT_EQ(copy.getStoredValue(), 42u);

  t2dSceneGraph graph;
  qvl::MemWriteStream_c graphStream(nullptr, 64);
  qvl::BinaryWriter_c graphWriter(&graphStream, qvl::kLittleEndian);
  // A graph takes a pass number but no value, and its record is 8 bytes instead of 12.
  ASSERT_TRUE(graph.writeStream(graphWriter, 3));
  ASSERT_TRUE(graph.writeStream(graphWriter, 3));
  EXPECT_EQ(graphStream.GetSize(), 8);
}

TEST_F(ScriptHost, SceneGraphsLinkNamespacesAndKeepTheRegistry) {
  std::vector<std::string> calls;
  Con::addScriptHandler("TestLevel", "onAdd", [&calls](SimObject* object, int, const char**) {
    calls.push_back(std::string("add ") + object->getIdString());
    return std::string();
  });
  Con::addScriptHandler("TestLevel", "onRemove", [&calls](SimObject* object, int, const char**) {
    calls.push_back(std::string("remove ") + object->getIdString());
    return std::string();
  });
  SceneGraphRegistry& registry = SceneGraphRegistry::get();
  // With no graph registered the registry counts as not added; it changes with the first graph and
  // changes back when the last one goes.
  EXPECT_FALSE(registry.isProperlyAdded());

  SimObject* first = ConsoleClass::createObject("t2dSceneGraph");
  // Stands before registerObject because the link from TestLevel to t2dSceneGraph is made there;
  // set later, onAdd would not be found in time.
  first->setDataField("class", "TestLevel");
  ASSERT_TRUE(first->registerObject());
  auto* graph = static_cast<t2dSceneGraph*>(first);
  EXPECT_TRUE(graph->namespacesLinked());
  EXPECT_NE(graph->getCompanion(), nullptr);
  EXPECT_STREQ(first->getNamespace()->getName(), "TestLevel");
  EXPECT_STREQ(first->getNamespace()->getParent()->getName(), "t2dSceneGraph");
  EXPECT_STREQ(first->getNamespace()->getParent()->getParent()->getName(), "SimSet");
  // Registration itself made the one onAdd call.
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(registry.isProperlyAdded());
  EXPECT_EQ(t2dSceneGraph::getCurrent(), graph);

  auto* second = new t2dSceneGraph;
  ASSERT_TRUE(second->registerObject());
  EXPECT_EQ(t2dSceneGraph::getCurrent(), second);
  EXPECT_EQ(registry.getGraphs().size(), 2u);

  first->deleteObject();
  // Still no call from the second graph, which was registered without a class; the new entry is
  // the first graph's onRemove.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_TRUE(registry.isProperlyAdded());  // one graph is left
  EXPECT_EQ(t2dSceneGraph::getCurrent(), second);
  second->deleteObject();
  EXPECT_FALSE(registry.isProperlyAdded());
  EXPECT_EQ(t2dSceneGraph::getCurrent(), nullptr);
}

TEST_F(ScriptHost, SceneObjectsLinkAndRelinkTheirNamespaces) {
  auto* object = new t2dSceneObject;
  // Only the first class name is given; the second may be null. Both are set before registration
  // links the namespaces.
  object->setClassNames(StringTable::insert("TestManagerClass"), nullptr);
  ASSERT_TRUE(object->registerObject("TestManager"));
  EXPECT_TRUE(object->namespacesLinked());
  EXPECT_STREQ(object->getNamespace()->getName(), "TestManager");
  EXPECT_STREQ(object->getNamespace()->getParent()->getName(), "TestManagerClass");
  object->deleteObject();
  // The class namespace can still be found after the object is gone, but no longer has a parent.
  EXPECT_EQ(Namespace::find(StringTable::insert("TestManagerClass"))->getParent(), nullptr);
}

TEST_F(ScriptHost, TheTickHookRunsTheMatchManagerOncePer32ms) {
  static int ticks = 0;
  // The count outlives the test function, so a repeated run in one process has to start from 0.
  ticks = 0;
  Tickable::resetTime();
  Tickable::advanceAll(1000);  // no match manager: nothing happens
  EXPECT_EQ(ticks, 0);

  auto* manager = new t2dSceneObject;
  ASSERT_TRUE(manager->registerObject());
  SceneGraphRegistry::get().setMatchManager(manager, [](SimObject*) { ++ticks; });
  // Puts the clock back to 0, so the expected counts are the multiples of 32 up to the total time:
  // 31 up to 1000 and 34 up to 1100.
  Tickable::resetTime();
  Tickable::advanceAll(1000);  // no scene graph exists, the manager still ticks
  EXPECT_EQ(ticks, 31);
  Tickable::advanceAll(100);  // 1000 -> 1100 crosses 1024, 1056 and 1088
  EXPECT_EQ(ticks, 34);

  manager->deleteObject();
  Tickable::advanceAll(1000);
  // Another 1000 ms would have added about 31 ticks if the deleted manager were still called.
  EXPECT_EQ(ticks, 34);
}

TEST(TokenFunctions, CountsAndPieces) {
  struct Count {
    const char* text;
    int32_t count;
  };
  // A separator at the start or between two others makes an empty piece, but one at the end adds
  // nothing: *a has 2 pieces and a* has 1. Empty text has none.
  const Count counts[] = {{"a*b", 2}, {"a*", 1}, {"*a", 2}, {"a**b", 3},
                          {"", 0},    {"*", 1},  {"abc", 1}};
  for (const Count& c : counts) {
    EXPECT_EQ(Con::countTokens(c.text, "*"), c.count) << c.text;
    // The script function must agree with the C++ count for the separator *.
    EXPECT_EQ(Con::toInt(Con::executef("getStarCount", c.text)), c.count) << c.text;
  }
  struct Piece {
    const char* function;
    const char* text;
    const char* index;
    const char* piece;
  };
  // Pieces count from 0. An index out of range gives an empty string, just like a piece that is
  // empty, so a script needs the count to tell them apart. Text that is not a number is read as 0,
  // so x gives the first piece. Split at dots, scripts/ui/main.cs has the pieces scripts/ui/main
  // and cs.
  const Piece pieces[] = {
      {"getStar", "a**b", "0", "a"},
      {"getStar", "a**b", "1", ""},
      {"getStar", "a**b", "2", "b"},
      {"getStar", "a**b", "3", ""},
      {"getStar", "a*b", "-1", ""},
      {"getStar", "a*b", "x", "a"},
      {"getStar", "", "0", ""},
      {"getPathPart", "scripts/ui/main.cs", "2", "main.cs"},
      {"getPathPart", "scripts/ui/main.cs", "0", "scripts"},
      {"getDotPart", "scripts/ui/main.cs", "1", "cs"},
      {"getDotPart", "scripts/ui/main.cs", "9", ""},
  };
  for (const Piece& p : pieces) {
    EXPECT_STREQ(Con::executef(p.function, p.text, p.index), p.piece)
        << p.function << " " << p.text << " " << p.index;
  }
  EXPECT_EQ(Con::toInt(Con::executef("getPathCount", "a/b/c")), 3);
  EXPECT_EQ(Con::toInt(Con::executef("getDotCount", "a.b")), 2);
  EXPECT_STREQ(Con::executef("getStar", "a*b"), "");  // too few arguments
}

TEST(TokenFunctions, AutotestTakesThreeOrMoreArgumentsAndDoesNothing) {
  // The limits are read from the entry itself, since an empty result alone would not tell a call
  // that ran from one refused for too few arguments.
  NamespaceEntry* entry = Namespace::global()->lookup(StringTable::insert("AUTOTEST"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->m_minArgs, 3);
  // A maximum of 0 below a minimum of 3 means that there is no upper limit.
  EXPECT_EQ(entry->m_maxArgs, 0);
  EXPECT_STREQ(Con::executef("AUTOTEST", "channel", "text", "more", "args"), "");
}

TEST(GameConsoleEntries, DateFunctionsAndTheAudioGroup) {
  // 600000000 seconds are a little over 19 years.
  EXPECT_GT(Con::toInt(Con::executef("getSecsSince05")), 600000000);  // past 2024
  std::string date = Con::executef("getCurrentDate");
  int year = 0, month = 0, day = 0, hour = -1, minute = -1;
  // All five numbers must be read, separated by blanks; ASSERT stops here otherwise, so the checks
  // below never look at the starting zeros.
  ASSERT_EQ(std::sscanf(date.c_str(), "%i %i %i %i %i", &year, &month, &day, &hour, &minute), 5);
  EXPECT_GE(year, 2024);
  EXPECT_TRUE(month >= 1 && month <= 12);
  bool audio = false;
  // The group is searched for by name, so the test does not depend on the order in which groups
  // were registered.
  for (const Con::ConsoleGroup_s* group : Con::getGroups()) {
    if (std::string(group->name) == "Audio") {
      audio = true;
      EXPECT_STREQ(group->description, "QVL Audio functions.");
    }
  }
  EXPECT_TRUE(audio);
}
