// The engine object: owns the registry of engine systems, the frame timer and
// frame delta, the quit flag, the command-line arguments (kept in the
// configuration namespace "CommandLineArgs") and a small profiler.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "engine/core/string/String.h"
#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class EngineState_c;
class FrameTimer_c;
class Profiler_c;

// "CommandLineArgs": the configuration namespace of the program's arguments.
const char* getCommandLineArgsNamespace();

// The module handle of the running program, as Startup stored it.
extern void* g_applicationInstance;

class Engine_c {
 public:
  static constexpr float kFirstFrameDelta = 1.0f / 60.0f;
  static constexpr float kMinFrameDelta = 0.0001f;
  static constexpr float kMaxFrameDelta = 10.0f;

  Engine_c();
  Engine_c(const Engine_c&) = delete;
  Engine_c& operator=(const Engine_c&) = delete;

  static Engine_c* GetInstance();

  // Parses the arguments from index 1 on into "CommandLineArgs" and creates
  // the timer, the profiler, the root state and the suspend and resume event
  // managers.
  virtual bool Init(int argc, char** argv);
  // Measures the frame, updates the per-frame systems in registration order
  // and returns the quit flag.
  virtual bool Update();
  // Milliseconds of the tick source.
  virtual std::uint32_t GetTickCountMs() = 0;
  virtual bool DeclareModule(const char* name);
  virtual ~Engine_c();
  virtual void Shutdown();

  // Keeps the name and window, takes the process's command line and calls
  // Init with it.
  bool Startup(const char* name, void* module, void* window);

  // Adds a system once; perFrame also puts it in the update list.
  void RegisterSystem(EngineSystem_c* system, bool perFrame);

  float GetFrameDelta() const { return m_frameDelta; }
  bool GetQuit() const { return m_quit; }
  void SetQuit(bool quit) { m_quit = quit; }
  const String_c& GetName() const { return m_name; }
  void SetName(const char* name) { m_name = name; }
  const String_c& GetIconFile() const { return m_iconFile; }
  void SetIconFile(const char* file) { m_iconFile = file; }
  const String_c& GetStartupName() const { return m_startupName; }
  void* GetWindow() const { return m_window; }
  void SetWindow(void* window) { m_window = window; }
  bool IsHighResTimer() const { return m_highResTimer; }
  EngineState_c* GetRootState() const { return m_rootState; }
  const Vector_c<EngineSystem_c*>& GetSystems() const { return m_systems; }
  const Vector_c<EngineSystem_c*>& GetUpdateSystems() const { return m_updateSystems; }

 protected:
  bool m_highResTimer = false;

 private:
  void ParseArgument(const char* argument);

  Vector_c<EngineSystem_c*> m_systems;
  Vector_c<EngineSystem_c*> m_updateSystems;
  String_c m_name;
  String_c m_iconFile;
  String_c m_startupName;
  FrameTimer_c* m_frameTimer = nullptr;
  Profiler_c* m_profiler = nullptr;
  float m_frameDelta = kFirstFrameDelta;
  EngineState_c* m_rootState = nullptr;
  bool m_quit = false;
  void* m_window = nullptr;
};

// Shuts the engine down, deletes it and clears the instance pointer.
void destroyEngine();

}  // namespace qvl
