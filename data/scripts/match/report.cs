// What the match prints. Standard output gets only what the match decides
// (the same arguments print the same lines); wall-clock timings go to
// standard error.
//    vorsk match: preset=... seed=... level=WxH ... planner=in-process
//    level: attempts=... encounter=<hash>
//    turn N/T: side2 steps=S file=<hash>  side1 steps=S file=<hash>
//      t=2.336 s Sniper#4 (side 1) killed ShotGunner#52 (side 2)
//    turn N/T: alive AvB  kills K/K  seek-check ok  hash=<hash>
//    result: side 1 wins by extermination in turn 6 (alive 3v0, kills 5/2, ticks 2871) hash=<hash>
// The kill lines are those onPlayerKilled noted while $Report::watching.

$Report::watching = 0;
$Report::killLines = 0;
$Report::kills[1] = 0;
$Report::kills[2] = 0;

// The number of units of a squad ("MG SG Sn Ro Gr" counts).
function reportSquadSize(%counts)
{
   %total = 0;
   for (%i = 0; %i < getWordCount(%counts); %i++)
      %total += getWord(%counts, %i);
   return %total;
}

function reportHeader(%planner)
{
   writeLine("vorsk match: preset=" @ $Main::preset @ " seed=" @ $Main::seed @ " level=" @
             $Preset::width @ "x" @ $Preset::height @ " sym=" @ ($Preset::symmetrical ? 1 : 0) @
             " mode=Extermination turns=" @ $Main::turns @ " turnLength=" @ $Preset::turnLength @
             " squads=" @ reportSquadSize($Preset::squad1) @ "v" @
             reportSquadSize($Preset::squad2) @ " ai=" @ $Preset::ai1 @ "/" @ $Preset::ai2 @
             " plannerLevel=" @ $Preset::plannerLevel @ " planner=" @ %planner);
}

function reportPlans(%turn, %steps2, %file2, %steps1, %file1)
{
   writeLine("turn " @ %turn @ "/" @ $Main::turns @ ": side2 steps=" @ %steps2 @ " file=" @
             %file2 @ "  side1 steps=" @ %steps1 @ " file=" @ %file1);
}

// The kill lines noted since the last call, each indented by two blanks.
function reportKills()
{
   for (%i = 0; %i < $Report::killLines; %i++)
      writeLine("  " @ $Report::killLine[%i]);
   $Report::killLines = 0;
}

function reportTurn(%turn, %hash)
{
   reportKills();
   writeLine("turn " @ %turn @ "/" @ $Main::turns @ ": alive " @ getNUnitsForTeam(1) @ "v" @
             getNUnitsForTeam(2) @ "  kills " @ ($Report::kills[1] + 0) @ "/" @
             ($Report::kills[2] + 0) @ "  seek-check ok  hash=" @ %hash);
}

// %outcome as judgeResult gives it: "<winner> <how>".
function reportResult(%outcome, %turn)
{
   %winner = getWord(%outcome, 0);
   %how = getWord(%outcome, 1);
   if (%winner == 0)
      %line = "result: draw";
   else if (%how $= "units")
      %line = "result: side " @ %winner @ " wins on units";
   else
      %line = "result: side " @ %winner @ " wins by " @ %how;
   writeLine(%line @ " in turn " @ %turn @ " (alive " @ getNUnitsForTeam(1) @ "v" @
             getNUnitsForTeam(2) @ ", kills " @ ($Report::kills[1] + 0) @ "/" @
             ($Report::kills[2] + 0) @ ", ticks " @ mFloor(Match.playbackTime / 32) @
             ") hash=" @ worldStateHash());
}

// --- Timings (standard error) ---------------------------------------------------

// Milliseconds as seconds with two decimals.
function reportSeconds(%ms)
{
   %hundredths = mFloor(%ms / 10 + 0.5);
   %fraction = %hundredths % 100;
   if (%fraction < 10)
      %fraction = "0" @ %fraction;
   return mFloor(%hundredths / 100) @ "." @ %fraction;
}

// How many times faster than real time the simulated span ran.
function reportRealTimeFactor(%simulatedMs, %wallMs)
{
   if (%wallMs < 1)
      %wallMs = 1;
   return mFloor(%simulatedMs / %wallMs + 0.5) @ "x real time";
}

function reportTiming(%turn, %plan2Ms, %plan1Ms, %simMs, %simulatedMs)
{
   writeErrorLine("timing: turn " @ %turn @ " plan2 " @ reportSeconds(%plan2Ms) @ " s plan1 " @
                  reportSeconds(%plan1Ms) @ " s sim " @ reportSeconds(%simMs) @ " s (" @
                  reportRealTimeFactor(%simulatedMs, %simMs) @ ")");
}

function reportMatchTiming(%wallMs, %planMs, %simMs, %simulatedMs)
{
   writeErrorLine("timing: match " @ reportSeconds(%wallMs) @ " s plan " @
                  reportSeconds(%planMs) @ " s sim " @ reportSeconds(%simMs) @ " s (" @
                  reportRealTimeFactor(%simulatedMs, %wallMs) @ ")");
}

// --- Failures (standard error, then the exit) -------------------------------------

function reportFailure(%exitCode, %text)
{
   writeErrorLine("vorsk: " @ %text);
   matchFinish(%exitCode);
}
