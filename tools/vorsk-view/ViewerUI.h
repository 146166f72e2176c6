// The UI kit as the viewer's scenes that show our screens start it: the
// font and screen movies registered, the font mapping read, and the layers
// drawn by the interface layer manager.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/ScaleformSystem.h"
#include "platform/uikit/Kit.h"

namespace vorsk_view {

// The started UI system, or null with the reason in error. A handler given
// receives the movies' calls (the game's own handler otherwise).
qvl::ScaleformSystem_c* startViewerUI(uikit::MovieRegistry& registry,
                                      std::shared_ptr<uikit::ExternalInterfaceHandler> calls,
                                      std::string& error);

// The game's handler of the movies' calls, writing each call ("call NAME"
// and its described arguments) to stdout first.
std::shared_ptr<uikit::ExternalInterfaceHandler> makePrintingCalls();

}  // namespace vorsk_view
