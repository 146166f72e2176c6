/*
 * Brings the program up and down around one Game object. init creates the engine, the window, the
 * mounts, the platform services and the game systems in an order where later steps use earlier
 * ones, update runs one pass, and shutdown takes the systems apart. The unit models, plan overlays
 * and view cones reach the campaign, the HUD and the tutorial through hooks that init installs and
 * shutdown clears. The object also owns the mounted packs and folders, which outlive shutdown and
 * go with the destructor.
 */
#include "app/Game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "app/DataFolders.h"
#include "app/GameInputHost.h"
#include "app/GameTutorialHost.h"
#include "app/NameTables.h"
#include "app/PlatformBackends.h"
#include "app/StartupPhases.h"
#include "engine/animation/Havok.h"
#include "engine/animation/HavokAnimSystem.h"
#include "engine/audio/XAUDIO2AudioDevice.h"
#include "engine/components/ComponentSystem.h"
#include "engine/core/config/BuildFlagSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/RttiManager.h"
#include "engine/core/string/Escape.h"
#include "engine/core/string/NameHash.h"
#include "engine/core/thread/JobCounter.h"
#include "engine/core/thread/JobManager.h"
#include "engine/core/thread/Profiler.h"
#include "engine/core/thread/SystemDialogManager.h"
#include "engine/files/MountManager.h"
#include "engine/files/PackFile.h"
#include "engine/files/SaveGame.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/Graphics2DSystem.h"
#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VisualEffects.h"
#include "engine/graphics/Win7WindowSystem.h"
#include "engine/input/DXInputSystem.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/online/FriendsManager.h"
#include "engine/online/LeaderboardsManager.h"
#include "engine/online/MessagingManager.h"
#include "engine/online/SteamNetworkManager.h"
#include "engine/online/TrophyManager.h"
#include "engine/online/VoiceHeadsetSystem.h"
#include "engine/system/Engine.h"
#include "engine/system/FlowSystem.h"
#include "engine/system/Localisation.h"
#include "engine/system/Location.h"
#include "engine/system/Win7Engine.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/frontend/FrontEndManager.h"
#include "game/match/modes/ActionModeInstaller.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/movies/FontMovies.h"
#include "game/ui/movies/ScreenMovies.h"
#include "game/campaign/AwardManager.h"
#include "game/campaign/GameAwardSystem.h"
#include "game/campaign/GameRecordsSystem.h"
#include "game/campaign/HJMission.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/StatReportSystem.h"
#include "game/campaign/StatisticsListenerSystem.h"
#include "game/campaign/StatisticsManager.h"
#include "game/campaign/TutorialManager.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/online/FriendsListGlue.h"
#include "game/online/TelemetrySystem.h"
#include "game/presentation/cameras/CameraTutorialHook.h"
#include "game/presentation/cameras/GameCameras.h"
#include "game/presentation/models/CharacterSceneComponent.h"
#include "game/presentation/effects/SpaceBlastEffect.h"
#include "game/presentation/models/CursorSceneComponent.h"
#include "game/presentation/models/UnitModelHooks.h"
#include "game/presentation/overlays/GameSceneObjectKinds.h"
#include "game/presentation/overlays/PlanSceneComponent.h"
#include "game/presentation/overlays/PlayerGlowSceneComponent.h"
#include "game/presentation/overlays/WorldSpaceUIComponent.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/GameScene.h"
#include "game/presentation/scene/SceneComponent.h"
#include "game/presentation/scene/VisualEffectSceneComponent.h"
#include "game/presentation/styles/VisualStyles.h"
#include "game/presentation/walls/GameStyleElementEffects.h"
#include "game/presentation/walls/WallRecordSink.h"
#include "game/presentation/walls/WallRenderer.h"
#include "game/presentation/walls/PlayerViewEffect.h"
#include "game/presentation/walls/SpawnRingEffect.h"
#include "game/presentation/walls/WorldEffects.h"
#include "game/units/Player.h"
#include "game/units/ViewConeHooks.h"
#include "game/sound/SoundManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/HUDManager.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/DebugLog.h"
#include "platform/os/Process.h"
#include "platform/os/Thread.h"
#include "platform/os/UserFolders.h"
#include "platform/script/Console.h"
#include "script/ConsoleTypeRecords.h"

