// The "screens" scene: one front-end screen on our movies over the common
// background, bound to a fixture page as the front end would bind its page:
// "main-menu" (the list menu with the main menu), "confirm" (a confirm
// dialog over the main menu), "eula" (the multiplayer terms) and
// "basic-text" (a login page on the basic text list), "skirmish-settings"
// (a skirmish's settings), "create-game" (a skirmish's summary with its
// squads), "teams" (its squads' counts), "results" (a won skirmish) and
// "stats" (the player's statistics), "text-entry" (a search code typed
// over the main menu), "options" (the options page), "credits" (the
// credits roll), "replay-list" (a page of matches to watch), "manual" (a
// page of the game manual), "pause" (the pause menu of a skirmish),
// "viewport" (the viewport's line), "wait-bar" (a unit's waits in the
// edit), "profile" (a player's online profile), "active-games" (the
// player's online games), "lobby" (open games to join), "message" (the
// quick match's wait), "map" (a skirmish's level with a stand-in
// preview) and "leaderboards" (a page of ranked players). In a window the
// keyboard and the pointer reach the screen through the input system; with
// printCalls every call the movies raise, and every page item they
// activate, is written to stdout.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/MovieRegistry.h"
#include "tools/vorsk-view/ViewScene.h"

namespace qvl {
class DXInputSystem_c;
class InputSystem_c;
class InputInterfaceSystem_c;
class Localisation_c;
class ScaleformSystem_c;
}  // namespace qvl

class MenuPage_c;
class WaitBarTarget_c;

namespace vorsk_view {

class SceneScreens_c : public ViewScene_c {
 public:
  // The screens the scene shows, for the usage text.
  static const char* ScreenNames();
  static bool HasScreen(const std::string& name);

  SceneScreens_c(bool printCalls, std::string screen);
  ~SceneScreens_c() override;
  SceneScreens_c(const SceneScreens_c&) = delete;
  SceneScreens_c& operator=(const SceneScreens_c&) = delete;

  void UseWindow(os::SdlWindow* window) override;
  bool Load(std::string& error) override;
  void Draw(float time, int width, int height) override;

 private:
  template <typename T>
  T* Make(const char* name, int layer);
  void ShowMainMenu();
  void ShowConfirm();
  void ShowBasicText();
  void ShowSkirmishSettings();
  void ShowCreateGame();
  void ShowTeams();
  void ShowResults();
  void ShowStats();
  void ShowTextEntry();
  void ShowOptions();
  void ShowReplayList();
  void ShowManual();
  void ShowPause();
  void ShowWaitBar();
  void ShowProfile();
  void ShowActiveGames();
  void ShowLobby();
  void ShowMap();

  bool m_printCalls;
  std::string m_screen;
  uikit::MovieRegistry m_registry;
  os::SdlWindow* m_window = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  qvl::DXInputSystem_c* m_input = nullptr;
  std::unique_ptr<qvl::InputSystem_c> m_keyboardOnly;
  std::unique_ptr<qvl::InputInterfaceSystem_c> m_events;
  std::unique_ptr<qvl::Localisation_c> m_texts;
  std::vector<std::uint32_t> m_handles;
  std::unique_ptr<MenuPage_c> m_page;
  std::unique_ptr<WaitBarTarget_c> m_waitMode;
  float m_lastTime = 0;
};

}  // namespace vorsk_view
