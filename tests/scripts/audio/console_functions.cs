// The five functions of the console group "Audio" exist and take no script
// argument: a call with one is refused by the argument check, which logs it.
exec("tests/scripts/lib/checks.cs");
check(isFunction("PlayLoggedInSound"), "PlayLoggedInSound");
check(isFunction("PlayMissionFailed"), "PlayMissionFailed");
check(isFunction("PlayMissionComplete"), "PlayMissionComplete");
check(isFunction("PlayMPMissionFailed"), "PlayMPMissionFailed");
check(isFunction("PlayMPMissionComplete"), "PlayMPMissionComplete");
checkEq(PlayLoggedInSound(), "", "PlayLoggedInSound()");
checkEq(PlayMissionFailed(), "", "PlayMissionFailed()");
checkEq(PlayMissionComplete(), "", "PlayMissionComplete()");
checkEq(PlayMPMissionFailed(), "", "PlayMPMissionFailed()");
checkEq(PlayMPMissionComplete(), "", "PlayMPMissionComplete()");
echo("calls past their counts:");
PlayLoggedInSound(1);
PlayMPMissionComplete("loud");
finishChecks("console_functions");
