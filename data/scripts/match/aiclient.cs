// The match's end of the link to the opponent process (ailink.cs holds the
// lines). The match listens on AIPort on the loopback interface, starts the
// opponent process, which connects and says "ready", and then sends it one
// "plan" per side and turn. A turn file goes to the opponent process through
// the private folder both mount as "opponent:" (startAIProcess makes it, the
// program's end removes it), and its plan comes back the same way. When the
// opponent process cannot be started the match plans in-process; when it goes
// away before the match ended, the match ends with exit code 4.

$AIClient::active = 0;
// How long the opponent process may take to connect, in real time.
$AIClient::connectTimeoutMs = 30000;

// Listens and starts the opponent process; false (with a message on standard
// error) when the match has to plan in-process.
function aiClientStart(%port)
{
   $pref::Net::BindAddress = "127.0.0.1";
   new TCPObject(AILink);
   if (!AILink.listen(%port))
   {
      writeErrorLine("vorsk: cannot listen on port " @ %port @
                     " for the opponent process; planning in-process");
      AILink.delete();
      return false;
   }
   if (!startAIProcess())
   {
      writeErrorLine("vorsk: the opponent process could not be started; planning in-process");
      AILink.delete();
      return false;
   }
   $AIClient::active = 1;
   $AIClient::connected = 0;
   $AIClient::ready = 0;
   $AIClient::waiting = 0;
   $AIClient::startMs = getRealTime();
   return true;
}

// Tells the opponent process to quit; nothing when there is none.
function aiClientStop()
{
   if (!$AIClient::active)
      return;
   $AIClient::active = 0;
   if ($AIClient::connected)
      aiLinkSend(AILink, "quit");
}

// Calls %function(%argument) once the opponent process said "ready".
function aiClientWhenReady(%function, %argument)
{
   if ($AIClient::ready)
   {
      call(%function, %argument);
      return;
   }
   if (getRealTime() - $AIClient::startMs > $AIClient::connectTimeoutMs)
   {
      aiClientLost("the opponent process did not connect");
      return;
   }
   schedule($timeAdvance, 0, "aiClientWhenReady", %function, %argument);
}

function aiClientLost(%why)
{
   if ($Match::finished)
      return;
   $AIClient::connected = 0;
   reportFailure(4, "turn " @ ($Match::turn + 1) @ ": opponent process lost (" @ %why @ ")");
}

// Plans side 2 of %in into %out in the opponent process; then calls
// %then(steps, error) as planSide does.
function aiClientPlan(%in, %out, %ai, %side, %then)
{
   %name = "opponent:t" @ $Match::turn;
   $AIClient::in = %name @ "_in" @ %side @ ".enc";
   $AIClient::out = %name @ "_out" @ %side @ ".enc";
   $AIClient::copyTo = %out;
   $AIClient::then = %then;
   copyEncounterForceDisk(%in, $AIClient::in);
   if (encounterFileHash($AIClient::in) $= "")
   {
      call(%then, 0, "the turn file could not be handed to the opponent process");
      return;
   }
   $AIClient::waiting = 1;
   if (!aiLinkSend(AILink, "plan " @ $AIClient::in SPC $AIClient::out SPC %ai))
   {
      $AIClient::waiting = 0;
      call(%then, 0, "the plan request could not be sent");
   }
}

// Only a connection from this machine is taken, and only one.
function AILink::onConnectRequest(%this, %address, %tag)
{
   if ($AIClient::connected || strpos(%address, "IP:127.0.0.1:") != 0)
      return;
   if (%this.attachSocket(%tag))
      $AIClient::connected = 1;
}

function AILink::onLine(%this, %line)
{
   %kind = aiLinkKind(%line);
   if (%kind $= "ready")
   {
      $AIClient::ready = 1;
      return;
   }
   if (!$AIClient::waiting || (%kind !$= "done" && %kind !$= "fail"))
      return;
   if (%kind $= "done" && getWord(%line, 1) !$= $AIClient::out)
      return;
   $AIClient::waiting = 0;
   if (%kind $= "fail")
   {
      call($AIClient::then, 0, "the opponent process failed: " @ restWords(%line));
      return;
   }
   copyEncounter($AIClient::out, $AIClient::copyTo);
   %error = "";
   if (encounterFileHash($AIClient::copyTo) $= "")
      %error = "the opponent process's plan " @ $AIClient::out @ " cannot be read";
   call($AIClient::then, getWord(%line, 2), %error);
}

function AILink::onDisconnect(%this)
{
   aiClientLost("it disconnected");
}
