/*
 * Defines two small script classes and uses them to check class lookup, namespaces, persistent and
 * dynamic fields, and method calls. The fixture registers the entries and starts Sim before a test
 * body runs, and shuts Sim down afterwards. Objects are created by class name or directly, then
 * registered, and their fields are mostly set and read as text, the way a script would, while the
 * C++ members show what was really stored.
 */
#include "platform/script/ConsoleClass.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/script/Namespace.h"
#include "platform/script/ScriptObject.h"
#include "platform/script/Sim.h"
#include "platform/script/SimDataBlock.h"
#include "platform/script/SimSet.h"

void registerClassesTestEntries();
CONSOLE_FILE(registerClassesTestEntries);

// A class with persistent fields of each type, and a subclass.
class TestUnitType : public SimDataBlock {
  DECLARE_CONSOLE_CLASS(TestUnitType, SimDataBlock)

 public:
  // Adds the parent's fields first, then ties each script name to a member. The member pointer is
  // a template argument, so the member's type is known at compile time and settles how text is
  // converted.
  static void initPersistFields() {
    Parent::initPersistFields();
    ConsoleClass::addField<&TestUnitType::m_health>("health");
    ConsoleClass::addField<&TestUnitType::m_speed>("speed");
    ConsoleClass::addField<&TestUnitType::m_friendly>("friendly");
    ConsoleClass::addField<&TestUnitType::m_model>("model");
    ConsoleClass::addField<&TestUnitType::m_label>("label");
    // The whole array is one field; an index given with the field name selects one of its three
    // elements. The script name is "slot", not the member's name.
    ConsoleClass::addField<&TestUnitType::m_slots>("slot");
  }
  int32_t m_health = 100;
  float m_speed = 1.5f;
  bool m_friendly = false;
  StringTableEntry m_model = nullptr;
  std::string m_label;
  int32_t m_slots[3] = {0, 0, 0};
};
IMPLEMENT_CONSOLE_CLASS(TestUnitType, SimDataBlock);

class TestHeavyType : public TestUnitType {
  DECLARE_CONSOLE_CLASS(TestHeavyType, TestUnitType)
};
IMPLEMENT_CONSOLE_CLASS(TestHeavyType, TestUnitType);

// The two numbers are the least and most arguments, counting the method name and the object's id.
// A call with no arguments of its own therefore has 2.
CONSOLE_METHOD(TestUnitType, testHealth, int32_t, 2, 2, "testHealth()") {
  return object->m_health;
}

class Classes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before Sim::init, and the tests look these classes up by name afterwards.
    registerClassesTestEntries();
    Sim::init();
  }
  void TearDown() override { Sim::shutdown(); }
};

TEST_F(Classes, ClassTableNumbersParentsAndIsA) {
  ConsoleClass* simObject = ConsoleClass::find("SimObject");
  // Written in lower case on purpose: class lookup ignores case.
  ConsoleClass* unit = ConsoleClass::find("testunittype");
  ConsoleClass* heavy = ConsoleClass::find("TestHeavyType");
  // The pointers are used without further checks below, so a failed lookup must end the test here.
  ASSERT_TRUE(simObject && unit && heavy);
  EXPECT_GE(unit->getClassId(), 0);
  EXPECT_EQ(heavy->getParent(), unit);
  EXPECT_TRUE(heavy->isA(unit));
  // The relation covers the whole chain, TestHeavyType to TestUnitType to SimDataBlock to
  // SimObject, and holds only upwards.
  EXPECT_TRUE(heavy->isA(simObject));
  EXPECT_TRUE(heavy->isA(ConsoleClass::find("SimDataBlock")));
  EXPECT_FALSE(unit->isA(heavy));
  EXPECT_FALSE(unit->isA(ConsoleClass::find("SimSet")));
  EXPECT_TRUE(ConsoleClass::find("SimGroup")->isA(ConsoleClass::find("SimSet")));
  EXPECT_EQ(ConsoleClass::find("NoSuchClass"), nullptr);
  // An unknown name gives null here, so code that creates objects by name must check the result.
  EXPECT_EQ(ConsoleClass::createObject("NoSuchClass"), nullptr);
}

