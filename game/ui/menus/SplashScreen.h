// SplashScreen: the start-up logos and the autosave notice. When its movie
// has loaded it tells it how long the notice shows, on the first update
// after that that the game's systems are ready, and when the movie reports
// that it has finished it asks for its unload and leaves the layers.
#pragma once

#include <cstdint>

#include "game/ui/HJMenuInterface.h"

class SplashScreen : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "SplashScreen";
  static constexpr const char* kMoviePath = "QVLInterfaces/Splash/Splash Screens.gfx";
  static constexpr std::uint32_t kFinishedCall = 0x00A908A3u;
  static constexpr double kAutosaveDelay = 3.0;

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnMovieLoaded() override;
  void OnUpdate(float dt) override;
  void SetupInput() override;
  void OnUnloaded() override;

 private:
  bool m_systemsReadySent = false;
  bool m_releaseOnUnload = false;
};
