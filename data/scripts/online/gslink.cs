// The connection to our game server (tools/vorsk-gameserver/PROTOCOL.md): one
// TCP link in the clear to GameServer=host:port (127.0.0.1 and the
// preferences' altServerPortToUse by default). Every message is a line of
// TAB-separated fields, with TAB, newline and backslash escaped inside a
// field. The server sends "STATUS name data" and "FILE name compressed size"
// followed by raw deflate data, which goes into "memory:" under one of the
// names the front end reads; an upload is "PUT name size" and the bytes.

$GS::maxLineBytes = 4096;
$GS::maxUploadBytes = 1048576;
$GS::maxFileBytes = 4194304;
// The files the server may send; any other name closes the link.
$GS::fileNames = "vorsk/eula.txt vorsk/ppActiveGamesRec.txt vorsk/openGamesRec.txt " @
                 "vorsk/recChooseMT.enc vorsk/flist.txt vorsk/rankings.txt " @
                 "vorsk/playerStats.txt vorsk/replays.txt vorsk/recMTReplay.enc";

$GS::connected = 0;
$GS::connecting = 0;
$GS::uploadCount = 0;
$GS::uploading = 0;

function gsAddress()
{
   %port = $pref::altServerPortToUse;
   if (%port $= "" || %port <= 0)
      %port = 28021;
   return programArgument("GameServer", "127.0.0.1:" @ %port);
}

// A field as it travels: backslash, TAB and newline escaped.
function gsEscape(%text)
{
   %text = strreplace(%text, "\\", "\\\\");
   %text = strreplace(%text, "\t", "\\t");
   return strreplace(%text, "\n", "\\n");
}

// A received field as it was meant; "" and false in $GS::badEscape for a
// backslash that starts no escape.
function gsUnescape(%text)
{
   if (strpos(%text, "\\") < 0)
      return %text;
   %out = "";
   %length = strlen(%text);
   for (%i = 0; %i < %length; %i++)
   {
      %c = getSubStr(%text, %i, 1);
      if (%c !$= "\\")
      {
         %out = %out @ %c;
         continue;
      }
      %next = getSubStr(%text, %i + 1, 1);
      %i++;
      if (%next $= "t")
         %out = %out @ "\t";
      else if (%next $= "n")
         %out = %out @ "\n";
      else if (%next $= "\\")
         %out = %out @ "\\";
      else
      {
         $GS::badEscape = true;
         return "";
      }
   }
   return %out;
}

// Opens the link unless it is open or opening; the login goes once it is.
function gsConnect()
{
   if ($GS::connected || $GS::connecting)
      return;
   if (!isObject(GameServerLink))
      new TCPObject(GameServerLink);
   $GS::connecting = 1;
   GameServerLink.connect(gsAddress());
}

function gsDisconnect()
{
   if (isObject(GameServerLink))
      GameServerLink.disconnect();
   gsDropped();
}

function gsDropped()
{
   $GS::connected = 0;
   $GS::connecting = 0;
   $GS::uploading = 0;
   $GS::uploadCount = 0;
   $GS::loggedIn = 0;
   if (isObject($GS::dumpFile))
      $GS::dumpFile.delete();
   $GS::dumpFile = "";
}

// Sends one line of fields (the first is the name); false when it is not
// connected or the line is too long.
function gsSendLine(%name, %a0, %a1, %a2, %a3, %a4, %a5, %a6, %a7, %a8, %a9)
{
   if (!$GS::connected)
      return false;
   %line = gsEscape(%name);
   %last = -1;
   for (%i = 0; %i < 10; %i++)
   {
      if (%a[%i] !$= "")
         %last = %i;
   }
   for (%i = 0; %i <= %last; %i++)
      %line = %line @ "\t" @ gsEscape(%a[%i]);
   if (strlen(%line) + 1 > $GS::maxLineBytes)
   {
      error("vorsk: a command to the game server is too long: " @ %name);
      return false;
   }
   return GameServerLink.send(%line @ "\n");
}

function GameServerLink::onConnected(%this)
{
   $GS::connecting = 0;
   $GS::connected = 1;
   gsSendLogin();
}

// A link that could not be opened is tried again a second later: the front
// end logs in again once it hears the player is logged out.
$GS::retryMs = 1000;

function GameServerLink::onConnectFailed(%this)
{
   gsDropped();
   schedule($GS::retryMs, 0, "gsConnectFailed");
}

