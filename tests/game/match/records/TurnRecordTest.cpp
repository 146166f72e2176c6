/*
 * Checks the binary block that stores turn records and the time-ordered list that holds them in
 * memory. Helpers build records, write a list to bytes and read bytes back into a list, so tests
 * can compare round trips, look at single words or damage chosen ones. A block is a tag, a size
 * and a count followed by the records. Reading reports success separately from changing the list,
 * and a failed read must leave the list as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "game/sim/TurnRecordBlock.h"
#include "game/sim/TurnRecordList.h"

namespace {

std::unique_ptr<TurnRecord> recordAt(float time, bool kept = false) {
  auto record = std::make_unique<TurnRecord>();
  record->time = time;
  record->kept = kept;
  return record;
}

// Fills each variable part once: state bytes on the first unit and none on the second, one trail
// with two points and one without, and a spot. Size sums and damage offsets in the tests below
// depend on exactly this content.
std::unique_ptr<TurnRecord> fullRecord() {
  auto record = recordAt(1234.5f, true);
  TurnRecordUnit unit;
  unit.id = 52;
  unit.x = 10.25f;
  unit.heading = 90.0f;
  unit.destY = -3.0f;
  unit.displayValues = {1, 2, 3};
  unit.displayNumber = -4;
  unit.displayFlag = true;
  unit.moreDisplayValues[10] = 11.0f;
  unit.stateFlag = true;
  unit.secondDisplayNumber = 8;
  unit.animationState = {1, 2, 3, 4, 5};
  record->units = {unit, TurnRecordUnit{}};
  record->trails = {{7, {{1, {0.5f, 1.5f, 2.5f, 3.5f}}, {2, {4, 5, 6, 7}}}}, {9, {}}};
  record->spots = {{3, 1.0f, 2.0f, 3.0f}};
  return record;
}

// With empty set, the list's records are left out even if it has some.
std::vector<std::uint8_t> written(const TurnRecordList* list, bool empty) {
  qvl::StringStream_c stream;
  qvl::BinaryWriter_c writer(&stream, qvl::kLittleEndian);
  EXPECT_TRUE(writeTurnRecordBlock(writer, list, empty));
  return std::vector<std::uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

// The copy avoids an unaligned read, since records begin at odd offsets. It takes the bytes in
// host order, so the expected values hold on a little-endian machine.
std::uint32_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint32_t word;
  std::memcpy(&word, bytes.data() + offset, 4);
  return word;
}

// The reader's position is stored in end even if reading failed, so a test can see how far the
// block reached.
bool readBlock(const std::vector<std::uint8_t>& bytes, TurnRecordList& list, bool keep,
               std::int64_t* end = nullptr) {
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  const bool ok = readTurnRecordBlock(reader, &list, keep);
  if (end) *end = reader.Tell();
  return ok;
}

TEST(TurnRecordBlockTest, AnEmptyBlockIsTagFourteenSizeFourCountZero) {
  TurnRecordList list;
  list.add(fullRecord());
  for (const TurnRecordList* source :
       {static_cast<const TurnRecordList*>(nullptr), static_cast<const TurnRecordList*>(&list)}) {
    const std::vector<std::uint8_t> bytes = written(source, true);
    ASSERT_EQ(bytes.size(), 12u);
    // Tag, size and count take four bytes each; the size covers the count alone.
    EXPECT_EQ(wordAt(bytes, 0), 14u);
    EXPECT_EQ(wordAt(bytes, 4), 4u);
    EXPECT_EQ(wordAt(bytes, 8), 0u);
  }
}

TEST(TurnRecordBlockTest, RecordsRoundTripAndTheSizeCountsEveryByte) {
  TurnRecordList list;
  list.add(fullRecord());
  list.add(recordAt(2000.0f));
  const std::vector<std::uint8_t> bytes = written(&list, false);
  // 9 + 2 units (98 + 5, 98) + 4 + 2 trails (8 + 2 * 20, 8) + 4 + 1 spot (16), then an empty
  // record.
  const std::uint32_t first = 9 + 103 + 98 + 4 + 48 + 8 + 4 + 16;
  // The size leaves out the 8 bytes of tag and size. The first record takes 290 bytes, so the size
  // is 4 + 290 + 17 = 311 and the whole block 319. An empty record is 17: time 4, flag 1 and three
  // counts of 4.
  EXPECT_EQ(wordAt(bytes, 4), 4 + first + 17);
  EXPECT_EQ(bytes.size(), 8 + 4 + first + 17);
  // The first trail point: tag, then the floats in the order 2nd, 3rd, 4th, 1st.
  const std::size_t point = 12 + 9 + 103 + 98 + 4 + 8;
  // The point begins at byte 234, behind the trail's key and its number of points.
  EXPECT_EQ(wordAt(bytes, point), 1u);
  float second;
  std::memcpy(&second, bytes.data() + point + 4, 4);
  EXPECT_EQ(second, 1.5f);

  TurnRecordList back;
  // This record must vanish: a successful read replaces the list's content and does not add to it.
  back.add(recordAt(1.0f));
  std::int64_t end = 0;
  ASSERT_TRUE(readBlock(bytes, back, true, &end));
  EXPECT_EQ(end, static_cast<std::int64_t>(bytes.size()));
  ASSERT_EQ(back.count(), 2u);
  EXPECT_EQ(*back.at(0), *list.at(0));
  EXPECT_EQ(*back.at(1), *list.at(1));
}

TEST(TurnRecordBlockTest, WithoutKeepOrWithCountZeroTheListStays) {
  TurnRecordList source;
  source.add(fullRecord());
  const std::vector<std::uint8_t> full = written(&source, false);
  const std::vector<std::uint8_t> empty = written(nullptr, true);
  // One block has records that the caller does not want, the other is wanted but has a count of
  // zero.
  for (const auto& [bytes, keep] : {std::pair{full, false}, std::pair{empty, true}}) {
    TurnRecordList list;
    list.add(recordAt(5.0f));
    std::int64_t end = 0;
    ASSERT_TRUE(readBlock(bytes, list, keep, &end));
    EXPECT_EQ(end, static_cast<std::int64_t>(bytes.size())) << "the block is read past either way";
    ASSERT_EQ(list.count(), 1u);
    EXPECT_EQ(list.at(0)->time, 5.0f);
  }
}

TEST(TurnRecordBlockTest, AnotherTagIsSkippedByItsSize) {
  // Tag 15 with a size of 3; the z lies behind the block and must stay unread, so reading stops at
  // 8 + 3 = 11.
  std::vector<std::uint8_t> bytes = {15, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 'z'};
  TurnRecordList list;
  std::int64_t end = 0;
  ASSERT_TRUE(readBlock(bytes, list, true, &end));
  EXPECT_EQ(end, 11);
  EXPECT_EQ(list.count(), 0u);
}

TEST(TurnRecordBlockTest, CountsBeyondTheBlockFailAndChangeNothing) {
  TurnRecordList source;
  source.add(fullRecord());
  const std::vector<std::uint8_t> good = written(&source, false);
  // Overwrites one word in a copy of the good block. Byte 12 starts the first record, 12 + 5 is
  // its unit count behind time and flag, and 12 + 9 + 94 is the length of the first unit's state
  // bytes.
  auto withWord = [&](std::size_t offset, std::uint32_t word) {
    std::vector<std::uint8_t> copy = good;
    std::memcpy(copy.data() + offset, &word, 4);
    return copy;
  };
  // The huge values also cover arithmetic: a length of 0xFFFFFFF0 added to an offset in 32 bits
  // would wrap round and seem to fit.
  const std::vector<std::vector<std::uint8_t>> damaged = {
      withWord(4, static_cast<std::uint32_t>(good.size())),  // the size claims more than is there
      withWord(8, 2),                                        // a second record beyond the size
      withWord(8, 0xFFFFFFFFu),
      withWord(12 + 5, 3),  // a third unit
      withWord(12 + 5, 0x7FFFFFFFu),
      withWord(12 + 9 + 94, 6),  // the state bytes run into the next unit
      withWord(12 + 9 + 94, 0xFFFFFFF0u),
      withWord(4, 2),  // a size too small for the count
      std::vector<std::uint8_t>(good.begin(), good.end() - 1),
      {14, 0, 0, 0},
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    TurnRecordList list;
    list.add(recordAt(5.0f));
    EXPECT_FALSE(readBlock(damaged[i], list, true)) << i;
    // The old record survives, so a reader must check the whole block before it touches the list.
    ASSERT_EQ(list.count(), 1u) << i;
    EXPECT_EQ(list.at(0)->time, 5.0f) << i;
  }
}

TEST(TurnRecordListTest, OneRecordPerTime) {
  TurnRecordList list;
  EXPECT_TRUE(list.add(recordAt(100.0f)));
  EXPECT_FALSE(list.add(recordAt(100.0f)));
  EXPECT_EQ(list.count(), 1u);
}

TEST(TurnRecordListTest, NearestTimeGoesToTheLaterOnATie) {
  struct Case {
    std::vector<float> times;
    float t;
    // At 250 the times 200 and 300 are equally near and the later wins; with 200 and 320 the
    // distances are 50 and 70, so 200 wins. An empty list gives -1.
    float nearest;
  } cases[] = {{{200, 300}, 250, 300}, {{200, 320}, 250, 200}, {{200, 300}, 100, 200},
               {{200, 300}, 900, 300}, {{200, 300}, 200, 200}, {{}, 5, -1}};
  for (const Case& c : cases) {
    TurnRecordList list;
    for (float time : c.times) list.add(recordAt(time));
    EXPECT_EQ(list.nearestTime(c.t), c.nearest) << c.t;
  }
}

TEST(TurnRecordListTest, KeptRecordsSurviveARangeDeletion) {
  TurnRecordList list;
  for (float time : {100.0f, 200.0f, 300.0f, 400.0f}) list.add(recordAt(time));
  list.keepAt(300.0f);
  // Both ends belong to the range: 200 and 400 go, while 300 stays because it was marked as kept.
  list.deleteBetween(200.0f, 400.0f);
  ASSERT_EQ(list.count(), 2u);
  EXPECT_EQ(list.at(0)->time, 100.0f);
  EXPECT_EQ(list.at(1)->time, 300.0f);
  std::size_t index = 0;
  EXPECT_EQ(list.findAtOrAfter(150.0f, &index), list.at(1));
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(list.findAtOrAfter(301.0f, &index), nullptr);
  // When nothing lies at or after the time, the index is still set, to the list's count.
  EXPECT_EQ(index, 2u);
}

TEST(TurnRecordTest, FindSpotByObjectId) {
  const auto record = fullRecord();
  // The lookup goes by the object's id, 3, not by its place in the list, where the spot is first.
  ASSERT_NE(record->findSpot(3), nullptr);
  EXPECT_EQ(record->findSpot(3)->z, 3.0f);
  EXPECT_EQ(record->findSpot(4), nullptr);
}

}  // namespace