TEST_F(Classes, NamespacesLinkUnderTheParentClass) {
  Namespace* heavy = ConsoleClass::find("TestHeavyType")->getNamespace();
  ASSERT_NE(heavy, nullptr);
  EXPECT_STREQ(heavy->getParent()->getName(), "TestUnitType");
  EXPECT_STREQ(heavy->getParent()->getParent()->getName(), "SimDataBlock");
  EXPECT_STREQ(heavy->getParent()->getParent()->getParent()->getName(), "SimObject");
  // Inherited methods: the subclass finds its parent's and SimObject's methods.
  EXPECT_NE(heavy->lookup(StringTable::insert("testHealth")), nullptr);
  // getId is declared three levels above TestHeavyType, so this lookup must climb the whole chain.
  EXPECT_NE(heavy->lookup(StringTable::insert("getId")), nullptr);
}

TEST_F(Classes, PersistentFieldsInheritAndConvert) {
  SimObject* object = ConsoleClass::createObject("TestHeavyType");
  ASSERT_NE(object, nullptr);
  ASSERT_TRUE(object->registerObject("Heavy"));
  Sim::getRootGroup()->addObject(object);
  EXPECT_STREQ(object->getClassName(), "TestHeavyType");
  // The cast is valid because the object was created as a TestHeavyType; it lets the test read the
  // members directly, past the text conversion.
  auto* heavy = static_cast<TestHeavyType*>(object);

  object->setDataField("health", "250");
  object->setDataField("SPEED", "2.25");
  object->setDataField("friendly", "true");
  object->setDataField("model", "Soldier");
  object->setDataField("label", "Heavy gunner");
  object->setDataField("internalName", "heavy1");
  EXPECT_EQ(heavy->m_health, 250);
  EXPECT_FLOAT_EQ(heavy->m_speed, 2.25f);
  EXPECT_TRUE(heavy->m_friendly);
  // Compares the interned entries themselves, not their characters. "Soldier" and "soldier" give
  // the same entry because the string table ignores case.
  EXPECT_EQ(heavy->m_model, StringTable::insert("soldier"));
  EXPECT_EQ(heavy->m_label, "Heavy gunner");
  EXPECT_STREQ(object->getDataField("health"), "250");
  EXPECT_STREQ(object->getDataField("speed"), "2.25");
  // Set as "true" but read back as "1": the text is made anew from the stored bool, so the
  // original spelling is lost.
  EXPECT_STREQ(object->getDataField("friendly"), "1");
  EXPECT_STREQ(object->getDataField("internalName"), "heavy1");
  // This test never sets the field, so the default value is read back.
  EXPECT_STREQ(object->getDataField("canSaveDynamicFields"), "1");
  // The method belongs to TestUnitType and is reached here through an object of its subclass.
  EXPECT_STREQ(Con::executef(object, "testHealth"), "250");

  // Array elements, with out-of-range and malformed indexes refused quietly.
  StringTableEntry slot = StringTable::insert("slot");
  object->setDataField(slot, "2", "9");
  // Valid indexes are 0 to 2. This one is just past the end, the next lies below the start, and
  // "1x" is not a whole number.
  object->setDataField(slot, "3", "5");
  object->setDataField(slot, "-1", "5");
  object->setDataField(slot, "1x", "5");
  EXPECT_EQ(heavy->m_slots[2], 9);
  // A refused write that landed in either element would make this sum 5 or more.
  EXPECT_EQ(heavy->m_slots[0] + heavy->m_slots[1], 0);
  EXPECT_STREQ(object->getDataField(slot, "2"), "9");
  EXPECT_STREQ(object->getDataField(slot, "7"), "");
  // The refused writes must not turn into dynamic fields such as "slot3" either.
  EXPECT_TRUE(object->getDynamicFields().empty());
}

