/*
 * Checks how config XML text becomes typed variables in a tree of namespaces, first on a
 * ConfigSystem_c passed in and then through loadConfigXml, which opens a path and fills the global
 * tree. Two kinds of failure are kept apart. Text that does not parse as a whole creates nothing
 * and returns false, while a bad element inside well-formed text drops its own variable or ends
 * the load early, and the call still returns true.
 */
#include "engine/system/ConfigXml.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "tests/engine/core/memory/AllocationLimit.h"

namespace qvl {
namespace {

class ConfigXmlTest : public ::testing::Test {
 protected:
  // An empty path means the root of the tree; nested namespaces are joined with a slash, as in
  // W/Inner.
  ConfigVar_c* Var(const char* name, const char* path = "") {
    return m_config.FindVariable(name, path);
  }
  ConfigSystem_c m_config;
};

TEST_F(ConfigXmlTest, IntWithRangeInANamespace) {
  ASSERT_TRUE(
      loadConfigXmlText(m_config,
                        "<namespace Name='Game'>"
                        "  <int MaxUnits='8' edit='1' desc='Units per side' min='1' max='16'/>"
                        "</namespace>"
                        "<int Top='3'/>"));
  ConfigVar_c* units = Var("MaxUnits", "Game");
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units->GetType(), CONFIGVAR_INT);
  EXPECT_EQ(units->GetInt(), 8);
  // The element carries edit but no display, so edit='1' alone makes a variable visible as well.
  // The Volume test shows the reverse: display='1' gives visibility without editing.
  EXPECT_TRUE(units->IsVisible());
  EXPECT_TRUE(units->IsEditable());
  EXPECT_EQ(units->GetDescription(), "Units per side");
  EXPECT_EQ(units->GetIntMin(), 1);
  EXPECT_EQ(units->GetIntMax(), 16);
  ConfigVar_c* top = Var("Top");
  ASSERT_NE(top, nullptr);
  // Without min and max an int gets this default range, whose lower end is one above the smallest
  // 32-bit value.
  EXPECT_EQ(top->GetIntMin(), -2147483647);
  EXPECT_EQ(top->GetIntMax(), 2147483647);
  EXPECT_FALSE(top->IsVisible());
}

TEST_F(ConfigXmlTest, LoadedValuesWinOverDefaultsInCode) {
  ASSERT_TRUE(loadConfigXmlText(
      m_config, "<namespace Name='DebugMenu'><int X='2' min='0' max='9'/></namespace>"));
  // GetInt finds the loaded variable and leaves it alone: the default of 5 does not replace the 2,
  // and the range 0 to 9 from the text stays.
  ConfigVar_c* x = m_config.GetInt("X", "DebugMenu", 5, false, false);
  EXPECT_EQ(x->GetInt(), 2);
  EXPECT_EQ(x->GetIntMax(), 9);
}

TEST_F(ConfigXmlTest, BoolValues) {
  ASSERT_TRUE(
      loadConfigXmlText(m_config, "<bool A='FALSE'/><bool B='True'/><bool C='7'/><bool D='0'/>"));
  EXPECT_FALSE(Var("A")->GetBool());
  EXPECT_EQ(Var("A")->GetType(), CONFIGVAR_BOOL);
  EXPECT_TRUE(Var("B")->GetBool());
  EXPECT_TRUE(Var("C")->GetBool());
  // Numbers other than 0 count as true and are stored as 1, so the 7 does not come back.
  EXPECT_EQ(Var("C")->GetUInt(), 1u);
  EXPECT_FALSE(Var("D")->GetBool());
}

TEST_F(ConfigXmlTest, RangeRules) {
  struct Case {
    const char* element;
    bool kept;
  };
  // A range needs both min and max, with min not above max, or the variable is dropped while the
  // load still succeeds. Equal ends pass for an int. A negative uint bound is raised to 0 before
  // the comparison, so -4 to 9 is kept as 0 to 9, but 9 to -4 becomes 9 to 0 and fails. For
  // strings just the presence of both bounds counts, not their text.
  const Case cases[] = {
      {"<int V='1' min='5'/>", false},
      {"<int V='1' max='5'/>", false},
      {"<int V='1' min='5' max='3'/>", false},
      {"<int V='1' min='3' max='3'/>", true},
      {"<uint V='1' min='-4' max='9'/>", true},
      {"<uint V='1' min='9' max='-4'/>", false},
      {"<float V='1' min='0.5' max='0.25'/>", false},
      {"<float V='1' min='nan' max='2'/>", false},  // NaN is not below max
      {"<string V='a' min='x'/>", false},
      {"<string V='a' min='x' max='y'/>", true},
      {"<bool V='1' max='y'/>", false},
  };
  for (const Case& c : cases) {
    // A fresh tree for each case, because the cases share the name V and a variable kept by one
    // would hide a drop in the next.
    ConfigSystem_c config;
    ASSERT_TRUE(loadConfigXmlText(config, c.element)) << c.element;
    EXPECT_EQ(config.FindVariable("V", "") != nullptr, c.kept) << c.element;
  }
  ConfigSystem_c config;
  ASSERT_TRUE(loadConfigXmlText(config, "<uint V='3' min='-4' max='9'/>"));
  EXPECT_EQ(config.FindVariable("V", "")->GetUIntMin(), 0u);
  EXPECT_EQ(config.FindVariable("V", "")->GetUIntMax(), 9u);
}

TEST_F(ConfigXmlTest, FloatsWithScaleFormatAndStep) {
  ASSERT_TRUE(
      loadConfigXmlText(m_config,
                        "<float Volume='0.5' scale='100' format='%.0f%%' step='0.1' display='1'/>"
                        "<float Plain='0.5'/>"));
  ConfigVar_c* volume = Var("Volume");
  String_c text;
  volume->ToString(text);
  // The value 0.5 times the scale 100 prints as 50 with no decimals, and the doubled percent sign
  // prints as one.
  EXPECT_EQ(text, "50%");
  EXPECT_TRUE(volume->IsVisible());
  EXPECT_FALSE(volume->IsEditable());
  EXPECT_EQ(volume->GetFloatStep(), 0.1f);
  EXPECT_EQ(volume->GetFloatMax(), FLT_MAX);
  Var("Plain")->ToString(text);
  // Without a format a float prints with three decimals.
  EXPECT_EQ(text, "0.500");
  EXPECT_EQ(Var("Plain")->GetFloatStep(), 1.0f);
}

TEST_F(ConfigXmlTest, StringsAndUints) {
  // The upper-case STRING element loads like a lower-case one, so element names are matched
  // without regard to case.
  ASSERT_TRUE(loadConfigXmlText(m_config, "<STRING Title='Vorsk' step='3'/><uint Seed='-1'/>"));
  EXPECT_EQ(Var("Title")->GetString(), "Vorsk");
  EXPECT_EQ(Var("Title")->GetIntStep(), 3);
  // The text -1 wraps to the largest 32-bit value. It lies above the default maximum checked next,
  // so loading does not clamp a value to that range.
  EXPECT_EQ(Var("Seed")->GetUInt(), 0xFFFFFFFFu);
  EXPECT_EQ(Var("Seed")->GetUIntMax(), 2147483647u);
}

TEST_F(ConfigXmlTest, OtherPlatformsNamespacesAreSkipped) {
  // An element for another platform is skipped with its whole content, so neither the namespace P
  // nor its variable appears. The unknown element is passed over in the same way, children
  // included, and neither makes the load fail.
  ASSERT_TRUE(loadConfigXmlText(m_config,
                                "<ps3namespace Name='P'><int A='1'/></ps3namespace>"
                                "<winnamespace Name='W'><namespace Name='Inner'><int B='2'/>"
                                "</namespace></winnamespace>"
                                "<other><int C='3'/></other>"));
  EXPECT_EQ(m_config.FindNamespace("P"), nullptr);
  EXPECT_EQ(Var("A", "P"), nullptr);
  ASSERT_NE(Var("B", "W/Inner"), nullptr);
  EXPECT_EQ(Var("B", "W/Inner")->GetInt(), 2);
  EXPECT_EQ(Var("C"), nullptr);
}

TEST_F(ConfigXmlTest, AMalformedElementStopsTheLoad) {
  struct Case {
    const char* text;
    const char* last;  // the last variable that loads
    const char* first_missing;
  };
  // Three ways to stop: a namespace without a Name, an int without attributes, and a value that is
  // not a number. In each, A stays and C, which follows the bad element, is not reached, although
  // the call returns true.
  const Case cases[] = {
      {"<int A='1'/><namespace><int B='2'/></namespace><int C='3'/>", "A", "C"},
      {"<int A='1'/><int/><int C='3'/>", "A", "C"},
      {"<int A='1'/><int B='x' min='1' max='2'/><int C='3'/>", "B", "C"},
  };
  for (const Case& c : cases) {
    ConfigSystem_c config;
    ASSERT_TRUE(loadConfigXmlText(config, c.text)) << c.text;
    EXPECT_NE(config.FindVariable(c.last, ""), nullptr) << c.text;
    EXPECT_EQ(config.FindVariable(c.first_missing, ""), nullptr) << c.text;
  }
  // The variable with the bad value stays with value 0 and its load-time range.
  ConfigSystem_c config;
  loadConfigXmlText(config, "<int B='x' min='1' max='2'/>");
  EXPECT_EQ(config.FindVariable("B", "")->GetInt(), 0);
  EXPECT_EQ(config.FindVariable("B", "")->GetIntMin(), -2147483647);
}

TEST_F(ConfigXmlTest, UnparsableTextLoadsNothing) {
  // In the first two texts A stands before the error and is still missing afterwards, so the text
  // is parsed as a whole before variables are made. The last text is a lone first byte of a
  // four-byte UTF-8 sequence.
  const char* cases[] = {"<int A='1'/><int B='2'", "<int A='1'></float>", "", "\xF0"};
  for (const char* text : cases) {
    ConfigSystem_c config;
    EXPECT_FALSE(loadConfigXmlText(config, text)) << text;
    EXPECT_EQ(config.FindVariable("A", ""), nullptr);
  }
}

TEST_F(ConfigXmlTest, FormatsFromTheFileOnlyPrintTheValue) {
  ASSERT_TRUE(loadConfigXmlText(m_config, "<string S='v' format='%s%n%s%p'/>"));
  String_c text;
  Var("S")->ToString(text);
  // The first %s takes the value and the rest comes out as plain characters. Passed on to printf,
  // %n would write through an argument that is not there.
  EXPECT_EQ(text, "v%n%s%p");
}

TEST(ConfigXmlFileTest, ReadsThroughTheMountManager) {
  MountManager_c* mounts = MountManager_c::Create();
  ASSERT_NE(mounts, nullptr);
  ConfigSystem_c* config = ConfigSystem_c::Create();
  const char text[] = "<namespace Name='Game'><string SaveGameDir='saves'/></namespace>";
  Stream_c* out = mounts->OpenWrite("memory:Config.xml", false, 0);
  ASSERT_NE(out, nullptr);
  out->Write(text, static_cast<std::int32_t>(std::strlen(text)));
  delete out;

  // No tree is passed in: the variables land in the ConfigSystem_c that Create made the global
  // instance, so it has to exist before this call.
  EXPECT_TRUE(loadConfigXml("memory:Config.xml"));
  ConfigVar_c* dir = config->FindVariable("SaveGameDir", "Game");
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(dir->GetString(), "saves");
  EXPECT_FALSE(loadConfigXml("memory:Missing.xml"));
  delete config;
}

// A Config.xml that is refused says why on stderr; the tree keeps nothing of it.
TEST(ConfigXmlFileTest, RefusedFilesSayWhy) {
  MountManager_c* mounts = MountManager_c::Create();
  ConfigSystem_c* config = ConfigSystem_c::Create();
  const std::string variable = "<string Kept='yes'/>";
  struct Case {
    const char* name;
    std::string text;
    std::size_t allocationLimit;  // 0: none
    const char* why;              // null: loaded
  };
  // The limit is inclusive: 4194304 bytes load and one more is refused. Trailing spaces pad the
  // text because they leave the XML valid. The last case stays under the size limit but needs more
  // memory than its 1 MiB allowance, so reading fails and not parsing.
  const Case cases[] = {
      {"4 MiB", variable + std::string(4 * 1024 * 1024 - variable.size(), ' '), 0, nullptr},
      {"4 MiB and a byte", variable + std::string(4 * 1024 * 1024 + 1 - variable.size(), ' '), 0,
       "vorsk: memory:Config.xml refused: it is larger than 4 MiB"},
      {"broken", "<namespace Name='Game'>\n<int A=", 0,
       "vorsk: memory:Config.xml refused: it does not parse"},
      {"no room to read", variable + std::string(2 * 1024 * 1024, ' '), 1024 * 1024,
       "vorsk: memory:Config.xml refused: it cannot be read"},
  };
  for (const Case& c : cases) {
    // Where the allocation limit has no effect, the file would simply load and the case would
    // prove nothing.
    if (c.allocationLimit && !test::AllocationLimit::kWorks) continue;
    // The variable of an earlier case must go first, or a refused load would seem to have created
    // it.
    if (ConfigVar_c* kept = config->FindVariable("Kept", "")) config->DeleteVariable(kept);
    Stream_c* out = mounts->OpenWrite("memory:Config.xml", false, 0);
    ASSERT_NE(out, nullptr);
    out->Write(c.text.data(), static_cast<std::int32_t>(c.text.size()));
    delete out;
    testing::internal::CaptureStderr();
    bool loaded;
    if (c.allocationLimit) {
      // The limit covers just this block, so the stderr capture and the checks after it can
      // allocate freely.
      test::AllocationLimit limit(static_cast<std::uint32_t>(c.allocationLimit));
      loaded = loadConfigXml("memory:Config.xml");
    } else {
      loaded = loadConfigXml("memory:Config.xml");
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, c.why == nullptr) << c.name;
    EXPECT_EQ(config->FindVariable("Kept", "") != nullptr, c.why == nullptr) << c.name;
    if (c.why) {
      // rfind with start 0 can match at the beginning only, so this compares a prefix and lets
      // more text follow the reason.
      EXPECT_EQ(said.rfind(c.why, 0), 0u) << c.name << ": " << said;
    } else {
      EXPECT_EQ(said, "") << c.name;
    }
  }
  delete config;
}

}  // namespace
}  // namespace qvl
