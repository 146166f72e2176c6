/*
 * Runs the game from its command-line values to its shutdown, driven by a queue of events.
 * Start-up loads the language, creates the console, simulation and interpreter, evaluates the
 * entry script and then builds the front end. Each pass of the loop gathers input and network
 * work, posts a time event when the clock has moved and handles what is queued; the time event is
 * what advances the simulation and renders a frame. Posting copies an event into one of two lists
 * under a lock, and processing takes over the filled list and frees its events. Shutdown first
 * lets pending saves finish, then takes down the front end, the match and the simulation.
 */
#include "app/ScriptGameInterface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>

#include "app/CommandLineOptions.h"
#include "app/ConsoleRegistration.h"
#include "app/DataFolders.h"
#include "app/Game.h"
#include "app/StartupChoices.h"
#include "app/StartupPhases.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/core/thread/Profiler.h"
#include "engine/core/thread/TimeHelpers.h"
#include "engine/files/FileSystem.h"
#include "engine/files/MountManager.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/online/SteamNetworkManager.h"
#include "engine/system/Engine.h"
#include "engine/system/Localisation.h"
#include "engine/system/Location.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/TutorialManager.h"
#include "game/frontend/FrontEndManager.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/presentation/cameras/CameraSwitch.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/GameScene.h"
#include "game/sound/SoundManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/HUDManager.h"
#include "game/ui/menus/QVLCommonUIInterface.h"
#include "game/units/ShellSoundList.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"
#include "platform/os/MessageBox.h"
#include "platform/os/StopSignals.h"
#include "platform/os/Thread.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/PlatformInput.h"
#include "platform/script/ScriptInterpreter.h"
#include "platform/script/Sim.h"
#include "platform/script/TCPObject.h"
#include "platform/script/Tickable.h"
#include "script/ScriptFileAccess.h"

namespace {

// Set by the constructor and cleared by the destructor; the object constructed last is the one
// getInstance returns.
ScriptGameInterface* g_gameInterface = nullptr;

// The script-visible time controls.
float g_timeScale = 1.0f;
// Goes into simulationStepMs together with the time scale whenever a time event is handled.
std::int32_t g_timeAdvance = 0;
std::int32_t g_frameSkip = 0;

// Empty until main reads the Demo value; IsDemo and IsGamescomDemo answer from it.
std::string g_demoText;
std::string g_masterServerAddress;
std::int32_t g_texelsLoaded = 0;
bool g_exiting = false;

constexpr const char* kEntryScript = "main.cs";
constexpr const char* kLanguageFolder = "Language";
// The desktop of the headless display.
constexpr int kDesktopWidth = 1920;
constexpr int kDesktopHeight = 1080;
// The longest user name taken from the environment.
constexpr std::size_t kMaxUserName = 511;

void messageBox(const char* caption, const char* text) {
  os::showMessageBox(caption, text, os::MessageBoxButtons::Ok);
}

// Null both when the value was not given and when there is no configuration system, so callers
// fall back to their default in either case.
qvl::ConfigVar_c* commandLineValue(const char* name) {
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  return config ? config->FindVariable(name, qvl::getCommandLineArgsNamespace()) : nullptr;
}

bool engineQuit() {
  qvl::Engine_c* engine = qvl::Engine_c::GetInstance();
  return engine && engine->GetQuit();
}

// Reads a whole file through the mount manager; false when it cannot be
// opened or read. An empty file reads as "".
bool readThroughMounts(const char* path, std::string& text) {
  // Cleared before any check, so a failed read leaves the caller with an empty text, not the
  // previous one.
  text.clear();
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (!mounts || !path || !*path) return false;
  // The unique_ptr owns the stream, so it is released on each of the returns below.
  std::unique_ptr<qvl::Stream_c> stream(mounts->OpenRead(path, qvl::SHARE_READ, 0));
  if (!stream) return false;
  const std::int64_t size = stream->GetSize();
  // Streams count in 32-bit steps.
  if (size < 0 || size >= 0x7FFFFFFF) return false;
  text.resize(static_cast<std::size_t>(size));
  // A short read is a failure: 60 bytes out of 100 give false and an empty text, so no half script
  // is ever evaluated.
  if (size > 0 && stream->Read(text.data(), static_cast<std::int32_t>(size)) != size) {
    text.clear();
    return false;
  }
  return true;
}

// A file through the mount manager, else on disk wherever the path points.
bool fileExists(const std::string& path) {
  // Tells only that the file is there, not that it can be read in full. chooseEntryScript relies
  // on the difference to choose between its two refusals.
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (mounts && mounts->Exists(path.c_str())) return true;
  return static_cast<bool>(std::ifstream(path, std::ios::binary));
}

}  // namespace

