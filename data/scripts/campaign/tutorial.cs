// The game's tutorials. The tutorial pages start one with PlayQVLTutorial:
// the tutorial manager reads its steps from "Tutorials/tutorialNN.xml" and
// the match plays on the tutorial's own level, "Tutorials/tutorialNN.enc"
// (the pack's build writes it). A step's messages come through
// showTutorialIMs, one in-game message after the other; the manager calls
// ExitQVLTutorial when the match is cleared. In the front end the match's
// end leads to the tutorial's results page.
//
// No computer opponent plans in a tutorial: every unit keeps the plan its
// level gives it; in the front end the player plans side 1 by hand (with
// "AutoPlan=", side 1 too keeps its level's plan).

// The tutorials we author; the menu offers these two.
$Tutorial::count = 2;

// "Tutorials/tutorialNN.<extension>" of tutorial %number.
function tutorialFile(%number, %extension)
{
   return "Tutorials/tutorial" @ (%number < 10 ? "0" : "") @ %number @ "." @ %extension;
}

// Starts tutorial %number (1 or 2) as a tutorial match; false for another
// number. The file's turn limit ($turnLimit) is the match's.
function PlayQVLTutorial(%number)
{
   if (%number < 1 || %number > $Tutorial::count || %number !$= mFloor(%number))
   {
      writeErrorLine("vorsk: no tutorial " @ %number);
      return false;
   }
   setMatchType(2);
   $Tutorial::number = %number;
   $Tutorial::ims = "";
   LoadTutorial(%number, tutorialFile(%number, "xml"));
   $Preset::turnLength = 4992;
   $Preset::ai1 = "Hunter";
   $Preset::ai2 = "Careful";
   $Preset::plannerLevel = 1;
   $Preset::seed = %number;
   $Main::preset = "tutorial" @ %number;
   $Main::seed = %number;
   $Main::turns = $turnLimit;
   $Match::levelFile = tutorialFile(%number, "enc");
   $Match::endHook = "tutorialMatchEnded";
   if ($Game::frontEnd)
   {
      $Preset::ai1 = programArgument("AutoPlan", "");
      if ($Preset::ai1 $= "")
      {
         skirmishStart();
         return true;
      }
   }
   matchStart();
   return true;
}

// The tutorial's match has played its turns: in the front end its results
// page follows (1 won, 0 draw, -1 lost, side 1 being the player's); the
// headless match ends the program.
function tutorialMatchEnded(%outcome)
{
   $Match::endHook = "";
   if (!$Game::frontEnd)
      return matchFinish(0);
   $Match::finished = 1;
   %winner = getWord(%outcome, 0);
   Match.m_GameResult = %winner == 1 ? 1 : (%winner == 2 ? -1 : 0);
   ShowContinueHide();
}

// The tutorial has ended (its match was cleared): nothing of it stays for
// the next match.
function ExitQVLTutorial()
{
   $Tutorial::number = 0;
   $Tutorial::ims = "";
   $Match::levelFile = "";
}

// Shows the messages of the sequence object %sequence one after the other:
// the first now, each next when the HUD asks for it (showNextIM).
function showTutorialIMs(%sequence)
{
   if (!isObject(%sequence))
      return;
   $Tutorial::ims = "";
   for (%i = 0; %i < %sequence.getMessageCount(); %i++)
      $Tutorial::ims = trim($Tutorial::ims SPC %sequence.getMessage(%i));
   showNextIM();
}

// The HUD's request for the next message: the next of the tutorial's
// messages, or none when they are all shown.
function showNextIM()
{
   if ($Tutorial::ims $= "")
   {
      ims_HideIM();
      return;
   }
   %message = getWord($Tutorial::ims, 0);
   $Tutorial::ims = removeWord($Tutorial::ims, 0);
   ims_ShowIM(%message, false);
}
