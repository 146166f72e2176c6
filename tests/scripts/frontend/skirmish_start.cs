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
check(isFunction("UpdateSkirmishEndGame"), "UpdateSkirmishEndGame is defined");

// The match's own starts only note that they were asked: the skirmish the
// player plans, or the headless match's turns when "AutoPlan=" names a
// planner for side 1.
$Started = 0;
$Planned = "";
function skirmishStart()
{
   $Started++;
   $Planned = $Planned @ "hand ";
}
function matchStart()
{
   $Started++;
   $Planned = $Planned @ "computer ";
}

%settings = StoreRandomSkirmishMapSettings(1600, 900, 77, 3);
check(isObject(%settings), "the settings are made");
PlayCustomSPMatch(%settings);
checkEq($Started, 1, "the match starts once");
checkEq($Preset::width, 1600, "the level's width");
checkEq($Preset::height, 900, "the level's height");
checkEq($Main::seed, 77, "the level's seed");
// These settings have no units: each side plays the standard squad.
checkEq(%settings.GetSquad1MGCount() + %settings.GetSquad1SGCount() + %settings.GetSquad1SnCount() +
        %settings.GetSquad1RoCount() + %settings.GetSquad1GrCount(), 0, "the settings' squad is empty");
checkEq($Preset::squad1, "1 1 1 1 1", "side 1's squad");
checkEq($Preset::squad2, "1 1 1 1 1", "side 2's squad");
checkEq($Main::turns, %settings.GetTurnLimit(), "the turn limit");
checkEq($Preset::ai1, "", "no planner for side 1");
checkEq($Planned, "hand ", "side 1 is planned by hand");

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

// "AutoPlan=" has the computer plan side 1 as the headless match does.
$Game::argv[$Game::argc] = "AutoPlan=Careful";
$Game::argc++;
$Planned = "";
playRandomSPMatch("1", -1);
checkEq($Preset::ai1 SPC $Planned, "Careful computer ", "AutoPlan names side 1's planner");
$Game::argc--;

// The skirmish's end leads to its results instead of the program's end.
checkEq($Match::endHook, "frontEndSkirmishEnded", "a skirmish ends on its results");
new VorskManager(Match);
$Preset::squad1 = "2 0 0 0 0";
$Preset::squad2 = "1 1 1 0 0";
$Match::turn = 3;
frontEndSkirmishEnded("1 extermination");
%results = Match.m_GameResult;
frontEndSkirmishEnded("2 units");
%results = %results SPC Match.m_GameResult;
frontEndSkirmishEnded("0 draw");
%results = %results SPC Match.m_GameResult;
checkEq(%results, "1 -1 0", "the results by the winning side");
checkEq($Match::endHook, "", "the hook is used once");
// No unit is left in play here: every enemy was killed, every unit lost.
UpdateSkirmishEndGame();
checkEq(Match.resultTag[0] SPC Match.resultValue[0], "STR_SKIRMISH_ENEMIES_KILLED 3",
        "the first result line");
checkEq(Match.resultTag[1] SPC Match.resultValue[1], "STR_SKIRMISH_UNITS_LOST 2",
        "the second result line");
checkEq(Match.resultTag[2] SPC Match.resultValue[2], "STR_SKIRMISH_TURNS_PLAYED 4",
        "the third result line");
checkEq(Match.endValue, 300, "the score");
Match.delete();

finishChecks("skirmish start");
