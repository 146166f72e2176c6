// The script functions the front end's pages call to show a notice and to
// start a match. A skirmish is set up from its settings in the preset
// variables the level generator reads, and starts as the headless match
// does. The player plans side 1 by hand (or, with "AutoPlan=", the computer
// opponent it names plans it as in the headless match); side 2 is planned by
// the computer opponent of the settings' AI style, as deep as their AI
// difficulty asks.
// While the match shows a map preview only the level is generated, and the
// preview's revision counts it. A skirmish's end leads to its results page,
// which asks UpdateSkirmishEndGame for its lines.

// Notes in the report each page the front end comes to, as
// "page XXXXXXXX" (its id), looking ten times a second.
function frontEndReportPages(%last)
{
   %page = frontEndPage();
   if (%page !$= %last)
      inputReportLine("page " @ %page);
   schedule(100, 0, "frontEndReportPages", %page);
}

function MessageBoxOK(%title, %text)
{
   messageBoxOk(%title, %text);
}

// AI styles 0 and 2 play as Hunter, 1 and 3 as Careful.
function frontEndAIType(%style)
{
   if (%style == 1 || %style == 3)
      return "Careful";
   return "Hunter";
}

// AI difficulty 0 to 2: the planning depth of the quick, normal and deepest
// presets.
function frontEndPlannerLevel(%difficulty)
{
   if (%difficulty <= 0)
      return 1;
   if (%difficulty == 1)
      return 2;
   return 3;
}

// The squad counts in the preset's order: machine gunners, shotgunners,
// snipers, rocket men, grenadiers.
function frontEndSquad(%settings, %side)
{
   if (%side == 1)
      return %settings.GetSquad1MGCount() SPC %settings.GetSquad1SGCount() SPC
             %settings.GetSquad1SnCount() SPC %settings.GetSquad1RoCount() SPC
             %settings.GetSquad1GrCount();
   return %settings.GetSquad2MGCount() SPC %settings.GetSquad2SGCount() SPC
          %settings.GetSquad2SnCount() SPC %settings.GetSquad2RoCount() SPC
          %settings.GetSquad2GrCount();
}

function PlayCustomSPMatch(%settings)
{
   if (!isObject(%settings))
      return;
   $Preset::width = %settings.GetLevelWidthUnits();
   $Preset::height = %settings.GetLevelHeightUnits();
   $Preset::roomSize = %settings.GetRoomSizePercentage();
   $Preset::rooms = %settings.GetNumberOfRoomsPercentage();
   $Preset::doors = %settings.GetNumberOfDoorsPercentage();
   $Preset::windows = %settings.GetNumberOfWindowsPercentage();
   $Preset::cover = %settings.GetCoverPercentage();
   $Preset::deterioration = %settings.GetDeteriorationPercentage();
   $Preset::symmetrical = %settings.GetSymmetrical();
   // A side without units plays the standard preset's squad, so settings
   // never edited still give a match.
   $Preset::squad1 = frontEndSquad(%settings, 1);
   $Preset::squad2 = frontEndSquad(%settings, 2);
   if (frontEndSquadSize($Preset::squad1) == 0)
      $Preset::squad1 = "1 1 1 1 1";
   if (frontEndSquadSize($Preset::squad2) == 0)
      $Preset::squad2 = "1 1 1 1 1";
   $Preset::turnLimit = %settings.GetTurnLimit();
   $Preset::ai1 = programArgument("AutoPlan", "");
   $Preset::ai2 = frontEndAIType(%settings.GetAIStyle());
   $Preset::plannerLevel = frontEndPlannerLevel(%settings.GetAIDifficulty());
   $Main::seed = %settings.GetRandomSeed();
   $Main::turns = $Preset::turnLimit;
   if (isObject(Match) && Match.isInMapPreview)
   {
      generateLevel($Main::seed);
      Match.mapPreviewRevision = Match.mapPreviewRevision + 1;
      return;
   }
   frontEndStartSkirmish();
}

// An instant skirmish on the standard preset's level with a new seed, or
// with the last one when restarting; a difficulty of -1 keeps the preset's
// planning depth.
function playRandomSPMatch(%restart, %difficulty)
{
   exec("presets/standard.cs");
   if (%restart !$= "1" || $FrontEnd::randomSeed $= "")
      $FrontEnd::randomSeed = getRealTime() % 1000000;
   $Preset::ai1 = programArgument("AutoPlan", "");
   if (%difficulty !$= "" && %difficulty >= 0)
      $Preset::plannerLevel = frontEndPlannerLevel(%difficulty);
   $Main::seed = $FrontEnd::randomSeed;
   $Main::turns = $Preset::turnLimit;
   frontEndStartSkirmish();
}

function frontEndStartSkirmish()
{
   $Match::endHook = "frontEndSkirmishEnded";
   if ($Preset::ai1 $= "")
      return skirmishStart();
   matchStart();
}

// The units of a squad text (the counts of the five kinds).
function frontEndSquadSize(%squad)
{
   %size = 0;
   for (%i = 0; %i < getWordCount(%squad); %i++)
      %size += getWord(%squad, %i);
   return %size;
}

// The match's result for the pages (1 won, 0 draw, -1 lost, side 1 being
// the player's), then its results page.
function frontEndSkirmishEnded(%outcome)
{
   $Match::endHook = "";
   $Match::finished = 1;
   %winner = getWord(%outcome, 0);
   %result = 0;
   if (%winner == 1)
      %result = 1;
   else if (%winner == 2)
      %result = -1;
   Match.m_GameResult = %result;
   ShowContinueHide();
}

// The skirmish results' lines: the enemies killed, the player's units lost
// and the turns played; the score is 100 for each enemy killed.
function UpdateSkirmishEndGame()
{
   %killed = frontEndSquadSize($Preset::squad2) - getNUnitsForTeam(2);
   %lost = frontEndSquadSize($Preset::squad1) - getNUnitsForTeam(1);
   Match.resultTag[0] = "STR_SKIRMISH_ENEMIES_KILLED";
   Match.resultValue[0] = %killed;
   Match.resultTag[1] = "STR_SKIRMISH_UNITS_LOST";
   Match.resultValue[1] = %lost;
   Match.resultTag[2] = "STR_SKIRMISH_TURNS_PLAYED";
   Match.resultValue[2] = $Match::turn + 1;
   Match.endValue = 100 * %killed;
}
