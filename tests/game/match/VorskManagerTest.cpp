/*
 * Checks the match manager: its stream record, the single current instance, its initial fields and
 * the match rules, world objects, triggers, files and unit types it looks after. The first
 * registered manager is the one that the static getters answer for, and a second keeps its own
 * editor and path finder without replacing it. Several tests delete the fixture's manager to see
 * what goes with it, then register a new one so that the fixture holds a live manager again.
 */
#include "game/match/VorskManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"
#include "engine/files/MountManager.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldObject.h"
#include "game/match/MatchSettings.h"
#include "game/orders/PlanEditor.h"
#include "game/sim/MatchRules.h"
#include "game/sim/Pather.h"
#include "game/units/PlayerData.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class VorskManagerTest : public MatchTest {};

// Lays the values out as little-endian 32-bit words, matching the byte order of the reader and
// writer used here: 0x58584432 becomes 32 44 58 58.
std::vector<std::uint8_t> words(std::initializer_list<std::uint32_t> values) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t v : values)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return bytes;
}

bool load(VorskManager& manager, const std::vector<std::uint8_t>& bytes) {
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  return manager.loadStream(reader);
}

TEST_F(VorskManagerTest, TheObjectStreamIsTheParentRecordThenKeyAndVersion3) {
  std::vector<std::uint8_t> bytes(64);
  qvl::MemWriteStream_c stream(bytes.data(), 64);
  qvl::BinaryWriter_c writer(&stream, qvl::kLittleEndian);
  ASSERT_TRUE(manager->saveStream(writer, 7));
  ASSERT_TRUE(manager->saveStream(writer, 7));  // the same pass: nothing more
  // Cuts the 64-byte buffer to what was written, so the comparison also proves the length: five
  // words, 20 bytes.
  bytes.resize(static_cast<std::size_t>(stream.Tell()));
  EXPECT_EQ(bytes,
            words({0, t2dSceneObject::kStreamTag, t2dSceneObject::kStreamVersion, 0x58584432, 3}));
  EXPECT_TRUE(load(*manager, bytes));

  const std::uint32_t parent[] = {0, t2dSceneObject::kStreamTag, t2dSceneObject::kStreamVersion};
  // The version must be exactly 3, neither older nor newer, and the key must match as well; the
  // right version does not make up for a wrong key.
  const struct {
    std::uint32_t key;
    std::uint32_t version;
  } refused[] = {{0x58584432, 2}, {0x58584432, 4}, {0x4F534432, 3}, {0, 3}};
  for (const auto& c : refused) {
    EXPECT_FALSE(load(*manager, words({parent[0], parent[1], parent[2], c.key, c.version})))
        << c.key << " " << c.version;
  }
  // The stream ends after the key, so the version cannot be read and the load fails.
  EXPECT_FALSE(load(*manager, words({parent[0], parent[1], parent[2], 0x58584432})));
}

TEST_F(VorskManagerTest, ASecondManagerKeepsItsOwnEditorAndPathFinder) {
  PlanEditor* editor = VorskManager::getPlanEditor();
  Pather* pather = VorskManager::getPather();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor, manager->getOwnPlanEditor());
  ASSERT_EQ(pather, manager->getOwnPather());
  // Registered while the first is alive, so it must not take over the instance or the shared
  // getters, and its deletion must not clear them.
  auto* second = new VorskManager;
  ASSERT_TRUE(second->registerObject());
  EXPECT_EQ(VorskManager::getInstance(), manager);
  EXPECT_EQ(VorskManager::getPlanEditor(), editor);
  EXPECT_EQ(VorskManager::getPather(), pather);
  EXPECT_NE(second->getOwnPlanEditor(), editor);
  second->deleteObject();
  EXPECT_EQ(VorskManager::getPlanEditor(), editor);
  manager->deleteObject();
  // With the current manager gone the getters return null, not pointers to the deleted editor and
  // path finder.
  EXPECT_EQ(VorskManager::getInstance(), nullptr);
  EXPECT_EQ(VorskManager::getPlanEditor(), nullptr);
  EXPECT_EQ(VorskManager::getPather(), nullptr);
  manager = new VorskManager;
  ASSERT_TRUE(manager->registerObject());
}

