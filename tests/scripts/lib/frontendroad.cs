// A road through the front end, headless, driven through the pages'
// diagnostics: the script defines flowStep(%step), which acts once its page
// is up and answers true when the road is done; each step waits at most
// $Flow::limit real milliseconds. flowStart() begins at step 0.

$Flow::step = 0;
$Flow::limit = 60000;

function flowSay(%line)
{
   writeLine("flow: " @ %line);
}

// True once the current page is the one of the id (8 hexadecimal digits).
function flowOn(%page)
{
   return frontEndPage() $= %page;
}

function flowNext()
{
   flowGo($Flow::step + 1);
}

function flowGo(%step)
{
   $Flow::step = %step;
   $Flow::since = getRealTime();
}

function flowTick()
{
   if (getRealTime() - $Flow::since > $Flow::limit)
   {
      check(false, "step " @ $Flow::step @ " timed out on page " @ frontEndPage());
      return finishChecks($Flow::name);
   }
   if (!flowStep($Flow::step))
      schedule(100, 0, "flowTick");
}

// The road's end: the tally, and the exit status the checks give.
function flowFinish()
{
   writeLine($Flow::name @ ": " @ $Check::checks @ " checks, " @ $Check::failures @ " failed");
   $Vorsk::exitCode = $Check::failures > 0 ? 1 : 0;
}

function flowStart(%name)
{
   $Flow::name = %name;
   $Flow::since = getRealTime();
   schedule(100, 0, "flowTick");
}

// On the page of the id (8 hexadecimal digits): says the line and activates
// the item's instance; true when it did.
function flowActivateOn(%page, %line, %item, %instance)
{
   if (!flowOn(%page))
      return false;
   flowSay(%line);
   frontEndActivate(%item, %instance, 1);
   return true;
}

// On the splash page: "Press_Start"; true when it was pressed.
function flowSplash()
{
   return flowActivateOn("1eba8281", "splash", 0xA99EF113, 0);
}

// True while a match planned by hand waits for the player's commit: of a
// turn's plan, or after the last turn, of its end.
function flowAwaitsCommit()
{
   return waitForProgressBarTransition() && !$Skirmish::priming &&
          (Match.InPlanningPhase || $Skirmish::over);
}
