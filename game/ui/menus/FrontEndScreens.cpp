/*
 * Fills the screens renderer's table of factories, one entry for each screen class, so that a
 * page's key can be turned into its screen. Most entries go through a small template that hashes
 * the class's interface name. The background, the basic text list and the results screen are
 * registered directly, because their keys do not come from such a name.
 */
#include "game/ui/menus/FrontEndScreens.h"

#include "engine/core/string/NameHash.h"
#include "game/ui/FrontEndScreenRenderer.h"
#include "game/ui/menus/BasicTextInterface.h"
#include "game/ui/menus/CommonBGInterface.h"
#include "game/ui/menus/CreditsInterface.h"
#include "game/ui/menus/GameManualInterface.h"
#include "game/ui/menus/HubInterface.h"
#include "game/ui/menus/InGameResults.h"
#include "game/ui/menus/ListMenuInterface.h"
#include "game/ui/menus/MPProfileInterface.h"
#include "game/ui/menus/MultiplayerActiveGamesInterface.h"
#include "game/ui/menus/MultiplayerLeaderboardsInterface.h"
#include "game/ui/menus/MultiplayerLobbyInterface.h"
#include "game/ui/menus/MultiplayerMessageInterface.h"
#include "game/ui/menus/OptionsInterface.h"
#include "game/ui/menus/PauseMenuInterface.h"
#include "game/ui/menus/ReplayListInterface.h"
#include "game/ui/menus/SkirmishCreateGameInterface.h"
#include "game/ui/menus/SkirmishMapInterface.h"
#include "game/ui/menus/SkirmishSettingsInterface.h"
#include "game/ui/menus/SkirmishTeamsInterface.h"
#include "game/ui/menus/SplashScreen.h"
#include "game/ui/menus/StatsMenuInterface.h"
#include "game/ui/menus/ViewPortInterface.h"

namespace {

// The class and the name are passed separately and nothing ties them together, so a call must name
// the same class in both places; otherwise one screen's key would produce another screen.
template <typename T>
void add(const char* interfaceName) {
  FrontEndScreenRenderer_c::RegisterScreen(qvl::hashString(interfaceName),
                                           FrontEndScreenRenderer_c::Factory<T>());
}

}  // namespace

// A new screen needs its header included above and a line here. The interface names must differ
// from each other, since the hash of the name is the whole key.
void registerFrontEndScreens() {
  FrontEndScreenRenderer_c::RegisterScreen(FrontEndScreenRenderer_c::kBackgroundKey,
                                           FrontEndScreenRenderer_c::Factory<CommonBGInterface>());
  // A page without a screen of its own has key 0.
  FrontEndScreenRenderer_c::RegisterScreen(0, FrontEndScreenRenderer_c::Factory<BasicTextInterface>());
  add<ListMenuInterface>(ListMenuInterface::kInterfaceName);
  add<HubInterface>(HubInterface::kInterfaceName);
  add<SkirmishSettingsInterface>(SkirmishSettingsInterface::kInterfaceName);
  add<SkirmishCreateGameInterface>(SkirmishCreateGameInterface::kInterfaceName);
  // This variant is registered as a class of its own, beside the ordinary create-game screen, and
  // is reached through its own interface name.
  add<SpecialSkirmishCreateGameInterface>(SpecialSkirmishCreateGameInterface::kInterfaceName);
  add<SkirmishTeamsInterface>(SkirmishTeamsInterface::kInterfaceName);
  // The results screen supplies a ready key instead of a name to hash, so it bypasses the
  // template.
  FrontEndScreenRenderer_c::RegisterScreen(InGameResults::kScreenKey,
                                           FrontEndScreenRenderer_c::Factory<InGameResults>());
  add<SplashScreen>(SplashScreen::kInterfaceName);
  add<StatsMenuInterface>(StatsMenuInterface::kInterfaceName);
  add<OptionsInterface>(OptionsInterface::kInterfaceName);
  add<CreditsInterface>(CreditsInterface::kInterfaceName);
  add<ReplayListInterface>(ReplayListInterface::kInterfaceName);
  add<GameManualInterface>(GameManualInterface::kInterfaceName);
  add<PauseMenuInterface_c>(PauseMenuInterface_c::kInterfaceName);
  add<ViewPortInterface_c>(ViewPortInterface_c::kInterfaceName);
  add<MPProfileInterface>(MPProfileInterface::kInterfaceName);
  add<MultiplayerActiveGamesInterface>(MultiplayerActiveGamesInterface::kInterfaceName);
  add<MultiplayerLobbyInterface>(MultiplayerLobbyInterface::kInterfaceName);
  add<MultiplayerMessageInterface>(MultiplayerMessageInterface::kInterfaceName);
  add<SkirmishMapInterface>(SkirmishMapInterface::kInterfaceName);
  add<MultiplayerLeaderboardsInterface>(MultiplayerLeaderboardsInterface::kInterfaceName);
}
