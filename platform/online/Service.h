// The online service the engine's network manager connects to: the signed-in
// user and the app ticket, friends and their persona names, achievements and
// leaderboards, the game language and the text-input overlay. The offline
// service, which no client reaches, is one implementation; the in-process
// fake of the tests another.
//
// Asynchronous answers (call results) and the service's own notices are
// queued and handed to the registered listeners only inside RunCallbacks, on
// the thread that calls it.
#pragma once

#include <cstdint>

#include "platform/online/Callback.h"

namespace online {

// Told when the store's text-input overlay closes, with whether the user
// submitted a text.
class TextInputListener {
 public:
  virtual void OnGamepadTextInputDismissed(bool submitted) = 0;

 protected:
  ~TextInputListener() = default;
};

// One downloaded leaderboard entry.
struct LeaderboardEntry {
  std::uint64_t userId = 0;
  std::int32_t globalRank = 0;
  std::int32_t score = 0;
  std::int32_t detailCount = 0;
};

// The kinds of leaderboard download.
enum class LeaderboardRequest : std::int32_t {
  Global = 0,
  AroundUser = 1,
  Friends = 2,
};

// Lobby types as the service knows them.
enum LobbyType : int {
  kLobbyPrivate = 0,
  kLobbyFriendsOnly = 1,
  kLobbyPublic = 2,
  kLobbyInvisible = 3,
};

// Comparisons of a lobby-list filter: the lobby's value against the
// filter's.
enum LobbyComparison : int {
  kLobbyAtMost = -2,
  kLobbyLess = -1,
  kLobbyEqual = 0,
  kLobbyGreater = 1,
  kLobbyAtLeast = 2,
  kLobbyNotEqual = 3,
};

// Answers of a lobby entry (the result of a LobbyEntered callback).
enum LobbyEnterResponse : int {
  kLobbyEntered = 1,
  kLobbyMissing = 2,
  kLobbyRefused = 3,
  kLobbyFull = 4,
};

// Where a peer's UDP link is and the key that authenticates its datagrams.
struct PeerEndpoint {
  static constexpr int kKeySize = 32;
  // IPv4, host order.
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  std::uint8_t key[kKeySize] = {};
};

// Answers of QueryPeer.
enum PeerStatus : int {
  kPeerWaiting = 1,
  kPeerKnown = 2,
  kPeerUnreachable = 3,
};

// What every call that starts an asynchronous operation returns: the handle
// its answer carries, 0 when it could not start.
using CallHandle = std::uint64_t;

class Service {
 public:
  static constexpr unsigned kTicketCapacity = 1024;
  static constexpr int kMaxLeaderboardDetails = 8;
  static constexpr int kLobbyChatLimit = 4096;

  virtual ~Service() = default;

  // Connects; false when the service cannot be reached.
  virtual bool Initialise() = 0;
  // Delivers every queued answer and notice to the listeners, in order.
  virtual void RunCallbacks() = 0;
  virtual void Shutdown() = 0;
  // A listener hears every callback until it is removed; it may be removed
  // from inside a callback.
  virtual void AddListener(CallbackListener* listener) = 0;
  virtual void RemoveListener(CallbackListener* listener) = 0;

  // Whether the local user is signed in.
  virtual bool IsOnline() const = 0;
  // The signed-in user's 64-bit id, 0 when there is none.
  virtual std::uint64_t GetLocalUserId() const = 0;
  // The id of this program on the service, 0 offline.
  virtual std::uint32_t GetAppId() const = 0;
  // Asks for a ticket vouching for the user and the data; answered by an
  // AppTicket callback.
  virtual CallHandle RequestAppTicket(const void* data, unsigned length) = 0;
  // The last ticket: at most capacity bytes and its length; false when none.
  virtual bool GetAppTicket(std::uint8_t* buffer, unsigned capacity, unsigned* length) = 0;

  // The immediate friends of the local user.
  virtual int GetFriendCount() = 0;
  virtual std::uint64_t GetFriendByIndex(int index) = 0;
  // 0 offline, 1 online, 2 busy, 3 away, 4 snoozing, 5 looking to trade,
  // 6 looking to play.
  virtual int GetFriendPersonaState(std::uint64_t userId) = 0;
  // True when the user is in a game, with that game's id (the app id in its
  // low 24 bits).
  virtual bool GetFriendGamePlayed(std::uint64_t userId, std::uint64_t* gameId) = 0;
  // The user's persona name, "[unknown]" while it is not known; valid until
  // the next call.
  virtual const char* GetFriendPersonaName(std::uint64_t userId) = 0;

  // The user statistics: false from each when they are not available.
  virtual bool HasUserStats() const = 0;
  virtual bool RequestCurrentStats() = 0;
  virtual bool GetAchievement(const char* name, bool* achieved) = 0;
  virtual bool SetAchievement(const char* name) = 0;
  virtual bool ClearAchievement(const char* name) = 0;
  virtual bool StoreStats() = 0;
  virtual unsigned GetNumAchievements() = 0;
  // The name of the achievement at the index, "" past the end.
  virtual const char* GetAchievementName(unsigned index) = 0;