namespace {

// Null before create and after destroy, and also when create found no memory, so users of
// getInstance have to test it.
Game* g_game = nullptr;

// The records token: an empty object handed to operations that ignore it.
struct RecordsToken_s {};
RecordsToken_s* g_recordsToken = nullptr;

// The deferred start-up work counts on the first; no job is queued on the
// second, so it stays idle.
qvl::JobCounter_c g_backgroundJobs;
qvl::JobCounter_c g_otherBackgroundJobs;

// The mount prefix of the save folder's disk file system.
constexpr const char* kSaveFolderPrefix = "savegame:";
// The mount prefix of the data folder the packs were found in.
constexpr const char* kDataFolderPrefix = "vorskdata:";
// The main pack's base name, and the file that shows it is there.
constexpr const char* kMainPack = "HJalldata";
constexpr const char* kMainPackIndex = "HJalldata.pkiwin";

// The public tag every app ticket carries, which the game server compares.
constexpr const char* kTicketData = "VorskTckt";

// While a tutorial is at a step of this type a select click changes nothing.
constexpr int kStepTypeIgnoringSelectClick = 14;

// A pack that is there but does not load is reported on stderr. A pack that
// is not there is normal (loose files serve its paths): its name is added to
// the list that the debug log shows.
void notePack(const qvl::PackFile_c& pack, const char* name, std::string& missing) {
  if (pack.IsUsable()) return;
  if (pack.IsPresent()) {
    std::fprintf(stderr, "vorsk: the pack %s cannot be read\n", name);
    return;
  }
  // The space goes in before a second name, not before the first, so an empty list still means
  // that no pack is missing.
  if (!missing.empty()) missing += ' ';
  missing += name;
}

// Writes one line for a whole group of packs. Unreadable packs are not in the list, since notePack
// has already reported them.
void logMissingPacks(const std::string& missing) {
  if (missing.empty()) return;
  const std::string line = "vorsk: packs not found, loose files serve them: " + missing + "\n";
  os::debugLog(line.c_str());
}

// Looks in the engine's parsed arguments and not in argv, so it is of use only once those exist;
// without a config system the answer is false.
bool commandLineHas(const char* name) {
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  return config && config->FindVariable(name, qvl::getCommandLineArgsNamespace()) != nullptr;
}

// What the unit models ask of the campaign (the technicians' uniform) and
// the effect they spawn when a unit leaves play.
void connectUnitModels() {
  // The hooks live in a global structure and capture nothing. They look up the managers at each
  // call, because a manager may not exist yet, or no longer, when a unit model asks.
  UnitModelHooks_s& hooks = unitModelHooks();
  hooks.technicianVariant = [] {
    const MissionManager_c* missions = MissionManager_c::GetInstance();
    const HJMission* mission = missions != nullptr ? missions->GetCurrentMission() : nullptr;
    // Without a mission manager or a current mission the variant is 0.
    return mission != nullptr ? mission->technician : 0;
  };
  hooks.spawnHighlightBox = [](const qvl::Vector3_s& boxMin, const qvl::Vector3_s& boxMax,
                               const float colour[4], bool reverse) {
    GameRenderView_c* view = GameRenderView_c::GetInstance();
    if (view == nullptr) return;
    // The handle stays local, so the caller cannot steer the blast once it has been spawned.
    qvl::VfxHandle_c blast;
    view->SpawnEffect(blast, new SpaceBlastEffect_c(boxMin, boxMax, colour, reverse), -1);
  };
}

// What the plan overlays ask of the HUD and the tutorial, and the rings they
// spawn where a waypoint is added.
void connectPlanOverlays() {
  PlanOverlayHooks_s& hooks = planOverlayHooks();
  hooks.isMainHUDExpanded = [] { return getHUDManager()->IsMainHUDExpanded(); };
  hooks.isInTutorial = [] {
    const TutorialManager_c* tutorial = getTutorialManager();
    return tutorial != nullptr && tutorial->IsInTutorial();
  };
  hooks.spawnWaypointRing = [](const qvl::Vector3_s& centre, const float colour[4], bool flag) {
    GameRenderView_c* view = GameRenderView_c::GetInstance();
    if (view == nullptr) return;
    qvl::VfxHandle_c ring;
    view->SpawnEffect(ring, new SpawnRingEffect_c(centre, -1.0f, colour, flag), 4);
  };
}

// The tutorial event a step is asked with before another side's view cones
// change.
constexpr int kTutorialEventViewCone = 38;

// What the units' view cones ask of the camera, the HUD and the tutorial,
// and the cone effect they show.
void connectViewCones() {
  ViewConeHooks_s& hooks = viewConeHooks();
  hooks.killCameraShown = [] {
    const GameRenderView_c* view = GameRenderView_c::GetInstance();
    return view != nullptr && view->GetCameraType() == CAM_KILL;
  };
  hooks.mainHudExpanded = [] { return getHUDManager()->IsMainHUDExpanded(); };
  hooks.tutorialHoldsCones = [](std::int32_t hoveredUnitId) {
    const TutorialManager_c* tutorial = getTutorialManager();
    // The cones are held only while a tutorial runs and its current step turns down the event for
    // the hovered unit. Outside a tutorial the step is not asked at all.
    return tutorial != nullptr && tutorial->IsInTutorial() &&
           !tutorial->TestCurrentStep({kTutorialEventViewCone, -1.0f, -1.0f, hoveredUnitId});
  };
  // Unlike the box and the ring, the cone's handle goes back to the caller, which passes it to
  // aimCone to move the cone later. Without a view the handle is left as it came.
  hooks.spawnCone = [](qvl::VfxHandle_c& out, const Player& unit, std::int32_t kind, float x, float y,
                       float headingDegrees) {
    GameRenderView_c* view = GameRenderView_c::GetInstance();
    if (view == nullptr) return;
    // An aim cone alone is built with a position and a heading; for another kind x, y and
    // headingDegrees are ignored.
    PlayerViewEffect_c* cone = kind == Player::kAimCone
                                   ? new PlayerViewEffect_c(unit, kind, x, y, headingDegrees)
                                   : new PlayerViewEffect_c(unit, kind);
    view->SpawnEffect(out, cone, -1);
  };
  hooks.aimCone = [](qvl::VfxHandle_c& cone, float x, float y, float headingDegrees) {
    // An empty handle does nothing. The cast is not checked at run time, so the handle must be one
    // that spawnCone filled, where the effect is known to be a PlayerViewEffect_c.
    if (auto* effect = static_cast<PlayerViewEffect_c*>(cone.Get())) effect->SetPreview(x, y, headingDegrees);
  };
}

}  // namespace

