// The duel with zones added to its level (run with preset=duel turns=2
// GfxDevice=gl): a tripwire across the middle, a target box and an exit on
// the centre line, and an event zone, whose beacon a skirmish hides. When
// the match ends, three stills are written into the working folder:
// "zones-1.png" at the start of turn 1 (after the intro), "zones-2.png"
// 2.5 s into turn 1 and "zones-3.png" at the last tick of turn 2.
exec("main.cs");
// Each frame plays 16 ms of the match whatever the machine's speed, so the
// frames drawn, and what effects and models keep from them, are the same on
// every machine.
$timeAdvance = 16;

// The level is made by now and the first turn waits for its schedule: the
// zones go into the level and its first turn's file.
addTrigger(330, 392, 140, 16, "tripWire01");
addTrigger(385, 560, 30, 30, "triggerEvent_1");
addTrigger(385, 210, 30, 30, "targetBox 1 1");
addTrigger(340, 620, 120, 80, "exit01");
saveEncounter(matchTurnFile(0));

// Seeks to the time (ms) and writes the still there; a still that cannot be
// written ends the run with exit code 1.
function zonesFrame(%index, %time)
{
   doGoToTime(%time);
   if (writeFrameImage("zones-" @ %index @ ".png"))
      return true;
   writeErrorLine("zones_frames: zones-" @ %index @ ".png cannot be written");
   return false;
}

function matchEnd(%outcome)
{
   %end = Match.playbackTime;
   if (!zonesFrame(1, 0) || !zonesFrame(2, 2500) || !zonesFrame(3, %end))
      return matchFinish(1);
   reportResult(%outcome, $Match::turn + 1);
   matchFinish(0);
}
