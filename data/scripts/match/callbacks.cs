// The callbacks the match calls into script.

// A multiplayer command that came with a turn file. The commands come from
// the opponent's file, so none is ever evaluated: only "$gameMode N",
// "$arena N" and "$theme N" with a whole number N are taken, each setting its
// variable; anything else is ignored. Which arena a number names is decided by
// the match when it applies the commands.
function execMPCommand(%command)
{
   %name = firstWord(%command);
   %value = restWords(%command);
   if (%value $= "" || getWordCount(%value) != 1 || %value !$= (%value + 0) || mFloor(%value) != %value)
      return;
   if (%name $= "$gameMode")
      $gameMode = %value;
   else if (%name $= "$arena")
      $arena = %value;
   else if (%name $= "$theme")
      $theme = %value;
}