// Gives the profiler's slots their names by position: slot 0 for the start-up time, then one slot
// for each operation from kFirstOperationSampleSlot on, then the later samples without a gap.
// Inserting a name therefore shifts the slot of every name after it.
void Game::registerProfileSamples() {
  qvl::Profiler_c* profiler = qvl::Profiler_c::GetInstance();
  if (!profiler) return;
  profiler->BeginSample(0, "Init time");
  int slot = kFirstOperationSampleSlot;
  for (const char* operation : operationNames()) {
    std::string name = "runEntryScript - ";
    name += operation;
    profiler->BeginSample(slot++, name.c_str());
  }
  for (const char* name : laterSampleNames()) profiler->BeginSample(slot++, name);
}

// Running out of memory leaves g_game null instead of throwing. Call it once before each destroy,
// as a second call would replace the pointer without deleting the first object.
void Game::create() {
  g_game = new (std::nothrow) Game();
}

Game* Game::getInstance() {
  return g_game;
}

// The pointer is cleared after the deletion, so getInstance still gives the object while its
// destructor runs. After a failed create this deletes null, which does nothing.
void Game::destroy() {
  delete g_game;
  g_game = nullptr;
}

// Each file system leaves the mount manager before it is deleted, so that no path lookup reaches a
// deleted one. If the mount manager is already gone, only the deletion is left to do. The packs
// stand before the folders in the list, so a pack opened through the data folder goes before that
// folder.
Game::~Game() {
  qvl::FileSystem_c* packs[] = {m_mainPack,   m_scriptPack, m_initEncPack, m_oggfxPack,
                                m_saveFolder, m_dataFolder, m_looseFolder, m_cacheFolder};
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  for (qvl::FileSystem_c* pack : packs) {
    if (!pack) continue;
    if (mounts) mounts->RemoveFileSystem(pack);
    delete pack;
  }
}

