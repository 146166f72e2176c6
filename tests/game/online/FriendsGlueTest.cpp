/*
 * Drives the friends list script entry and its update listener against a fake service hub held in
 * memory. SetUp removes the output file, registers the console entries and swaps the send function
 * for a counter, so a test sees just its own effects. Start fills the hub first, then creates the
 * network manager on it and the friends manager last. The tests then read the file back, or count
 * the sends that posted events cause.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/io/Stream.h"
#include "engine/core/thread/EventSystem.h"
#include "engine/files/MountManager.h"
#include "engine/online/FriendsManager.h"
#include "engine/online/SteamNetworkManager.h"
#include "game/online/ConsoleRegistration.h"
#include "game/online/FriendsListGlue.h"
#include "platform/online/FakeService.h"
#include "platform/online/FakeServiceHub.h"
#include "platform/script/Console.h"

namespace {

constexpr const char* kPath = "vorsk/friends.txt";

// A missing file gives "(none)", which keeps it apart from an existing but empty file, whose text
// is "".
std::string readMemoryFile(const char* path) {
  qvl::FileSystem_c* memory = qvl::MountManager_c::Create()->GetMountedFileSystem("memory:");
  std::unique_ptr<qvl::Stream_c> file(memory->OpenRead(path, qvl::SHARE_READ, 0));
  if (!file) return "(none)";
  std::string text;
  char chunk[256];
  for (std::int32_t got; (got = file->Read(chunk, sizeof chunk)) > 0;) text.append(chunk, got);
  return text;
}

int g_sends = 0;

class FriendsGlueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_sends = 0;
    qvl::MountManager_c::Create()->GetMountedFileSystem("memory:")->Remove(kPath);
    Con::registerGameOnlineEntries();
    Con::addScriptHandler(nullptr, "sendFriendsListToServer",
                          [](SimObject*, int, const char**) {
                            ++g_sends;
                            return std::string();
                          });
  }
  void TearDown() override {
    // The managers go in the reverse of the order in which Start creates them.
    friends.reset();
    network.reset();
    Con::addScriptHandler(nullptr, "sendFriendsListToServer",
                          [](SimObject*, int, const char**) { return std::string(); });
  }
  void Start(bool withFriends) {
    // User 1 is the account the service below is created for, so both friendships are made from 1.
    hub.AddUser(1, "Me");
    if (withFriends) {
      hub.AddUser(0x0110000100000002ull, "Ana");
      hub.AddUser(0xAB, "Bo");
      hub.MakeFriends(1, 0x0110000100000002ull);
      hub.MakeFriends(1, 0xAB);
    }
    network.reset(qvl::SteamNetworkManager_c::Create(new online::FakeService(hub, 1)));
    friends.reset(qvl::SteamFriendsManager_c::Create());
  }

  qvl::EventSystem_c events;
  online::FakeServiceHub hub;
  std::unique_ptr<qvl::SteamNetworkManager_c> network;
  std::unique_ptr<qvl::FriendsManager_c> friends;
};

// Start is not called here, so there is no friends manager: the entry answers "0" and the file
// removed in SetUp stays absent.
TEST_F(FriendsGlueTest, WithoutAFriendsManagerNoFileIsWritten) {
  EXPECT_EQ(std::string(Con::executef("WriteFriendsListToFile", kPath)), "0");
  EXPECT_EQ(readMemoryFile(kPath), "(none)");
}

TEST_F(FriendsGlueTest, TheFileListsEachFriendsId) {
  Start(true);
  EXPECT_EQ(std::string(Con::executef("WriteFriendsListToFile", kPath)), "1");
  // Ids are written as 16 lower-case hexadecimal digits padded with zeros, so 0xAB becomes
  // 00000000000000ab, one per line after the two header lines.
  EXPECT_EQ(readMemoryFile(kPath), "text\nFriendsList\n0110000100000002\n00000000000000ab\n");
}

TEST_F(FriendsGlueTest, AnEmptyListGivesTheHeaderAlone) {
  Start(false);
  EXPECT_TRUE(writeFriendsListToFile(kPath));
  EXPECT_EQ(readMemoryFile(kPath), "text\nFriendsList\n");
}

TEST_F(FriendsGlueTest, EachUpdateSendsTheListOnce) {
  Start(false);
  addFriendsListListener();
  for (int i = 0; i < 2; ++i) {
    // With a delay of 0 the count is expected to be right as soon as the loop ends; nothing else
    // runs the event system.
    events.PostDelayed(new qvl::FriendsListUpdateEvent_c(), 0.0f);
  }
  EXPECT_EQ(g_sends, 2);
  removeFriendsListListener();
  events.PostDelayed(new qvl::FriendsListUpdateEvent_c(), 0.0f);
  EXPECT_EQ(g_sends, 2);
}

}  // namespace