TEST_F(VorskManagerTest, ConstructionGivesTheFieldsTheirInitialValues) {
  EXPECT_FLOAT_EQ(manager->turnEndTime, 1000000.0f);
  EXPECT_EQ(manager->activeTeam, 1);
  EXPECT_EQ(manager->firstSeed, -1);
  EXPECT_FLOAT_EQ(manager->symPoint, -1.0f);
  EXPECT_NE(manager->getEncounter(), nullptr);
  EXPECT_NE(manager->getMatchSettings(), nullptr);
  // Two separate settings objects, so changing the custom ones leaves the match's own alone.
  EXPECT_NE(manager->getCustomMatchSettings(), manager->getMatchSettings());
  EXPECT_EQ(manager->team1ColourText, "FF57FFFF");
  EXPECT_EQ(manager->team2ColourText, "FFFF0000");
  const RectF level = manager->getLevelRect();
  // From -5000 with a width of 10000 the initial level reaches 5000, centred on x 0.
  EXPECT_FLOAT_EQ(level.x, -5000.0f);
  EXPECT_FLOAT_EQ(level.width, 10000.0f);
  manager->setMatchType(3);
  EXPECT_EQ(manager->getMatchType(), 3);
}

TEST_F(VorskManagerTest, TheRuleFieldsAreTheRulesTheSimulationReads) {
  const struct {
    const char* field;
    const char* value;
  } cases[] = {{"chargeMode", "1"},     {"secureMode", "1"},        {"noDeathTeam1", "1"},
               {"wallClipCheck", "1"},  {"onlyTeam1GetBoxes", "1"}, {"onlyLeaveWithBoxes", "1"},
               {"kRunCoverRange", "4"}, {"kRunCoverVal", "0.5"},    {"spActionTime", "250"}};
  // The values go in as text through the object's fields and are read below as typed rules; 0.5,
  // for example, arrives as the float runCoverValue.
  for (const auto& c : cases) manager->setDataField(c.field, c.value);
  // This reference is used until the end of the test, across the deletion of the manager, so the
  // rules must not live inside the manager object.
  const MatchRules& rules = matchRules();
  EXPECT_TRUE(rules.chargeMode && rules.secureMode && rules.noDeathTeam1 && rules.wallClipCheck &&
              rules.onlyTeam1GetBoxes && rules.onlyLeaveWithBoxes);
  EXPECT_EQ(rules.runCoverRange, 4.0f);
  EXPECT_EQ(rules.runCoverValue, 0.5f);
  EXPECT_EQ(rules.actionTime, 250);
  for (const auto& c : cases) EXPECT_STREQ(manager->getDataField(c.field), c.value) << c.field;

  // A second manager leaves them; the next match object starts them again.
  auto* second = new VorskManager;
  ASSERT_TRUE(second->registerObject());
  // Registering a second manager must not reset the rules of the match in progress.
  EXPECT_TRUE(rules.chargeMode);
  second->deleteObject();
  manager->deleteObject();
  manager = new VorskManager;
  ASSERT_TRUE(manager->registerObject());
  EXPECT_FALSE(rules.chargeMode);
  EXPECT_EQ(rules.actionTime, 1000);
  EXPECT_STREQ(manager->getDataField("spActionTime"), "1000");
}

TEST_F(VorskManagerTest, IdsCountUpAndEntitiesJoinTheCurrentWorld) {
  const std::int32_t first = manager->takeNextObjectId();
  EXPECT_EQ(manager->takeNextObjectId(), first + 1);
  // The result is 1 and then 2 as objects are added to the world, and 0 for null, which adds
  // nothing.
  EXPECT_EQ(manager->addWorldEntity(new WorldObject), 1);
  EXPECT_EQ(manager->addWorldEntity(new WorldObject), 2);
  EXPECT_EQ(manager->addWorldEntity(nullptr), 0);
  manager->addWorldEntityToSecondList(new WorldObject);
  // Objects for the second list end up among the world's explosions and not among its objects.
  EXPECT_EQ(world().getExplosions().size(), 1u);
}