const char* getStartupLanguageName() {
  qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  // Until the main text table is loaded the answer is "", even if a language has been picked.
  if (!texts || !texts->GetMainTable()) return "";
  const char* code = qvl::getLanguageCode(texts->GetLanguage());
  return code ? code : "";
}

namespace {

// Picks the language (the store's when its files exist, else the default,
// else the region's), loads it and its text tables.
void loadLanguage() {
  qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  if (!texts) return;
  texts->SetBasePath(kLanguageFolder);
  int code = languageFromStore();
  // Without a Location object the store's language is used as it is, with no check for its files.
  if (qvl::Location_c* location = qvl::Location_c::GetInstance()) {
    if (!qvl::Location_c::HasLanguageFiles(code)) {
      code = location->GetDefaultLanguage();
      if (!qvl::Location_c::HasLanguageFiles(code))
        code = qvl::Location_c::LanguageForRegion(location->GetRegion());
    }
  }
  // A failure is shown to the user but does not stop the start: the function returns without the
  // extra tables, and initGame goes on.
  if (!texts->Init(qvl::Location_c::LocalisationIndexForLanguage(code))) {
    std::string message = "Failed to load language file from folder:";
    message += kLanguageFolder;
    messageBox("Error", message.c_str());
    return;
  }
  // The screens' own texts.
  texts->AddTable("ui");
  texts->AddTable("tutorial01");
  // The tutorial texts are loaded now but stay switched off, so their entries take no part until
  // something enables the table.
  texts->SetTableEnabled("tutorial01", false);
  texts->AddTable("tutorial02");
  texts->SetTableEnabled("tutorial02", false);
  for (const char* table : {"Controls", "Controls_key", "tutorial01_key", "tutorial02_key"})
    texts->AddTable(table);
  // Of the four tables just added only "Controls" stays enabled; the three "_key" tables wait to
  // be switched on.
  for (const char* table : {"Controls_key", "tutorial01_key", "tutorial02_key"})
    texts->SetTableEnabled(table, false);
}

}  // namespace

const std::string& getDemoText() {
  return g_demoText;
}

ScriptGameInterface::ScriptGameInterface() {
  g_gameInterface = this;
}

ScriptGameInterface::~ScriptGameInterface() {
  // Both lists are emptied, because events may still be queued when the loop ends. They are freed
  // unhandled, and with ::operator delete, since postEvent allocates them as raw blocks.
  for (auto& list : m_lists) {
    for (GameEvent_s* event : list) ::operator delete(event);
    list.RemoveAll();
  }
  // Another object may have registered itself since; its pointer is left alone.
  if (g_gameInterface == this) g_gameInterface = nullptr;
}

ScriptGameInterface* ScriptGameInterface::getInstance() {
  return g_gameInterface;
}

// --- Events -----------------------------------------------------------------

void ScriptGameInterface::postEvent(const GameEvent_s& event) {
  // The size is the number of bytes copied below, so the poster must set it to the size of its
  // full record. Less than the common header is dropped.
  if (event.size < sizeof(GameEvent_s)) return;
  // With memory exhausted the event is silently lost instead of throwing into the poster.
  // Allocating and copying before taking the lock keeps the locked part down to the list itself.
  void* block = ::operator new(event.size, std::nothrow);
  if (!block) return;
  std::memcpy(block, &event, event.size);
  qvl::ScopedLock_c lock(&m_lock);
  // From here the list owns the block; processEvents or the destructor frees it.
  m_lists[m_current].PushBack(static_cast<GameEvent_s*>(block));
}

void ScriptGameInterface::postQuit() {
  GameEvent_s quit = {EVENT_QUIT, sizeof(GameEvent_s)};
  postEvent(quit);
  // Keeps main and processPass from posting another quit while the engine's quit flag stays set.
  m_quitPosted = true;
}

CONSOLE_FILE(Con::registerScriptGameInterface);

// The script's way out: the game loop stops at its next pass; the script goes on.
CONSOLE_FUNCTION(quit, void, 1, 1, "quit()") {
  if (ScriptGameInterface* game = ScriptGameInterface::getInstance()) game->requestQuit();
}