  // Leaderboards, answered by LeaderboardFound (handle in userId, found in
  // result), ScoreUploaded and ScoresDownloaded callbacks.
  virtual CallHandle FindLeaderboard(const char* name) = 0;
  virtual CallHandle UploadLeaderboardScore(std::uint64_t leaderboard, bool keepBest,
                                            std::int32_t score, const std::int32_t* details,
                                            int detailCount) = 0;
  virtual CallHandle DownloadLeaderboardEntries(std::uint64_t leaderboard,
                                                LeaderboardRequest request, int start,
                                                int end) = 0;
  virtual int GetLeaderboardEntryCount(std::uint64_t leaderboard) = 0;
  // Entry index of a download: at most maxDetails details.
  virtual bool GetDownloadedLeaderboardEntry(std::uint64_t entries, int index,
                                             LeaderboardEntry* entry, std::int32_t* details,
                                             int maxDetails) = 0;

  // Matchmaking. A list request takes the filters added since the last one
  // and is answered by LobbyMatchList (values[0]: how many lobbies);
  // CreateLobby by LobbyCreated (result: 1 or the failure, handle: the
  // lobby), JoinLobby by LobbyEntered (handle: the lobby, result: a
  // LobbyEnterResponse). Members hear LobbyDataUpdate (handle: the lobby,
  // userId: the member whose data changed, or the lobby), LobbyChatUpdate
  // (handle: the lobby, userId: who entered or left, flags: 1 entered, 2
  // left) and LobbyChatMessage (handle: the lobby, userId: the sender,
  // values[0]: the chat id).
  virtual void AddLobbyListStringFilter(const char* key, const char* value, int comparison) = 0;
  virtual void AddLobbyListNumericalFilter(const char* key, int value, int comparison) = 0;
  virtual void AddLobbyListResultCountFilter(int count) = 0;
  virtual CallHandle RequestLobbyList() = 0;
  // The lobby at the index of the last list answer, 0 past its end.
  virtual std::uint64_t GetLobbyByIndex(int index) = 0;
  virtual CallHandle CreateLobby(int type, int maxMembers) = 0;
  virtual CallHandle JoinLobby(std::uint64_t lobby) = 0;
  virtual void LeaveLobby(std::uint64_t lobby) = 0;
  virtual int GetNumLobbyMembers(std::uint64_t lobby) = 0;
  virtual std::uint64_t GetLobbyMemberByIndex(std::uint64_t lobby, int index) = 0;
  virtual int GetLobbyMemberLimit(std::uint64_t lobby) = 0;
  virtual std::uint64_t GetLobbyOwner(std::uint64_t lobby) = 0;
  // "" when the key (or the lobby) is not known here; valid until the next
  // call.
  virtual const char* GetLobbyData(std::uint64_t lobby, const char* key) = 0;
  // Only the owner sets lobby data.
  virtual bool SetLobbyData(std::uint64_t lobby, const char* key, const char* value) = 0;
  virtual const char* GetLobbyMemberData(std::uint64_t lobby, std::uint64_t member,
                                         const char* key) = 0;
  // Sets the local user's own data in the lobby.
  virtual void SetLobbyMemberData(std::uint64_t lobby, const char* key, const char* value) = 0;
  // Asks for the lobby's data; a LobbyDataUpdate tells when it is here.
  virtual bool RequestLobbyData(std::uint64_t lobby) = 0;
  // A chat body of at most kLobbyChatLimit bytes to every member.
  virtual bool SendLobbyChatMsg(std::uint64_t lobby, const void* body, int size) = 0;
  // Copies at most capacity bytes of the chat entry; the bytes copied (0
  // for an unknown entry), with the sender.
  virtual int GetLobbyChatEntry(std::uint64_t lobby, int chatId, std::uint64_t* sender,
                                void* buffer, int capacity) = 0;

  // Signalling for peer links. The local UDP port goes to the service, which
  // tells it (with a link key for the pair) only to friends and lobby
  // co-members who ask. QueryPeer never waits: it asks once and answers
  // kPeerWaiting until the service has answered.
  virtual void RegisterPeerEndpoint(std::uint16_t port) = 0;
  virtual int QueryPeer(std::uint64_t peer, PeerEndpoint* endpoint) = 0;
  // Forgets the answer about the peer; the next query asks again.
  virtual void CancelPeer(std::uint64_t peer) = 0;

  // The store's current game language; empty when the store is unavailable.
  virtual const char* GetCurrentGameLanguage() const = 0;

  // The store's one-line text-input overlay: true when it shows, with the
  // title, at most maxLength characters and the text to start from (UTF-8);
  // a password entry hides what is typed.
  virtual bool ShowGamepadTextInput(bool password, const char* title, unsigned maxLength,
                                    const char* initialText) = 0;
  // The text the overlay's last entry submitted, as terminated UTF-8 cut to
  // size bytes; false when there is none.
  virtual bool GetEnteredGamepadTextInput(char* text, unsigned size) = 0;
  // The listener hears every dismissal of the overlay until unregistered.
  virtual void RegisterTextInputListener(TextInputListener* listener) = 0;
  virtual void UnregisterTextInputListener(TextInputListener* listener) = 0;
};

}  // namespace online
