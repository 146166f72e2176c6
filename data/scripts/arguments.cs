// The program's "key=value" arguments and switches, as the entry script and
// the scripts it loads read them.

// The value of "key=" among the arguments, or %default; the last one given
// wins.
function programArgument(%key, %default)
{
   %prefix = %key @ "=";
   %value = %default;
   for (%i = 1; %i < $Game::argc; %i++)
   {
      %arg = $Game::argv[%i];
      if (strpos(%arg, %prefix) == 0)
         %value = getSubStr(%arg, strlen(%prefix), strlen(%arg) - strlen(%prefix));
   }
   return %value;
}

// True when the switch is among the arguments.
function programHasSwitch(%switch)
{
   for (%i = 1; %i < $Game::argc; %i++)
   {
      if ($Game::argv[%i] $= %switch)
         return true;
   }
   return false;
}

// The entry scripts' refusal of an argument: the reason and the hint on
// standard error, exit code 2.
function mainUsage(%why)
{
   writeErrorLine("vorsk: " @ %why);
   writeErrorLine("vorsk: 'vorsk --help' lists the options, the match arguments and the settings");
   $Vorsk::exitCode = 2;
   quit();
   return false;
}

// True when the text is a whole number of decimal digits.
function mainIsCount(%text)
{
   if (%text $= "" || strlen(%text) > 9)
      return false;
   for (%i = 0; %i < strlen(%text); %i++)
   {
      if (strpos("0123456789", getSubStr(%text, %i, 1)) < 0)
         return false;
   }
   return true;
}

// The match arguments of the entry scripts that play a match.
$Main::presets = "duel standard large";

// Reads and checks the arguments into $Main::*; false (after the usage) when
// one is refused. The seed and turns default to the preset's.
function mainReadArguments()
{
   $Main::child = programHasSwitch("-aiProcess");
   $Main::preset = programArgument("preset", "standard");
   $Main::seed = programArgument("seed", "");
   $Main::turns = programArgument("turns", "");
   $Main::aiProcess = programArgument("aiProcess", "0");
   $Main::port = programArgument("AIPort", "28650");
   $Main::hashLog = programArgument("hashLog", "");
   $Main::watched = programArgument("GfxDevice", "null") $= "gl";
   if (strpos(" " @ $Main::presets @ " ", " " @ $Main::preset @ " ") < 0 || $Main::preset $= "")
      return mainUsage("unknown preset: " @ $Main::preset);
   if ($Main::seed !$= "" && !mainIsCount($Main::seed))
      return mainUsage("the seed is no number: " @ $Main::seed);
   if ($Main::turns !$= "" && (!mainIsCount($Main::turns) || $Main::turns < 1))
      return mainUsage("the turns are no number of at least 1: " @ $Main::turns);
   if ($Main::aiProcess !$= "0" && $Main::aiProcess !$= "1")
      return mainUsage("aiProcess is 0 or 1: " @ $Main::aiProcess);
   if (!mainIsCount($Main::port) || $Main::port < 1 || $Main::port > 65535)
      return mainUsage("AIPort is no port number: " @ $Main::port);
   return true;
}
