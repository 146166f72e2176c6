/*
 * Builds, drives and tears down the engine and the systems registered with it. The constructor
 * publishes the engine, installs the registration hook and creates the first systems; Startup
 * turns the process's command line into an argv for Init, which creates the timer, profiler and
 * root state. Update needs that timer, so Init has to run first. Shutdown deletes the registered
 * systems from last to first, and destroyEngine wraps it together with the deletion of the engine.
 */
#include "engine/system/Engine.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/components/ComponentSystem.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/string/HashedName.h"
#include "engine/core/string/Tokenizer.h"
#include "engine/core/thread/EventSystem.h"
#include "engine/core/thread/Profiler.h"
#include "engine/files/MountManager.h"
#include "engine/system/ConfigXml.h"
#include "engine/system/EngineEvents.h"
#include "engine/system/EngineState.h"
#include "engine/system/FrameTimer.h"
#include "platform/os/CommandLine.h"

namespace qvl {

void* g_applicationInstance = nullptr;

namespace {

// The engine constructed last; the pointer does not own it.
Engine_c* g_engine = nullptr;

// Arguments longer than this (terminator included) are cut.
constexpr std::size_t kArgumentBufferSize = 1024;

// The registry the engine's systems register with while this engine exists.
void registerWithEngine(EngineSystem_c* system, bool perFrame) {
  if (Engine_c* engine = Engine_c::GetInstance()) engine->RegisterSystem(system, perFrame);
}

}  // namespace

const char* getCommandLineArgsNamespace() {
  return "CommandLineArgs";
}

// The instance pointer and the registry are set before the first Create, since registerWithEngine
// goes through GetInstance and would drop a system registering earlier.
Engine_c::Engine_c() : m_name("Engine") {
  g_engine = this;
  EngineSystem_c::SetRegistry(registerWithEngine);
  // Comes before the load, which gives up when there is no configuration system.
  ConfigSystem_c::Create();
  // A missing "Config.xml" is normal: the tree then has no file values.
  if (MountManager_c::Create()->Exists("Config.xml")) loadConfigXml("Config.xml");
  ResourceSystem_c::Create();
  ComponentSystem_c::Create();
  EventSystem_c::Create();
}

// An engine that a newer one has replaced leaves the pointer and the registry alone, as they now
// serve the newer one.
Engine_c::~Engine_c() {
  if (g_engine != this) return;
  g_engine = nullptr;
  EngineSystem_c::SetRegistry(nullptr);
}

Engine_c* Engine_c::GetInstance() {
  return g_engine;
}

bool Engine_c::Startup(const char* name, void* module, void* window) {
  m_startupName = name;
  m_window = window;
  g_applicationInstance = module;
  std::vector<std::string> arguments = os::processCommandLine();
  // Init takes writable char pointers, so the arguments are copied into strings that live until it
  // returns.
  std::vector<String_c> copies;
  copies.reserve(arguments.size());
  for (const std::string& argument : arguments) {
    // Leaves room for the terminator: at most 1023 characters are kept.
    std::size_t length = std::min(argument.size(), kArgumentBufferSize - 1);
    copies.emplace_back(argument.c_str(), static_cast<std::int32_t>(length));
  }
  // Filled only once copies is complete, because growing that vector could move the strings these
  // pointers refer to.
  std::vector<char*> argv;
  for (String_c& copy : copies) argv.push_back(copy.Data());
  // The closing null follows the convention of main and is not counted in argc.
  argv.push_back(nullptr);
  return Init(static_cast<int>(copies.size()), argv.data());
}

bool Engine_c::Init(int argc, char** argv) {
  m_frameTimer = new FrameTimer_c(m_highResTimer);
  m_profiler = new Profiler_c();
  m_rootState = new EngineState_c();
  // Index 0 is the program's own name by convention.
  for (int i = 1; i < argc; ++i) {
    if (argv[i]) ParseArgument(argv[i]);
  }
  SuspendEventManager_t::Create();
  ResumeEventManager_t::Create();
  return true;
}

// "width=1280" sets the variable width to "1280"; "windowed", with no '=', sets the variable
// windowed to its own name. A repeated name keeps its last value.
void Engine_c::ParseArgument(const char* argument) {
  ConfigSystem_c* config = ConfigSystem_c::GetInstance();
  if (!config) return;
  // A run of '=' separates like one: "a==b" gives a = b; "a=b=c" is ignored.
  Vector_c<String_c> parts;
  std::int32_t count = splitString(String_c(argument), "=", parts, true);
  if (count == 2) {
    config->GetString(parts[0].Data(), getCommandLineArgsNamespace(), parts[1].Data(), false, false)
        ->SetString(parts[1].Data());
  } else if (count == 1) {
    config->GetOrCreateVariable(argument, getCommandLineArgsNamespace())->SetString(argument);
  }
}

bool Engine_c::DeclareModule(const char* /*name*/) {
  return true;
}

// A system already listed is left as it is, so a second call with perFrame set does not add it to
// the update list.
void Engine_c::RegisterSystem(EngineSystem_c* system, bool perFrame) {
  for (EngineSystem_c* known : m_systems) {
    if (known == system) return;
  }
  m_systems.PushBack(system);
  if (perFrame) m_updateSystems.PushBack(system);
}

bool Engine_c::Update() {
  float dt;
  // The first frame has no earlier one to measure from, so it gets the fixed delta.
  if (!m_frameTimer->IsRunning()) {
    m_frameTimer->Start();
    dt = kFirstFrameDelta;
  } else {
    dt = m_frameTimer->Elapsed();
    m_frameTimer->Restart();
    // The clamps keep the delta above zero on very short frames and bound it after a long stall:
    // 25 becomes 10.
    if (dt < kMinFrameDelta) dt = kMinFrameDelta;
    if (dt > kMaxFrameDelta) dt = kMaxFrameDelta;
  }
  m_frameDelta = dt;
  // Systems registered during the walk wait for the next frame.
  const std::int32_t count = m_updateSystems.Count();
  for (std::int32_t i = 0; i < count; ++i) m_updateSystems[i]->Update(m_frameDelta);
  // Read after the updates, so a quit requested by a system during this frame is returned at once.
  return m_quit;
}

void Engine_c::Shutdown() {
  // The states go first, while the systems they may use still exist.
  delete m_rootState;
  m_rootState = nullptr;
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) resources->Shutdown();
  // Count and last entry are read afresh each round, since a system's shutdown or destructor can
  // change the list.
  while (!m_systems.IsEmpty()) {
    std::int32_t last = m_systems.Count() - 1;
    EngineSystem_c* system = m_systems[last];
    if (system) {
      system->Shutdown();
      delete system;
    }
    // A destructor that removed its own entry has shortened the list already.
    if (m_systems.Count() == last + 1 && m_systems[last] == system) {
      m_systems.Erase(m_systems.begin() + last);
    }
  }
  // These pointers refer to systems deleted above.
  m_updateSystems.RemoveAll();
  delete m_frameTimer;
  m_frameTimer = nullptr;
  delete m_profiler;
  m_profiler = nullptr;
  // The configuration tree goes last: every system may read it until then.
  if (ConfigSystem_c* config = ConfigSystem_c::GetInstance()) {
    config->Shutdown();
    delete config;
  }
  HashedName_c::ReleaseNameTable();
}

void destroyEngine() {
  Engine_c* engine = Engine_c::GetInstance();
  if (!engine) return;
  engine->Shutdown();
  delete engine;
  g_engine = nullptr;
}

}  // namespace qvl
