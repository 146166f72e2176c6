// online::LobbyRegistry: the lobbies of an online service and their rules,
// shared by our service and the in-process fake. A lobby has an owner, a
// type, a member limit, members in the order they came, lobby data that only
// the owner sets and per-member data that each member sets for itself. The
// owner passes to the next member when it leaves; the last one out ends the
// lobby. Private lobbies are never listed, friends-only lobbies only to the
// owner's friends. Every change leaves notices saying who must hear of it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace online {

struct LobbyFilter {
  std::string key;
  bool numeric = false;
  std::string text;
  int value = 0;
  // A LobbyComparison.
  int comparison = 0;
};

class LobbyRegistry {
 public:
  static constexpr int kMemberLimit = 250;
  static constexpr std::size_t kKeyLimit = 255;
  static constexpr std::size_t kValueLimit = 8192;
  // All keys and values of one lobby and its members together, with their
  // lengths: a whole lobby always fits one frame of the protocol.
  static constexpr std::size_t kLobbyBytesLimit = 48 * 1024;
  static constexpr std::size_t kChatLimit = 4096;
  static constexpr std::size_t kChatsKept = 64;

  struct Chat {
    int id = 0;
    std::uint64_t sender = 0;
    std::string body;
  };

  struct Lobby {
    std::uint64_t id = 0;
    std::uint64_t owner = 0;
    int type = 0;
    int maxMembers = 0;
    std::vector<std::uint64_t> members;
    std::map<std::string, std::string> data;
    std::map<std::uint64_t, std::map<std::string, std::string>> memberData;
    std::deque<Chat> chats;
    int nextChat = 1;
  };

  struct Notice {
    enum Kind { DataUpdate, MemberChange, ChatMessage };
    Kind kind = DataUpdate;
    std::uint64_t lobby = 0;
    // DataUpdate: the member whose data changed, or the lobby; MemberChange:
    // who entered or left; ChatMessage: the sender.
    std::uint64_t user = 0;
    // MemberChange: a LobbyMemberChange; ChatMessage: the chat id.
    std::uint32_t value = 0;
    std::vector<std::uint64_t> to;
  };

  // Whether two users are friends.
  using FriendTest = std::function<bool(std::uint64_t, std::uint64_t)>;

  // The new lobby's id, with the user as owner and first member.
  std::uint64_t Create(std::uint64_t user, int type, int maxMembers);
  // A LobbyEnterResponse.
  int Join(std::uint64_t lobby, std::uint64_t user);
  // False when the user is not a member.
  bool Leave(std::uint64_t lobby, std::uint64_t user);
  // Leaves every lobby the user is in (its session ended).
  void LeaveAll(std::uint64_t user);
  bool SetData(std::uint64_t lobby, std::uint64_t user, const std::string& key,
               const std::string& value);
  bool SetMemberData(std::uint64_t lobby, std::uint64_t user, const std::string& key,
                     const std::string& value);
  // The chat id; 0 when refused (not a member, or the body is too long).
  int AddChat(std::uint64_t lobby, std::uint64_t user, const std::string& body);
  // The lobbies the user may see that pass every filter, at most count (-1:
  // no limit), oldest first.
  std::vector<std::uint64_t> List(std::uint64_t user, const std::vector<LobbyFilter>& filters,
                                  int count, const FriendTest& isFriend) const;

  const Lobby* Find(std::uint64_t lobby) const;
  bool IsMember(std::uint64_t lobby, std::uint64_t user) const;
  // Whether the two users are members of one lobby.
  bool ShareLobby(std::uint64_t a, std::uint64_t b) const;
  // The notices of the changes since the last call, in order.
  std::vector<Notice> TakeNotices();

 private:
  Lobby* FindLobby(std::uint64_t lobby);
  std::size_t Bytes(const Lobby& lobby) const;
  void Tell(Notice::Kind kind, const Lobby& lobby, std::uint64_t user, std::uint32_t value);

  std::map<std::uint64_t, Lobby> m_lobbies;
  std::uint64_t m_nextLobby = 1;
  std::vector<Notice> m_notices;
};

}  // namespace online
