/*
 * Checks the base object of the world and the classes made from it: their saved records, their
 * position and box, the functions that create or clone an object by type code, and the fade. The
 * record tests write an object to memory, check the size and read the bytes back into a fresh
 * object, so the write and read sides are tested against each other.
 */
#include "game/encounter/WorldObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"
#include "game/encounter/HackPanel.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WorldObjectFactory.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Writes with `write` into a buffer and gives the bytes.
template <typename Write>
std::vector<std::uint8_t> record(Write write) {
  // The buffer must hold the largest record written here, 272 bytes for the hack panel; it is then
  // cut to the length used.
  std::vector<std::uint8_t> bytes(1024);
  qvl::MemWriteStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  qvl::BinaryWriter_c writer(&stream, qvl::kLittleEndian);
  write(writer);
  bytes.resize(static_cast<std::size_t>(stream.Tell()));
  return bytes;
}

class WorldObjectTest : public MatchTest {};

TEST_F(WorldObjectTest, ReadTakesTypeAndPositionAndKeepsThePreviousPosition) {
  WorldObject source;
  source.setType(kTypeHackPanel);
  source.setPosition(12.5f, -3.0f);
  const auto bytes = record([&](qvl::BinaryWriter_c& w) { source.write(w); });
  // Four bytes for the type and four for each of the two coordinates.
  ASSERT_EQ(bytes.size(), 12u);

  WorldObject read;
  // Reading moves the current position into the previous one, so a known position is set first.
  read.setPosition(1.0f, 2.0f);
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  ASSERT_TRUE(read.read(reader));
  EXPECT_EQ(read.getType(), kTypeHackPanel);
  EXPECT_FLOAT_EQ(read.getPosition().x, 12.5f);
  EXPECT_FLOAT_EQ(read.getPosition().y, -3.0f);
  EXPECT_FLOAT_EQ(read.getPreviousPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(read.getPreviousPosition().y, 2.0f);

  WorldObject truncated;
  // Only 8 of the 12 bytes are offered. The read must fail and leave the position at 0 rather than
  // apply half of it.
  qvl::MemStream_c shortStream(bytes.data(), 8, false);
  qvl::BinaryReader_c shortReader(&shortStream, qvl::kLittleEndian);
  EXPECT_FALSE(truncated.read(shortReader));
  EXPECT_FLOAT_EQ(truncated.getPosition().x, 0.0f);
}

TEST_F(WorldObjectTest, PositionsIn3DPutTheFixedHeightInTheMiddle) {
  WorldObject object;
  object.setBox({0, 0, 4, 6});
  object.setPosition(5.0f, 7.0f);
  // The second identical call makes the previous position equal to the current one, so the
  // movement is 0 on both ground axes. The middle value is 30 in both results, not a difference.
  object.setPosition(5.0f, 7.0f);
  float p[3];
  float m[3];
  object.getPosition3D(p);
  object.getMovement3D(m);
  EXPECT_EQ(std::vector<float>(p, p + 3), (std::vector<float>{5.0f, 30.0f, 7.0f}));
  EXPECT_EQ(std::vector<float>(m, m + 3), (std::vector<float>{0.0f, 30.0f, 0.0f}));
  // The box is centred on the position: 5 - 4 / 2 = 3 and 7 - 6 / 2 = 4.
  EXPECT_FLOAT_EQ(object.getBox().x, 3.0f);
  EXPECT_FLOAT_EQ(object.getBox().y, 4.0f);
}

TEST_F(WorldObjectTest, HackPanelWritesAtMost255CharactersOfItsPrefix) {
  HackPanel panel;
  // The length is stored in one byte, so 255 of these 300 characters are kept. That byte follows
  // the 12-byte base record and the 4-byte hack time, at index 16.
  panel.setTriggerPrefix(StringTable::insert(std::string(300, 'z')));
  panel.setHackTime(2500.0f);
  const auto bytes = record([&](qvl::BinaryWriter_c& w) { panel.write(w); });
  ASSERT_EQ(bytes.size(), 12u + 4u + 1u + 255u);
  EXPECT_EQ(bytes[16], 255);

  HackPanel read;
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  ASSERT_TRUE(read.read(reader));
  EXPECT_FLOAT_EQ(read.getHackTime(), 2500.0f);
  EXPECT_EQ(std::string(read.getTriggerPrefix()), std::string(255, 'z'));
  EXPECT_EQ(read.getType(), kTypeHackPanel);
}

TEST_F(WorldObjectTest, FactoriesMakeTheClassOfTheirCodeOnly) {
  const struct {
    std::int32_t code;
    bool created;
  } cases[] = {{0, true},   {1, false},  {3, true},   {9, false}, {10, false},
               {11, false}, {12, false}, {99, false}, {-1, false}};
  for (const auto& c : cases) {
    WorldObject* object = createWorldObject(c.code);
    EXPECT_EQ(object != nullptr, c.created) << c.code;
    // The caller owns what the factory returns; deleting the null from a refused code does
    // nothing.
    delete object;
  }
  HackPanel* panel = static_cast<HackPanel*>(createWorldObject(kTypeHackPanel));
  EXPECT_EQ(panel->getType(), kTypeHackPanel);
  EXPECT_TRUE(panel->isVisibilityTracked());
  EXPECT_FLOAT_EQ(panel->getBox().width, 24.0f);
  delete panel;
}

TEST_F(WorldObjectTest, AWallClonedByCodeZeroBecomesAPlainObject) {
  WallBlock wall(true);
  wall.setRect({10, 20, 30, 40});
  wall.setId(7);
  // The code decides the class of the copy, not the source. The id and box carry over, but the
  // copy is no longer a wall, and the source is left as it was.
  WorldObject* copy = cloneWorldObject(kTypePlain, wall);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isWall());
  EXPECT_TRUE(wall.isWall());
  EXPECT_EQ(copy->getId(), 7);
  EXPECT_FLOAT_EQ(copy->getBox().width, 30.0f);
  delete copy;
  WorldObject plain;
  // A plain object cannot be cloned as a hack panel, so the result is null.
  EXPECT_EQ(cloneWorldObject(kTypeHackPanel, plain), nullptr);
}

TEST_F(WorldObjectTest, VisibilityChangesSetTheFade) {
  WorldObject object;
  // With true as the second argument, hiding sets the fade to 0 at once. With false, hiding leaves
  // the fade as it is, while showing still sets it to 1.
  object.setVisible(false, true);
  EXPECT_FALSE(object.isVisible());
  EXPECT_FLOAT_EQ(object.getFade(), 0.0f);
  object.setFade(0.5f);
  object.setVisible(false, false);
  EXPECT_FLOAT_EQ(object.getFade(), 0.5f);
  object.setVisible(true, false);
  EXPECT_FLOAT_EQ(object.getFade(), 1.0f);
}

}  // namespace