// Returns false when the main window, the window system or the graphics system cannot be made, and
// does not undo what was created up to then. The ready flags are cleared at the start and raised
// at the end by postInit, so they stay false after a failed start.
bool Game::init(void* module, unsigned width, unsigned height) {
  m_initialised = false;
  GameScene_c::SetGameReady(false);
  m_clientWidth = static_cast<float>(width);
  m_clientHeight = static_cast<float>(height);

  qvl::Win7Engine_c* engine = qvl::Win7Engine_c::Create();
  m_engine = engine;
  engine->SetName("Halvane Jorix Zenth");
  engine->SetIconFile("icon.ico");
  engine->Startup("", module, nullptr);

  // Stays null in a run without a window. The tests further down choose the audio output, the
  // action modes and the world effects by it.
  os::Window* platformWindow = nullptr;
  if (!makeMainWindow(platformWindow)) return false;
  qvl::Win7WindowSystem_c* window = qvl::Win7WindowSystem_c::Create(1, platformWindow);
  if (!window) return false;
  // A window whose placement was restored keeps it. Otherwise the client area is given the wanted
  // size by adding the border, which is the outer size less the client size: with an outer width
  // of 1296 and a client width of 1280 the border is 16, so a wanted 1920 asks for 1936.
  if (!window->RestoredPlacement()) {
    const qvl::WindowRect_s outer = window->GetWindowRect();
    const qvl::WindowRect_s client = window->GetClientRect();
    window->SetWindowPos(0, 0, int(width) + (outer.right - outer.left) - client.right,
                         int(height) + (outer.bottom - outer.top) - client.bottom, 0);
  }
  window->SetMinClientSize(640, 360);
  // 0.5625 is 9 / 16, the height over the width. The smallest client area set above has the same
  // shape, as 360 / 640 is 0.5625 too.
  window->SetAspectLock(true, 0.5625);
  window->SetResizeCallback(&Game::windowResized);
  window->SetCursorVisible(false);
  noteStartupPhase("engine and window");

  // The script cache is mounted for both kinds of data; after it comes either the loose data or
  // the main pack, not both.
  if (qvl::MountManager_c::GetInstance()) {
    mountScriptCache();
    if (commandLineHas("-dontusepackages"))
      mountLooseData();
    else
      mountMainPack();
  }
  noteStartupPhase("main pack");

  qvl::Localisation_c::Create();
  qvl::Location_c::Create();
  qvl::JobManager_c::Create(1);
  BuildFlagSystem::Create();
  qvl::SystemDialogManager_c::Create();

  for (const char* module :
       {"qvlInput", "qvlbroadphase", "qvlgfx", "qvlInput", "qvlbroadphase", "qvlgfx", "qvlaudio",
        "qvlScaleform", "qvlhavok", "qvlgameplay", "qvlflow"}) {
    engine->DeclareModule(module);
  }
  ConsoleTypeRecords::registerAll();
  // The console types are registered first, so they are already there when the tree is built.
  if (qvl::RttiManager_c* types = qvl::getRttiManager()) types->BuildTree();

  if (!initPlatformServices()) return false;
  noteStartupPhase("graphics and UI");

  qvl::SaveGameWin32_c::Create();
  qvl::StatisticsManager_c::Create();
  qvl::AwardManager_c::Create();
  qvl::FlowSystem_c::Create();

  qvl::DXInputSystem_c::Create(makeInputSource(platformWindow));
  qvl::InputInterfaceSystem_c::Create();
  if (qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance()) input->stickDeadZone = 0.25f;

  const bool windowed = platformWindow != nullptr;
  // The callback takes windowed by value, so it does not depend on this function's locals.
  qvl::XAUDIO2AudioDevice_c::Create({256, 2, 44100, 1}, [windowed](audio::Mixer& mixer) {
    return makeAudioOutput(mixer, windowed);
  });
  qvl::Havok_c::Create(makeAnimationKit());
  qvl::HavokAnimSystem_c::Create();
  noteStartupPhase("input, audio, animation");

  // Static, so that the pointer handed to the controller stays good after init returns; the same
  // holds for tutorialHost below.
  static GameInputHost inputHost;
  InputController_c::Create()->SetHost(&inputHost);
  // Headless the controller keeps modes that do nothing: it stays in free
  // view, and a match played without a window is the scripts' alone, unless
  // the scripts play it through the scripted input.
  InputController_c::Instance()->Init(windowed || scriptedInputSource() != nullptr
                                          ? &installActionModes
                                          : nullptr);
  g_recordsToken = new RecordsToken_s();
  GameRecordsSystem_c::Create();
  // The scene component pools in the scene's order.
  GameScene_c::Create()->Init({&SceneComponent_c::Pool(), &CursorSceneComponent_c::Pool(),
                               &CharacterSceneComponent_c::Pool(),
                               &PlayerGlowSceneComponent_c::Pool(), &PlanSceneComponent_c::Pool(),
                               &VisualEffectSceneComponent_c::Pool(),
                               &WorldSpaceUIComponent_c::Pool()});
  // The view gets its cameras, object kinds, styles and wall sink here, before Init runs on it
  // further down and LoadResources in postInit.
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) {
    view->SetCameras(std::make_unique<GameCameras_c>());
    view->SetSceneObjectKinds(std::make_unique<GameSceneObjectKinds_c>());
    view->SetStyles(std::make_unique<VisualStyles_c>(std::make_unique<GameStyleElementEffects_c>()));
    view->SetWallSink(&WallRecordSink_c::Instance());
    view->SetMarkersDraw([] { getHUDManager()->RenderOffScreenMarkers(); });
  }
  // The style choice reads whether a tutorial runs and the campaign's missions.
  VisualStyles_c::SetSituationHook([](StyleSituation_s& situation) {
    const TutorialManager_c* tutorial = getTutorialManager();
    situation.inTutorial = tutorial != nullptr && tutorial->IsInTutorial();
    situation.hasMissionManager = MissionManager_c::GetInstance() != nullptr;
  });
  // The cameras tell the tutorial when the player moves or zooms them.
  setCameraTutorialHook([](int eventType) {
    if (TutorialManager_c* tutorial = getTutorialManager())
      tutorial->PostEventType(eventType);
  });
  // The window is shown at this point and not where it is made, so the graphics system, the scene
  // and the view's parts exist by then.
  window->Show(200);

  // While the in-game pause menu is up, music started for the match plays on
  // the menu-music group.
  SoundManager_c::Create()->SetInGamePauseQuery([] {
    const VorskManager* manager = VorskManager::getInstance();
    return manager != nullptr && manager->inGamePause;
  });
  static GameTutorialHost tutorialHost;
  TutorialManager_c::Create()->SetHost(&tutorialHost);
  DialogManager_c::Create();
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->Init(false);
  // The world's effect carriers show their effects only where the match is
  // seen: in a window.
  if (windowed) attachWorldEffects();
  connectPlanOverlays();
  connectUnitModels();
  connectViewCones();
  noteStartupPhase("game systems");

  // Comes after initPlatformServices, which has already made the network manager and given it the
  // online service.
  initOnlineServices();
  noteStartupPhase("online services");
  // Must stay behind the creation of the systems, because it declares the game ready; whatever a
  // ready game needs has to be made above.
  postInit();
  noteStartupPhase("effects and shaders");
  return true;
}

// Makes the network, the graphics, the fonts with their movies and then the UI, in that order. A
// missing graphics system alone stops the start; without a network manager or a UI system it goes
// on.
bool Game::initPlatformServices() {
  if (qvl::NetworkManager_c* network = qvl::SteamNetworkManager_c::Create(makeOnlineService())) {
    configurePeerLinks(*network);
    network->SetTicketData(kTicketData);
  }
  qvl::Win7WindowSystem_c* window = qvl::Win7WindowSystem_c::GetInstance();
  if (!qvl::D3DGraphicsSystem_c::Create(
          makeGraphicsDevice(window ? window->GetPlatformWindow() : nullptr))) {
    return false;
  }
  qvl::Graphics2DSystem_c::Create();
  qvl::FontSystem_c::Create();
  // Both sets of movies are registered before the UI system is created, so they are there whenever
  // it looks one up.
  registerFontMovies(uikit::MovieRegistry::Global());
  registerScreenMovies(uikit::MovieRegistry::Global());
  if (qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::Create(makeUiRuntime())) {
    ui->SetLayerDraw([] { getInterfaceLayerManager()->DrawAll(); });
  }
  return true;
}

