// Generating the level of a match from the preset ($Preset::*, presets/):
// generator blocks fill the level, deterioration cuts holes into the walls,
// cover pieces are scattered, the map check decides whether both start zones
// are reachable (else the next seed is tried), the units are placed along
// walls in their start zones and the level becomes the match's encounter.

exec("levelgen/blocks.cs");

$LevelGen::unitNames = "MachineGunner ShotGunner Sniper RocketMan Grenadier";
$LevelGen::maxAttempts = 5;

// Called by the area fill before it starts.
function initLevelGen()
{
   $levelGenStandardWallWidth = 8;
   $LevelGenBlockHoleChange = $Preset::doors / 100;
}

function levelGenRound(%x)
{
   return mFloor(%x + 0.5);
}

// The smallest area side the fill fills, by room size.
function levelGenMinSide(%roomSize)
{
   if (%roomSize <= 10)
      return 100;
   if (%roomSize >= 100)
      return 200;
   return 140;
}

// The unit names of a squad ("MG SG Sn Ro Gr" counts), kind by kind.
function levelGenSquadNames(%counts)
{
   %names = "";
   for (%kind = 0; %kind < 5; %kind++)
   {
      for (%n = 0; %n < getWord(%counts, %kind); %n++)
         %names = trim(%names SPC getWord($LevelGen::unitNames, %kind));
   }
   return %names;
}

// Loads the preset's blocks into the level generator, once per process.
function levelGenLoadBlocks()
{
   if ($LevelGen::blocksLoaded)
      return;
   buildBlocks();
   %set = levelGenBlockSet($Preset::roomSize);
   for (%i = 0; %i < getWordCount(%set); %i++)
      loadGenBlock("memory:levelgen/" @ getWord(%set, %i) @ ".enc");
   $LevelGen::blocksLoaded = 1;
}

// A hole of deterioration or a cover piece, and its mirror in symmetric
// levels (both placed in the left half there).
function levelGenScatter(%enc, %kind, %w, %h, %levelW, %levelH, %sym)
{
   %spanW = %sym ? %levelW / 2 : %levelW;
   %x = getRandom(mFloor(%spanW - %w));
   %y = getRandom(mFloor(%levelH - %h));
   %xs = %x;
   if (%sym)
      %xs = %xs SPC (%levelW - %x - %w);
   for (%i = 0; %i < getWordCount(%xs); %i++)
   {
      if (%kind $= "hole")
         %enc.addTrigger(getWord(%xs, %i), %y, %w, %h, "DELWALLSHERE");
      else
         %enc.addWallIfSpare(getWord(%xs, %i), %y, %w, %h, 1);
   }
}

// Builds the level into GenEnc with the seed; true when the map check
// accepts it.
function levelGenAttempt(%seed)
{
   %ms = StoreRandomSkirmishMapSettings($Preset::width, $Preset::height, %seed, $Preset::roomBias);
   %w = %ms.GetLevelWidthUnits();
   %h = %ms.GetLevelHeightUnits();
   %seed = %ms.GetRandomSeed();
   %ms.delete();
   setRandomSeed(%seed);
   $LevelGen::seed = %seed;

   if (isObject(GenEnc))
      GenEnc.delete();
   %enc = new ScriptEncounter(GenEnc);
   %enc.newEncounter();
   levelGenLoadBlocks();

   %enc.addTrigger(0, 0, %w, %h, "gameZone");
   %enc.addTrigger(0, 0, 0.3 * %w, %h, "start1");
   %enc.addTrigger(0, 0, 0.3 * %w, %h, "move1");
   %enc.addTrigger(0.7 * %w, 0, 0.3 * %w, %h, "start2");
   %enc.addTrigger(0.7 * %w, 0, 0.3 * %w, %h, "move2");
   if ($Preset::plannerLevel > 0)
      %enc.addTrigger(0, 0, 10, 10, "ailevel_" @ $Preset::plannerLevel);

   %sym = $Preset::symmetrical ? 1 : 0;
   Match.symetricalGen = %sym;
   Match.symPoint = %w / 2;
   %fillW = %sym ? %w / 2 : %w;
   $levelGenStandardWallWidth = 8;
   $LevelGenBlockHoleChange = $Preset::doors / 100;
   %minGap = 20 + (100 - $Preset::rooms) * 0.6;
   %enc.fillArea(0, 0, %fillW, %h, %minGap, %minGap + 60, levelGenMinSide($Preset::roomSize),
                 -1, 0, 0);

   %holes = levelGenRound($Preset::deterioration * %w * %h / 8000000);
   for (%i = 0; %i < %holes; %i++)
      levelGenScatter(%enc, "hole", 40, 40, %w, %h, %sym);
   %enc.doDelWallsHere();
   %covers = levelGenRound($Preset::cover * %w * %h / 4000000);
   for (%i = 0; %i < %covers; %i++)
      levelGenScatter(%enc, "cover", 40, 8, %w, %h, %sym);
   %enc.wallTouchingCleanup();
   %enc.removeSpuriousTriggers();

   %check = new ZoneAdjacency();
   %check.addZone(0, 0, 0, 0.3 * %w, %h);
   %check.addZone(1, 0.7 * %w, 0, 0.3 * %w, %h);
   %check.calculate(0, 0, %w, %h, GenEnc);
   %check.delete();
   $LevelGen::width = %w;
   $LevelGen::height = %h;
   return IsGeneratedMapOk();
}

// Places the squads along walls in their start zones; symmetric levels
// name squad 1 only and each placement adds the mirrored unit for side 2.
function levelGenPlaceUnits(%enc)
{
   %names = levelGenSquadNames($Preset::squad1);
   %team1Count = getWordCount(%names);
   if (!$Preset::symmetrical)
      %names = trim(%names SPC levelGenSquadNames($Preset::squad2));
   %call = "GenEnc.spawnUnitsWallWiseWithZones(" @ $Preset::minDist @ ", " @ %team1Count @
           ", \"start1\", \"start2\"";
   for (%i = 0; %i < getWordCount(%names); %i++)
      %call = %call @ ", \"" @ getWord(%names, %i) @ "\"";
   eval(%call @ ");");
}

// Generates the level and makes it the match's encounter, saved as
// "memory:match/turn0.enc". Returns the number of attempts, or 0 when no
// seed from %seed (the preset's seed when empty) on gave an accepted map
// within the attempts allowed.
function generateLevel(%seed)
{
   if (%seed $= "")
      %seed = $Preset::seed;
   for (%attempt = 1; %attempt <= $LevelGen::maxAttempts; %attempt++)
   {
      if (levelGenAttempt(%seed + %attempt - 1))
         break;
   }
   if (%attempt > $LevelGen::maxAttempts)
   {
      if (isObject(GenEnc))
         GenEnc.delete();
      return 0;
   }
   levelGenPlaceUnits(GenEnc);
   GenEnc.actuallyLoad();
   GenEnc.delete();
   Match.firstSeed = $LevelGen::seed;
   Match.turnStartTime = 0;
   Match.turnEndTime = $Preset::turnLength;
   saveEncounter("memory:match/turn0.enc");
   return %attempt;
}

// The summary line of the generated level.
function levelSummaryLine(%attempts)
{
   // "walls=W objects=O units=U"
   %world = worldStateSummary();
   return "level: attempts=" @ %attempts SPC getWord(%world, 0) SPC "triggers=" @
          getNTriggersWithPrefix("") SPC getWord(%world, 2) SPC "mapOk=" @ IsGeneratedMapOk() SPC
          "encounter=" @ encounterFileHash("memory:match/turn0.enc");
}
