// The opponent process and the lines of its link.
//
// startAIProcess starts this program again with this entry script, its
// key=value settings and "-aiProcess". The copy listens on AIPort; the first
// process connects to it, which shows that the copy ran this script, and
// then both quit. (Each process has one link, so the callbacks are the
// class's.)

exec("tests/scripts/lib/checks.cs");

function isOpponentProcess()
{
   for (%i = 0; %i < $Game::argc; %i++)
      if ($Game::argv[%i] $= "-aiProcess")
         return true;
   return false;
}

$pref::Net::BindAddress = "127.0.0.1";
$Test::port = getConfigValue("CommandLineArgs", "AIPort");

// --- The opponent process ------------------------------------------------------

function TCPObject::onConnectRequest(%this, %address, %tag)
{
   schedule(100, 0, "quit");
}

function runOpponentProcess()
{
   new TCPObject(OpponentLink);
   check(OpponentLink.listen($Test::port), "the opponent process listens on " @ $Test::port);
   // Never outlive the test.
   schedule(20000, 0, "quit");
}

// --- The lines of the link -----------------------------------------------------

function checkLinkLines()
{
   exec("data/scripts/match/ailink.cs");

   %long = "";
   for (%i = 0; %i < 128; %i++)
      %long = %long @ "abcdefgh";
   checkEq(strlen(%long), 1024, "a line of the limit");
   %longPlan = "plan " @ getSubStr(%long, 0, 1024 - 20) @ " out.enc Hunter";
   checkEq(strlen(%longPlan), 1024, "a plan at the limit");

   %lines[0] = "ready";                      %kinds[0] = "ready";
   %lines[1] = "plan in.enc out.enc Hunter"; %kinds[1] = "plan";
   %lines[2] = "done out.enc 21";            %kinds[2] = "done";
   %lines[3] = "fail no grid";               %kinds[3] = "fail";
   %lines[4] = "quit";                       %kinds[4] = "quit";
   %lines[5] = %longPlan;                    %kinds[5] = "plan";
   %lines[6] = %longPlan @ "x";              %kinds[6] = "";
   %lines[7] = "hello there";                %kinds[7] = "";
   %lines[8] = "plan in.enc out.enc";        %kinds[8] = "";
   %lines[9] = "done out.enc";               %kinds[9] = "";
   %lines[10] = "fail";                      %kinds[10] = "";
   %lines[11] = "";                          %kinds[11] = "";
   %lines[12] = "ready now";                 %kinds[12] = "";
   for (%i = 0; %i <= 12; %i++)
      checkEq(aiLinkKind(%lines[%i]), %kinds[%i], "the kind of line " @ %i);

   new TCPObject(ParentLink);
   check(!aiLinkSend(ParentLink, %long @ "x"), "a line over the limit is not sent");
   check(!aiLinkSend(ParentLink, "quit\nplan a b c"), "a line holding a newline is not sent");
}

// --- Starting it ---------------------------------------------------------------

$Test::tries = 0;

function tryConnect()
{
   $Test::tries++;
   if ($Test::tries > 100)
   {
      check(false, "the opponent process never listened");
      finish();
      return;
   }
   ParentLink.connect("127.0.0.1:" @ $Test::port);
}

function TCPObject::onConnected(%this)
{
   %this.disconnect();
   finish();
}

function TCPObject::onConnectFailed(%this)
{
   schedule(100, 0, "tryConnect");
}

function finish()
{
   if ($Check::failures == 0)
      writeLine("opponent_process: ok");
   quit();
}

function runParent()
{
   checkLinkLines();
   // A handle that is not our child is refused, and nothing breaks.
   makeHandleLowPriority("1");
   makeHandleLowPriority(getMyHandle());
   check(startAIProcess(), "startAIProcess");
   schedule(100, 0, "tryConnect");
}

if (isOpponentProcess())
   runOpponentProcess();
else
   runParent();