// Uses m_engine without a test, so it may run only after init has set it.
void Game::initOnlineServices() {
  m_engine->DeclareModule("qvlNet");
  qvl::SteamFriendsManager_c* friends = qvl::SteamFriendsManager_c::Create();
  TelemetrySystem_c::Create();
  qvl::SteamMessagingManager_c::Create();
  qvl::SteamTrophyManager_c* trophies = qvl::SteamTrophyManager_c::Create();
  std::uint32_t id = 0;
  // A trophy's id is its place in trophyNames: the first name gets 0, the third gets 2. Reordering
  // that list would change which trophy an id means.
  for (const char* name : trophyNames()) trophies->SetTrophyName(id++, name);
  qvl::SteamLeaderboardsManager_c* leaderboards = qvl::SteamLeaderboardsManager_c::Create();
  leaderboards->RegisterLeaderboard(1, "Global", 4);
  // The rankings page's second leaderboard type reads index 0.
  leaderboards->RegisterLeaderboard(0, "Daily", 4);
  GameAwardSystem_c::Create();
  StatReportSystem_c::Create();
  StatisticsListenerSystem_c::Create();
  // The listener needs the friends manager and is left out without one. shutdown calls the removal
  // in either case.
  if (friends) addFriendsListListener();
}

// The effects and resources are loaded before the ready flags go up, and the cursor object is made
// after them. Its hook is set before the object exists, so that the first cursor it chooses
// already reaches setWindowCursor.
void Game::postInit() {
  if (SoundManager_c* sound = SoundManager_c::GetInstance()) sound->RegisterEffects();
  qvl::CreateVisualEffects(nullptr);
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->LoadResources();
  m_initialised = true;
  GameScene_c::SetGameReady(true);
  // The world cursor, made once the game is ready, chooses the window's
  // cursor through the game.
  CursorSceneComponent_c::SetWindowCursorHook([](const char* file) {
    if (Game* game = Game::getInstance()) game->setWindowCursor(file);
  });
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->CreateCursorObject();
}

// Takes the preferences first, so that a change is in force before the engine and the components
// update, and the front end last. The save game, the engine and the components are each skipped
// while they do not exist.
void Game::update() {
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) {
    prefs->FinishPendingStep();
    prefs->ReadPrefVariables();
    // Runs only when the preference differs from the value last applied, so a switch costs one
    // refresh and not one in each pass. The old hints are replaced first and the prompt tables
    // switched next; the input mode and the tutorial come after that, when the new tables are in
    // place.
    if (prefs->Prefs().padHints != m_gamepadControls) {
      m_gamepadControls = prefs->Prefs().padHints;
      qvl::setPadConnectedOverride(true, m_gamepadControls);
      HintStringList none;
      none.startNow = true;
      getHUDManager()->SetHintStrings(none, true);
      applyControlsStrings();
      if (InputController_c* controller = InputController_c::Instance()) controller->RefreshMode();
      if (TutorialManager_c* tutorial = getTutorialManager()) tutorial->EnableTextTables();
    }
  }
  if (m_engine) {
    m_engine->Update();
    // The components come after the engine, so the frame delta they get is the one that stands
    // after this pass's engine update.
    if (qvl::ComponentSystem_c* components = qvl::ComponentSystem_c::GetInstance())
      components->Update(m_engine->GetFrameDelta());
  }
  // Holds the voice work back while the start-up job is still counted as running.
  if (isBackgroundIdle()) updateOpponentVoice();
  updateFrontEnd();
}

// True selects "Controls" and false "Controls_key". The name is stored even when there is no
// localisation to switch.
void Game::applyControlsStrings() {
  m_controlsTable = m_gamepadControls ? "Controls" : "Controls_key";
  // Only one prompt table may answer: the first enabled table wins a lookup.
  if (qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance()) {
    texts->SetTableEnabled("Controls", m_gamepadControls);
    texts->SetTableEnabled("Controls_key", !m_gamepadControls);
  }
}

// The name is remembered whether or not the file loads, so a broken file is tried once and not at
// every call. It is tried again only after another name has been set.
void Game::setWindowCursor(const char* file) {
  if (file == nullptr || m_cursorFile == file) return;
  m_cursorFile = file;
  // A cursor file that does not load shows the system's arrow.
  qvl::Win7WindowSystem_c* window = qvl::Win7WindowSystem_c::GetInstance();
  if (window && !window->SetCursorFromFile(file)) window->SetArrowCursor();
}

// Gives 0 by 0 when there is no window system, so a caller that divides by the size has to test
// it.
void Game::getClientSize(float out[2]) const {
  qvl::Win7WindowSystem_c* window = qvl::Win7WindowSystem_c::GetInstance();
  const qvl::WindowRect_s client = window ? window->GetClientRect() : qvl::WindowRect_s{0, 0, 0, 0};
  out[0] = static_cast<float>(client.right);
  out[1] = static_cast<float>(client.bottom);
}