TEST_F(Classes, DynamicFieldsAfterPersistentOnes) {
  SimObject* object = new ScriptObject;
  ASSERT_TRUE(object->registerObject());
  object->setDataField("score", "12");
  object->setDataField("Alpha", "a");
  // An index on a dynamic field is joined to its name, so this stores "item3", which can be read
  // back under either form.
  object->setDataField(StringTable::insert("item"), "3", "sword");
  EXPECT_STREQ(object->getDataField("SCORE"), "12");
  EXPECT_STREQ(object->getDataField("item3"), "sword");
  EXPECT_STREQ(object->getDataField(StringTable::insert("item"), "3"), "sword");
  auto fields = object->getDynamicFields();
  ASSERT_EQ(fields.size(), 3u);
  // The fields were set as score, Alpha, item3 but are listed by name, so the order does not
  // depend on when they were set.
  EXPECT_STREQ(fields[0].first, "Alpha");
  EXPECT_STREQ(fields[1].first, "item3");
  EXPECT_STREQ(fields[2].first, "score");
  object->setDataField("score", "");  // the empty text removes a dynamic field
  EXPECT_EQ(object->getDynamicFields().size(), 2u);
  EXPECT_STREQ(object->getDataField("missingField"), "");
  // This object was never added to a group, so the test deletes it itself.
  object->deleteObject();
}

TEST_F(Classes, DynamicFieldsKeepTheValuesTheyAreGiven) {
  SimObject* object = new ScriptObject;
  ASSERT_TRUE(object->registerObject());
  const StringTableEntry count = StringTable::insert("count");
  // Finite numbers stay numbers, and negative zero reads back as plain "0". Infinity is kept as
  // the text "inf", and "007" stays text so that its leading zeros survive.
  struct Case_s {
    script::Value value;
    bool number;  // read back as a number
    const char* text;
  } cases[] = {
      {script::Value(41.5), true, "41.5"},
      {script::Value(-0.0), true, "0"},
      {script::Value(std::numeric_limits<double>::infinity()), false, "inf"},
      {script::Value(std::string_view("007")), false, "007"},
  };
  for (const Case_s& c : cases) {
    object->setDynamicField(count, c.value);
    const script::Value* stored = object->findDynamicField(count);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->IsNumber(), c.number) << c.text;
    EXPECT_STREQ(object->getDynamicField(count), c.text);
    EXPECT_STREQ(object->getDataField("COUNT"), c.text);
  }
  // An empty value removes the field, just as empty text does through setDataField.
  object->setDynamicField(count, script::Value());
  EXPECT_EQ(object->findDynamicField(count), nullptr);
  object->deleteObject();
}

TEST_F(Classes, IsMemberOfClassWalksTheParents) {
  SimObject* object = ConsoleClass::createObject("TestHeavyType");
  ASSERT_TRUE(object->registerObject());
  Sim::getRootGroup()->addObject(object);
  EXPECT_TRUE(object->isMemberOfClass("simobject"));
  EXPECT_TRUE(object->isMemberOfClass("TestUnitType"));
  EXPECT_FALSE(object->isMemberOfClass("SimSet"));
  // The same question asked through a script call comes back as text, "1" for true.
  EXPECT_STREQ(Con::executef(object, "isMemberOfClass", "SimDataBlock"), "1");
  EXPECT_STREQ(Con::executef(object, "getClassName"), "TestHeavyType");
  // Datablocks take their ids from the datablock range.
  EXPECT_LE(object->getId(), Sim::kDataBlockIdLast);
  EXPECT_GE(object->getId(), Sim::kDataBlockIdFirst);
}

TEST_F(Classes, AMethodCalledOnAnObjectOfAnotherClassFailsQuietly) {
  SimObject* object = new ScriptObject;
  ASSERT_TRUE(object->registerObject());
  Sim::getRootGroup()->addObject(object);
  // Link the object's namespace oddly: a script names the data class as its namespace parent.
  NamespaceEntry* entry =
      ConsoleClass::find("TestUnitType")->getNamespace()->lookup(StringTable::insert("testHealth"));
  ASSERT_NE(entry, nullptr);
  // Two arguments satisfy the method's limits of 2 and 2, so the refusal comes from the object's
  // class and not from the argument count.
  const char* argv[] = {"testHealth", object->getIdString()};
  EXPECT_STREQ(entry->call(object, 2, argv).toText(), "0");  // refused: not a TestUnitType
}
