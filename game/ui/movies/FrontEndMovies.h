// Our movies of the front end's screens, each registered under the path its
// screen loads; registerFrontEndMovies registers them all.
#pragma once

#include "platform/uikit/MovieRegistry.h"

// Fills the caller's registry in place by passing it to the functions declared below; call it
// before a screen loads one of these paths.
void registerFrontEndMovies(uikit::MovieRegistry& registry);

void registerListMenuMovie(uikit::MovieRegistry& registry);
void registerEulaMovie(uikit::MovieRegistry& registry);
void registerSaveSpinnerMovie(uikit::MovieRegistry& registry);
void registerBasicTextListMovie(uikit::MovieRegistry& registry);
void registerBackgroundMovies(uikit::MovieRegistry& registry);
void registerConfirmDialogMovie(uikit::MovieRegistry& registry);
void registerSplashMovie(uikit::MovieRegistry& registry);
void registerSkirmishSettingsMovie(uikit::MovieRegistry& registry);
void registerSkirmishCreateGameMovie(uikit::MovieRegistry& registry);
void registerSkirmishTeamsMovie(uikit::MovieRegistry& registry);
void registerResultsMovie(uikit::MovieRegistry& registry);
// HubMovie sits in an unnamed namespace, so this function is the way to it from other files. It
// stores a factory under HubInterface::kMoviePath, and a movie object is made only when that
// factory runs.
void registerHubMovie(uikit::MovieRegistry& registry);
void registerPauseMenuMovie(uikit::MovieRegistry& registry);
void registerViewPortMovie(uikit::MovieRegistry& registry);
void registerStatsMovie(uikit::MovieRegistry& registry);
void registerTextEntryPopupMovie(uikit::MovieRegistry& registry);
void registerOptionsMovie(uikit::MovieRegistry& registry);
void registerCreditsMovie(uikit::MovieRegistry& registry);
void registerCutsceneMovies(uikit::MovieRegistry& registry);
void registerReplayListMovie(uikit::MovieRegistry& registry);
// Registers the manual under GameManualInterface::kMoviePath, with the 960 by 544 stage that
// registerFrontEndMovie gives.
void registerGameManualMovie(uikit::MovieRegistry& registry);
void registerActiveGamesMovie(uikit::MovieRegistry& registry);
void registerMultiplayerProfileMovie(uikit::MovieRegistry& registry);
void registerLobbyMovie(uikit::MovieRegistry& registry);
void registerMultiplayerMessageMovie(uikit::MovieRegistry& registry);
void registerSkirmishMapMovie(uikit::MovieRegistry& registry);
// Registers under MultiplayerLeaderboardsInterface::kMoviePath, a constant shared with the
// screen's code, so that the two cannot drift apart.
void registerLeaderboardsMovie(uikit::MovieRegistry& registry);
