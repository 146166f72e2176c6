#include "game/ui/menus/SplashScreen.h"

#include "game/ui/InterfaceLayerManager.h"
#include "platform/uikit/Movie.h"

void SplashScreen::OnMovieLoaded() {
  m_systemsReadySent = false;
  const uikit::Value delay(kAutosaveDelay);
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("SetAutosaveDelay", &delay, 1);
}

void SplashScreen::OnUpdate(float) {
  if (m_systemsReadySent) return;
  m_systemsReadySent = true;
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("onSystemsReady", nullptr, 0);
}

void SplashScreen::SetupInput() {
  SetKeyboardInput(true);
  SetPadInput(true, false);
  SetMouseInput(true, 4);
  SetTouchInput(true, true, 4);
  SetInputMapping(4, 9, 1025);
}

bool SplashScreen::HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) {
  if (hash != kFinishedCall) return HJMenuInterface::HandleCallback(hash, args, count);
  // The state is set before the layers let go of the screen: their
  // reference may be the last one.
  RequestUnload();
  AddRef();
  getInterfaceLayerManager()->RemoveInterface(GetHandle());
  // The reference held over the removal goes once the UI system unloads
  // the screen at its next update.
  m_releaseOnUnload = true;
  return true;
}

void SplashScreen::OnUnloaded() {
  if (!m_releaseOnUnload) return;
  m_releaseOnUnload = false;
  // The last thing the screen does: the release may delete it.
  Release();
}
