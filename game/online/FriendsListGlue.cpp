/*
 * Passes friends-list updates on to the server scripts and writes the list out as a text file. The
 * listener only runs a script function and carries no list itself; writeFriendsListToFile fetches
 * the friends afresh whenever it is called.
 */
#include "game/online/FriendsListGlue.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/online/FriendsManager.h"
#include "game/online/ConsoleRegistration.h"
#include "game/online/ServerScript.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerFriendsListGlue);

// The friends manager and the event manager may each be missing, and then nothing is added.
// removeFriendsListListener makes the same tests and names the same function, which has to match
// for the removal.
void addFriendsListListener() {
  if (!qvl::FriendsManager_c::GetInstance()) return;
  if (auto* updates = qvl::FriendsListUpdateEvent_c::Manager_t::GetInstance())
    updates->AddListener(&callSendFriendsListToServer);
}

void removeFriendsListListener() {
  if (!qvl::FriendsManager_c::GetInstance()) return;
  if (auto* updates = qvl::FriendsListUpdateEvent_c::Manager_t::GetInstance())
    updates->RemoveListener(&callSendFriendsListToServer);
}

bool callSendFriendsListToServer(qvl::FriendsListUpdateEvent_c*) {
  callServerScript("sendFriendsListToServer");
  return true;
}

bool writeFriendsListToFile(const char* path) {
  qvl::FriendsManager_c* friends = qvl::FriendsManager_c::GetInstance();
  if (!friends || !path) return false;
  std::vector<qvl::FriendEntry_s> list;
  friends->GetFriends(list);
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  qvl::FileSystem_c* memory = mounts ? mounts->GetMountedFileSystem("memory:") : nullptr;
  if (!memory) return false;
  // The folders on the way are made as a disk file would have them.
  const std::string whole(path);
  // Each slash ends one folder, shortest first, so that a parent exists before its child:
  // "a/b/c.txt" makes "a", then "a/b". The part after the last slash is the file and is not made
  // here.
  for (std::size_t slash = whole.find('/'); slash != std::string::npos;
       slash = whole.find('/', slash + 1)) {
    if (!memory->IsDirectory(whole.substr(0, slash).c_str()))
      memory->CreateDirectory(whole.substr(0, slash).c_str());
  }
  std::unique_ptr<qvl::Stream_c> file(memory->OpenWrite(path, false, 0));
  if (!file) return false;
  std::string text = "text\nFriendsList\n";
  for (const qvl::FriendEntry_s& entry : list) {
    // Friends without a Steam id are left out; with no friends at all the file still gets its two
    // opening lines.
    if (const std::optional<std::uint64_t> steamId = entry.userId.GetSteamId()) {
      text += qvl::formatSteamId(*steamId).c_str();
      text += '\n';
    }
  }
  const auto size = static_cast<std::int32_t>(text.size());
  // A short write counts as failure.
  return file->Write(text.data(), size) == size;
}

// (path): writes the friends list for the game server.
CONSOLE_FUNCTION(WriteFriendsListToFile, bool, 2, 2, "local filename to write to") {
  return writeFriendsListToFile(argv[1]);
}