// The match is cleared by the next pass's events, not inside the script that
// asks for it (which may be running on the match's own objects).
CONSOLE_FUNCTION(LevelCleanup, void, 1, 1, "()") {
  if (ScriptGameInterface* game = ScriptGameInterface::getInstance()) {
    game->postEvent(GameEvent_s{EVENT_CLEAR_MATCH, sizeof(GameEvent_s)});
  }
}

std::int32_t ScriptGameInterface::getPendingCount() {
  // Counts the list now open for posting; events that processEvents has already taken are not
  // included.
  qvl::ScopedLock_c lock(&m_lock);
  return m_lists[m_current].Count();
}

void ScriptGameInterface::processEvents() {
  qvl::ScopedLock_c lock(&m_lock);
  // With m_current 0, list 0 is taken and new posts go to list 1, to be handled by the next call.
  // An event posted by a handler therefore waits a pass instead of lengthening this loop. Handlers
  // must not call processEvents themselves: a second flip would reopen the list being walked.
  qvl::Vector_c<GameEvent_s*>& taken = m_lists[m_current];
  m_current ^= 1;
  // Released before the handlers run, so that other threads can post meanwhile and slow handlers
  // do not hold them up.
  lock.Unlock();

  for (GameEvent_s* event : taken) {
    processEvent(*event);
    ::operator delete(event);
  }
  // The pointers are dangling by now; the list has to be empty before the next flip opens it for
  // posting again.
  taken.RemoveAll();

  // These updates run once per call, after the events and even when there were none.
  if (InputController_c* controller = InputController_c::Instance()) controller->Update();
  if (TutorialManager_c* tutorial = getTutorialManager()) tutorial->Update();
}

void ScriptGameInterface::processEvent(const GameEvent_s& event) {
  // The block is only as long as its size field says, so a handler that reads more than the header
  // gets the event only if the record is long enough for its type; a shorter one is ignored.
  switch (event.type) {
    case EVENT_MOUSE_MOVE:
      if (event.size >= sizeof(MouseMoveEvent_s))
        processMouseMoveEvent(static_cast<const MouseMoveEvent_s&>(event));
      break;
    case EVENT_TIME:
      if (event.size >= sizeof(TimeEvent_s))
        processTimeEvent(static_cast<const TimeEvent_s&>(event));
      break;
    case EVENT_QUIT:
      processQuitEvent();
      break;
    case EVENT_CONSOLE:
      processConsoleEvent(event);
      break;
    case EVENT_CAMERA:
      if (event.size >= sizeof(CameraEvent_s))
        processCameraEvent(static_cast<const CameraEvent_s&>(event));
      break;
    case EVENT_CLEAR_MATCH:
      processClearMatchEvent();
      break;
    default:
      // Input comes from the engine's own input system; the network and
      // connection events have no handler in this program.
      break;
  }
}

void ScriptGameInterface::processMouseMoveEvent(const MouseMoveEvent_s& event) {
  if (GameRenderView_c* view = GameRenderView_c::GetInstance())
    view->SetLastMouse(static_cast<float>(event.x), static_cast<float>(event.y));
}

void ScriptGameInterface::processConsoleEvent(const GameEvent_s& event) {
  // The command text lies directly behind the header, in the same block.
  const char* text = reinterpret_cast<const char*>(&event) + sizeof(GameEvent_s);
  // Cannot wrap below zero for queued events, since postEvent refuses a size smaller than the
  // header. A record of the header plus six bytes "quit()" with no zero byte gives a text of
  // length 6.
  const std::size_t room = event.size - sizeof(GameEvent_s);
  // The text ends at its zero byte or at the end of the record.
  std::size_t length = 0;
  while (length < room && text[length]) ++length;
  Sim::postEvalEvent(std::string_view(text, length));
}

void ScriptGameInterface::processClearMatchEvent() {
  if (VorskManager* manager = VorskManager::getInstance()) manager->clearMatch(0);
}