// Compares first, so that repeated calls with the same value leave the window alone.
void Game::showCursor(bool visible) {
  qvl::Win7WindowSystem_c* window = qvl::Win7WindowSystem_c::GetInstance();
  if (window && window->IsCursorVisible() != visible) window->SetCursorVisible(visible);
}

// Moves the window's cursor relative to where it is now and keeps it on the client area, whose
// last column is right - 1. With left 0, right 1280, x at 1270 and a dx of 25, the cursor goes to
// 1279 and not to 1295.
void Game::moveCursorBy(float dx, float dy) {
  qvl::Win7WindowSystem_c* window = qvl::Win7WindowSystem_c::GetInstance();
  if (!window) return;
  const qvl::WindowRect_s client = window->GetClientRect();
  int x = 0;
  int y = 0;
  window->GetCursorPos(x, y);
  // std::clamp needs a lower limit that is not above the upper one. For an empty client area right
  // - 1 would lie below left, and max prevents this.
  const float newX = std::clamp(static_cast<float>(x) + dx, static_cast<float>(client.left),
                                static_cast<float>(std::max(client.left, client.right - 1)));
  const float newY = std::clamp(static_cast<float>(y) + dy, static_cast<float>(client.top),
                                static_cast<float>(std::max(client.top, client.bottom - 1)));
  // The fraction is dropped: from x = 10, a dx of 0.6 gives 10.6 and the cursor stays at 10.
  window->SetCursorPos(static_cast<int>(newX), static_cast<int>(newY));
}

// Turns the target into an offset from the mouse position the view last saw and moves the cursor
// by it. With a target x of 300 and a last x of 280, it goes 20 pixels to the right of its present
// place.
void Game::warpCursorTo(float x, float y) {
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  if (!view) return;
  moveCursorBy(x - view->GetLastMouseX(), y - view->GetLastMouseY());
}

// A width or height of 0, which a minimised window can report, is ignored, as nothing can be drawn
// at that size. An unchanged size is ignored too, which spares a needless device reset.
void Game::windowResized(int width, int height) {
  qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  if (!graphics || width == 0 || height == 0) return;
  if (width == graphics->GetScreenWidth() && height == graphics->GetScreenHeight()) return;
  // The new size is stored before the reset is requested, so that the reset finds it.
  graphics->SetScreenSize(width, height);
  graphics->RequestReset();
}

// Opens the command wheel unless the mouse moved since the press, the HUD reports IsShowingIM, or
// the tutorial is at a step that ignores the click. The tests only read state, so a click that is
// turned down leaves the input mode as it was.
void Game::onSelectClick() {
  InputController_c* controller = InputController_c::Instance();
  if (!controller || controller->MouseMovedSincePress()) return;
  if (getHUDManager()->IsShowingIM()) return;
  TutorialManager_c* tutorial = getTutorialManager();
  if (tutorial && tutorial->IsInTutorial() &&
      tutorial->GetCurrentStepType() == kStepTypeIgnoringSelectClick)
    return;
  controller->SetMode(InputController_c::kModeCommandWheel, 0.0f);
}

// The flag is set before the job manager is looked up, so there is a single attempt: without a
// manager the job is not queued later either.
void Game::startDeferredJobs() {
  if (m_deferredJobsStarted) return;
  m_deferredJobsStarted = true;
  qvl::JobManager_c* jobs = qvl::JobManager_c::GetInstance();
  // The online service starts with the program and has nothing left to do
  // here; the job keeps the place the listeners wait on.
  const auto onlineStartup = [](void*, void*) {};
  // The counter passed here is the one that isBackgroundIdle and waitForBackgroundJobs look at.
  if (jobs) jobs->AddJob(0, onlineStartup, nullptr, nullptr, &g_backgroundJobs, "OnlineStartup");
}

// Reads the counter and not m_deferredJobsStarted, so the answer does not tell whether the
// deferred work was ever started.
bool Game::isBackgroundIdle() const {
  return !g_backgroundJobs.IsBusy();
}

// Blocks the caller until both counters are done, and resets the camera after that.
void Game::waitForBackgroundJobs() {
  g_backgroundJobs.Wait();
  g_otherBackgroundJobs.Wait();
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->ResetCamera();
}

