/*
 * Checks the campaign's instant messages from their source text to the movie that shows them.
 * Sequences come from XML collections or from plain text with bracketed speaker tags, and a
 * condition text turns into a priority and a set of event hashes. IMState stores the signalled
 * events and the played flags and uses them to decide whether a sequence may play; it can also be
 * saved and read back by version. The last tests split tagged text and fill a movie array with
 * message objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/StringStream.h"
#include "engine/core/string/NameHash.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/IMFiles.h"
#include "game/campaign/IMMovie.h"
#include "game/campaign/IMSequence.h"
#include "game/campaign/IMState.h"
#include "platform/script/Console.h"
#include "platform/uikit/RecordingMovie.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

using Condition = IMSequence::Condition_s;

class MessagesTest : public MatchTest {
 protected:
  void SetUp() override {
    // The collection test calls methods such as getSequenceCount by name through the console, so
    // they have to be registered.
    Con::registerGameCampaignEntries();
    MatchTest::SetUp();
  }
};

// Counting conditions wait for the event one below their number: "Turn 3" listens for "turn2" and
// "BoxCollectedCount 4" for 3 boxes. "tripedWire 2" keeps its number. The match is case-sensitive,
// so "turn 3" is unknown and gives priority 0 and no conditions.
TEST_F(MessagesTest, AConditionTextGivesItsPriorityAndEvents) {
  struct Case {
    const char* text;
    std::int32_t priority;
    std::vector<Condition> conditions;
  } cases[] = {
      {"Turn 3", 19, {{qvl::hashString("turn2"), false}}},
      {"DisputedCurrentScore 2", 16, {{qvl::hashString("team 1 has 1 escaped boxes"), false}}},
      {"BoxCollectedCount 4", 16, {{qvl::hashString("team 1 has 3 boxes"), false}}},
      {"SingleKill", 10, {{0x37eee5e8u, false}, {0x49febb37u, true}, {0xe0871342u, false}}},
      {"SingleLoss", 10, {{0x858d76cbu, false}, {0x3c93acccu, true}, {0x6ee4aa41u, false}}},
      {"Instructions", 30, {{IMSequence::kInstructionsEvent, false}}},
      {"UnitTypeDeath Sniper", 16, {{qvl::hashString("death of Sniper"), false}}},
      {"tripedWire 2", 16, {{qvl::hashString("team triped wire 2"), false}}},
      {"boxStatus1x", 100, {{qvl::hashString("boxStatus1x"), false}}},
      {"turn 3", 0, {}},
      {"Nonsense", 0, {}},
  };
  for (const Case& c : cases) {
    // A new sequence for each case keeps conditions of the previous text out of the comparison.
    IMSequence sequence;
    sequence.ParseCondition(c.text);
    EXPECT_EQ(sequence.priority, c.priority) << c.text;
    EXPECT_EQ(sequence.conditions, c.conditions) << c.text;
  }
  IMSequence instructions;
  instructions.ParseCondition("Instructions");
  EXPECT_TRUE(instructions.IsInstructions());
  // Parsing again starts from nothing: a null text clears the priority and the instructions event
  // left by the first call.
  instructions.ParseCondition(nullptr);
  EXPECT_EQ(instructions.priority, 0);
  EXPECT_FALSE(instructions.IsInstructions());
}

// Elements become sequences and messages by their depth, whatever their names, and one without a
// condition still counts as a sequence. For the person and zone types the zoom target is cut at
// the comma, so "Guard,3" becomes "Guard". True is accepted in either case.
TEST_F(MessagesTest, ACollectionReadsItsSequencesAndMessages) {
  IMCollection* collection = parseIMCollection(
      "<ims>"
      "<a condition=\"Turn 2\">"
      "<m who=\"Adam\" zoomType=\"person\" zoomTarget=\"Guard,3\" zoomHoldCamera=\"TRUE\"/>"
      "<m who=\"Beth\" zoomType=\"zone\" zoomTarget=\"Yard,1\" displayAllCommands=\"true\"/>"
      "<m who=\"Chen\" zoomType=\"unit\" zoomTarget=\"Gate,7\"/>"
      "<m who=\"Dan\"/>"
      "</a>"
      "<b/>"
      "</ims>",
      "ims_T.xml");
  ASSERT_NE(collection, nullptr);
  ASSERT_EQ(collection->sequences.size(), 2u);
  const IMSequence* first = collection->sequences[0];
  ASSERT_EQ(first->messages.size(), 4u);
  EXPECT_EQ(first->priority, 19);
  EXPECT_EQ(first->messages[0]->zoomType, IMMessage::kZoomPerson);
  EXPECT_EQ(first->messages[0]->zoomTarget, "Guard");
  EXPECT_TRUE(first->messages[0]->zoomHoldCamera);
  EXPECT_EQ(first->messages[1]->zoomType, IMMessage::kZoomZone);
  EXPECT_EQ(first->messages[1]->zoomTarget, "Yard");
  EXPECT_TRUE(first->messages[1]->displayAllCommands);
  EXPECT_EQ(first->messages[2]->zoomType, IMMessage::kZoomOther);
  EXPECT_EQ(first->messages[2]->zoomTarget, "Gate,7") << "another type keeps the whole text";
  EXPECT_EQ(first->messages[3]->zoomType, IMMessage::kNoZoom);
  EXPECT_TRUE(collection->sequences[1]->conditions.empty());
  // Indices outside the list give null here, while the console's getMessage answers "0" for a
  // missing message.
  EXPECT_EQ(collection->GetSequence(2), nullptr);
  EXPECT_EQ(collection->GetSequence(-1), nullptr);

  EXPECT_STREQ(Con::executef(collection, "getSequenceCount"), "2");
  EXPECT_STREQ(Con::executef(collection, "getSequence", "0"), first->getIdString());
  EXPECT_STREQ(Con::executef(collection->sequences[0], "getFirstSpeaker"), "Adam");
  EXPECT_STREQ(Con::executef(collection->sequences[0], "getMessageCount"), "4");
  EXPECT_STREQ(Con::executef(collection->sequences[0], "getMessage", "9"), "0");
  collection->deleteObject();
  // Broken and empty texts both give null instead of an empty collection, so a caller must check
  // the result.
  EXPECT_EQ(parseIMCollection("<notxml", "bad.xml"), nullptr);
  EXPECT_EQ(parseIMCollection("", "empty.xml"), nullptr);
}

// A tag sets the speaker for the lines after it until the next tag, so Second and Third both
// belong to Beth.
TEST_F(MessagesTest, TextLinesBecomeMessagesOfTheCurrentSpeaker) {
  // The text starts with a UTF-8 byte order mark, which must not hide the first tag. The name
  // inside the brackets is trimmed, and so are the ends of the lines; blank lines make no message.
  IMSequence* sequence =
      readTextSequence("\xEF\xBB\xBF[ Adam ]\r\nFirst line  \r  \n\n[Beth]\nSecond\r\nThird");
  ASSERT_NE(sequence, nullptr);
  ASSERT_EQ(sequence->messages.size(), 3u);
  EXPECT_EQ(sequence->messages[0]->who, "Adam");
  EXPECT_EQ(sequence->messages[0]->text, "First line");
  // Messages from plain text carry their words directly, so their text id stays 0.
  EXPECT_EQ(sequence->messages[0]->textId, 0u);
  EXPECT_EQ(sequence->messages[1]->who, "Beth");
  EXPECT_EQ(sequence->messages[2]->text, "Third");
  sequence->deleteObject();
  EXPECT_EQ(readTextSequence("[Adam]\n[Beth]\r\n  \n"), nullptr) << "tags only";
  // A line before the first tag is kept, with an empty speaker.
  IMSequence* untagged = readTextSequence("no speaker yet");
  ASSERT_NE(untagged, nullptr);
  EXPECT_EQ(untagged->messages[0]->who, "");
  untagged->deleteObject();
}

// A sequence can play when its conditions are met by stored events and it has not been played yet.
// Sequence 2 waits for "turn0", the event of "Turn 1".
TEST_F(MessagesTest, EventsAreStoredOnceAndPlayedFlagsOutliveClearing) {
  IMCollection* collection = parseIMCollection(
      "<ims><s condition=\"SingleKill\"><m/></s><s/><s condition=\"Turn 1\"><m/></s></ims>", "t");
  ASSERT_NE(collection, nullptr);
  IMState state;
  EXPECT_TRUE(state.isSequencePlayable(collection, 1)) << "no conditions";
  EXPECT_FALSE(state.isSequencePlayable(collection, 0));
  state.signalEvent("turn0");
  state.signalEvent("turn0");
  EXPECT_EQ(state.events().size(), 1u);
  EXPECT_TRUE(state.isSequencePlayable(collection, 2));
  state.setPlayed(2, true);
  // The event is still stored, so it is the played flag alone that blocks the sequence.
  EXPECT_FALSE(state.isSequencePlayable(collection, 2));
  // An index past the last sequence and a null collection are both answered with false.
  EXPECT_FALSE(state.isSequencePlayable(collection, 3));
  EXPECT_FALSE(state.isSequencePlayable(nullptr, 0));
  // Clearing drops the events but keeps the played flags.
  state.clearEvents();
  EXPECT_TRUE(state.events().empty());
  EXPECT_TRUE(state.isPlayed(2));
  // The flag list grows up to the highest index set, so index 2 made it 3 long. An index of 5000
  // is ignored and the size stays at 3.
  state.setPlayed(5000, true);
  EXPECT_EQ(state.played().size(), 3u) << "indices stop at 1024";
  EXPECT_FALSE(state.isPlayed(5000));
  collection->deleteObject();
}

TEST(IMStateBlock, CountsAreReadOnlyAsFarAsTheirBytesReach) {
  IMState written;
  // Setting index 1 also creates index 0, hence the two flags expected after reading.
  written.setPlayed(1, true);
  written.signalEvent("a");
  written.signalEvent("b");
  qvl::StringStream_c bytes;
  qvl::BinaryWriter_c writer(&bytes, qvl::kLittleEndian);
  written.write(writer);
  // The same bytes are read as three versions: 3 takes neither list, 4 takes the played flags, and
  // 5 takes the events as well. Each round rewinds the stream first.
  for (std::uint32_t version : {3u, 4u, 5u}) {
    bytes.Seek(0, qvl::Stream_c::kSeekStart);
    qvl::BinaryReader_c reader(&bytes, qvl::kLittleEndian);
    IMState read;
    ASSERT_TRUE(read.read(reader, version)) << version;
    EXPECT_EQ(read.played().size(), version >= 4 ? 2u : 0u);
    EXPECT_EQ(read.events().size(), version >= 5 ? 2u : 0u);
  }
  qvl::StringStream_c lying;
  qvl::BinaryWriter_c lie(&lying, qvl::kLittleEndian);
  // This count announces almost 2^32 entries, yet one byte follows. The read has to fail on the
  // bytes that are really there, not make room for the count.
  lie.WriteU32(0xFFFFFFF0u);
  lie.WriteU8(1);
  lying.Seek(0, qvl::Stream_c::kSeekStart);
  qvl::BinaryReader_c reader(&lying, qvl::kLittleEndian);
  IMState read;
  // A flag set beforehand shows that a failed read still leaves the list empty and does not keep
  // the old state.
  read.setPlayed(0, true);
  EXPECT_FALSE(read.read(reader, 5));
  EXPECT_TRUE(read.played().empty());
}

// Text before the opening bracket is ignored, even a stray closing one. A tag with nothing but
// spaces after it is no split, and the bytes of accented letters pass through unchanged.
TEST(SplitBracketedTag, TheTagAndTheBodyAfterItsSpaces) {
  struct Case {
    const char* text;
    bool split;
    const char* tag;
    const char* rest;
  } cases[] = {{"[Ad]   Hello there", true, "Ad", "Hello there"},
               {"x [a b] \xC3\xA9t\xC3\xA9", true, "a b", "\xC3\xA9t\xC3\xA9"},
               {"[Ad]    ", false, "", ""},
               {"[Ad", false, "", ""},
               {"no tag", false, "", ""},
               {"] [x]y", true, "x", "y"}};
  for (const Case& c : cases) {
    std::string tag, rest;
    EXPECT_EQ(splitBracketedTag(c.text, tag, rest), c.split) << c.text;
    // When the split fails, the two output strings are not checked, so a caller should not rely on
    // them.
    if (!c.split) continue;
    EXPECT_EQ(tag, c.tag) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

TEST_F(MessagesTest, AMovieArrayHoldsOneObjectPerMessage) {
  IMSequence* sequence = readTextSequence("[Zed]\nOne\n[Quinn]\nTwo");
  ASSERT_NE(sequence, nullptr);
  uikit::RecordingMovie movie;
  uikit::Value array;
  movie.CreateArray(array);
  // Three old elements against two messages prove that filling replaces the contents and shortens
  // the array; appending would give five.
  array.PushBack(uikit::Value("stale"));
  array.PushBack(uikit::Value("stale"));
  array.PushBack(uikit::Value("stale"));
  fillIMMessageArray(sequence, movie, array);
  ASSERT_EQ(array.GetArraySize(), 2u);
  uikit::Value element, member;
  ASSERT_TRUE(array.GetElement(1, element));
  ASSERT_TRUE(element.GetMember("who", member));
  EXPECT_EQ(member.GetString(), "Quinn");
  ASSERT_TRUE(element.GetMember("whoTranslated", member));
  EXPECT_EQ(member.GetString(), "") << "no display name for an unknown speaker";
  ASSERT_TRUE(element.GetMember("text", member));
  EXPECT_EQ(member.GetString(), "Two");
  // Unknown speakers, a single letter and null all give null, so callers need a fallback; the
  // array uses an empty display name.
  EXPECT_EQ(getSpeakerNameTextId("Zed"), nullptr);
  EXPECT_EQ(getSpeakerNameTextId("A"), nullptr);
  EXPECT_EQ(getSpeakerNameTextId(nullptr), nullptr);
  sequence->deleteObject();
}

}  // namespace
