// qvl::FriendsManager_c and qvl::SteamFriendsManager_c: the local user's
// friends on the online service, each with presence (1 offline, 2 busy or
// away, 3 online), game state (0 none, 1 another game, 2 this game) and
// persona name, read once at creation and kept current from the service's
// persona-state changes. A change of the local user's own name goes to the
// network manager's callback.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/string/NetworkUserId.h"
#include "engine/core/thread/CriticalSection.h"
#include "engine/core/thread/EngineSystem.h"
#include "engine/core/thread/EventManager.h"
#include "engine/online/SteamNetworkManager.h"
#include "platform/online/Service.h"

namespace qvl {

struct FriendEntry_s {
  static constexpr std::int32_t kOffline = 1;
  static constexpr std::int32_t kAway = 2;
  static constexpr std::int32_t kOnline = 3;
  static constexpr std::int32_t kNoGame = 0;
  static constexpr std::int32_t kOtherGame = 1;
  static constexpr std::int32_t kThisGame = 2;

  NetworkUserId_s userId;
  std::int32_t presence = kOffline;
  std::int32_t gameState = kNoGame;
  bool fromPlatform = false;
  // "[unknown]" until the service knows it.
  std::string name;
};

// Announces friends-list updates; the store's list is read once, so none is
// posted, but listeners can register.
class FriendsListUpdateEvent_c : public TBaseEvent_c<FriendsListUpdateEvent_c, 0xEEDFF127u> {};

class FriendsManager_c : public TEngineSystem_c<FriendsManager_c> {
 public:
  ~FriendsManager_c() override;
  // Detaches from the service-state events.
  void Shutdown() override;

  // Appends a copy of every friend to out.
  void GetFriends(std::vector<FriendEntry_s>& out);
  // The friend with exactly this identity (kind and id), or null.
  const FriendEntry_s* FindFriend(const NetworkUserId_s* userId) const;
  virtual const char* GetPlatformName() const = 0;
  // Called when the service state becomes 3.
  virtual void OnServiceConnected() {}
  // The service-state listener: OnServiceConnected at state 3.
  void OnServiceState(NetworkServiceStateEvent_c* event);

 protected:
  FriendsManager_c() = default;

  std::vector<FriendEntry_s> m_friends;
  CriticalSection_c m_friendsLock;
  bool m_listening = false;
};

class SteamFriendsManager_c : public FriendsManager_c, private ::online::CallbackListener {
 public:
  // Creates the manager and reads the friends list; null without a network
  // manager.
  static SteamFriendsManager_c* Create();
  ~SteamFriendsManager_c() override;

  const char* GetPlatformName() const override { return "Steam"; }

 private:
  explicit SteamFriendsManager_c(::online::Service* service);
  void Refresh();
  void OnOnlineCallback(const ::online::Callback& callback) override;
  std::int32_t GameStateOf(std::uint64_t steamId);

  ::online::Service* m_service;
};

}  // namespace qvl
