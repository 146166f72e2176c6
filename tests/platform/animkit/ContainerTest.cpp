/*
 * Checks the binary form of a container by writing a small one to bytes and reading it back, both
 * intact and damaged. The fixture holds one skeleton, one clip and one binding that agree with
 * each other, so a rejected read can be put down to the one thing a test changed. The read helper
 * bridges the writer's string and the reader's byte pointer and size. A failed read reports an
 * error text and leaves the output container empty.
 */
#include "platform/animkit/Container.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

animkit::Transform at(float x, float y, float z) {
  animkit::Transform t;
  t.translation = {x, y, z};
  return t;
}

animkit::Container twoBoneContainer() {
  animkit::Container c;
  animkit::Skeleton& s = c.skeletons.emplace_back();
  s.bones.push_back({animkit::KitString("Root"), false});
  s.bones.push_back({animkit::KitString("Tip"), true});
  s.parents = {-1, 0};
  s.referencePose = {at(0, 1, 0), at(0, 0, 2)};
  s.floatSlots.push_back({animkit::KitString("Blink"), 0.25f});
  s.partitions.push_back({animkit::KitString(" All"), 0, 2});
  animkit::Clip& clip = c.clips.emplace_back();
  clip.duration = 1.0f;
  clip.frameCount = 2;
  clip.trackCount = 2;
  clip.floatTrackCount = 1;
  // Frame 0 holds both tracks, then frame 1: two frames of two tracks make four entries.
  clip.transforms = {at(0, 0, 0), at(0, 0, 2), at(4, 0, 0), at(0, 0, 2)};
  clip.floats = {0.0f, 1.0f};
  clip.annotations.push_back({1, 0.5f, animkit::KitString(" FootstepSound")});
  // One root transform per frame; a different length makes the read fail, as the malformed cases
  // show.
  clip.rootMotion = {at(0, 0, 0), at(0, 0, 3)};
  animkit::Binding& binding = c.bindings.emplace_back();
  binding.trackToBone = {0, 1};
  return c;
}

bool read(const std::string& bytes, animkit::Container& out, std::string& error) {
  return animkit::readContainer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                out, error);
}

TEST(ContainerTest, RoundTripKeepsEveryField) {
  const std::string bytes = animkit::writeContainer(twoBoneContainer());
  animkit::Container back;
  std::string error;
  ASSERT_TRUE(read(bytes, back, error)) << error;
  ASSERT_EQ(back.skeletons.size(), 1u);
  const animkit::Skeleton& s = back.skeletons[0];
  EXPECT_EQ(s.bones[1].name, "Tip");
  EXPECT_TRUE(s.bones[1].locked);
  EXPECT_EQ(s.parents[1], 0);
  EXPECT_FLOAT_EQ(s.referencePose[1].translation.z, 2.0f);
  EXPECT_EQ(s.floatSlots[0].name, "Blink");
  EXPECT_EQ(s.findPartition(" All"), 0);
  ASSERT_EQ(back.clips.size(), 1u);
  EXPECT_EQ(back.clips[0].transforms.size(), 4u);
  EXPECT_EQ(back.clips[0].annotations[0].text, " FootstepSound");
  EXPECT_EQ(back.clips[0].rootMotion.size(), 2u);
  EXPECT_EQ(back.bindings[0].trackToBone.size(), 2u);
  // Writing the result again must give the same bytes, which also covers written fields that have
  // no check of their own above.
  EXPECT_EQ(animkit::writeContainer(back), bytes);
}

TEST(ContainerTest, EveryTruncationFailsWithoutReadingPastTheData) {
  const std::string bytes = animkit::writeContainer(twoBoneContainer());
  // The lengths run from 0 to one byte short of the whole, so cuts fall inside the header as well
  // as inside values.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    // A copy of exactly the length, so that the sanitizer sees any over-read.
    std::string cut = bytes.substr(0, length);
    cut.shrink_to_fit();
    animkit::Container out;
    std::string error;
    EXPECT_FALSE(read(cut, out, error)) << length;
    EXPECT_FALSE(error.empty());
    // Parts read before the cut must not be left in the output.
    EXPECT_TRUE(out.skeletons.empty() && out.clips.empty() && out.bindings.empty());
  }
}

TEST(ContainerTest, MalformedContentFails) {
  using Spoil = void (*)(animkit::Container&);
  // A case damages the container before it is written, or one byte of the written file. Content
  // damage relies on the writer storing inconsistent data as given, so that the reader is the one
  // to refuse it.
  struct Case {
    const char* name;
    Spoil spoil;           // a change to the content, or null
    int byteAt;            // a byte of the written file to change, or -1
    char byteValue;
  };
  // Bone indices here run from 0 to 1, so a binding to bone 2 is one too far, as is a partition of
  // 3 bones. A parent must come before its bone: bone 1 naming itself fails.
  const Case cases[] = {
      {"magic", nullptr, 0, 'X'},
      {"version", nullptr, 4, 9},
      {"chunk count", nullptr, 8, 100},
      {"parent after bone", [](animkit::Container& c) { c.skeletons[0].parents[1] = 1; }, -1, 0},
      {"parent below -1", [](animkit::Container& c) { c.skeletons[0].parents[0] = -2; }, -1, 0},
      {"binding beyond skeleton", [](animkit::Container& c) { c.bindings[0].trackToBone[1] = 2; }, -1, 0},
      {"partition beyond bones",
       [](animkit::Container& c) { c.skeletons[0].partitions[0].boneCount = 3; }, -1, 0},
      {"root track length", [](animkit::Container& c) { c.clips[0].rootMotion.pop_back(); }, -1, 0},
  };
  for (const Case& test : cases) {
    animkit::Container c = twoBoneContainer();
    if (test.spoil) test.spoil(c);
    std::string written = animkit::writeContainer(c);
    if (test.byteAt >= 0) written[static_cast<std::size_t>(test.byteAt)] = test.byteValue;
    animkit::Container out;
    std::string error;
    EXPECT_FALSE(read(written, out, error)) << test.name;
  }
}

TEST(ContainerTest, HugeCountsAreRefusedBeforeAllocating) {
  std::string bytes = animkit::writeContainer(twoBoneContainer());
  // The skeleton's bone count is the first word of the first chunk payload.
  const std::size_t boneCountAt = 12 + 8;
  // The two bytes 0x7F7F claim at least 32639 bones where the payload has room for two.
  std::memset(&bytes[boneCountAt], 0x7F, 2);
  animkit::Container out;
  std::string error;
  EXPECT_FALSE(read(bytes, out, error));
  // The exact text shows that the count itself was refused, not some later read that ran out of
  // data.
  EXPECT_EQ(error, "bone count beyond the data");
}

}  // namespace
