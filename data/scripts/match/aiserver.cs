// The opponent process's end of the link (ailink.cs holds the lines): it
// connects to the match on AIPort, says "ready" and plans what it is asked
// for, one request at a time. It quits on "quit", when the match goes away,
// or when it cannot connect, or finds no private folder shared with the
// match. Requests name files of that folder ("opponent:") only; anything else
// is refused.

// How long the connect may keep failing, in real time.
$AIServer::connectTimeoutMs = 10000;
// Where a plan is made before it goes to the store: a fresh name in this
// process, so that a missing file means the planner wrote nothing.
$AIServer::scratch = "memory:ai/plan";

function aiServerStart(%port)
{
   $AIServer::port = %port;
   $AIServer::startMs = getRealTime();
   $AIServer::busy = 0;
   $AIServer::plans = 0;
   if (!useOpponentFolder())
   {
      writeErrorLine("vorsk: the opponent process has no folder shared with the match");
      quit();
      return;
   }
   new TCPObject(AILink);
   AILink.connect("127.0.0.1:" @ %port);
}

function AILink::onConnected(%this)
{
   aiLinkSend(%this, "ready");
}

function AILink::onConnectFailed(%this)
{
   if (getRealTime() - $AIServer::startMs > $AIServer::connectTimeoutMs)
   {
      writeErrorLine("vorsk: the opponent process cannot reach the match on port " @
                     $AIServer::port);
      quit();
      return;
   }
   schedule($timeAdvance, 0, "aiServerReconnect");
}

function aiServerReconnect()
{
   AILink.connect("127.0.0.1:" @ $AIServer::port);
}

function AILink::onDNSFailed(%this)
{
   quit();
}

function AILink::onDisconnect(%this)
{
   quit();
}

// True for a file directly in the "opponent:" folder with the ".enc" ending.
function aiServerIsPlanFile(%path)
{
   %length = strlen(%path);
   return strpos(%path, "opponent:") == 0 && strstr(%path, "/") < 0 &&
          strstr(%path, "\\") < 0 && strstr(%path, "..") < 0 && %length > 13 &&
          getSubStr(%path, %length - 4, 4) $= ".enc";
}

function AILink::onLine(%this, %line)
{
   %kind = aiLinkKind(%line);
   if (%kind $= "quit")
   {
      quit();
      return;
   }
   if (%kind !$= "plan")
      return;
   %in = getWord(%line, 1);
   %out = getWord(%line, 2);
   if ($AIServer::busy)
      return aiLinkSend(%this, "fail busy with an earlier plan");
   if (!aiServerIsPlanFile(%in) || !aiServerIsPlanFile(%out))
      return aiLinkSend(%this, "fail not a file of opponent:");
   $AIServer::busy = 1;
   $AIServer::out = %out;
   $AIServer::plans++;
   $AIServer::made = $AIServer::scratch @ $AIServer::plans @ ".enc";
   planSide(%in, $AIServer::made, getWord(%line, 3), "aiServerPlanned");
}

function aiServerPlanned(%steps, %error)
{
   $AIServer::busy = 0;
   if (%error $= "")
   {
      copyEncounterForceDisk($AIServer::made, $AIServer::out);
      if (encounterFileHash($AIServer::out) !$= encounterFileHash($AIServer::made))
         %error = "the plan could not be stored in " @ $AIServer::out;
   }
   if (%error $= "")
      aiLinkSend(AILink, "done " @ $AIServer::out SPC %steps);
   else
      aiLinkSend(AILink, "fail " @ getSubStr(%error, 0, 1000));
}
