// The script callbacks the match calls. A callback reached from inside the
// simulation never changes match state and never draws from the game
// generator: those here only note what the report prints, or answer with
// their fixed value. Every other callback the match calls is defined at the
// end as doing nothing, so that a logged run shows no unknown function.

// --- Callbacks with behaviour --------------------------------------------------

// A unit died. Kills seen while a turn is watched live go to the kill list the
// report prints, and to $Report::deathHook(victim, victim side, victim type,
// killer side) when a script named one; planner evaluations and run-throughs
// call this too, and are not listed.
$Report::deathHook = "";

function onPlayerKilled(%victim, %killer, %weapon, %victimSide, %killerSide, %replayed,
                        %victimName, %killerName, %victimType, %killerType, %victimSideUnit,
                        %killerSideUnit, %boxes)
{
   if (!$Report::watching)
      return;
   %ms = mFloor(Match.playbackTime);
   %fraction = %ms % 1000;
   if (%fraction < 10)
      %fraction = "00" @ %fraction;
   else if (%fraction < 100)
      %fraction = "0" @ %fraction;
   %time = mFloor(%ms / 1000) @ "." @ %fraction;
   %line = "t=" @ %time @ " s ";
   if (%killer $= "-1" || %killer $= "")
      %line = %line @ %victimType @ "#" @ %victim @ " (side " @ %victimSide @ ") died";
   else
   {
      %line = %line @ %killerType @ "#" @ %killer @ " (side " @ %killerSide @ ") killed " @
              %victimType @ "#" @ %victim @ " (side " @ %victimSide @ ")";
      if (%killerSide $= "1" || %killerSide $= "2")
         $Report::kills[%killerSide]++;
   }
   $Report::killLine[$Report::killLines] = %line;
   $Report::killLines++;
   if ($Report::deathHook !$= "")
      call($Report::deathHook, %victim, %victimSide, %victimType, %killerSide);
}

// True when the text is a whole decimal integer, with an optional sign.
function isIntegerText(%text)
{
   %length = strlen(%text);
   if (%length == 0)
      return false;
   %start = 0;
   if (getSubStr(%text, 0, 1) $= "-")
      %start = 1;
   if (%start == %length)
      return false;
   for (%i = %start; %i < %length; %i++)
   {
      if (strpos("0123456789", getSubStr(%text, %i, 1)) < 0)
         return false;
   }
   return true;
}

// A multiplayer command from a turn file. Only "$gameMode N", "$arena N" and
// "$theme N" with an integer N are run, as plain assignments; the text is
// never evaluated, since it comes from the opponent's file.
function execMPCommand(%command)
{
   %command = trim(%command);
   if (getSubStr(%command, strlen(%command) - 1, 1) $= ";")
      %command = trim(getSubStr(%command, 0, strlen(%command) - 1));
   %name = firstWord(%command);
   %value = restWords(%command);
   if (!isIntegerText(%value))
   {
      echo("execMPCommand: ignored: " @ %command);
      return;
   }
   if (%name $= "$gameMode")
      $gameMode = %value;
   else if (%name $= "$arena")
      $arena = %value;
   else if (%name $= "$theme")
      $theme = %value;
   else
      echo("execMPCommand: ignored: " @ %command);
}

// The level generator's settings; generateLevel sets the same again.
function initLevelGen()
{
   $levelGenStandardWallWidth = 8;
   if ($Preset::doors !$= "")
      $LevelGenBlockHoleChange = $Preset::doors / 100;
}

// Extermination has nothing to start.
function gameModeStartGame()
{
}

function onExit()
{
   if (isObject(AILink))
      AILink.send("quit");
}

// No one is there to press OK: the message goes to standard error.
function MessageBoxOK(%title, %text, %callback)
{
   writeErrorLine(%title @ ": " @ %text);
   if (%callback !$= "")
      call(%callback);
}

// Turns here are never bid for.
function needsProcessBidding(%text, %number)
{
   return "0";
}

function processBiddingTurn(%text, %number, %gameId, %side0, %side1, %third)
{
}

function endOfTurnCollation(%text, %encounter, %number)
{
}

// --- Callbacks that do nothing here ------------------------------------------------

function addPlayerData(%name) {}
function aiTypeAdd(%name) {}
function logAIScore(%a, %b, %c, %d) {}
function addSplitToList(%name) {}
function clearTriggerList() {}
function addTriggerToList(%name) {}
function advCsRecurse(%a, %b, %c, %d) {}
function explodeTriggered(%x, %y, %w, %h) {}
function turnOffTripWiresTriggered(%a) {}
function tripwireTripped(%a, %b) {}
function snapcamInTickTick() {}
function onMoveIntoCurrentTurn() {}
function rachedEndOfTurnInPlayback() {}
function mouseMovedForFirstTimeInAwhile() {}
function mouseUnmovedForAges() {}
function wallClipCheckFail(%position, %number) {}
function spBoxCollected(%a, %b) {}
function spBoxEscaped(%a, %b) {}
function scriptPlayerSelected(%a) {}
function scriptOnNewWaypoint() {}
function scriptOnAddWaypointFailed(%a) {}
function hostageCheckFail(%a) {}
function panelHacked(%a, %b) {}
function tawNotBaseError() {}
function tawExistingError() {}
function tawPPError() {}
function guiPrime() {}
function ShowPrevTurnEndIMs() {}
function getKartSaveFile() { return ""; }
function GetCurrMtOppUserId() { return ""; }
function sqlInjectionDetected(%a) {}
function onQueryFailed(%a) {}
