// The script functions the front end's pages call to show a notice and to
// start a match. A skirmish is set up from its settings in the preset
// variables the level generator reads, and starts as the headless match
// does. Side 1 is planned by the computer as "AutoPlan=" names it (Hunter
// without it) until the player plans it by hand; side 2 by the computer
// opponent of the settings' AI style, as deep as their AI difficulty asks.
// While the match shows a map preview only the level is generated, and the
// preview's revision counts it.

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
   $Preset::squad1 = frontEndSquad(%settings, 1);
   $Preset::squad2 = frontEndSquad(%settings, 2);
   $Preset::turnLimit = %settings.GetTurnLimit();
   $Preset::ai1 = programArgument("AutoPlan", "Hunter");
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
   matchStart();
}

// An instant skirmish on the standard preset's level with a new seed, or
// with the last one when restarting; a difficulty of -1 keeps the preset's
// planning depth.
function playRandomSPMatch(%restart, %difficulty)
{
   exec("presets/standard.cs");
   if (%restart !$= "1" || $FrontEnd::randomSeed $= "")
      $FrontEnd::randomSeed = getRealTime() % 1000000;
   $Preset::ai1 = programArgument("AutoPlan", "Hunter");
   if (%difficulty !$= "" && %difficulty >= 0)
      $Preset::plannerLevel = frontEndPlannerLevel(%difficulty);
   $Main::seed = $FrontEnd::randomSeed;
   $Main::turns = $Preset::turnLimit;
   matchStart();
}
