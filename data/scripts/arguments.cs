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
