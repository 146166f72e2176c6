// The HUD over our kit with a recording movie behind each of its screens,
// so that a test reads what the game invoked on them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ui/ScaleformSystem.h"
#include "game/ui/HUDManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/hud/ControlWheelInterface.h"
#include "game/ui/hud/HUDInterface.h"
#include "game/ui/hud/HintBarInterface.h"
#include "game/ui/hud/MPHudIndicatorInterface.h"
#include "game/ui/hud/OverlayMessageInterface.h"
#include "game/ui/hud/ProcessingScreenInterface.h"
#include "game/ui/hud/WaitBarInterface.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

class RecordedHUD {
 public:
  // Creates the UI system and, unless told not to, the HUD's screens.
  explicit RecordedHUD(bool create = true) {
    const std::map<std::string, std::vector<std::string>> instances = {
        {HUDInterface_c::kMoviePath,
         {"TimelineMainInst", "i_CommandButtonContainer", "i_LockButtonContainer",
          "i_ConfirmContainer", "i_UndoContainer"}},
        {ControlWheelInterface_c::kMoviePath, {"Wheel_Inst"}},
        {OverlayMessageInterface_c::kMoviePath, {"ContainerInst.MessInst"}},
        {MPHudIndicatorInterface_c::kMoviePath, {"i_MPIndicator"}},
        {HintBarInterface_c::kMoviePath, {}},
        {ProcessingScreenInterface_c::kMoviePath, {}},
        {WaitBarInterface_c::kMoviePath, {}},
    };
    for (const auto& [path, names] : instances) {
      const std::string key = path;
      uikit::RecordingMovie::RegisterAt(m_registry, path,
                                        [this, key, names](uikit::RecordingMovie& movie) {
                                          for (const std::string& name : names)
                                            movie.DeclareInstance(name);
                                          m_movies[key] = &movie;
                                        });
    }
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    if (create) getHUDManager()->CreateInterfaces();
  }
  ~RecordedHUD() {
    destroyHUDManager();
    destroyInterfaceLayerManager();
    delete m_ui;
  }
  RecordedHUD(const RecordedHUD&) = delete;
  RecordedHUD& operator=(const RecordedHUD&) = delete;

  // The movie of the path, or null before its screen loaded it.
  uikit::RecordingMovie* Movie(const char* path) const {
    auto found = m_movies.find(path);
    return found == m_movies.end() ? nullptr : found->second;
  }
  // The arguments of every invocation of the method on the movie, oldest
  // first, each as its typed text ("bool true, number 0.5").
  std::vector<std::string> Calls(const char* path, const char* method) const {
    std::vector<std::string> calls;
    if (const uikit::RecordingMovie* movie = Movie(path)) {
      for (const auto& entry : movie->GetLog()) {
        if (entry.kind != uikit::RecordingMovie::Entry::Kind::kInvoke || entry.name != method)
          continue;
        std::string text;
        for (const uikit::Value& arg : entry.args) text += (text.empty() ? "" : ", ") + arg.Describe();
        calls.push_back(text);
      }
    }
    return calls;
  }
  void ClearLogs() {
    for (auto& [path, movie] : m_movies) movie->ClearLog();
  }
  qvl::ScaleformSystem_c* GetSystem() const { return m_ui; }

 private:
  uikit::MovieRegistry m_registry;
  std::map<std::string, uikit::RecordingMovie*> m_movies;
  qvl::ScaleformSystem_c* m_ui = nullptr;
};
