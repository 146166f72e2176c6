// A fake online world for the managers' tests: the event system, a hub with
// the local user 1001 and a network manager over a fake client signed in as
// that user.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/thread/EventSystem.h"
#include "engine/online/SteamNetworkManager.h"
#include "platform/online/FakeService.h"
#include "platform/online/FakeServiceHub.h"

struct OnlineWorld {
  static constexpr std::uint64_t kLocal = 1001;

  OnlineWorld() {
    hub.AddUser(kLocal, "Local");
    service = new online::FakeService(hub, kLocal);
  }
  ~OnlineWorld() {
    if (!network) delete service;
  }
  // Makes the network manager, which takes and starts the service.
  void Start() { network.reset(qvl::SteamNetworkManager_c::Create(service)); }
  // One frame: the service's callbacks, then the delayed events.
  void Frame() {
    if (network) network->Update(0.016f);
    events.Update(0.016f);
  }

  qvl::EventSystem_c events;
  online::FakeServiceHub hub;
  online::FakeService* service = nullptr;  // owned by the network manager
  std::unique_ptr<qvl::SteamNetworkManager_c> network;
};