// Keeps m_opponentTalker in step with the match's opponent: it reads the opponent's id, clears it
// when voice is not allowed, drops a talker that belongs to another id and requests one for the
// present id. Because a refused opponent becomes an empty id, leaving the match, going offline and
// a changed preference all end in the same release step.
void Game::updateOpponentVoice() {
  VoiceHeadsetSystem* headsets = VoiceHeadsetSystem::GetInstance();
  FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance();
  if (!headsets || !frontEnd) return;
  qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance();

  // The scripts carry the opponent's id as the escaped text of its 40 bytes.
  qvl::NetworkUserId_s id;
  if (network && network->OffersVoice()) {
    const char* text = Con::executef("GetCurrMtOppUserId");
    // An empty text or "dummy" leaves id as it was constructed.
    if (*text && std::strcmp(text, "dummy") != 0) {
      // The buffer is zeroed and larger than the id, so a text that unescapes to fewer bytes is
      // filled up with zeros and the copy reads no unset memory.
      char bytes[512] = {};
      qvl::unescapeString(bytes, sizeof bytes, text, text + std::strlen(text), false);
      std::memcpy(&id, bytes, sizeof id);
    }
  }

  if (id.HoldsId()) {
    QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
    // The voice rule comes from inviteFilter. Without preferences it is kFromAnyone, which turns
    // no opponent away.
    const std::uint32_t voiceSetting = prefs ? prefs->Prefs().inviteFilter : PrefsRecord::kFromAnyone;
    VorskManager* match = VorskManager::getInstance();
    qvl::FriendsManager_c* friends = qvl::FriendsManager_c::GetInstance();
    // One reason is enough to refuse. Under kFromFriends a missing friends manager counts as the
    // opponent not being a friend.
    if (!headsets->IsAvailable() || !network || network->IsOffline() || !frontEnd->IsInMatch() ||
        voiceSetting == PrefsRecord::kFromNobody || (match && match->getNoVoice()) ||
        (voiceSetting == PrefsRecord::kFromFriends &&
         !(friends && friends->FindFriend(&id))))
      qvl::clearNetworkUserId(id);
  }

  // Also taken when id was cleared above, since an empty id differs from the talker's. The headset
  // entry is removed before the release, because the removal needs the talker's id.
  if (m_opponentTalker && !(m_opponentTalker->GetUserId() == id)) {
    headsets->RemoveEntry(m_opponentTalker->GetUserId());
    m_opponentTalker->Release();
    m_opponentTalker = nullptr;
  }

  // An active talker alone is put on the headset list, so while the talker is not active yet the
  // request is repeated in each pass.
  if (id.HoldsId() && !headsets->Contains(id)) {
    // network needs no test here: an id is read only when there is a network.
    if (Talker* talker = network->GetVoiceService()->RequestTalker(id)) {
      // The new reference is taken before the old one is released, because the request may give
      // back the talker already held, and releasing first could drop its last reference.
      talker->AddRefUnlocked();
      if (m_opponentTalker) m_opponentTalker->Release();
      m_opponentTalker = talker;
      if (talker->GetState() == Talker::kStateActive) headsets->AddTalker(talker);
    }
  }

  // Without a talker this passes false, so the HUD's sign goes out in the same pass in which the
  // talker was released.
  getHUDManager()->SetOpponentSpeaking(m_opponentTalker &&
                                       m_opponentTalker->GetState() == Talker::kStateActive);
}

// Makes the folder on disk before touching the mounts, so when that fails the earlier save folder
// stays in use. A relative name is resolved against the working folder of the moment; a null or
// empty one is ignored.
void Game::setSaveGameFolder(const char* folder) {
  qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (!store || !mounts || !folder || !*folder) return;
  // The folder comes from the user's command line, so it may be absolute or
  // lie outside the working folder: it gets a disk file system of its own,
  // which script paths cannot name.
  std::error_code error;
  const std::filesystem::path host = std::filesystem::absolute(folder, error).lexically_normal();
  // Both steps write to the same error, so the one test below reports a failure of either.
  if (!error) std::filesystem::create_directories(host, error);
  if (error) {
    std::fprintf(stderr, "vorsk: cannot make the save folder %s: %s\n", folder,
                 error.message().c_str());
    return;
  }
  // Unmounted before it is deleted, so that the prefix does not lead to a deleted file system.
  // This also lets the method be called again with another folder.
  if (m_saveFolder) mounts->RemoveFileSystem(m_saveFolder);
  delete m_saveFolder;
  m_saveFolder = new qvl::Win7FileSystem_c(host.c_str());
  mounts->Mount(kSaveFolderPrefix, m_saveFolder, false);
  // Has to follow the mount, since the store is given the mount prefix and not the host path.
  if (store->SetFolder(qvl::String_c(kSaveFolderPrefix)) != qvl::SAVEGAME_OK)
    std::fprintf(stderr, "vorsk: cannot use the save folder %s\n", folder);
}

// Looks at the store every millisecond and has no time limit, so it returns only when the store is
// no longer busy.
void Game::waitForSaveGameStore() {
  qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  if (!store) return;
  while (store->IsBusy()) os::sleepMilliseconds(1);
}

// The data folder gets a prefix of its own only when it is not the working folder, and packPath
// follows that choice. A pack found in "/opt/vorsk" is opened as "vorskdata:HJalldata", one in the
// working folder as "HJalldata".
void Game::mountMainPack() {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  const std::string folder = findDataFolder(kMainPackIndex);
  if (folder.empty()) {
    // Loose files in the working folder may still serve the pack's paths.
    std::fprintf(stderr, "vorsk: the main pack %s is in none of: %s\n", kMainPack,
                 describeDataSearch().c_str());
  } else if (folder != os::workingFolder()) {
    m_dataFolder = new qvl::Win7FileSystem_c(folder.c_str());
    mounts->Mount(kDataFolderPrefix, m_dataFolder, true);
  }
  // The pack object is made even when the search found nothing, so the calls below can ask it.
  // packPath reads m_dataFolder, which is why the folder is mounted first.
  m_mainPack = new qvl::PackFile_c(packPath(kMainPack).c_str(), false);
  mounts->Mount("/", m_mainPack, false);
  if (m_mainPack->IsUsable()) m_usablePacks.push_back(kMainPack);
  std::string missing;
  notePack(*m_mainPack, kMainPack, missing);
  logMissingPacks(missing);
}

