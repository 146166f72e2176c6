// ScriptGameInterface: the game object of the script engine. The program's
// main function calls its main operation, which sets up the script side,
// runs the entry script and turns the game loop until the game stops.
//
// Events are posted into one of two lists (under a lock, from any thread)
// and dispatched on the main thread by processEvents, which first makes the
// other list current: an event posted while the events are dispatched waits
// for the next pass.
#pragma once

#include <cstdint>
#include <string>

#include "app/FrameScreenshots.h"
#include "app/GameEvents.h"
#include "app/TimeStep.h"
#include "engine/core/memory/Vector.h"
#include "engine/core/thread/CriticalSection.h"

class ScriptGameInterface {
 public:
  // The exit code when the entry script cannot start.
  static constexpr int kExitStartFailed = 1;
  // The exit code when the first argument names no entry script that can be read.
  static constexpr int kExitUsage = 2;
  // The graphics device could not be reset and the run ended.
  static constexpr int kExitDeviceFailed = 255;

  // Becomes the current game object, running, with empty event lists.
  ScriptGameInterface();
  ~ScriptGameInterface();
  ScriptGameInterface(const ScriptGameInterface&) = delete;
  ScriptGameInterface& operator=(const ScriptGameInterface&) = delete;

  // The current game object, or null.
  static ScriptGameInterface* getInstance();

  // The whole game: script set-up, entry script, loop, shutdown. 0 when the
  // game ran and ended; kExitStartFailed when the entry script did not start,
  // kExitUsage when the first argument names a missing script.
  int main(int argc, char** argv);
  bool initGame(int argc, char** argv);
  void processPass();
  void shutdownGame();

  // Copies the event (its size bytes) into the current list. Records whose
  // size is below the header's are refused.
  void postEvent(const GameEvent_s& event);
  void postQuit();
  // Asks the loop to stop: its next pass posts the quit event.
  void requestQuit() { m_quitRequested = true; }
  void processEvents();
  void processEvent(const GameEvent_s& event);

  bool isRunning() const { return m_running; }
  void setRunning(bool running) { m_running = running; }
  // Events waiting in the current list.
  std::int32_t getPendingCount();

  // The handlers of the event types.
  void processMouseMoveEvent(const MouseMoveEvent_s& event);
  void processQuitEvent() { m_running = false; }
  void processTimeEvent(const TimeEvent_s& event);
  void processConsoleEvent(const GameEvent_s& event);
  void processCameraEvent(const CameraEvent_s& event);
  void processClearMatchEvent();

  // The script start: script variables, the simulation and the entry script.
  bool startScripts(int argc, char** argv);
  // The entry script: the first argument when it names a file that is not
  // empty, "main.cs" when the first argument is no name (an option, a
  // key=value setting) or an empty file. Empty, with the reason in *refusal,
  // when the first argument names a folder, a file that cannot be read or
  // nothing at all.
  static std::string chooseEntryScript(int argc, char** argv, std::string* refusal = nullptr);
  // The text of a script the user named: through the mount manager, else from
  // the disk wherever the path points (absolute or outside the working
  // folder). False when it cannot be opened or read; an empty file reads as
  // an empty script.
  static bool readEntryScript(const std::string& path, std::string& text);
  // Binds "timeScale", "timeAdvance" and "frameSkip".
  static void bindTimeVariables();

  // Before each pass: Alt+Enter toggles full-screen mode, F12 takes a
  // screenshot (with ScreenshotDir=); a pending device reset is carried out. False while the device cannot be reset (the pass
  // is then skipped).
  bool deviceGate();

 private:
  void postTimeEventIfDue();
  void runFrameRateStats();

  qvl::CriticalSection_c m_lock;
  qvl::Vector_c<GameEvent_s*> m_lists[2];
  int m_current = 0;
  bool m_running = true;
  bool m_quitRequested = false;
  int m_exitCode = kExitStartFailed;
  bool m_quitPosted = false;
  std::uint32_t m_lastTimeMs = 0;
  bool m_timeStarted = false;
  FrameRateStats_c m_frameRate;
  FrameScreenshots m_screenshots{std::string()};
};

// The game's part of leaving the game: "onExit", the mission data, the
// match and the preferences store go.
void gameExitHook();
// Plays the game sound effect named by the text at volume 1.
void playUiSound(const char* name);
// The code of the language that start-up loaded ("en_GB", ...), or "".
const char* getStartupLanguageName();
// The text of the command-line value "Demo" (empty when absent).
const std::string& getDemoText();
