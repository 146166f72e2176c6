// The friends list for the game server: every friends-list update runs the
// script function "sendFriendsListToServer", and the console function
// WriteFriendsListToFile writes the friends' 64-bit ids into a "memory:"
// file that the scripts upload.
#pragma once

namespace qvl {
class FriendsListUpdateEvent_c;
}

// Adds (once, at the online set-up) and removes (at shutdown) the update
// listener; nothing without a friends manager.
void addFriendsListListener();
void removeFriendsListListener();
bool callSendFriendsListToServer(qvl::FriendsListUpdateEvent_c* event);

// "text\nFriendsList\n", then one "%016llx" line per friend with a 64-bit
// id, in list order, into the file at the path of the "memory:" files;
// false without a friends manager or when the file cannot be made.
bool writeFriendsListToFile(const char* path);
