/*
 * Checks the text, length and capacity of String_c through construction, appending, searching and
 * editing. The capacity starts at 32 and doubles, always leaving room for the terminator, and a
 * grown block is kept until Clear. Several tests pass a string its own text, because growing
 * replaces the very block that text lies in.
 */
#include "engine/core/string/String.h"

#include <gtest/gtest.h>

#include <string>

using qvl::String_c;

TEST(StringTest, ConstructionCopiesTheTextOrAPrefix) {
  EXPECT_EQ(String_c(), "");
  EXPECT_EQ(String_c(nullptr), "");
  EXPECT_EQ(String_c("hello"), "hello");
  EXPECT_EQ(String_c("hello", 3), "hel");
  // A length of 0 has no single meaning: this constructor and SubString then take all the
  // remaining text, while AppendN and Set take none.
  EXPECT_EQ(String_c("hello", 0), "hello");
  String_c original("copy me");
  String_c copy(original);
  EXPECT_EQ(copy, "copy me");
  EXPECT_NE(copy.Data(), original.Data());
  EXPECT_EQ(String_c().Capacity(), 32);
}

TEST(StringTest, CapacityDoublesFromThirtyTwo) {
  struct Case {
    int length;
    int capacity;
  };
  // 31 characters and the terminator fill the first 32 bytes exactly, but a grown block keeps one
  // byte more to spare: 62 characters fit in 64, while 63 move on to 128.
  for (Case c :
       {Case{0, 32}, Case{31, 32}, Case{32, 64}, Case{62, 64}, Case{63, 128}, Case{200, 256}}) {
    String_c s;
    s.Assign(std::string(c.length, 'x').c_str());
    EXPECT_EQ(s.Capacity(), c.capacity) << c.length;
    EXPECT_EQ(s.Length(), c.length);
  }
}

TEST(StringTest, GrownBlockIsKeptUntilClear) {
  String_c s(std::string(40, 'x').c_str());
  ASSERT_EQ(s.Capacity(), 64);
  s = "short";
  EXPECT_EQ(s.Capacity(), 64);
  s.Set("ignored", 0);
  EXPECT_EQ(s, "");
  EXPECT_EQ(s.Capacity(), 64);
  s.Clear();
  EXPECT_EQ(s.Capacity(), 32);
  EXPECT_EQ(s.Length(), 0);
}

TEST(StringTest, AppendingGrowsByDoublingAndKeepsPowerOfTwoTimesThirtyTwo) {
  String_c s;
  for (int i = 0; i < 1000; ++i) {
    s.AppendChar(static_cast<char>('a' + i % 26));
    int capacity = s.Capacity();
    EXPECT_GT(capacity, s.Length());
    EXPECT_EQ(capacity % 32, 0);
    // Zero exactly when the quotient is a power of two: 128 / 32 = 4 and 4 & 3 = 0, whereas 96
    // would give 3 & 2 = 2.
    EXPECT_EQ((capacity / 32) & (capacity / 32 - 1), 0);
  }
  EXPECT_EQ(s.Length(), 1000);
  EXPECT_EQ(s[999], 'a' + 999 % 26);
}

TEST(StringTest, AppendsItsOwnTextWithAndWithoutGrowing) {
  String_c small("ab");
  // The copy overwrites the terminator of its own source, so the length has to be fixed
  // beforehand.
  small.Append(small);
  EXPECT_EQ(small, "abab");
  String_c big(std::string(20, 'z').c_str());
  // 40 characters do not fit in 32 bytes, so the old block must stay alive until its text has been
  // copied into the new one.
  big.Append(big.Data());
  EXPECT_EQ(big, std::string(40, 'z').c_str());
  EXPECT_EQ(big.Capacity(), 64);
  String_c part("abcdef");
  part.Append(part.Data() + 4);
  EXPECT_EQ(part, "abcdefef");
}

TEST(StringTest, SelfAssignmentDoesNothing) {
  String_c s("same");
  s = s;
  EXPECT_EQ(s, "same");
  s = s.Data();
  EXPECT_EQ(s, "same");
  // Source and destination overlap here, as the tail moves to the front of the same block.
  s.Assign(s.Data() + 2);
  EXPECT_EQ(s, "me");
}

TEST(StringTest, AppendVariants) {
  String_c s("x");
  // The count is an upper bound: the last call asks for 10 characters but stops at the terminator
  // after two.
  s.AppendN("abc", 2).AppendN("abc", 0).AppendN("ab", 10);
  EXPECT_EQ(s, "xabab");
  s.AppendChar(0);
  EXPECT_EQ(s.Length(), 5);
  s.AppendRepeated(3, '-').AppendRepeated(0, '+').AppendRepeated(-2, '+');
  EXPECT_EQ(s, "xabab---");
  EXPECT_EQ(String_c("a") + "b", "ab");
  EXPECT_EQ(String_c("a") + String_c("b"), "ab");
  EXPECT_EQ("a" + String_c("b"), "ab");
  EXPECT_EQ(static_cast<const char*>(nullptr) + String_c("b"), "b");
}

