/*
 * Pins down a registry of config variables kept in a tree of namespaces and addressed by
 * slash-separated paths. Plain lookups leave the tree as it is, while GetOrCreateVariable and the
 * typed getters add what is missing. A typed getter applies its default only when it creates the
 * variable, so a value set earlier survives later requests. The first test goes through the shared
 * instance and deletes it again; the others build a system on the stack.
 */
#include "engine/core/config/ConfigSystem.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

TEST(ConfigSystemTest, CreatesTheSingletonWithShowAllVars) {
  ConfigSystem_c* system = ConfigSystem_c::Create();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(ConfigSystem_c::GetInstance(), system);
  // A second Create hands back the same object instead of replacing it, so pointers taken earlier
  // stay valid.
  EXPECT_EQ(ConfigSystem_c::Create(), system);
  ConfigVar_c* show = system->FindVariable("ShowAllVars", "Config");
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->GetType(), CONFIGVAR_BOOL);
  EXPECT_FALSE(show->GetBool());
  EXPECT_EQ(system->GetRoot()->name, "+Root");
  // Deleting the object also clears the shared pointer; otherwise GetInstance would return a
  // dangling one.
  delete system;
  EXPECT_EQ(ConfigSystem_c::GetInstance(), nullptr);
}

TEST(ConfigSystemTest, PathsSplitAtSlashRuns) {
  ConfigSystem_c system;
  // Doubled and trailing slashes add no nameless levels: this path makes Game and then Camera, the
  // node that "/Game/Camera" reaches too.
  ConfigVar_c* a = system.GetOrCreateVariable("Speed", "Game//Camera/");
  EXPECT_EQ(system.FindVariable("Speed", "/Game/Camera"), a);
  ConfigNamespace_s* camera = system.FindNamespace("Game/Camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->name, "Camera");
  EXPECT_EQ(camera->parent, system.FindNamespace("Game"));
  EXPECT_EQ(a->GetOwner(), camera);
  // The empty path names no namespace here, yet a variable can still be created under it, as "Top"
  // shows below.
  EXPECT_EQ(system.FindNamespace(""), nullptr);
  EXPECT_EQ(system.FindVariable("Speed", "Game"), nullptr);
  EXPECT_EQ(system.FindVariable("Speed", "Missing/Camera"), nullptr);
  EXPECT_EQ(system.FindNamespace("Missing"), nullptr);  // the walk made nothing
  EXPECT_NE(system.GetOrCreateVariable("Top", ""), nullptr);
  EXPECT_EQ(system.FindVariable("Top", nullptr), system.FindVariable("Top", ""));
}

TEST(ConfigSystemTest, NamesAreCaseSensitive) {
  ConfigSystem_c system;
  ConfigVar_c* upper = system.GetInt("Speed", "Game", 1, false, false);
  ConfigVar_c* lower = system.GetInt("speed", "Game", 2, false, false);
  EXPECT_NE(upper, lower);
  EXPECT_EQ(upper->GetInt(), 1);
  EXPECT_EQ(lower->GetInt(), 2);
  EXPECT_EQ(system.FindNamespace("game"), nullptr);
}

TEST(ConfigSystemTest, ExistingValuesWinOverDefaults) {
  ConfigSystem_c system;
  ConfigVar_c* loaded = system.GetOrCreateVariable("X", "DebugMenu");
  loaded->SetInt(2);
  loaded->SetIntRange(1, 4);

  // The default 5 lies outside the range 1 to 4 set above, but neither the value 2 nor the range
  // gives way to it.
  ConfigVar_c* asked = system.GetInt("X", "DebugMenu", 5, true, false);
  EXPECT_EQ(asked, loaded);
  EXPECT_EQ(asked->GetInt(), 2);
  EXPECT_EQ(asked->GetIntMax(), 4);
  EXPECT_TRUE(asked->IsVisible());
  EXPECT_FALSE(asked->IsEditable());

  // Only the display flags follow each call.
  system.GetFloat("X", "DebugMenu", 9.0f, false, true);
  // The lookup goes by name and path alone, so asking for a float finds the int and drops the 9.0.
  EXPECT_EQ(asked->GetType(), CONFIGVAR_INT);
  EXPECT_FALSE(asked->IsVisible());
  EXPECT_TRUE(asked->IsEditable());
}

TEST(ConfigSystemTest, GetCreatesEachType) {
  ConfigSystem_c system;
  EXPECT_EQ(system.GetString("S", "T", "dir", false, false)->GetString(), "dir");
  EXPECT_EQ(system.GetString("S", "T", "dir", false, false)->GetType(), CONFIGVAR_STRING);
  EXPECT_TRUE(system.GetBool("B", "T", true, false, false)->GetBool());
  EXPECT_EQ(system.GetInt("I", "T", -3, false, false)->GetInt(), -3);
  EXPECT_EQ(system.GetUInt("U", "T", 7u, false, false)->GetType(), CONFIGVAR_UINT);
  EXPECT_EQ(system.GetFloat("F", "T", 0.25f, false, false)->GetFloat(), 0.25f);
}

TEST(ConfigSystemTest, DeleteVariableRemovesItFromItsNamespace) {
  ConfigSystem_c system;
  ConfigVar_c* var = system.GetInt("Gone", "A", 1, false, false);
  system.DeleteVariable(var);
  EXPECT_EQ(system.FindVariable("Gone", "A"), nullptr);
  // Getting 3 proves that this is a new variable, since the old one held 1. The pointer var must
  // not be used after the delete.
  EXPECT_EQ(system.GetInt("Gone", "A", 3, false, false)->GetInt(), 3);
}

TEST(ConfigSystemTest, ShutdownDeletesTheTree) {
  ConfigSystem_c system;
  system.GetInt("X", "A/B", 1, false, false);
  // The destructor still runs at the end of the scope, so it has to cope with a system that is
  // already shut down.
  system.Shutdown();
  EXPECT_EQ(system.FindNamespace("A"), nullptr);
  EXPECT_EQ(system.FindVariable("ShowAllVars", "Config"), nullptr);
}

TEST(ConfigSystemTest, ExpandedCanReachAllDescendants) {
  ConfigSystem_c system;
  system.GetOrCreateVariable("X", "A/B/C");
  ConfigNamespace_s* a = system.FindNamespace("A");
  // The second argument decides whether the descendants follow: false opens A alone, true also
  // reaches B and C.
  a->SetExpanded(true, false);
  EXPECT_TRUE(a->expanded);
  EXPECT_FALSE(system.FindNamespace("A/B")->expanded);
  a->SetExpanded(true, true);
  EXPECT_TRUE(system.FindNamespace("A/B/C")->expanded);
}

}  // namespace
}  // namespace qvl