void ScriptGameInterface::processTimeEvent(const TimeEvent_s& event) {
  // Two amounts of time come from one event: the clamped real time, which moves the global
  // counter, and the step made from it with the script's time controls, which moves the
  // simulation, the tickables and the scene.
  const std::uint32_t elapsed = clampElapsedMs(event.elapsedMs);
  const std::uint32_t step = simulationStepMs(elapsed, g_timeAdvance, g_timeScale);
  qvl::advanceGlobalTimeCounter(elapsed);

  // Simulation and tickables advance before the game update and the rendering, so the frame shows
  // the state this step produced.
  Sim::advanceTime(step);
  Tickable::advanceAll(step);

  if (Game* game = Game::getInstance()) game->update();

  if (GameScene_c* scene = GameScene_c::GetInstance()) {
    VorskManager* manager = VorskManager::getInstance();
    // Milliseconds to seconds: 2500 gives 2.5. Without a match manager the time is 0.
    const float matchTime = manager ? manager->getCurrentTimeMs() / 1000.0f : 0.0f;
    scene->RenderFrame(static_cast<float>(step) / 1000.0f, matchTime);
    ShellSoundList::instance().update();
  }

  runFrameRateStats();
  // Taken from the global counter, so this variable follows the clamped real time and not the
  // scaled step: a counter of 2500 is published as 2.5.
  Con::setFloatVariable(
      "Sim::Time", static_cast<float>(static_cast<double>(qvl::getGlobalTimeCounter()) / 1000.0));
}

void ScriptGameInterface::runFrameRateStats() {
  const double real = qvl::getPerformanceTimeMs() / 1000.0;
  // Most of the work is skipped until the counter has a new rate to show. It is fed two clocks in
  // seconds, the performance timer for the real rate and the global counter for the virtual one.
  if (!m_frameRate.Frame(real, qvl::getGlobalTimeCounter() / 1000.0)) return;
  char text[32];
  // One decimal, padded to four characters: 59.94 becomes "59.9" and 9.5 becomes " 9.5".
  std::snprintf(text, sizeof text, "%4.1f", m_frameRate.GetRealRate());
  Con::setVariable("fps::real", text);
  std::snprintf(text, sizeof text, "%4.1f", m_frameRate.GetVirtualRate());
  Con::setVariable("fps::virtual", text);
}

void ScriptGameInterface::processCameraEvent(const CameraEvent_s& event) {
  switchCamera({event.kind, event.mode, event.unitParameter, event.flag});
}

// --- The loop ---------------------------------------------------------------

int ScriptGameInterface::main(int argc, char** argv) {
  Game* game = Game::getInstance();
  if (game) {
    qvl::ConfigVar_c* folder = commandLineValue("SaveGameDir");
    // The save folder is set before initGame, which creates the save game object. The default
    // folder's temporary string lives until this whole statement ends, so its c_str() is valid
    // during the call.
    game->setSaveGameFolder(folder ? folder->GetString().Data() : defaultSaveFolder().c_str());
  }
  if (qvl::ConfigVar_c* demo = commandLineValue("Demo")) g_demoText = demo->GetString().Data();
  if (qvl::ConfigVar_c* shots = commandLineValue("ScreenshotDir"))
    m_screenshots = FrameScreenshots(shots->GetString().Data());
  Game::registerProfileSamples();
  qvl::Profiler_c* profiler = qvl::Profiler_c::GetInstance();

  // The script packs are mounted only around initGame, so that the entry script can be read from
  // them; a script loaded later has to come from elsewhere.
  if (game) game->mountScriptPacks();
  if (qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance())
    mounts->MountAlias("/", "memory:", true);

  noteStartupPhase("script packs");
  // A failed start has already gone through gameExitHook inside initGame, so main returns here
  // without entering the loop or calling shutdownGame.
  if (!initGame(argc, argv)) return m_exitCode;
  noteStartupPhase("entry script");

  if (game) game->unmountScriptPacks();
  if (profiler) {
    // Closes the "Init" sample that initGame opened.
    profiler->EndSample(0);
    profiler->SetFlag(0);
  }

  // A stop signal (Ctrl-C, SIGTERM) ends the loop like a quit.
  while (m_running) {
    if (engineQuit() || os::stopSignal()) break;
    // While a device reset is unfinished the whole pass is left out: no events are handled and no
    // time event is posted.
    if (deviceGate()) processPass();
    if (engineQuit() && !m_quitPosted) postQuit();
  }
  noteStartupPhase("main loop");

  // The scripts name the exit status of a run that ends by quitting, unless
  // the graphics device was lost for good.
  qvl::D3DGraphicsSystem_c* graphics = qvl::D3DGraphicsSystem_c::GetD3DGraphicsSystem();
  // Read before shutdownGame, so a value that the onExit script function sets comes too late to
  // count. Without the variable the status is 0.
  const int scriptExitCode = graphics && graphics->HasDeviceFailed()
                                 ? kExitDeviceFailed
                                 : Con::getIntVariable("$Vorsk::exitCode", 0);
  // Pending saves finish before anything goes away.
  if (game) game->waitForSaveGameStore();
  shutdownGame();
  noteStartupPhase("shutdown");
  // A stop signal outranks both the scripts' status and a failed device.
  if (const int signal = os::stopSignal()) return os::exitCodeForSignal(signal);
  return scriptExitCode;
}

