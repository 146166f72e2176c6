#include "tools/vorsk-view/ViewerUI.h"

#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/movies/FontMovies.h"
#include "game/ui/movies/ScreenMovies.h"

namespace vorsk_view {

namespace {

constexpr const char* kFontMapping = "QVLInterfaces/gfxFontLib/GfxFontMapping.xml";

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
  ui->SetLayerDraw([] { getInterfaceLayerManager()->DrawAll(); });
  if (calls) ui->GetLoader()->SetExternalInterfaceHandler(std::move(calls));
  return ui;
}

}  // namespace vorsk_view