function GameServerLink::onDNSFailed(%this)
{
   gsDropped();
   schedule($GS::retryMs, 0, "gsConnectFailed");
}

function gsConnectFailed()
{
   if (!$GS::connected && !$GS::connecting)
      qvlFrontEndServerStatusMessage("LoggedOut", "no connection");
}

function GameServerLink::onDisconnect(%this)
{
   %wasLoggedIn = $GS::loggedIn;
   gsDropped();
   if (%wasLoggedIn)
      qvlFrontEndServerStatusMessage("LoggedOut", "connection closed");
}

function GameServerLink::onLine(%this, %line)
{
   if (strlen(%line) + 1 > $GS::maxLineBytes)
   {
      gsDisconnect();
      return;
   }
   $GS::badEscape = false;
   %kind = getField(%line, 0);
   if (%kind $= "STATUS")
   {
      %name = gsUnescape(getField(%line, 1));
      %data = gsUnescape(getField(%line, 2));
      if ($GS::badEscape || getFieldCount(%line) > 3)
      {
         gsDisconnect();
         return;
      }
      gsOnStatus(%name, %data);
   }
   else if (%kind $= "FILE")
      gsReceiveFile(gsUnescape(getField(%line, 1)), getField(%line, 2), getField(%line, 3));
}

// Dumps the announced file into "memory:"; a name or a size the front end
// does not take closes the link, so that nothing is written elsewhere.
function gsReceiveFile(%name, %compressed, %size)
{
   if ($GS::badEscape || strpos(" " @ $GS::fileNames @ " ", " " @ %name @ " ") < 0 ||
       strpos(%name, " ") >= 0)
   {
      error("vorsk: the game server sent a file the front end does not take");
      gsDisconnect();
      return;
   }
   if (%compressed < 1 || %compressed > $GS::maxFileBytes || %size < 1 ||
       %size > $GS::maxFileBytes)
   {
      error("vorsk: the game server sent a file of a size the front end does not take");
      gsDisconnect();
      return;
   }
   %file = new FileObject();
   if (!%file.openForMemoryWrite(%name) ||
       !GameServerLink.setCompressedDumpFile(%file, %compressed, %size))
   {
      %file.delete();
      gsDisconnect();
      return;
   }
   $GS::dumpFile = %file;
   $GS::dumpName = %name;
}

function GameServerLink::onDumpDone(%this)
{
   %file = $GS::dumpFile;
   $GS::dumpFile = "";
   if (isObject(%file))
   {
      %file.close();
      %file.delete();
   }
   qvlFrontEndOnFTPFinished($GS::dumpName);
}

function GameServerLink::onDumpFailed(%this)
{
   error("vorsk: a file from the game server could not be read");
   gsDisconnect();
}

// Queues an upload of the file (a "memory:" file or a data file) under the
// name; uploads go one after another.
function gsUpload(%file, %name)
{
   if (!$GS::connected)
      return false;
   $GS::upload[$GS::uploadCount] = %file TAB %name;
   $GS::uploadCount++;
   gsNextUpload();
   return true;
}

function gsNextUpload()
{
   while (!$GS::uploading && $GS::uploadCount > 0)
   {
      %entry = $GS::upload[0];
      for (%i = 1; %i < $GS::uploadCount; %i++)
         $GS::upload[%i - 1] = $GS::upload[%i];
      $GS::uploadCount--;
      %object = new FileObject();
      if (!%object.openForRead(getField(%entry, 0)) || %object.getSize() < 1 ||
          %object.getSize() > $GS::maxUploadBytes)
      {
         error("vorsk: an upload to the game server cannot be read: " @ getField(%entry, 1));
         %object.delete();
         continue;
      }
      gsSendLine("PUT", getField(%entry, 1), %object.getSize());
      // A small file is sent whole inside sendFile, whose finish callback
      // then ends this upload: it must already be the one in flight.
      $GS::uploading = %object;
      if (!GameServerLink.sendFile(%object))
      {
         $GS::uploading = 0;
         %object.delete();
      }
   }
}

function GameServerLink::onSendFileFinished(%this, %file)
{
   if (isObject($GS::uploading))
      $GS::uploading.delete();
   $GS::uploading = 0;
   gsNextUpload();
}

function GameServerLink::onSendFileCancelled(%this, %file)
{
   GameServerLink::onSendFileFinished(%this, %file);
}
