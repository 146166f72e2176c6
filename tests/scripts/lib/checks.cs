// Checks shared by the script tests that run as the program's entry script:
// check and checkEq count the checks and print each failure; finishChecks
// prints the tally and quits with exit status 1 when any check failed.

$Check::failures = 0;
$Check::checks = 0;

function check(%ok, %what)
{
   $Check::checks++;
   if (!%ok)
   {
      $Check::failures++;
      writeLine("FAILED: " @ %what);
   }
}

function checkEq(%got, %want, %what)
{
   check(%got $= %want, %what @ ": got \"" @ %got @ "\", want \"" @ %want @ "\"");
}

function finishChecks(%name)
{
   writeLine(%name @ ": " @ $Check::checks @ " checks, " @ $Check::failures @ " failed");
   if ($Check::failures == 0)
      $Vorsk::exitCode = 0;
   else
      $Vorsk::exitCode = 1;
   quit();
}