bool ScriptGameInterface::deviceGate() {
  qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  // True means that the pass may run; without a graphics system there is nothing to wait for.
  if (!graphics) return true;
  if (!graphics->IsResetPending()) {
    qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance();
    const qvl::Keyboard_c* keyboard = input ? input->keyboard : nullptr;
    if (keyboard && keyboard->alt &&
        (keyboard->current[qvl::KEY_RETURN] || keyboard->current[qvl::KEY_NUMPADENTER]))
      graphics->ToggleFullScreen();
    m_screenshots.poll(keyboard, qvl::D3DGraphicsSystem_c::GetD3DGraphicsSystem());
    return true;
  }
  // The reset could not be completed yet; main asks again at its next turn.
  if (!graphics->HandleDeviceReset()) return false;
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) {
    prefs->FinishPendingStep();
    prefs->ReadPrefVariables();
    // The preferences are written only if the mode really changed: stored as full screen but now
    // in a window, the flag becomes false and the file is saved; with both equal nothing is
    // written.
    if (graphics->IsFullScreen() != prefs->Prefs().fullScreen) {
      prefs->Prefs().fullScreen = graphics->IsFullScreen();
      prefs->SavePrefsFile(false);
    }
  }
  if (GameRenderView_c* view = GameRenderView_c::GetInstance())
    view->Resize(graphics->GetScreenWidth(), graphics->GetScreenHeight());
  if (VorskManager* manager = VorskManager::getInstance()) manager->setDeviceReset(true);
  return true;
}

void ScriptGameInterface::processPass() {
  // Both sources of a quit are looked at before processEvents, so the quit event is handled in
  // this same pass. The branches exclude each other, so a pass posts at most one here.
  if (m_quitRequested) {
    m_quitRequested = false;
    postQuit();
  } else if (engineQuit() && !m_quitPosted) {
    postQuit();
  }
  Input::process();
  TCPObject::processAll();
  TCPObject::pumpFileSends();
  // Has to come before processEvents, which would otherwise leave this pass's time event, and with
  // it the frame, to the next pass.
  postTimeEventIfDue();
  processEvents();
  // Runs after the events, on the state that this pass's time step left.
  if (VorskManager* manager = VorskManager::getInstance()) manager->updateTurnTransition();
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) prefs->Step();
  if (SoundManager_c* sound = SoundManager_c::GetInstance()) sound->Update();
}

void ScriptGameInterface::postTimeEventIfDue() {
  const std::uint32_t now = os::tickCountMs();
  // The first call only notes the starting point, so the time spent loading is not counted as
  // elapsed.
  if (!m_timeStarted) {
    m_timeStarted = true;
    m_lastTimeMs = now;
    return;
  }
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives
  // 32.
  const std::uint32_t elapsed = now - m_lastTimeMs;
  if (elapsed == 0) {
    // Nothing to advance yet: give the time slice away instead of spinning.
    os::sleepMilliseconds(1);
    return;
  }
  m_lastTimeMs = now;
  TimeEvent_s event;
  event.type = EVENT_TIME;
  event.size = sizeof(TimeEvent_s);
  event.elapsedMs = elapsed;
  postEvent(event);
}

// --- Start-up and shutdown --------------------------------------------------

void ScriptGameInterface::bindTimeVariables() {
  // The console gets the addresses of these variables, so a script's assignment takes effect at
  // the next time event without any call.
  Con::addVariable("timeScale", &g_timeScale);
  Con::addVariable("timeAdvance", &g_timeAdvance);
  Con::addVariable("frameSkip", &g_frameSkip);
}

