/*
 * Checks a cursor that walks a TinyXML document and the parse function that fills the document.
 * The fixture parses a text and wraps the document in a helper. Tests then step down into child
 * elements, read attributes while an element is active, and pop back up before moving to the next
 * sibling. An error stays on the helper: the first message is kept, later reads fall back to their
 * defaults and navigation fails. The remaining tests call the parse function directly with broken,
 * encoded and deeply nested text.
 */
#include "engine/files/XmlHelper.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace qvl {
namespace {

class XmlHelperTest : public ::testing::Test {
 protected:
  // The helper keeps working on m_document, so the parse comes first. A failed parse is reported
  // with the text but does not stop the test. The returned reference lasts until the next Load
  // replaces the helper.
  XmlHelper_c& Load(const std::string& text) {
    EXPECT_TRUE(parseXmlDocument(m_document, text.c_str())) << text;
    m_helper = std::make_unique<XmlHelper_c>(&m_document, "test.xml");
    return *m_helper;
  }

  // Declared before m_helper, so it is destroyed after the helper that was given its address.
  TiXmlDocument m_document;
  std::unique_ptr<XmlHelper_c> m_helper;
};

TEST_F(XmlHelperTest, NextChildVisitsOnlyThatTagInOrder) {
  // The item with n='9' sits one level deeper, inside item 2, and so must not turn up among the
  // root's own children.
  XmlHelper_c& xml =
      Load("<root><item n='1'/><other/><item n='2'><item n='9'/></item><x/><item n='3'/></root>");
  ASSERT_TRUE(xml.EnterChild("root"));
  std::vector<int> seen;
  while (xml.NextChild("item")) {
    seen.push_back(xml.GetIntAttribute("n", -1));
    // Leaves the item so that the next search runs among the root's children again and carries on
    // after this one.
    xml.PopElement();
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  // The search that ended the loop left root active, so one pop leads to the document. The second
  // pop has nothing to leave and returns false, which does not count as an error.
  EXPECT_TRUE(xml.PopElement());
  EXPECT_FALSE(xml.PopElement());  // at the document
  EXPECT_TRUE(xml.IsOk());
  EXPECT_STREQ(xml.GetFileName(), "test.xml");
}

TEST_F(XmlHelperTest, NextChildAnyVisitsEveryElement) {
  // The text and the comment between the elements are nodes too, but the walk steps over them.
  XmlHelper_c& xml = Load("<root><a/>text<!-- c --><b/><c/></root>");
  ASSERT_STREQ(xml.EnterFirstChild(), "root");
  std::string tags;
  while (const char* tag = xml.NextChildAny()) {
    tags += tag;
    xml.PopElement();
  }
  EXPECT_EQ(tags, "abc");
}

TEST_F(XmlHelperTest, TagsAreCaseSensitive) {
  XmlHelper_c& xml = Load("<root><Item/></root>");
  ASSERT_TRUE(xml.EnterChild("root"));
  // A child that is not found leaves the helper free of errors and still on root, so the next
  // lookup can succeed.
  EXPECT_FALSE(xml.EnterChild("item"));
  EXPECT_TRUE(xml.IsOk());
  EXPECT_TRUE(xml.EnterChild("Item"));
}

TEST_F(XmlHelperTest, EntersAtMost128Levels) {
  // 129 levels are one more than the helper can enter, yet few enough for the parser, whose own
  // limit is kXmlMaxParseDepth.
  std::string text;
  for (int i = 0; i < 129; ++i) text += "<e>";
  for (int i = 0; i < 129; ++i) text += "</e>";
  XmlHelper_c& xml = Load(text);
  for (int i = 0; i < 128; ++i) ASSERT_TRUE(xml.EnterChild("e")) << i;
  EXPECT_EQ(xml.GetDepth(), 128);
  EXPECT_FALSE(xml.EnterChild("e"));
  EXPECT_STREQ(xml.GetError(), "xml document is too deep for XML helper");
  EXPECT_FALSE(xml.PopElement());  // every later navigation fails
}

TEST_F(XmlHelperTest, NoAttributeCanBeReadAfterPop) {
  XmlHelper_c& xml = Load("<root a='1'><child/></root>");
  ASSERT_TRUE(xml.EnterChild("root"));
  ASSERT_TRUE(xml.EnterChild("child"));
  // The pop makes root the parent for navigation again but does not reopen its attributes: a='1'
  // exists, yet the default 7 comes back and an error is recorded. An element's attributes
  // therefore have to be read before entering its children.
  xml.PopElement();
  EXPECT_EQ(xml.GetIntAttribute("a", 7), 7);
  EXPECT_STREQ(xml.GetError(), "no active xml element");
}

TEST_F(XmlHelperTest, TypedAttributesWithDefaults) {
  XmlHelper_c& xml = Load("<e s='text' i='-12' f='2.5' bad='abc'/>");
  ASSERT_TRUE(xml.EnterChild("e"));
  EXPECT_STREQ(xml.GetStringAttribute("s", "d"), "text");
  EXPECT_STREQ(xml.GetStringAttribute("missing", "d"), "d");
  EXPECT_EQ(xml.GetIntAttribute("i", 0), -12);
  EXPECT_EQ(xml.GetIntAttribute("bad", 5), 5);  // not a number: the default, no error
  EXPECT_EQ(xml.GetFloatAttribute("f", 0.0f), 2.5f);
  EXPECT_EQ(xml.GetFloatAttribute("missing", 1.5f), 1.5f);
  EXPECT_EQ(xml.GetRequiredInt("i"), -12);
  EXPECT_EQ(xml.GetRequiredFloat("f"), 2.5f);
  EXPECT_STREQ(xml.GetRequiredString("s"), "text");
  EXPECT_EQ(xml.GetRequiredName("s").Hash(), hashString("text"));
  EXPECT_TRUE(xml.IsOk());
  EXPECT_EQ(xml.GetError(), nullptr);
}

// Every case gets its own document and helper, because an error stays on a helper once it is set.
// The attribute s exists but holds text, so it fails as a required number, where the optional
// getters would quietly return their default.
TEST_F(XmlHelperTest, RequiredReadsRecordOnlyTheFirstError) {
  struct Case {
    const char* attribute;
    int kind;  // 0 string, 1 int, 2 float, 3 name
    const char* message;
  };
  const Case cases[] = {
      {"gone", 0, "expected string attribute - gone\n"},
      {"s", 1, "expected int attribute - s\n"},
      {"s", 2, "expected float attribute - s\n"},
      {"gone", 3, "expected string attribute - gone\n"},
  };
  for (const Case& c : cases) {
    TiXmlDocument document;
    ASSERT_TRUE(parseXmlDocument(document, "<e s='text'/>"));
    XmlHelper_c xml(&document, "");
    ASSERT_TRUE(xml.EnterChild("e"));
    switch (c.kind) {
      case 0:
        EXPECT_EQ(xml.GetRequiredString(c.attribute), nullptr);
        break;
      case 1:
        EXPECT_EQ(xml.GetRequiredInt(c.attribute), 0);
        break;
      case 2:
        EXPECT_EQ(xml.GetRequiredFloat(c.attribute), 0.0f);
        break;
      case 3:
        // A missing required name gives the hash of the word "null" and not an empty name.
        EXPECT_EQ(xml.GetRequiredName(c.attribute).Hash(), hashString("null"));
        break;
    }
    EXPECT_STREQ(xml.GetError(), c.message);
    // Neither another failed read nor an explicit SetError replaces the first message.
    xml.GetRequiredString("other");
    xml.SetError("later");
    EXPECT_STREQ(xml.GetError(), c.message);
    // The attribute s is present with the value "text", but after an error the getter returns the
    // default.
    EXPECT_STREQ(xml.GetStringAttribute("s", "default"), "default");
  }
}

TEST_F(XmlHelperTest, RequireChildNamesTheMissingElement) {
  XmlHelper_c& xml = Load("<root/>");
  ASSERT_TRUE(xml.RequireChild("root"));
  // Unlike EnterChild, a miss here is an error that names the element.
  EXPECT_FALSE(xml.RequireChild("part"));
  EXPECT_STREQ(xml.GetError(), "missing xml element - part\n");
}

TEST_F(XmlHelperTest, FirstAttributeIsANameValuePair) {
  XmlHelper_c& xml = Load("<root><int MaxUnits='8' edit='1'/><f v='0.25'/><none/></root>");
  ASSERT_TRUE(xml.EnterChild("root"));
  ASSERT_TRUE(xml.NextChild("int"));
  // First means first in document order: edit='1' follows MaxUnits and is ignored.
  EXPECT_STREQ(xml.GetFirstAttributeName(), "MaxUnits");
  EXPECT_STREQ(xml.GetFirstAttributeValue(), "8");
  EXPECT_EQ(xml.GetFirstAttributeInt(), 8);
  xml.PopElement();
  ASSERT_TRUE(xml.NextChild("f"));
  EXPECT_EQ(xml.GetFirstAttributeFloat(), 0.25f);
  EXPECT_EQ(xml.GetFirstAttributeInt(), 0);  // "0.25" reads as an int 0
  xml.PopElement();
  ASSERT_TRUE(xml.NextChild("none"));
  // Asking an element without attributes for its first one returns null and records an error.
  EXPECT_EQ(xml.GetFirstAttributeName(), nullptr);
  EXPECT_STREQ(xml.GetError(), "element contains no attributes\n");
}

TEST(ParseXmlDocumentTest, RefusesBrokenText) {
  const char* cases[] = {"", "<a>", "<a></b>", "<a b='1></a>", "not xml", "<a><b></a>"};
  for (const char* text : cases) {
    TiXmlDocument document;
    EXPECT_FALSE(parseXmlDocument(document, text)) << text;
  }
  TiXmlDocument document;
  // A null text is refused like the broken ones.
  EXPECT_FALSE(parseXmlDocument(document, nullptr));
}

TEST(ParseXmlDocumentTest, AcceptsDeclarationBomAndComments) {
  TiXmlDocument document;
  ASSERT_TRUE(parseXmlDocument(
      document,
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- <x> --><r>\xC3\xA9</r>"));
  // The two UTF-8 bytes come through unchanged, after a byte order mark, a declaration and a
  // comment that contains a tag.
  EXPECT_STREQ(document.RootElement()->GetText(), "\xC3\xA9");
}

TEST(ParseXmlDocumentTest, TruncatedUtf8AtTheEndIsRead) {
  TiXmlDocument document;
  // The last byte announces a four-byte UTF-8 character, but the string ends right after it. The
  // element is not closed either, so the parse returns false.
  EXPECT_FALSE(parseXmlDocument(document, "<?xml version='1.0' encoding='UTF-8'?><a>\xF0"));
}

std::string nested(int levels, const std::string& open, const std::string& close) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

TEST(ParseXmlDocumentTest, RefusesNestingDeeperThanTheLimit) {
  TiXmlDocument ok;
  // Exactly the limit is accepted. The '>' inside the quoted value must not be taken for the end
  // of the tag.
  EXPECT_TRUE(parseXmlDocument(ok, nested(kXmlMaxParseDepth, "<a x='>'>", "</a>").c_str()));
  TiXmlDocument deep;
  EXPECT_FALSE(parseXmlDocument(deep, nested(kXmlMaxParseDepth + 1, "<a>", "</a>").c_str()));
  // Many elements side by side are fine.
  std::string wide = "<r>";
  // Each element closes before the next opens, so the depth stays at two however many there are.
  // The "<c>" in the comment must not count as an opening tag.
  for (int i = 0; i < 3 * kXmlMaxParseDepth; ++i) wide += "<a/><b></b><!-- <c> -->";
  wide += "</r>";
  TiXmlDocument flat;
  EXPECT_TRUE(parseXmlDocument(flat, wide.c_str()));
}

TEST(ParseXmlDocumentTest, CloseTagsHiddenFromTheParserDoNotLowerTheDepth) {
  // Each of these hides a "</a>" inside something TinyXML does not read as
  // a close tag, so the document nests one level per repetition.
  const char* hidden[] = {
      "<a>\xC3</a>",                 // swallowed by a broken UTF-8 lead byte
      "<a v='</a>'>",                // inside a quoted value
      "<a><!-- </a> -->",            // inside a comment
      "<a><![CDATA[</a>]]>",         // inside a CDATA section
      "<a><?xml version='></a>'?>",  // inside a quoted declaration value
      "<a><?xml foo=\" version=\"></a>\"?>",
  };
  for (const char* part : hidden) {
    // Ten levels below the limit must parse and ten above must not. A depth count that took the
    // hidden close tags for real ones would stay low and let the deeper text through.
    for (int levels : {kXmlMaxParseDepth - 10, kXmlMaxParseDepth + 10}) {
      std::string text = "<?xml version='1.0' encoding='UTF-8'?>";
      for (int i = 0; i < levels; ++i) text += part;
      for (int i = 0; i < levels; ++i) text += "</a>";
      TiXmlDocument document;
      EXPECT_EQ(parseXmlDocument(document, text.c_str()), levels <= kXmlMaxParseDepth)
          << part << " " << levels;
    }
  }
}

}  // namespace
}  // namespace qvl