// Nothing is mounted when no search folder holds main.cs, or when the working folder is the first
// that does.
void Game::mountLooseData() {
  const std::string folder = findDataFolder("main.cs");
  if (folder.empty() || folder == os::workingFolder()) return;
  // Mounted last, the folder answers reads before the working folder, which
  // still takes the writes.
  m_looseFolder = new qvl::Win7FileSystem_c(folder.c_str());
  qvl::MountManager_c::GetInstance()->Mount("/", m_looseFolder, true);
}

// The cache is optional: each failure returns before the mount, and the start goes on without it.
void Game::mountScriptCache() {
  const std::string base = os::userFolder(os::UserFolder_e::Cache);
  if (base.empty()) return;
  // Each program keeps its own cache: a cache file is taken when it is newer
  // than its script, so two builds or installs sharing one folder would run
  // each other's compiled copies of scripts with the same name.
  char program[16];
  // %08x pads to eight digits, so a hash of 0x2f names the folder "0000002f"; with the ending null
  // this fits the 16 bytes.
  std::snprintf(program, sizeof program, "%08x",
                qvl::hashFnv1String(os::executablePath().c_str(), qvl::kFnv1OffsetBasis));
  const std::filesystem::path folder = std::filesystem::path(base) / "dso" / program;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    os::debugLog(("vorsk: no script cache folder " + folder.string() + ": " + error.message() + "\n").c_str());
    return;
  }
  m_cacheFolder = new qvl::Win7FileSystem_c(folder.c_str());
  qvl::MountManager_c::GetInstance()->Mount("dso/", m_cacheFolder, false);
}

// Depends on m_dataFolder, so it is to be called after mountMainPack has settled that.
std::string Game::packPath(const char* name) const {
  return m_dataFolder ? std::string(kDataFolderPrefix) + name : std::string(name);
}

// The pack is created at the first call and kept in the member passed by reference, so mounting
// again after unmountScriptPacks reuses the same object.
void Game::mountPack(qvl::PackFile_c*& pack, const char* path, const char* prefix) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (!mounts) return;
  if (!pack) pack = new qvl::PackFile_c(packPath(path).c_str(), false);
  mounts->Mount(prefix, pack, false);
}

// Mounts each pack under its own name and then adds an alias for it at "/". The mounts come first
// because the aliases refer to those names.
void Game::mountScriptPacks() {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (!mounts) return;
  mountPack(m_scriptPack, "packfiles/HJscriptdata", "HJscriptdata");
  mountPack(m_initEncPack, "packfiles/HJinitencdata", "HJinitencdata");
  mountPack(m_oggfxPack, "packfiles/HJoggfxdata", "HJoggfxdata");
  mounts->MountAlias("/", "HJscriptdata", false);
  mounts->MountAlias("/", "HJinitencdata", false);
  mounts->MountAlias("/", "HJoggfxdata", false);
  // The three pointers are set here: mountPack returns early only without a mount manager, which
  // was tested above.
  if (m_scriptPack->IsUsable()) m_usablePacks.push_back("HJscriptdata");
  if (m_initEncPack->IsUsable()) m_usablePacks.push_back("HJinitencdata");
  if (m_oggfxPack->IsUsable()) m_usablePacks.push_back("HJoggfxdata");
  std::string missing;
  notePack(*m_scriptPack, "packfiles/HJscriptdata", missing);
  notePack(*m_initEncPack, "packfiles/HJinitencdata", missing);
  notePack(*m_oggfxPack, "packfiles/HJoggfxdata", missing);
  logMissingPacks(missing);
}

// Unmounts by name and leaves the pack objects alone; Game still owns them, and the destructor
// deletes them.
void Game::unmountScriptPacks() {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (!mounts) return;
  mounts->Unmount("HJscriptdata");
  mounts->Unmount("HJinitencdata");
  mounts->Unmount("HJoggfxdata");
}

// Cuts the cursor hook and the friends listener first, then destroys the game systems, and the
// engine after them. The packs and folders are not touched here.
void Game::shutdown() {
  CursorSceneComponent_c::SetWindowCursorHook(nullptr);
  removeFriendsListListener();
  MissionManager_c::Destroy();
  SoundManager_c::Destroy();
  delete qvl::SaveGame_c::GetInstance();
  InputController_c::Destroy();
  TutorialManager_c::Destroy();
  detachWorldEffects();
  // A fresh structure clears all hooks of its kind at once, including ones added later. This comes
  // before the scene shuts down, so that models and overlays going away no longer call through
  // them.
  planOverlayHooks() = PlanOverlayHooks_s{};
  unitModelHooks() = UnitModelHooks_s{};
  viewConeHooks() = ViewConeHooks_s{};
  if (GameScene_c* scene = GameScene_c::GetInstance()) scene->Shutdown();
  GameScene_c::Destroy();
  GameScene_c::SetGameReady(false);
  destroyWallRenderer();
  delete g_recordsToken;
  g_recordsToken = nullptr;
  // Released while the engine still exists, and cleared so that the reference cannot be given back
  // twice.
  if (m_opponentTalker) m_opponentTalker->Release();
  m_opponentTalker = nullptr;
  qvl::destroyEngine();
  // m_engine would point to a destroyed engine; update tests it and skips the engine once it is
  // null.
  m_engine = nullptr;
  qvl::destroyRttiManager();
}