TEST_F(VorskManagerTest, TheDeletionQueueTakesEachObjectOnceAndFlushesItOutOfTheWorld) {
  auto* a = new WorldObject;
  auto* b = new WorldObject;
  manager->addWorldEntity(a);
  manager->addWorldEntityToSecondList(b);
  manager->queueDelete(nullptr);
  manager->queueDelete(a);
  manager->queueDelete(a);
  // scheduleDelete feeds the same queue. Null and the repeated a do not count, which leaves a and
  // b as the 2 entries.
  b->scheduleDelete();
  EXPECT_EQ(manager->getQueuedDeleteCount(), 2u);
  manager->flushDeletedObjects();
  EXPECT_EQ(manager->getQueuedDeleteCount(), 0u);
  // The flush must take a out of the object list and b out of the explosions, or the world would
  // keep pointers to deleted objects.
  EXPECT_TRUE(world().getObjects().empty());
  EXPECT_TRUE(world().getExplosions().empty());

  // An object that has already left the world is not queued. This one is a local variable, so a
  // queued pointer would outlast it.
  WorldObject gone;
  gone.markLeftWorld();
  manager->queueDelete(&gone);
  EXPECT_EQ(manager->getQueuedDeleteCount(), 0u);
}

TEST_F(VorskManagerTest, TriggersAreFoundByExactNameOrByPrefix) {
  Encounter* encounter = manager->getEncounter();
  encounter->addTrigger(new Trigger("HotspotA", true));
  encounter->addTrigger(new Trigger("start1", true));
  int index = -1;
  EXPECT_EQ(manager->findTriggerByName("start1", &index), encounter->getTriggers()[1]);
  EXPECT_EQ(index, 1);
  // The exact lookup ignores case but not length: hot below is the start of HotspotA and still
  // finds nothing.
  EXPECT_EQ(manager->findTriggerByName("START1"), encounter->getTriggers()[1]);
  EXPECT_EQ(manager->findTriggerByName("hot", &index), nullptr);
  // A failed search sets the index to the number of triggers, one past the last, and not to -1.
  EXPECT_EQ(index, 2);
  EXPECT_EQ(manager->findFirstTriggerWithPrefix("hot"), encounter->getTriggers()[0]);
}

}  // namespace

namespace {

TEST_F(VorskManagerTest, TheMatchsMemoryFilesGoWithTheManager) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
  qvl::Stream_c* file = mounts->OpenWrite("memory:turn0.enc", false, 0);
  ASSERT_NE(file, nullptr);
  file->Write("x", 1);
  // Closes the stream before the file is looked up by name.
  delete file;
  ASSERT_TRUE(mounts->Exists("memory:turn0.enc"));
  manager->deleteObject();
  // The mount manager itself lives on, so the file is gone because the match manager removed it.
  EXPECT_FALSE(mounts->Exists("memory:turn0.enc"));
  manager = new VorskManager;
  ASSERT_TRUE(manager->registerObject());
}

TEST_F(VorskManagerTest, UnitTypesAreKeptOnceByName) {
  PlayerData a;
  a.name = StringTable::insert("Sniper");
  PlayerData b;
  // Differs from the first name in case alone and so counts as the same unit type; the entry added
  // first stays.
  b.name = StringTable::insert("sniper");
  PlayerData unnamed;
  manager->addPlayerData(&a);
  manager->addPlayerData(&b);
  manager->addPlayerData(&unnamed);
  manager->addPlayerData(nullptr);
  EXPECT_EQ(manager->getPlayerDataList().size(), 1u);
  EXPECT_EQ(manager->findPlayerData("SNIPER"), &a);
  int index = -1;
  EXPECT_EQ(manager->findPlayerData("Rocket", &index), nullptr);
  // The list has one entry, so a miss reports 1, the position just past it.
  EXPECT_EQ(index, 1);
  // The list holds the address of a local variable, so it is emptied before that variable goes out
  // of scope.
  manager->getPlayerDataList().clear();
}

TEST_F(VorskManagerTest, AnEventZoneAsksForARefresh) {
  Trigger zone("event_1_explode_10", true);
  // Cleared first, so the flag checked below can only come from the event.
  manager->needsRedraw = false;
  zone.fireEvent();
  EXPECT_TRUE(manager->needsRedraw);
}

}  // namespace