bool ScriptGameInterface::readEntryScript(const std::string& path, std::string& text) {
  // The mounts come first, so a file in a mounted pack wins over one on disk with the same path.
  // An empty file counts as read.
  if (readThroughMounts(path.c_str(), text)) return true;
  // The user named this file: it may be absolute or lie outside the working
  // folder, which the mount manager's disk file system refuses.
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

std::string ScriptGameInterface::chooseEntryScript(int argc, char** argv, std::string* refusal) {
  // An option or a name=value setting in first place is not a script: "-scriptedinput" or
  // "P2PPort=0" leads to main.cs, "test.cs" is taken as the entry. A path that contains "=" thus
  // cannot be named here.
  if (argc < 2 || !argv[1] || !*argv[1] || argv[1][0] == '-' || std::strchr(argv[1], '='))
    return kEntryScript;
  const std::string first = argv[1];
  // An empty result is the sign of refusal; the reason goes to the caller's string if one was
  // given.
  const auto refuse = [&](const std::string& why) {
    if (refusal) *refusal = why;
    return std::string();
  };
  std::error_code error;
  // The error_code overload keeps an odd path from throwing; it then simply does not count as a
  // folder.
  if (std::filesystem::is_directory(first, error))
    return refuse("the entry script " + first + " is a folder");
  std::string text;
  // A named but empty file falls back to main.cs.
  if (readEntryScript(first, text)) return text.empty() ? kEntryScript : first;
  if (fileExists(first) || std::filesystem::exists(first, error))
    return refuse("the entry script " + first + " cannot be read");
  return refuse("no such entry script: " + first);
}

bool ScriptGameInterface::startScripts(int argc, char** argv) {
  Con::setIntVariable("Video::texResidentPercentage", -1);
  Con::setIntVariable("Video::textureCacheMisses", -1);
  // Variables, program entries, simulation and interpreter all have to be ready before the entry
  // script is evaluated at the end, since its first line may use them.
  bindTimeVariables();
  VorskManager::bindGameRuleVariables();
  Con::setBoolVariable("useSteam", false);
  Con::addVariable("Video::numTexelsLoaded", &g_texelsLoaded);
  Con::addVariable("MasterServerAddress", &g_masterServerAddress);
  Con::registerProgramEntries();
  Sim::init();
  script::InitInterpreter();
  MissionManager_c::Create();
  // A mission made current hands its turn limit to the match and counts its
  // start, from the entry script's first line on.
  if (MissionManager_c* missions = MissionManager_c::GetInstance())
    missions->SetMissionStartedHook(&FrontEndManager_c::OnMissionStarted);

  // Set before the entry script runs, and read again by initGame afterwards, so the script can
  // still change whether the front end is made.
  Con::setBoolVariable("Game::frontEnd", frontEndRequested(argc, argv));
  std::string refusal;
  const std::string entry = chooseEntryScript(argc, argv, &refusal);
  if (entry.empty()) {
    std::fprintf(stderr, "vorsk: %s\n", refusal.c_str());
    // Besides being the exit status, this value tells initGame that the reason has been printed
    // and no message box is needed.
    m_exitCode = kExitUsage;
    return false;
  }
  std::string text;
  // This can still fail after the choice: chooseEntryScript returns main.cs without looking
  // whether it is there.
  if (!readEntryScript(entry, text)) {
    char message[512];
    std::snprintf(message, sizeof message, "Failed to open \"%s\".", entry.c_str());
    messageBox("Error", message);
    return false;
  }
  // A syntax error has been reported with its file and line.
  return script::Evaluate(text, entry);
}

bool ScriptGameInterface::initGame(int argc, char** argv) {
  // The game's scripts compare against the name of the platform they were
  // written for, whatever system runs them.
  Con::setVariable("platform", "windows");
  Input::init();

  // Scripts see the command line as Game::argc and Game::argv0, Game::argv1 and so on; a null
  // argument becomes "".
  Con::setIntVariable("Game::argc", argc);
  for (int i = 0; i < argc; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Game::argv%d", i);
    Con::setVariable(name, argv[i] ? argv[i] : "");
  }

  // Comes before the user interface set-up, which selects its fonts by the loaded language.
  loadLanguage();

  if (qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance()) {
    ui->LoadFontConfig("QVLInterfaces/gfxFontLib/GfxFontMapping.xml");
    if (qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance())
      ui->SelectFontConfig(texts->GetLanguage());
    // The common UI movie, of the class that knows its movie; the front end
    // takes the same interface again.
    QVLCommonUIInterface_c* common = nullptr;
    ui->CreateInterface(QVLCommonUIInterface_c::kInterfaceName, &common);
    common->Load(nullptr);
    qvl::setScaleformSoundCallback(&playUiSound);
    qvl::setPadConnectedOverride(true, false);
  }

  if (qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance())
    network->OnServersConnected();

  if (qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance()) {
    const qvl::DisplayMode_s mode =
        graphics->GetDisplayMode(pickDisplayMode(kDesktopWidth, kDesktopHeight, 60));
    graphics->SetFullScreenMode(mode.width, mode.height, mode.refreshRate, false);
  }

  QVLHJSaveGame_c::Create();
  if (qvl::Profiler_c* profiler = qvl::Profiler_c::GetInstance()) profiler->BeginSample(0, "Init");

  if (!startScripts(argc, argv)) {
    // A mistyped script name is a command-line error, said already.
    if (m_exitCode != kExitUsage) messageBox("Error", "Failed to initialize game, shutting down.");
    // Undoes the part of the start that was made, because main does not call shutdownGame after a
    // failed start.
    gameExitHook();
    return false;
  }

  createFrontEnd(Con::getBoolVariable("Game::frontEnd"));
  if (FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance()) {
    // These hooks look the Game up at each call instead of keeping a pointer. With no Game they
    // answer true, so the front end does not wait for something that will never be ready.
    frontEnd->SetOnlineStartupQuery([] {
      const Game* game = Game::getInstance();
      return !game || game->isBackgroundIdle();
    });
    frontEnd->SetGameStartHooks(
        [] {
          const Game* game = Game::getInstance();
          return !game || game->isInitialised();
        },
        [] {
          if (Game* game = Game::getInstance()) game->startDeferredJobs();
        });
  }
  // Must be taken back before the front end is destroyed; shutdownGame does so first.
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->SetPagesDraw(&drawFrontEnd);
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) prefs->ApplyDisplayAndLanguage();
  Game* game = Game::getInstance();
  if (game) {
    game->setWindowCursor("WinCursors/MousePointer.cur");
    game->applyControlsStrings();
  }

  // A name given on the command line wins. Otherwise the system's user name is used, cut to 511
  // characters, or an empty one when USERNAME is not set.
  if (!commandLineValue("FakePSNUsername")) {
    const char* user = std::getenv("USERNAME");
    std::string name = user ? std::string(user).substr(0, kMaxUserName) : std::string();
    if (qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance())
      config->GetString("FakePSNUsername", qvl::getCommandLineArgsNamespace(), name.c_str(), false,
                        false);
  }

  if (qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance()) {
    qvl::ConfigVar_c* oldServer = config->FindVariable("UseOldServer", "Game");
    // The old server's host reaches the scripts only when UseOldServer exists and is not 0;
    // otherwise grandServerIP is left untouched.
    if (oldServer && oldServer->GetInt() != 0) {
      qvl::ConfigVar_c* host = config->GetString("OldServerHost", "Game", "", false, false);
      Con::setVariable("grandServerIP", host->GetString().Data());
      os::debugLog("Using Old Server\n");
    }
  }
  return true;
}

