// Game: the one object that owns the program's start-up, the per-frame game
// update and the orderly shutdown. The game loop itself belongs to the game
// interface (ScriptGameInterface), which calls Game::update once per time
// event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Talker;

namespace qvl {
class Engine_c;
class FileSystem_c;
class PackFile_c;
}  // namespace qvl

class Game {
 public:
  // The build number of this build.
  static constexpr const char* kBuildNumber = "10669";

  // Allocates the instance (null when that fails).
  static void create();
  static Game* getInstance();
  // Deletes the packs, the instance, and clears the instance pointer.
  static void destroy();

  // Start-up: the engine with its systems and the game services, in a fixed
  // order. False only when the graphics system cannot start.
  bool init(void* module, unsigned width, unsigned height);
  void postInit();
  bool isInitialised() const { return m_initialised; }
  // Once per time event: preferences, engine and front-end update.
  void update();
  // Tears the services down; tolerates services that were never created.
  void shutdown();

  // Names the profiler's sample slots.
  static void registerProfileSamples();

  // The script packs, mounted only while the entry script runs.
  void mountScriptPacks();
  void unmountScriptPacks();

  // Makes the folder (with its parents) when it is missing and gives it to
  // the save-game store; the folder may be absolute. Failures are reported
  // on stderr and leave the store's folder as it was.
  void setSaveGameFolder(const char* folder);
  // Waits, sleeping between polls, until the save-game store has no pending
  // work.
  void waitForSaveGameStore();

  // Enables "Controls" for pad prompts, else "Controls_key".
  void applyControlsStrings();
  // Remembers the cursor file and makes it the window's cursor, the
  // system's arrow when it does not load; the file shown already changes
  // nothing.
  void setWindowCursor(const char* file);
  const std::string& getWindowCursor() const { return m_cursorFile; }
  // The engine window's client width and height.
  void getClientSize(float out[2]) const;
  // Shows or hides the cursor when its visibility differs.
  void showCursor(bool visible);
  // Moves the cursor by client pixels, kept inside the client rectangle
  // (never on its right or bottom edge pixel).
  void moveCursorBy(float dx, float dy);
  // Moves the cursor to (x, y) relative to the last mouse position the game
  // view saw.
  void warpCursorTo(float x, float y);
  // The window's resize callback: a new non-zero size that differs from the
  // back buffer's is given to the graphics system, which then resets.
  static void windowResized(int width, int height);
  // The click of the select binding: switches the input controller to mode
  // 1 unless the mouse moved since the press or a tutorial step of type 14
  // runs.
  void onSelectClick();
  bool isBackgroundIdle() const;
  // The start-up work the splash page defers until the player presses
  // start: the online start-up, a job of the background counter the front
  // end's network listeners wait for. Only the first call queues it.
  void startDeferredJobs();
  // Waits for both background job counters, then has the game view reset
  // its camera.
  void waitForBackgroundJobs();
  // Keeps the voice talker of the current match opponent, when voice is
  // allowed, and tells the HUD whether the opponent speaks.
  void updateOpponentVoice();
  Talker* getOpponentTalker() const { return m_opponentTalker; }

  qvl::Engine_c* getEngine() const { return m_engine; }
  bool getGamepadControls() const { return m_gamepadControls; }
  // The control-prompt table enabled last.
  const std::string& getControlsTable() const { return m_controlsTable; }
  // The packs that were mounted and answer reads, in mounting order.
  const std::vector<std::string>& getUsablePacks() const { return m_usablePacks; }

 private:
  Game() = default;
  ~Game();

  bool initPlatformServices();
  void initOnlineServices();
  void mountPack(qvl::PackFile_c*& pack, const char* path, const char* prefix);
  // The main pack from the first data folder that holds it; with
  // -dontusepackages the loose data of the first that holds "main.cs".
  void mountMainPack();
  void mountLooseData();
  // The compiled-script cache ("dso/") in the user's cache folder.
  void mountScriptCache();
  // A pack's name as the mount manager reaches it: in the data folder the
  // main pack was found in.
  std::string packPath(const char* name) const;

  qvl::Engine_c* m_engine = nullptr;
  float m_clientWidth = 0.0f;
  float m_clientHeight = 0.0f;
  bool m_initialised = false;
  bool m_gamepadControls = false;
  bool m_deferredJobsStarted = false;
  qvl::PackFile_c* m_mainPack = nullptr;
  qvl::PackFile_c* m_scriptPack = nullptr;
  qvl::PackFile_c* m_initEncPack = nullptr;
  qvl::PackFile_c* m_oggfxPack = nullptr;
  qvl::FileSystem_c* m_saveFolder = nullptr;
  // The data folder the packs come from when it is not the working folder,
  // the loose data's folder likewise, and the script cache's folder.
  qvl::FileSystem_c* m_dataFolder = nullptr;
  qvl::FileSystem_c* m_looseFolder = nullptr;
  qvl::FileSystem_c* m_cacheFolder = nullptr;
  Talker* m_opponentTalker = nullptr;
  std::string m_cursorFile;
  std::string m_controlsTable;
  std::vector<std::string> m_usablePacks;
};
