/*
 * Registers the game's UI script functions, looks each expected one up by name in the global
 * namespace and compares its usage text, argument limits and group with a table.
 */
#include <gtest/gtest.h>

#include "game/ui/ConsoleRegistration.h"
#include "platform/script/Console.h"
#include "platform/script/Namespace.h"
#include "platform/script/StringTable.h"

namespace {

struct Registration {
  const char* name;
  const char* usage;
  int minArgs;
  int maxArgs;
  const char* group;  // null: no group
  const char* groupDescription;
};

// The counts include the function's name: 3 is two script arguments.
constexpr Registration kRegistrations[] = {
    {"ims_ShowIM", "(msg)", 3, 3, "IMs", "QVL IM functions."},
    {"ims_HideIM", "()", 1, 1, "IMs", "QVL IM functions."},
    {"ims_ShowAfterIMsOverlay", "()", 1, 1, "IMs", "QVL IM functions."},
    {"hud_setBidWindowVisible", "hud_setBidWindowVisible(bool)", 2, 2, "HUD",
     "QVL HUD functions."},
    {"messageBoxOk", "messageBoxOk(string title, string text)", 3, 3, nullptr, nullptr},
    {"messageBoxOkId", "messageBoxOk(string titleId, string textId)", 3, 3, nullptr, nullptr},
};

TEST(UIConsoleFunctionsTest, EachFunctionHasItsUsageCountsAndGroup) {
  Con::registerGameUiEntries();
  for (const Registration& expected : kRegistrations) {
    // Names the row in a failure message, as the checks are the same for all rows.
    SCOPED_TRACE(expected.name);
    // The lookup is given the name as interned by the string table, not the literal itself.
    const NamespaceEntry* entry = Namespace::global()->lookup(StringTable::insert(expected.name));
    // Stops the whole test, so later rows go unchecked, but the fields below are never read
    // through null.
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->m_usage, expected.usage);
    EXPECT_EQ(entry->m_minArgs, expected.minArgs);
    EXPECT_EQ(entry->m_maxArgs, expected.maxArgs);
    if (!expected.group) {
      EXPECT_EQ(entry->m_group, nullptr);
      // A row without a group has no name or description to compare, and the entry's group pointer
      // is null too.
      continue;
    }
    ASSERT_NE(entry->m_group, nullptr);
    EXPECT_STREQ(entry->m_group->name, expected.group);
    EXPECT_STREQ(entry->m_group->description, expected.groupDescription);
  }
}

}  // namespace
