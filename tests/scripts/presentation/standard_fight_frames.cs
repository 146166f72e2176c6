// The standard match's first rocket kill (run with preset=standard turns=2
// GfxDevice=gl): both rocket men fire at each other and die at 6,944 ms.
// When the match ends, two stills are written into the working folder:
// "standard_fight-1.png" at the kill (the rockets' trails across the top of
// the level and their explosions) and "standard_fight-2.png" half a second
// later.
exec("main.cs");
// Each frame plays 128 ms (four ticks) of the match whatever the machine's
// speed, so the frames drawn, and what effects and models keep from them,
// are the same on every machine; the stills are drawn after seeks, and the
// fewer frames keep the run short.
$timeAdvance = 128;

// Seeks to the time (ms) and writes the still there; a still that cannot be
// written ends the run with exit code 1.
function fightFrame(%index, %time)
{
   doGoToTime(%time);
   if (writeFrameImage("standard_fight-" @ %index @ ".png"))
      return true;
   writeErrorLine("standard_fight_frames: standard_fight-" @ %index @ ".png cannot be written");
   return false;
}

function matchEnd(%outcome)
{
   if (!fightFrame(1, 6944) || !fightFrame(2, 7444))
      return matchFinish(1);
   reportResult(%outcome, $Match::turn + 1);
   matchFinish(0);
}