TEST(StringTest, AppendPathAddsOneSeparator) {
  struct Case {
    const char* base;
    const char* added;
    const char* result;
  };
  // A trailing slash of either kind is kept as the separator. An empty base gets one as well, so
  // "b" becomes "/b".
  for (Case c : {Case{"a/", "b", "a/b"}, Case{"a", "b", "a/b"}, Case{"a\\", "b", "a\\b"},
                 Case{"", "b", "/b"}}) {
    String_c s(c.base);
    s.AppendPath(c.added);
    EXPECT_EQ(s, c.result) << c.base;
  }
}

TEST(StringTest, AppendFormat) {
  String_c s("n=");
  // The result counts the characters added, 4 for "42/x", and not the new length of 6.
  EXPECT_EQ(s.AppendFormat("%d/%s", 42, "x"), 4);
  EXPECT_EQ(s, "n=42/x");
  String_c longer;
  longer.AppendFormat("%s", std::string(100, 'q').c_str());
  EXPECT_EQ(longer.Length(), 100);
  EXPECT_EQ(longer.Capacity(), 128);
  String_c sized("ab");
  // The size given here counts characters without the terminator, so 3 keeps "123".
  EXPECT_EQ(sized.AppendFormatSized(3, "%s", "123456"), 3);
  EXPECT_EQ(sized, "ab123");
}

TEST(StringTest, Finding) {
  String_c s("abcabc");
  EXPECT_EQ(s.Find("bc"), 1);
  EXPECT_EQ(s.Find("bc", 2), 4);
  EXPECT_EQ(s.Find("", 3), 3);
  EXPECT_EQ(s.Find("x"), -1);
  EXPECT_EQ(s.FindChar('c', 3), 5);
  EXPECT_EQ(s.FindChar('z'), -1);
  // Only the first two characters of "cax" are searched for, and "ca" starts at 2.
  EXPECT_EQ(s.FindN("cax", 0, 2), 2);
  EXPECT_EQ(s.FindN("abc", 0, 0), -1);
  EXPECT_EQ(s.FindLast("abc"), 3);
  // The second argument is the last index a match may cover. The match at 3 ends at 5, so a limit
  // of 4 leaves the one at 0.
  EXPECT_EQ(s.FindLast("abc", 4), 0);
  EXPECT_EQ(s.FindLast("abc", 5), 3);
  EXPECT_EQ(s.FindLast(""), -1);
  EXPECT_EQ(s.FindLastChar('a'), 3);
  EXPECT_EQ(s.FindLastChar('a', 2), 0);
  EXPECT_EQ(s.FindLastOf("ab"), 4);
  EXPECT_EQ(s.FindLastOf("xyz"), -1);
  EXPECT_EQ(s.CompareNoCase("ABCABC"), 0);
  EXPECT_LT(s.CompareNoCase("ABD"), 0);
  EXPECT_EQ(*s.End(), 0);
  EXPECT_EQ(s.End() - s.Data(), 6);
}

TEST(StringTest, SubStringAndRemove) {
  String_c s("abcdef");
  EXPECT_EQ(s.SubString(2, 2), "cd");
  EXPECT_EQ(s.SubString(2), "cdef");
  EXPECT_EQ(s.SubString(2, 0), "cdef");
  EXPECT_EQ(s.SubString(4, 10), "ef");
  EXPECT_EQ(s.SubString(6, 1), "");
  String_c a("abcdef");
  // A negative count removes everything from the position on, as does one that reaches past the
  // end.
  EXPECT_EQ(a.Remove(2, -1), "ab");
  EXPECT_EQ(a, "ab");
  String_c b("abcdef");
  EXPECT_EQ(b.Remove(1, 2), "adef");
  EXPECT_EQ(b.Length(), 4);
  String_c c("abcdef");
  c.Remove(3, 50);
  EXPECT_EQ(c, "abc");
}

