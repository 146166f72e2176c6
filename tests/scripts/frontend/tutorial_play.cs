// Tutorial 1 through the front end, headless, driven through the pages'
// diagnostics and, in the match, through the controls: the scripted input
// (-scriptedinput) gives the keys and clicks each step asks for, so that
// the in-match modes post the tutorial's events themselves. The road: the
// main menu, the tutorial menu, tutorial 1 on its own level, its steps
// played one by one, each turn committed with E and the box's yes, its
// results page, the exit to the main menu; then a new campaign asks nothing
// about the tutorial, since one was finished. Run as the entry script with
// FrontEnd=1 -scriptedinput. Every wait is for a state, never for a time.

exec("tests/scripts/lib/checks.cs");
exec("tests/scripts/lib/frontendroad.cs");
exec("main.cs");

$Road::commits = 0;
$Road::lastStep = -1;

// The window's pixels of the turn-flow overlays' button (the outcome and
// the turn start) and of the in-game
// message's "Next".
$Road::overlayButton = "480 390";
$Road::nextMessage = "716 116";

// The pointer to the pixel, then a left click, each in frames of its own;
// with %shift the click is a Shift+click.
function roadClick(%point, %shift)
{
   %press = "button left down; wait 3; button left up";
   if (%shift)
      %press = "key shift down; wait 2; " @ %press @ "; wait 2; key shift up";
   queueInput("move " @ %point @ "; wait 3; " @ %press @ "; wait 10");
}

function roadKey(%key)
{
   queueInput("key " @ %key @ " down; wait 3; key " @ %key @ " up; wait 10");
}

// Where the ground point or the unit shows once the camera has settled.
function roadGround(%x, %y)
{
   settleCamera();
   return groundScreenPoint(%x, %y);
}

// One action of the player for what the tutorial and the match show now:
// the overlay, a message, the commit box, or the current step's control.
function roadPlay()
{
   if (pendingInput() > 0)
      return;
   %mode = inputMode();
   %type = getWord(getTutorialStep(), 1);
   %index = getWord(getTutorialStep(), 0);
   if (%index > $Road::lastStep)
   {
      $Road::lastStep = %index;
      flowSay("step " @ %index @ " of type " @ %type);
   }
   if (%mode >= 14 && %mode <= 16)
      roadClick($Road::overlayButton);
   else if (hudShowsMessage())
      roadClick($Road::nextMessage);
   else if (%mode == 12)
   {
      if (frontEndAnswerBox(0x98651C2A))
         $Road::commits++;
   }
   else if (%mode == 1 && %type != 15)
      roadKey("x");
   else if (%mode != 0 && %mode != 9 && %mode != 1)
      return;
   else if (%type == 1)
      queueInput("key 0xCD down; wait 10; key 0xCD up; wait 5");
   else if (%type == 2)
      roadKey("=");
   else if (%type == 33)
      roadClick(unitScreenPoint(1));
   else if (%type == 5)
      roadClick(roadGround(300, 180), true);
   else if (%type == 34)
      roadClick(roadGround(300, 180));
   else if (%type == 6)
      roadKey("x");
   else if (%type == 15)
      roadKey("0");
   else if (flowAwaitsCommit())
      roadCommit(%type);
}

// The turn's commit: with E and the box while the step lets the player
// prime; the wait bar's steps are not played through the controls yet, so
// from there on each turn is committed as the level plans it.
function roadCommit(%type)
{
   if (%type == 32)
      roadKey("e");
   else if (guiPrime())
      $Road::commits++;
}

function flowStep(%step)
{
   switch (%step)
   {
   case 0:
      if (flowSplash())
         flowNext();
   case 1:
      if (flowActivateOn("5040bcd7", "main menu", 0x06E5FFCA, 0))
         flowNext();
   case 2:
      if (flowActivateOn("47ed13e7", "tutorial menu", 0x73FD73E8, 0))
         flowNext();
   case 3:
      if (flowOn("bd18f608") && IsInTutorial())
      {
         flowSay("tutorial 1 runs");
         checkEq($Tutorial::number, 1, "the tutorial chosen");
         checkEq(getMatchType(), 2, "a tutorial match");
         checkEq($Match::levelFile, "Tutorials/tutorial01.enc", "on its own level");
         checkEq(GetStatistic("TutorialStarted1_0R0zFN"), 1, "counted as started");
         flowNext();
      }
   case 4:
      if (flowOn("0b987b1f"))
      {
         flowSay("tutorial results after " @ $Road::commits @ " commits");
         checkEq($Road::commits, 5, "one commit a turn, and the one after the last");
         check($Road::lastStep >= 7, "the steps played through the controls");
         checkEq(getField(frontEndItem(0x5742F8D4, 4), 0), "TutorialMode", "the results' mode");
         checkEq(getField(frontEndItem(0xAAA64F7D, 0), 0), "STR_EXIT",
                 "a tutorial from the menu leads out");
         frontEndActivate(0xAAA64F7D, 0, 1);
         flowNext();
      }
      else if (flowOn("bd18f608") && IsInTutorial())
         roadPlay();
   case 5:
      if (flowOn("5040bcd7"))
      {
         flowSay("main menu after the tutorial");
         checkEq(IsInTutorial(), false, "the tutorial has ended");
         frontEndActivate(0x327DC1DB, 0, 1);
         flowNext();
      }
   case 6:
      if (flowActivateOn("b81fee56", "campaign menu", 0xC98A72BB, 0))
         flowNext();
   case 7:
      if (flowOn("57e180f8"))
      {
         flowSay("a new campaign without the tutorial question");
         flowFinish();
         quit();
         return true;
      }
   }
   return false;
}

flowStart("tutorial play");