void ScriptGameInterface::shutdownGame() {
  // The view loses its page-drawing hook before the front end goes, so it cannot draw pages that
  // no longer exist. Input is destroyed last, after the onExit script function has run.
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->SetPagesDraw(nullptr);
  destroyFrontEnd();
  gameExitHook();
  Input::destroy();
}

void gameExitHook() {
  g_exiting = true;
  // The scripts' onExit runs first, while the missions, the match and the simulation are still
  // there for it to use.
  Con::executef("onExit");
  if (MissionManager_c* missions = MissionManager_c::GetInstance())
    missions->UnregisterMissionObjects();
  // Ends the loop in main if it is still running.
  if (ScriptGameInterface* game = ScriptGameInterface::getInstance()) game->setRunning(false);
  // The match is cleared before the simulation shuts down, not after.
  if (VorskManager* manager = VorskManager::getInstance()) manager->clearMatch(0);
  QVLHJSaveGame_c::Destroy();
  Sim::shutdown();
  destroyHUDManager();
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) dialogs->Shutdown();
  g_exiting = false;
}

void playUiSound(const char* name) {
  // Installed by initGame as the user interface's sound callback. The effect is looked up by the
  // hash of its name, and without a sound manager the call does nothing.
  if (SoundManager_c* sound = SoundManager_c::GetInstance())
    sound->PlayEffect({qvl::hashString(name ? name : "")});
}
