/*
 * Hands one registry to the registration function of each front-end movie in turn, so that a
 * caller needs a single call for all these screens. The movies' classes stay hidden in their own
 * source files. A movie added to the front end needs a line here as well as its declaration, or
 * this call leaves its path unregistered.
 */
#include "game/ui/movies/FrontEndMovies.h"

void registerFrontEndMovies(uikit::MovieRegistry& registry) {
  registerListMenuMovie(registry);
  registerEulaMovie(registry);
  registerSaveSpinnerMovie(registry);
  registerBasicTextListMovie(registry);
  registerBackgroundMovies(registry);
  registerConfirmDialogMovie(registry);
  registerSplashMovie(registry);
  registerSkirmishSettingsMovie(registry);
  registerSkirmishCreateGameMovie(registry);
  registerSkirmishTeamsMovie(registry);
  registerResultsMovie(registry);
  registerHubMovie(registry);
  registerPauseMenuMovie(registry);
  registerViewPortMovie(registry);
  registerStatsMovie(registry);
  registerTextEntryPopupMovie(registry);
  registerOptionsMovie(registry);
  registerCreditsMovie(registry);
  registerCutsceneMovies(registry);
  registerReplayListMovie(registry);
  registerGameManualMovie(registry);
  registerActiveGamesMovie(registry);
  registerMultiplayerProfileMovie(registry);
  registerLobbyMovie(registry);
  registerMultiplayerMessageMovie(registry);
  registerSkirmishMapMovie(registry);
  registerLeaderboardsMovie(registry);
}
