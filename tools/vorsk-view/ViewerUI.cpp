/*
 * Brings up the UI kit in a fixed order: movies registered, system created over the registry, font
 * mapping loaded and selected, then the layer drawing and an optional call handler installed. The
 * printing handler can be passed in as that last piece to log the movies' calls.
 */
#include "tools/vorsk-view/ViewerUI.h"

#include <cstdio>

#include "engine/ui/QVLGFxAdaptors.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/movies/FontMovies.h"
#include "game/ui/movies/ScreenMovies.h"

namespace vorsk_view {

namespace {

constexpr const char* kFontMapping = "QVLInterfaces/gfxFontLib/GfxFontMapping.xml";

class PrintingCalls_c : public uikit::ExternalInterfaceHandler {
 public:
  // Flushing before forwarding puts the line out ahead of anything the game's handler does, even
  // when stdout is a pipe. A call with no arguments prints just its name.
  void Callback(uikit::Movie& movie, const char* method, const uikit::Value* args,
                unsigned count) override {
    std::string line = std::string("call ") + method;
    for (unsigned i = 0; i < count; ++i) line += " " + args[i].Describe();
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    m_game.Callback(movie, method, args, count);
  }

 private:
  qvl::QVLGFx_ExternalInterfaceHandler_c m_game;
};

}  // namespace

qvl::ScaleformSystem_c* startViewerUI(uikit::MovieRegistry& registry,
                                      std::shared_ptr<uikit::ExternalInterfaceHandler> calls,
                                      std::string& error) {
  registerFontMovies(registry);
  registerScreenMovies(registry);
  qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(registry));
  if (!ui || !ui->GetRenderer()) {
    error = "the UI kit cannot start on this renderer";
    return ui;
  }
  if (!ui->LoadFontConfig(kFontMapping)) {
    error = std::string("the font mapping ") + kFontMapping + " cannot be read";
    return ui;
  }
  ui->SelectFontConfig(0);
  // The manager is looked up at each draw, so no pointer to it is kept here.
  ui->SetLayerDraw([] { getInterfaceLayerManager()->DrawAll(); });
  // A null handler skips this and leaves the loader's handler as it was.
  if (calls) ui->GetLoader()->SetExternalInterfaceHandler(std::move(calls));
  return ui;
}

std::shared_ptr<uikit::ExternalInterfaceHandler> makePrintingCalls() {
  return std::make_shared<PrintingCalls_c>();
}

}  // namespace vorsk_view
