// The front-end scripts start a custom skirmish from its settings: the
// level's size, the squads, the turn limit and the computer opponent's type
// and depth reach the match as the headless match reads them. Run as the
// program's entry script from the source folder.

exec("tests/scripts/lib/checks.cs");

check(exec("data/scripts/arguments.cs"), "the arguments load");
check(exec("data/scripts/frontend/frontend.cs"), "the front-end scripts load");
check(isFunction("MessageBoxOK"), "MessageBoxOK is defined");
check(isFunction("PlayCustomSPMatch"), "PlayCustomSPMatch is defined");
check(isFunction("playRandomSPMatch"), "playRandomSPMatch is defined");

// The match's own start only notes that it was asked.
$Started = 0;
function matchStart()
{
   $Started++;
}

%settings = StoreRandomSkirmishMapSettings(1600, 900, 77, 3);
check(isObject(%settings), "the settings are made");
PlayCustomSPMatch(%settings);
checkEq($Started, 1, "the match starts once");
checkEq($Preset::width, 1600, "the level's width");
checkEq($Preset::height, 900, "the level's height");
checkEq($Main::seed, 77, "the level's seed");
checkEq($Preset::squad1, %settings.GetSquad1MGCount() SPC %settings.GetSquad1SGCount() SPC
        %settings.GetSquad1SnCount() SPC %settings.GetSquad1RoCount() SPC
        %settings.GetSquad1GrCount(), "side 1's squad");
checkEq($Main::turns, %settings.GetTurnLimit(), "the turn limit");
checkEq($Preset::ai1, "Hunter", "side 1 is planned by the computer");

// The opponent's type by style, its depth by difficulty.
checkEq(frontEndAIType(0) SPC frontEndAIType(1) SPC frontEndAIType(2) SPC frontEndAIType(3),
        "Hunter Careful Hunter Careful", "the AI styles");
checkEq(frontEndPlannerLevel(0) SPC frontEndPlannerLevel(1) SPC frontEndPlannerLevel(2),
        "1 2 3", "the AI difficulties");

// A map preview generates the level only.
$Generated = "";
function generateLevel(%seed)
{
   $Generated = %seed;
   return 1;
}
new VorskManager(Match) {
   isInMapPreview = 1;
   mapPreviewRevision = 4;
};
PlayCustomSPMatch(%settings);
checkEq($Started, 1, "a preview starts no match");
checkEq($Generated, 77, "a preview generates the level");
checkEq(Match.mapPreviewRevision, 5, "a preview counts its level");
Match.delete();

PlayCustomSPMatch("NoSuchSettings");
checkEq($Started, 1, "settings that do not exist start nothing");

// An instant skirmish draws a seed; its restart keeps it.
playRandomSPMatch("0", 2);
checkEq($Started, 2, "an instant skirmish starts");
checkEq($Preset::plannerLevel, 3, "its depth follows the difficulty");
%seed = $Main::seed;
playRandomSPMatch("1", -1);
checkEq($Main::seed, %seed, "a restart plays the same level");
checkEq($Preset::plannerLevel, 2, "difficulty -1 keeps the preset's depth");

finishChecks("skirmish start");
