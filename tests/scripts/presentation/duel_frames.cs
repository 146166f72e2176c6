// The duel watched as the main job plays it (run with preset=duel turns=2
// GfxDevice=gl): when the match ends, three stills are written into the
// working folder: "duel-1.png" at the start of turn 1 (after the intro),
// "duel-2.png" 2.5 s into turn 2 and "duel-3.png" at the last tick of turn 2.
exec("main.cs");
// Each frame plays 16 ms of the match whatever the machine's speed, so the
// frames drawn, and what effects and models keep from them, are the same on
// every machine.
$timeAdvance = 16;

// Seeks to the time (ms) and writes the still there; a still that cannot be
// written ends the run with exit code 1.
function duelFrame(%index, %time)
{
   doGoToTime(%time);
   if (writeFrameImage("duel-" @ %index @ ".png"))
      return true;
   writeErrorLine("duel_frames: duel-" @ %index @ ".png cannot be written");
   return false;
}

function matchEnd(%outcome)
{
   %end = Match.playbackTime;
   if (!duelFrame(1, 0) || !duelFrame(2, $Match::length + 2500) || !duelFrame(3, %end))
      return matchFinish(1);
   reportResult(%outcome, $Match::turn + 1);
   matchFinish(0);
}