TEST(StringTest, InsertReplaceAndGaps) {
  String_c s("ad");
  s.Insert(1, "bc");
  EXPECT_EQ(s, "abcd");
  s.Replace(1, 2, "XYZ");
  EXPECT_EQ(s, "aXYZd");
  s.Replace(1, 3, "q");
  EXPECT_EQ(s, "aqd");
  s.Insert(0, s);
  EXPECT_EQ(s, "aqdaqd");
  String_c gap("abc");
  // "bc" moves two places up to 3 and 4. What the gap itself holds is not checked, so a caller
  // should fill it before reading it.
  gap.OpenGap(1, 2);
  EXPECT_EQ(gap.Length(), 5);
  EXPECT_EQ(gap[3], 'b');
  EXPECT_EQ(gap[4], 'c');
  String_c grow("ab");
  // 42 characters outgrow the first 32 bytes, so the tail has to follow into the new block.
  grow.Insert(1, std::string(40, '-').c_str());
  EXPECT_EQ(grow.Length(), 42);
  EXPECT_EQ(grow[41], 'b');
}

TEST(StringTest, ReplaceAllNeverSearchesReplacedText) {
  String_c s("aaa");
  // The replacement contains the searched text, so the search must go on behind it or it would
  // never end.
  s.ReplaceAll("a", "aa");
  EXPECT_EQ(s, "aaaaaa");
  String_c t("one two one");
  t.ReplaceAll("one", "1");
  EXPECT_EQ(t, "1 two 1");
  String_c u("x");
  // An empty pattern would match at every position, so the text is left as it is.
  u.ReplaceAll("", "y");
  EXPECT_EQ(u, "x");
}

TEST(StringTest, CaseAndSlashes) {
  // The byte 0xC9 is outside ASCII and must come through both case changes untouched.
  String_c s("Mixed\\Case/Path\xC9");
  s.ToLower();
  EXPECT_EQ(s, "mixed\\case/path\xC9");
  s.ToUpper();
  EXPECT_EQ(s, "MIXED\\CASE/PATH\xC9");
  s.ToForwardSlashes();
  EXPECT_EQ(s, "MIXED/CASE/PATH\xC9");
}

TEST(StringTest, Trimming) {
  struct Case {
    const char* text;
    const char* trimmed;
  };
  for (Case c : {Case{"  x  ", "x"}, Case{"x  ", "x"}, Case{"   ", ""}, Case{"\n\t x y\r", "x y"},
                 Case{"", ""}}) {
    String_c s(c.text);
    s.Trim();
    EXPECT_EQ(s, c.trimmed) << c.text;
    // Checked separately because a trim that placed a new terminator but kept the old length would
    // still pass the text comparison.
    EXPECT_EQ(s.Length(), static_cast<int>(std::string(c.trimmed).size()));
  }
  String_c left(" a ");
  left.TrimLeft();
  EXPECT_EQ(left, "a ");
  String_c right(" a ");
  right.TrimRight();
  EXPECT_EQ(right, " a");
}

TEST(StringTest, ResizePadsWithSpacesOrCuts) {
  String_c s("ab");
  s.Resize(5);
  EXPECT_EQ(s, "ab   ");
  s.Resize(1);
  EXPECT_EQ(s, "a");
  s.Resize(40);
  EXPECT_EQ(s.Length(), 40);
  EXPECT_EQ(s.Capacity(), 64);
  // 64 characters need a terminator too, so the block doubles to 128 while the length stays the
  // same.
  s.Reserve(64);
  EXPECT_EQ(s.Capacity(), 128);
  EXPECT_EQ(s.Length(), 40);
}

TEST(StringTest, AnEmbeddedZeroCutsACopy) {
  String_c s;
  s.Assign("ab\0cd", 5);
  EXPECT_EQ(s.Length(), 5);
  // The copy measures the text up to the first zero instead of taking over the stored length of 5.
  String_c copy(s);
  EXPECT_EQ(copy.Length(), 2);
}

TEST(StringTest, ExtensionsAndDirectories) {
  EXPECT_TRUE(String_c("a/b.c").HasExtension());
  EXPECT_FALSE(String_c("x.y/z").HasExtension());
  EXPECT_TRUE(String_c("x/y.z\\w.q").HasExtension());
  // A dot counts when no separator of either kind follows it; here both come after it.
  EXPECT_FALSE(String_c("x.y\\z/w").HasExtension());
  EXPECT_TRUE(String_c("plain.txt").HasExtension());
  EXPECT_EQ(String_c("a/b/c.txt").GetDirectoryPart(), "a/b/");
  String_c s("a/b/c.txt");
  // The new extension is given with its dot. Without an old one to replace, it is simply appended,
  // as the next case shows.
  s.ReplaceExtension(".dso");
  EXPECT_EQ(s, "a/b/c.dso");
  String_c none("a/b");
  none.ReplaceExtension(".x");
  EXPECT_EQ(none, "a/b.x");
  s.StripToDirectory();
  EXPECT_EQ(s, "a/b/");
}
